/*
 * Runs the login against a test service and checks what it leaves in the module, in the window and
 * in the service's log of requests. validarUsuario takes the raw answer, a school id and a role
 * split by a comma, and has the session values fetched once the role is accepted. conectarUsuario
 * covers the whole path, from the typed name and password to the loaded classrooms.
 */
#include "service/Login.h"

#include <gtest/gtest.h>

#include "service/tcSalones.h"
#include "support/Entorno.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// Starts from the sample school and overwrites just the given keys, so its other values stay as
// they were.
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
    // The four values are cleaned differently. The year loses line breaks and outer spaces but
    // keeps a tab. The boleta value becomes "SI" when it is exactly "1" and is otherwise left as
    // it came, so "1\r\n" stays. The third is trimmed and put in capitals, byte F1 to D1 included.
    // The last is trimmed and keeps its case.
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
        EXPECT_TRUE(validarUsuario(*e.modulo, "57,SECRETARIA"));
        EXPECT_EQ(e.modulo->idcolegio, "57");
        EXPECT_EQ(e.modulo->anoActual, c.ano);
        EXPECT_EQ(e.modulo->usaBoleta2, c.boleta);
        EXPECT_EQ(e.modulo->usaInfoFin2, c.infoFin);
        EXPECT_EQ(e.modulo->usaCertiFin2, c.certiFin);
    }
}

TEST(Login, OnlyTheTwoRolesAreAccepted) {
    struct Caso {
        const char* rta;
        bool aceptado;
    };
    // The second field must equal a role to the letter: a leading blank, small letters or a
    // trailing line break refuse it, while a third field is ignored.
    for (const Caso& c : {Caso{"57,SECRETARIA", true}, Caso{"57,SUPERADMIN", true}, Caso{"57,SECRETARIA,x", true},
                          Caso{"57,secretaria", false}, Caso{"57, SECRETARIA", false}, Caso{"57,SECRETARIA\r\n", false},
                          Caso{"57", false}, Caso{"", false}, Caso{"57,DOCENTE", false}}) {
        Entorno e;
        EXPECT_EQ(validarUsuario(*e.modulo, c.rta), c.aceptado) << c.rta;
        if (!c.aceptado) {
            EXPECT_EQ(e.modulo->idcolegio, "ERROR");
            // A refused role must stop before the session values are requested.
            EXPECT_TRUE(e.servicio.registro().empty());
        }
    }
}

TEST(Login, SchoolIdLosesItsLineBreaks) {
    Entorno e;
    // The line breaks are dropped from the id alone; after the role they would refuse the login,
    // as in the case above.
    EXPECT_TRUE(validarUsuario(*e.modulo, "\r\n57\r\n,SUPERADMIN"));
    EXPECT_EQ(e.modulo->idcolegio, "57");
}

TEST(Login, AcceptedLoginUnlocksThePanelsAndLoadsTheClassrooms) {
    Entorno e;
    tcSalones salones(&e.ventana);
    EXPECT_EQ(conectarUsuario(*e.modulo, salones, "admin", "admin-2026"), ResultadoLogin::Aceptado);
    EXPECT_TRUE(e.mensajes.empty());
    EXPECT_EQ(e.ventana.Label5.texto, "Conectado OK:57");
    EXPECT_TRUE(e.ventana.Label5.visible);
    EXPECT_FALSE(e.ventana.Command1.habilitado);
    EXPECT_FALSE(e.ventana.txtUser.habilitado);
    EXPECT_FALSE(e.ventana.txtPwd.habilitado);
    for (const auto& o : e.ventana.Option1) EXPECT_TRUE(o.visible);
    EXPECT_EQ(salones.Count(), 4);
    EXPECT_EQ(e.ventana.List1.front(), "\r\n101   : Primero A");
    EXPECT_EQ(e.ventana.List1.back(), "\r\n301   : Tercero \u00danico");
    auto p = e.peticiones();
    ASSERT_FALSE(p.empty());
    // The classrooms come last because their request carries the school id that the login has just
    // set.
    EXPECT_EQ(p.back(), "/querys/quorvexo/salones.php?azar=N&idcolegio=57&tipo=matrix");
}

