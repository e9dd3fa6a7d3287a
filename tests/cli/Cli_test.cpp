#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "support/Entorno.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

struct Salida {
    int codigo = -1;
    std::string out;
    std::string err;
};

// Runs orvendal-cli with `args` (already quoted for the shell) and `entorno` in front.
Salida cli(const Entorno& e, const std::string& args, const std::string& entorno = "", const std::string& entrada = "") {
    fs::path dir = e.temporal.ruta();
    std::string comando = "cd " + dir.string() + " && env -u ORVENDAL_CLAVE -u ORVENDAL_SERVICIO " + entorno + " " +
                          ORVENDAL_BIN "/orvendal-cli " + args + " > out.txt 2> err.txt < entrada.txt";
    pruebas::escribir(dir / "entrada.txt", entrada);
    int estado = std::system(comando.c_str());
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, pruebas::leer(dir / "out.txt"), pruebas::leer(dir / "err.txt")};
}

TEST(CliLogin, PrintsTheSessionAndTheClassroomLines) {
    Entorno e;
    auto s = cli(e, "--servicio " + e.servicio.origen() + " login --usuario admin", "ORVENDAL_CLAVE=admin-2026");
    EXPECT_EQ(s.codigo, 0) << s.err;
    EXPECT_EQ(s.out,
              "idcolegio=57\nanoActual=2026\nusaBoleta2=SI\nusaInfoFin2=0\nusaCertiFin2=2\n"
              "\r\n101   : Primero A\n\r\n102   : Primero B\n\r\n201   : Segundo A\n\r\n301   : Tercero \u00danico\n");
}

TEST(CliLogin, SettingsComeFromOptionsBeforeOrAfterOrFromTheEnvironment) {
    Entorno e;
    std::string origen = e.servicio.origen();
    EXPECT_EQ(cli(e, "login --usuario admin --servicio " + origen, "ORVENDAL_CLAVE=admin-2026").codigo, 0);
    EXPECT_EQ(cli(e, "login --usuario admin", "ORVENDAL_CLAVE=admin-2026 ORVENDAL_SERVICIO=" + origen).codigo, 0);
    // The option wins over the variable.
    EXPECT_EQ(cli(e, "--servicio " + origen + " login --usuario admin",
                  "ORVENDAL_CLAVE=admin-2026 ORVENDAL_SERVICIO=http://127.0.0.1:1")
                  .codigo,
              0);
}

TEST(CliLogin, PasswordFromStandardInput) {
    Entorno e;
    auto s = cli(e, "--servicio " + e.servicio.origen() + " login --usuario secretaria", "", "Se\xC3\xB1" "al2026\n");
    EXPECT_EQ(s.codigo, 0) << s.err;
}

TEST(CliLogin, ExitStatusesAndMessages) {
    Entorno e;
    std::string origen = " --servicio " + e.servicio.origen();
    auto mala = cli(e, "login --usuario secretaria" + origen, "ORVENDAL_CLAVE=clave-secreta-1");
    EXPECT_EQ(mala.codigo, 3);
    EXPECT_EQ(mala.err, "Usuario y/o Contrase\u00f1a incorrectas, intentelo de nuevo\n");
    auto rol = cli(e, "login --usuario docente" + origen, "ORVENDAL_CLAVE=docente-2026");
    EXPECT_EQ(rol.codigo, 3);
    EXPECT_EQ(rol.err, "Nivel de acceso inadecuado, se requiere Usuario y Pasword de Secretaria\n");
    auto lejos = cli(e, "login --usuario secretaria --servicio http://127.0.0.1:1", "ORVENDAL_CLAVE=clave-secreta-1");
    EXPECT_EQ(lejos.codigo, 4);
    EXPECT_EQ(lejos.err, "No se pudo conectar con el servicio, intentelo de nuevo\n");
    for (const auto& s : {mala, rol, lejos}) {
        EXPECT_EQ(s.out.find("clave-secreta-1"), std::string::npos);
        EXPECT_EQ(s.err.find("clave-secreta-1"), std::string::npos);
    }
    EXPECT_EQ(cli(e, "login" + origen).codigo, 2);
    EXPECT_EQ(cli(e, "otra" + origen).codigo, 2);
}

TEST(CliLogin, RefusedOriginExitsBeforeAnyRequest) {
    Entorno e;
    for (const char* origen : {"http://example.com", "ftp://127.0.0.1", "127.0.0.1"}) {
        auto s = cli(e, std::string("--servicio ") + origen + " login --usuario admin", "ORVENDAL_CLAVE=admin-2026");
        EXPECT_EQ(s.codigo, 2) << origen;
        EXPECT_NE(s.err.find(origen), std::string::npos) << s.err;
    }
    EXPECT_TRUE(e.servicio.registro().empty());
}

}  // namespace
}  // namespace orvendal
