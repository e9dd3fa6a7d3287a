// Service text on a terminal is shown with its control characters escaped; piped or redirected,
// the same text goes byte for byte.
#include "cli/Terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <sstream>
#include <thread>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "plataforma/Texto.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// A terminal for a program to write to, read from its other end as the program writes (a
// terminal holds only so much). Raw: a line feed stays one byte.
class TerminalDePrueba {
  public:
    TerminalDePrueba() {
        if (::openpty(&amo_, &esclavo_, nullptr, nullptr, nullptr) != 0) return;
        termios modo{};
        ::tcgetattr(esclavo_, &modo);
        ::cfmakeraw(&modo);
        ::tcsetattr(esclavo_, TCSANOW, &modo);
        lector_ = std::thread([this] {
            char buf[4096];
            for (;;) {
                ssize_t n = ::read(amo_, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;  // EIO once no one holds the other end
                texto_.append(buf, static_cast<std::size_t>(n));
            }
        });
    }
    ~TerminalDePrueba() {
        cerrar();
        if (amo_ >= 0) ::close(amo_);
    }
    TerminalDePrueba(const TerminalDePrueba&) = delete;
    TerminalDePrueba& operator=(const TerminalDePrueba&) = delete;

    bool abierta() const { return esclavo_ >= 0; }
    fs::path ruta() const { return ::ttyname(esclavo_); }
    // Everything written to it, once the program has ended.
    std::string cerrar() {
        if (esclavo_ >= 0) ::close(esclavo_);
        esclavo_ = -1;
        if (lector_.joinable()) lector_.join();
        return texto_;
    }

  private:
    int amo_ = -1;
    int esclavo_ = -1;
    std::thread lector_;
    std::string texto_;
};

TEST(Terminal, ServiceTextIsEscapedOnlyOnATerminal) {
    std::ostringstream flujo;
    const std::string texto = "\x1b]0;pwn\x07\x1b[2J\u009b1m A\tB \u20ac";
    EXPECT_EQ(paraMostrar(Flujo{flujo, true}, texto), "\\x1b]0;pwn\\x07\\x1b[2J\\u009b1m A\tB \u20ac");
    EXPECT_EQ(paraMostrar(Flujo{flujo, false}, texto), texto);
}

// The sample school with a classroom and a student whose names would drive a terminal: retitle
// the window, clear the screen, and a C1 control (0x9D in Windows-1252 becomes U+009D).
prueba::Escuela escuelaHostil() {
    prueba::Escuela e = prueba::escuelaMuestra();
    e.salones[0].nombre = "\x1b]0;pwn\x07\x1b[2JPrimero A\x9D";
    e.alumnos[0].nombre = "\x1b[2J\x1b[1;31mAna\x9D";
    return e;
}

const std::string kSalonCrudo = "\x1b]0;pwn\x07\x1b[2JPrimero A\u009d";
const std::string kSalonEscapado = "\\x1b]0;pwn\\x07\\x1b[2JPrimero A\\u009d";

TEST(Terminal, LoginEscapesOnATerminalAndPipesByteForByte) {
    Entorno e(escuelaHostil());
    const std::vector<std::string> argv =
        pruebas::comandoCli(e, e.ajustes().archivo, {"login", "--usuario", "secretaria"});
    const std::string clave =
        "ORVENDAL_CLAVE=Se\xC3\xB1"
        "al2026";

    auto tubo = pruebas::ejecutar(argv, {clave});
    ASSERT_EQ(tubo.estado, 0) << tubo.errores;
    EXPECT_NE(tubo.salida.find("\r\n101   : " + kSalonCrudo + "\n"), std::string::npos) << tubo.salida;

    TerminalDePrueba terminal;
    ASSERT_TRUE(terminal.abierta());
    auto r = pruebas::ejecutar({.argv = argv, .entorno = {clave}, .salida = terminal.ruta()});
    const std::string visto = terminal.cerrar();
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_TRUE(visto.starts_with("idcolegio=57\nanoActual=2026\n")) << visto;
    EXPECT_NE(visto.find("\\x0d\\x0a101   : " + kSalonEscapado + "\n"), std::string::npos) << visto;
    EXPECT_NE(visto.find("\\x0d\\x0a102   : Primero B\n"), std::string::npos) << visto;
    EXPECT_EQ(visto.find('\x1b'), std::string::npos) << visto;
    EXPECT_EQ(visto.find('\r'), std::string::npos) << visto;
    EXPECT_EQ(visto.find("\u009d"), std::string::npos) << visto;
}

TEST(Terminal, TheProgressLineEscapesOnATerminalAndPipesByteForByte) {
    Entorno e(escuelaHostil());
    const std::vector<std::string> argv =
        pruebas::comandoCli(e, e.ajustes().archivo, {"descargar", "--usuario", "admin"});

    auto tubo = pruebas::ejecutar(argv, {pruebas::claveEnEntorno()});
    ASSERT_EQ(tubo.estado, 0) << tubo.errores;
    EXPECT_NE(tubo.errores.find("): " + kSalonCrudo + " - 1 de 4\n"), std::string::npos) << tubo.errores;

    TerminalDePrueba terminal;
    ASSERT_TRUE(terminal.abierta());
    auto r = pruebas::ejecutar({.argv = argv, .entorno = {pruebas::claveEnEntorno()}, .errores = terminal.ruta()});
    std::string visto = terminal.cerrar();
    ASSERT_EQ(r.estado, 0) << visto;
    EXPECT_NE(visto.find("): " + kSalonEscapado + " - 1 de 4"), std::string::npos) << visto;
    EXPECT_NE(visto.find("\\x1b[2J\\x1b[1;31mAna\\u009d - 1 de"), std::string::npos) << visto;
    // The line's own redraw is the only escape sequence the terminal gets.
    visto = texto::reemplazarTodo(visto, "\r\x1b[K", "");
    EXPECT_EQ(visto.find('\x1b'), std::string::npos) << visto;
    EXPECT_EQ(visto.find("\u009d"), std::string::npos) << visto;
}

// The closing message's lines are lines on a terminal too: only what stands within one is escaped.
TEST(Terminal, TheClosingMessagesLinesAreLinesOnATerminal) {
    Entorno e;
    e.servicio.fallar("/salones/57/2010/infoFinal/1003/quorvexo/", {.estado = 500});
    TerminalDePrueba terminal;
    ASSERT_TRUE(terminal.abierta());
    auto r =
        pruebas::ejecutar({.argv = pruebas::comandoCli(e, e.ajustes().archivo, {"descargar", "--usuario", "admin"}),
                           .entorno = {pruebas::claveEnEntorno()},
                           .salida = terminal.ruta()});
    const std::string visto = terminal.cerrar();
    EXPECT_EQ(r.estado, 1) << visto;
    EXPECT_NE(visto.find("Listo Historico\nFallaron 1 de "), std::string::npos) << visto;
    EXPECT_EQ(visto.find("\\x0a"), std::string::npos) << visto;
}

TEST(Terminal, TheProgressLineHoldsTheShareDoneAndTheTimeLeftAndNoEscapeWhenTermIsDumb) {
    Entorno e;
    const std::vector<std::string> argv =
        pruebas::comandoCli(e, e.ajustes().archivo, {"descargar", "--usuario", "admin"});
    const std::regex linea("\\[(\\d+)/10 (?:\u2248)?(\\d+)% (?:[0-9,]+/s )?quedan (?:--:--|\\d+:\\d\\d)\\] ");
    for (const char* tipo : {"xterm", "dumb"}) {
        TerminalDePrueba terminal;
        ASSERT_TRUE(terminal.abierta());
        auto r = pruebas::ejecutar({.argv = argv,
                                    .entorno = {pruebas::claveEnEntorno(), std::string("TERM=") + tipo},
                                    .errores = terminal.ruta()});
        const std::string visto = terminal.cerrar();
        ASSERT_EQ(r.estado, 0) << visto;
        if (std::string(tipo) == "dumb") {
            EXPECT_EQ(visto.find('\x1b'), std::string::npos) << visto;
            EXPECT_NE(visto.find("Descargando Labels de Materias\n"), std::string::npos) << visto;
            continue;
        }
        // Every redraw holds the stage, the share of the whole run and the time left; the last
        // stage's share is exact (every total known by then) and near its end.
        int redibujados = 0, ultimo = -1;
        for (std::sregex_iterator i(visto.begin(), visto.end(), linea), fin; i != fin; ++i) {
            ++redibujados;
            if ((*i)[1] == "10") ultimo = std::stoi((*i)[2]);
        }
        EXPECT_GT(redibujados, 100) << visto.substr(0, 2000);
        EXPECT_GE(ultimo, 90) << visto.substr(visto.size() > 2000 ? visto.size() - 2000 : 0);
        EXPECT_NE(visto.find("/s quedan 0:"), std::string::npos);
    }
}

}  // namespace
}  // namespace orvendal
