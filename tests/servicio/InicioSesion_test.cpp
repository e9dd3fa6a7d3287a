#include "servicio/InicioSesion.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "plataforma/Texto.h"
#include "servicio/ClienteServicio.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

prueba::Escuela conValores(std::map<std::string, std::string> valores) {
    prueba::Escuela e = prueba::escuelaMuestra();
    for (auto& [k, v] : valores) e.valores[k] = v;
    return e;
}

TEST(Login, SessionValueRules) {
    struct Caso {
        std::map<std::string, std::string> valores;
        const char* ano;
        const char* boleta;
        const char* infoFin;
        const char* certiFin;
    };
    const Caso casos[] = {
        {{{"ANOACTUAL", " 2026 "}, {"USABOLETA2", "1"}, {"USAINFOFIN2", "si"}, {"USACERTIFIN2", "1"}},
         "2026",
         "SI",
         "SI",
         "1"},
        {{{"ANOACTUAL", "20\r\n26"}, {"USABOLETA2", "2"}, {"USAINFOFIN2", " \xF1o "}, {"USACERTIFIN2", " 3 "}},
         "2026",
         "2",
         "\xD1O",
         "3"},
        {{{"ANOACTUAL", "\t2026 "}, {"USABOLETA2", "1\r\n"}, {"USAINFOFIN2", ""}, {"USACERTIFIN2", "si"}},
         "\t2026",
         "1\r\n",
         "",
         "si"},
    };
    for (const Caso& c : casos) {
        Entorno e(conValores(c.valores));
        auto s = validarUsuario(e.tarea.cliente(), e.ajustes().origenServicio, "57,SECRETARIA");
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(s->idColegio, "57");
        EXPECT_EQ(s->anoActual, c.ano);
        EXPECT_EQ(s->usaBoleta2, c.boleta);
        EXPECT_EQ(s->usaInfoFin2, c.infoFin);
        EXPECT_EQ(s->usaCertiFin2, c.certiFin);
    }
}

TEST(Login, OnlyTheTwoRolesAreAccepted) {
    struct Caso {
        const char* rta;
        bool aceptado;
    };
    for (const Caso& c : {Caso{"57,SECRETARIA", true}, Caso{"57,SUPERADMIN", true}, Caso{"57,SECRETARIA,x", true},
                          Caso{"57,secretaria", false}, Caso{"57, SECRETARIA", false}, Caso{"57,SECRETARIA\r\n", false},
                          Caso{"57", false}, Caso{"", false}, Caso{"57,DOCENTE", false}}) {
        Entorno e;
        auto s = validarUsuario(e.tarea.cliente(), e.ajustes().origenServicio, c.rta);
        EXPECT_EQ(s.ok(), c.aceptado) << c.rta;
        if (!c.aceptado) {
            EXPECT_EQ(s.error(), RechazoLogin::nivelInadecuado) << c.rta;
            EXPECT_TRUE(e.servicio.registro().empty()) << c.rta;
        }
    }
}

TEST(Login, SchoolIdLosesItsLineBreaks) {
    Entorno e;
    auto s = validarUsuario(e.tarea.cliente(), e.ajustes().origenServicio, "\r\n57\r\n,SUPERADMIN");
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->idColegio, "57");
}

TEST(Login, AnAcceptedLoginGivesTheSessionAndLoadsTheClassrooms) {
    Entorno e;
    const std::string& origen = e.ajustes().origenServicio;
    auto ingreso = iniciarSesion(e.tarea.cliente(), origen, "admin", "admin-2026");
    ASSERT_TRUE(ingreso.ok());
    EXPECT_EQ(ingreso->sesion.idColegio, "57");
    const Salones& salones = ingreso->salones;
    EXPECT_EQ(salones.size(), 4u);
    ASSERT_FALSE(salones.lineas().empty());
    EXPECT_EQ(texto::cp1252AUtf8(salones.lineas().front()), "\r\n101   : Primero A");
    EXPECT_EQ(texto::cp1252AUtf8(salones.lineas().back()), "\r\n301   : Tercero \u00danico");
    auto p = e.peticiones();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), "/querys/quorvexo/salones.php?azar=N&idcolegio=57&tipo=matrix");
}

TEST(Login, TypedTextGoesInTheServicesCodePagePercentEncoded) {
    Entorno e;
    EXPECT_TRUE(iniciarSesion(e.tarea.cliente(), e.ajustes().origenServicio, "secretaria", "Se\u00f1al2026").ok());
    EXPECT_EQ(e.peticiones().front(), "/querys/quorvexo/login.php?azar=N&user=secretaria&pwd=Se%F1al2026");

    Entorno f;
    (void)iniciarSesion(f.tarea.cliente(), f.ajustes().origenServicio, "a&pwd=x", "b c");
    EXPECT_EQ(f.peticiones().front(), "/querys/quorvexo/login.php?azar=N&user=a%26pwd%3Dx&pwd=b%20c");
}

