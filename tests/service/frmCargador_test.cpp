/*
 * Checks how a loader builds an address, how often it tries and what it hands back. Replies are
 * canned by path in the test service, whose log then shows the requests and headers that really
 * arrived. Length and failure are judged apart: a short reply costs more attempts, while an error
 * page that is long enough ends them at once and is still marked as failed.
 */
#include "service/frmCargador.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/Azar.h"
#include "support/Entorno.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

TEST(Conectar, AttemptsDependOnTheReply) {
    struct Caso {
        const char* nombre;
        prueba::Falla falla;
        int intentos;
        std::string texto;
    };
    // A reply of fewer than 8 bytes is asked for again, up to four attempts: "1234567" takes four
    // and "12345678" one. Exactly "SI" and "NO" are complete answers despite their length, but
    // "si" is not. With two short replies before a good one, the third attempt is the last.
    const Caso casos[] = {
        {"corta", {.cuerpo = "abc"}, 4, "abc"},
        {"siete", {.cuerpo = "1234567"}, 4, "1234567"},
        {"ocho", {.cuerpo = "12345678"}, 1, "12345678"},
        {"SI", {.cuerpo = "SI"}, 1, "SI"},
        {"NO", {.cuerpo = "NO"}, 1, "NO"},
        {"si", {.cuerpo = "si"}, 4, "si"},
        {"ERROR", {.cuerpo = "ERROR"}, 4, "ERROR"},
        {"vacia", {.vacio = true}, 4, ""},
        {"corta y luego buena", {.cortas = 2}, 3, ""},
    };
    for (const Caso& c : casos) {
        Entorno e;
        e.servicio.fallar("/q", c.falla);
        frmCargador cargador(*e.modulo);
        Respuesta r = cargador.conectar(e.servicio.origen() + "/q", "a=1", true);
        EXPECT_EQ(r.intentos, c.intentos) << c.nombre;
        // The service's own log confirms the number of attempts the loader reports.
        EXPECT_EQ(e.servicio.registro().size(), static_cast<std::size_t>(c.intentos)) << c.nombre;
        // An empty texto means the text is left unchecked, except for the case whose reply is
        // meant to be empty.
        if (!c.texto.empty() || c.falla.vacio) {
            EXPECT_EQ(r.texto, c.texto) << c.nombre;
        }
        EXPECT_FALSE(cargador.abierto());
    }
}

TEST(Conectar, UnreachableServiceCostsFourAttemptsAndFails) {
    Entorno e;
    frmCargador cargador(*e.modulo);
    Respuesta r = cargador.conectar("http://127.0.0.1:1/querys/quorvexo/login.php", "user=a", true);
    EXPECT_EQ(r.intentos, 4);
    EXPECT_EQ(r.texto, "");
    EXPECT_TRUE(r.fallo);
    EXPECT_TRUE(r.todosFallaron);
    // Failure is told through the reply alone; no message is shown in the window.
    EXPECT_TRUE(e.mensajes.empty());
}

TEST(Conectar, ErrorPageIsReturnedButMarkedFailed) {
    Entorno e;
    e.servicio.fallar("/q", {.estado = 500, .cuerpo = "Error interno del servicio"});
    frmCargador cargador(*e.modulo);
    Respuesta r = cargador.conectar(e.servicio.origen() + "/q", "", true);
    // The body has 26 bytes, so it passes as a full reply and the status 500 alone causes no
    // second attempt.
    EXPECT_EQ(r.intentos, 1);
    EXPECT_EQ(r.texto, "Error interno del servicio");
    EXPECT_TRUE(r.fallo);
}

TEST(Conectar, AddressForms) {
    // With the flag set, azar and its "&" are there even when there are no parameters. Without it,
    // parameters of one or two characters are dropped: "ab" leaves "U", while "abc" gives "U?abc".
    EXPECT_EQ(frmCargador::direccion("U", "", true, 1234), "U?azar=1234&");
    EXPECT_EQ(frmCargador::direccion("U", "idcolegio=5", true, 1000000), "U?azar=1000000&idcolegio=5");
    EXPECT_EQ(frmCargador::direccion("U", "ab", false, 1234), "U");
    EXPECT_EQ(frmCargador::direccion("U", "a", false, 1234), "U");
    EXPECT_EQ(frmCargador::direccion("U", "abc", false, 1234), "U?abc");

    Entorno e;
    frmCargador cargador(*e.modulo);
    cargador.conectar(e.servicio.origen() + "/querys/quorvexo/salones.php", "idcolegio=57&tipo=matrix", true);
    cargador.conectar(e.servicio.origen() + "/salones/57/2010/boletin/1001/3/quorvexo/4567", "", false);
    auto log = e.servicio.registro();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(std::regex_match(
        log[0].objetivo, std::regex(R"(/querys/quorvexo/salones\.php\?azar=[1-9][0-9]{3,6}&idcolegio=57&tipo=matrix)")))
        << log[0].objetivo;
    EXPECT_EQ(log[1].objetivo, "/salones/57/2010/boletin/1001/3/quorvexo/4567");
    // Compares header names exactly, case included. The placeholder makes a missing header show up
    // as such in the failed comparison.
    auto valor = [&](const char* h) {
        for (const auto& [k, v] : log[0].cabeceras)
            if (k == h) return v;
        return std::string("(falta)");
    };
    EXPECT_EQ(valor("Content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(valor("Content-length"), "0");
    EXPECT_EQ(valor("Connection"), "close");
}

TEST(Conectar, ReplyBytesAreKeptAsTheyCame) {
    Entorno e;
    e.servicio.fallar("/q", {.cuerpo = " 12,5A\xAE\r\nni\xC3\xB1o \xAE "});
    frmCargador cargador(*e.modulo);
    Respuesta r = cargador.conectar(e.servicio.origen() + "/q", "", true);
    // Blanks at both ends, the CR LF and the lone byte \xAE, which is not valid UTF-8, all come
    // through: nothing is trimmed or converted.
    EXPECT_EQ(r.texto, " 12,5A\xAE\r\nni\xC3\xB1o \xAE ");
    EXPECT_EQ(r.texto.size(), 17u);  // the UTF-8 "ñ" stays two characters
}

TEST(Conectar, CacheBusterStaysInRange) {
    for (double r : {0.0, 0.5, 0.9999999999}) {
        long n = azar::numeroAzar(r);
        EXPECT_GE(n, 1000);
        EXPECT_LE(n, 1000000);
    }
    // The number falls as the random value rises: 0.0 gives the top of the range and a value just
    // under 1 gives the bottom.
    EXPECT_EQ(azar::numeroAzar(0.0), 1000000);
    EXPECT_EQ(azar::numeroAzar(0.9999999999), 1000);
}

TEST(Conectar, LetsPendingEventsRunDuringTheCall) {
    Entorno e;
    frmCargador cargador(*e.modulo);
    cargador.conectar(e.servicio.origen() + "/querys/quorvexo/salones.php", "idcolegio=57&tipo=matrix", true);
    EXPECT_GE(e.eventos, 2);
}

}  // namespace
}  // namespace orvendal