TEST(Login, TypedTextGoesInTheServicesCodePagePercentEncoded) {
    Entorno e;
    tcSalones salones;
    EXPECT_EQ(conectarUsuario(*e.modulo, salones, "secretaria", "Se\u00f1al2026"), ResultadoLogin::Aceptado);
    // The letter goes as the single byte F1; in UTF-8 it would be %C3%B1.
    EXPECT_EQ(e.peticiones().front(), "/querys/quorvexo/login.php?azar=N&user=secretaria&pwd=Se%F1al2026");

    Entorno f;
    conectarUsuario(*f.modulo, salones, "a&pwd=x", "b c");
    // Escaping & and = keeps a typed "&pwd=x" inside the user parameter instead of starting a
    // second pwd.
    EXPECT_EQ(f.peticiones().front(), "/querys/quorvexo/login.php?azar=N&user=a%26pwd%3Dx&pwd=b%20c");
}

TEST(Login, RefusalsShowTheirMessageAndChangeNothing) {
    struct Caso {
        const char* usuario;
        const char* clave;
        ResultadoLogin resultado;
        const char* mensaje;
        int peticiones;
    };
    for (const Caso& c : {Caso{"secretaria", "mala", ResultadoLogin::Incorrecto, kMensajeIncorrecto, 4},
                          Caso{"docente", "docente-2026", ResultadoLogin::NivelInadecuado, kMensajeNivel, 1}}) {
        Entorno e;
        tcSalones salones(&e.ventana);
        EXPECT_EQ(conectarUsuario(*e.modulo, salones, c.usuario, c.clave), c.resultado);
        EXPECT_EQ(e.mensajes, std::vector<std::string>{c.mensaje});
        EXPECT_EQ(e.servicio.registro().size(), static_cast<std::size_t>(c.peticiones));
        EXPECT_EQ(e.modulo->idcolegio, "ERROR");
        EXPECT_TRUE(e.ventana.Command1.habilitado);
        EXPECT_FALSE(e.ventana.Label5.visible);
        EXPECT_FALSE(e.ventana.Option1[1].visible);
        EXPECT_TRUE(e.ventana.List1.empty());
    }
}

TEST(Login, UnreachableServiceSaysSo) {
    Entorno e;
    Ajustes a = e.modulo->ajustes();
    // Just the origin changes, to a local port where the test service isn't expected to answer.
    // Transport and window are still those of e, so its mensajes receives the box.
    a.origenServicio = "http://127.0.0.1:1";
    Module1 m(a, e.transporte, e.ventana);
    tcSalones salones;
    EXPECT_EQ(conectarUsuario(m, salones, "secretaria", "x"), ResultadoLogin::SinServicio);
    EXPECT_EQ(e.mensajes, std::vector<std::string>{kMensajeSinServicio});

    Entorno f;
    f.servicio.fallar("/querys/quorvexo/login.php", {.estado = 503, .vacio = true});
    EXPECT_EQ(conectarUsuario(*f.modulo, salones, "secretaria", "x"), ResultadoLogin::SinServicio);
}

TEST(Login, FailedValueRequestsStillLogIn) {
    Entorno e;
    // Neither the session values nor the classrooms decide the login: when they fail, it is still
    // accepted, with empty strings and an empty list.
    e.servicio.fallar("/querys/quorvexo/tomarValor.php", {.estado = 500, .vacio = true});
    e.servicio.fallar("/querys/quorvexo/salones.php", {.estado = 500, .vacio = true});
    tcSalones salones(&e.ventana);
    EXPECT_EQ(conectarUsuario(*e.modulo, salones, "admin", "admin-2026"), ResultadoLogin::Aceptado);
    EXPECT_EQ(e.modulo->anoActual, "");
    EXPECT_EQ(e.modulo->usaCertiFin2, "");
    EXPECT_EQ(salones.Count(), 0);
}

}  // namespace
}  // namespace orvendal