TEST(Login, RefusalsSayWhyAndChangeNothing) {
    struct Caso {
        const char* usuario;
        const char* clave;
        RechazoLogin rechazo;
        const char* mensaje;
        int peticiones;
    };
    for (const Caso& c : {Caso{"secretaria", "mala", RechazoLogin::incorrecto, kMensajeIncorrecto, 4},
                          Caso{"docente", "docente-2026", RechazoLogin::nivelInadecuado, kMensajeNivel, 1}}) {
        Entorno e;
        auto r = iniciarSesion(e.tarea.cliente(), e.ajustes().origenServicio, c.usuario, c.clave);
        ASSERT_FALSE(r.ok()) << c.usuario;
        EXPECT_EQ(r.error(), c.rechazo);
        EXPECT_STREQ(mensajeRechazo(r.error()), c.mensaje);
        EXPECT_EQ(e.servicio.registro().size(), static_cast<std::size_t>(c.peticiones));
    }
}

TEST(Login, UnreachableServiceSaysSo) {
    Entorno e;
    Ajustes a = e.ajustes();
    a.origenServicio = "http://127.0.0.1:1";
    Contexto contexto(a, e.transporte);
    ClienteServicio cliente(contexto);
    auto r = iniciarSesion(cliente, a.origenServicio, "secretaria", "x");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), RechazoLogin::sinServicio);
    EXPECT_STREQ(mensajeRechazo(r.error()), kMensajeSinServicio);

    Entorno f;
    f.servicio.fallar("/querys/quorvexo/login.php", {.estado = 503, .vacio = true});
    auto g = iniciarSesion(f.tarea.cliente(), f.ajustes().origenServicio, "secretaria", "x");
    ASSERT_FALSE(g.ok());
    EXPECT_EQ(g.error(), RechazoLogin::sinServicio);
}

// The service answering one request of the login with an error page, as a real one does when it
// is overloaded; the rest goes to the substitute service.
class TransporteConError final : public Transporte {
  public:
    TransporteConError(Transporte& real, std::string pieza) : real_(real), pieza_(std::move(pieza)) {}
    Resultado<RespuestaHttp> pedir(const std::string& direccion, const Cabeceras& cabeceras, std::stop_token parada,
                                   const Exigencias& exigencias) override {
        if (direccion.find(pieza_) != std::string::npos) {
            ++veces;
            return RespuestaHttp{500, "Internal Server Error: the server is busy, try later"};
        }
        return real_.pedir(direccion, cabeceras, std::move(parada), exigencias);
    }
    Resultado<> descargar(const std::string& direccion, const fs::path& destino, std::stop_token parada,
                          const Exigencias& exigencias) override {
        return real_.descargar(direccion, destino, std::move(parada), exigencias);
    }

    int veces = 0;

  private:
    Transporte& real_;
    std::string pieza_;
};

TEST(Login, AnyValueOrTheClassroomListFailingFailsTheLogin) {
    const char* piezas[] = {"campo=ANOACTUAL", "campo=USABOLETA2", "campo=USAINFOFIN2", "campo=USACERTIFIN2",
                            "salones.php"};
    for (std::size_t k = 0; k < std::size(piezas); ++k) {
        const char* pieza = piezas[k];
        Entorno e;
        TransporteConError transporte(e.transporte, pieza);
        Contexto contexto(e.ajustes(), transporte);
        ClienteServicio cliente(contexto);
        auto r = iniciarSesion(cliente, e.ajustes().origenServicio, "admin", "admin-2026");
        ASSERT_FALSE(r.ok()) << pieza;
        EXPECT_EQ(r.error(), RechazoLogin::sinServicio) << pieza;
        EXPECT_STREQ(mensajeRechazo(r.error()), kMensajeSinServicio);
        // The failed request was asked four times; nothing after it was.
        EXPECT_EQ(transporte.veces, 4) << pieza;
        EXPECT_EQ(e.servicio.registro().size(), 1 + 4 * k) << pieza;  // short values are asked 4 times
    }
    // A value the service does not have is an empty answer, not a failure.
    Entorno e(conValores({{"USACERTIFIN2", ""}}));
    auto r = iniciarSesion(e.tarea.cliente(), e.ajustes().origenServicio, "admin", "admin-2026");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->sesion.usaCertiFin2, "");
}

}  // namespace
}  // namespace orvendal
