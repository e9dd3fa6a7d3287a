#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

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
Salida cli(const Entorno& e, const std::string& args, const std::string& entorno = "",
           const std::string& entrada = "") {
    fs::path dir = e.temporal.ruta();
    std::string comando = "cd " + dir.string() + " && env -u ORVENDAL_CLAVE -u ORVENDAL_SERVICIO " + entorno + " " +
                          ORVENDAL_BIN "/orvendal-cli " + args + " > out.txt 2> err.txt < entrada.txt";
    pruebas::escribir(dir / "entrada.txt", entrada);
    int estado = std::system(comando.c_str());
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, pruebas::leer(dir / "out.txt"),
            pruebas::leer(dir / "err.txt")};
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
    auto s = cli(e, "--servicio " + e.servicio.origen() + " login --usuario secretaria", "",
                 "Se\xC3\xB1"
                 "al2026\n");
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

TEST(CliDescargar, BuildsTheHistoricAndEndsWithItsFolder) {
    Entorno e;
    std::string args = "--servicio " + e.servicio.origen() + " --archivo " + e.ajustes().archivo.string() +
                       " --pausa-ms 0 descargar --usuario admin";
    auto s = cli(e, args, "ORVENDAL_CLAVE=admin-2026");
    EXPECT_EQ(s.codigo, 0) << s.err;
    EXPECT_EQ(s.out, "Listo Historico\n" + e.historico().string() + "\n");
    EXPECT_NE(s.err.find("Descargando Labels de Materias\n"), std::string::npos);
    EXPECT_NE(s.err.find("  Informe Final (1001): Ana Mar\u00eda Pe\u00f1a - 1 de 30\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "fotos" / "1001-alumno.jpg"));

    auto lista = cli(e, "--archivo " + e.ajustes().archivo.string() + " historicos");
    EXPECT_EQ(lista.codigo, 0);
    EXPECT_EQ(lista.out, e.historico().string() + "\n");
}

TEST(CliDescargar, FailuresAreCountedListedAndExitOne) {
    Entorno e;
    e.servicio.fallar("/images/bg.gif", {.estado = 404});
    e.servicio.fallar("/salones/57/2010/infoFinal/1002/quorvexo/", {.vacio = true});
    std::string args = "--servicio " + e.servicio.origen() + " --archivo " + e.ajustes().archivo.string() +
                       " --pausa-ms 0 descargar --usuario secretaria";
    auto s = cli(e, args, "",
                 "Se\xC3\xB1"
                 "al2026\n");
    EXPECT_EQ(s.codigo, 1) << s.err;
    EXPECT_TRUE(s.out.starts_with("Listo Historico\nFallaron 2 de ")) << s.out;
    EXPECT_TRUE(s.out.ends_with("\n" + e.historico().string() + "\n")) << s.out;
    EXPECT_NE(s.err.find("fallo: " + e.servicio.origen() + "/images/bg.gif (estado HTTP 404)"), std::string::npos)
        << s.err;
    EXPECT_NE(s.err.find("/infoFinal/1002/quorvexo/?azar="), std::string::npos);
    for (const char* clave : {"Se\xC3\xB1"
                              "al2026",
                              "Se%F1al2026",
                              "Se\xF1"
                              "al2026"}) {
        EXPECT_EQ(s.out.find(clave), std::string::npos);
        EXPECT_EQ(s.err.find(clave), std::string::npos);
    }
}

TEST(CliImprimir, ChoosesLikeThePanelAndRunsTheBatch) {
    Entorno e;
    pruebas::escribir(e.temporal.ruta() / "captura.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.txt\"\n");
    fs::permissions(e.temporal.ruta() / "captura.sh", fs::perms::owner_all);
    std::string base = "--servicio " + e.servicio.origen() + " --archivo " + e.ajustes().archivo.string() +
                       " --pausa-ms 0 --comando-imprimir " + (e.temporal.ruta() / "captura.sh").string() +
                       " imprimir --usuario admin ";
    const std::string clave = "ORVENDAL_CLAVE=admin-2026";

    auto boletines = cli(e, base + "--tipo Boletines --salon 101 --periodo 2", clave);
    EXPECT_EQ(boletines.codigo, 0) << boletines.err;
    // The print jobs are not waited for: give them a moment to write what they were handed.
    const std::string esperado = (e.historico() / "archivos" / "boletines" / "P2" / "1001.html").string() + "\n";
    std::string impreso;
    for (int i = 0; i < 100 && impreso.find(esperado) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        impreso = pruebas::leer(e.temporal.ruta() / "captura.sh.txt");
    }
    EXPECT_NE(impreso.find(esperado), std::string::npos) << impreso;

    auto solo = cli(e, base + "--tipo 'Paz Y Salvos' --salon 102 --solo-descargar", clave);
    EXPECT_EQ(solo.codigo, 0);
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "pazysalvos" / "1009.html"));

    auto sinPeriodo = cli(e, base + "--tipo Boletines --salon 101", clave);
    EXPECT_EQ(sinPeriodo.codigo, 2);
    EXPECT_EQ(sinPeriodo.err, "Seleccione el Periodo\n");
    auto sinSalon = cli(e, base + "--tipo 'Informe Final' --salon 999", clave);
    EXPECT_EQ(sinSalon.codigo, 2);
    EXPECT_EQ(sinSalon.err, "Seleccione un Salon\n");
    EXPECT_EQ(cli(e, base + "--tipo boletines --salon 101 --periodo 1", clave).codigo, 2);
    EXPECT_EQ(cli(e, base + "--tipo Boletines --salon 101 --periodo 5", clave).codigo, 2);
}

}  // namespace
}  // namespace orvendal
