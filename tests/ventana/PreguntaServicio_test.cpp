// With no service configured the window asks for its address once, holds it to the origin rule
// and keeps it in the user's settings file.
#include "ventana/PreguntaServicio.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "apoyo/Variable.h"

namespace orvendal {
namespace {

// Answers in turn, recording the warning each question came with.
struct Respuestas {
    std::vector<std::optional<std::string>> dadas;
    std::vector<std::string> avisos = {};
    std::optional<std::string> operator()(const std::string& aviso) {
        avisos.push_back(aviso);
        auto r = dadas.at(avisos.size() - 1);
        return r;
    }
};

TEST(PreguntaServicio, AsksUntilTheOriginIsAcceptedThenKeepsItBesideTheOtherSettings) {
    pruebas::DirectorioTemporal t;
    const fs::path archivo = t.ruta() / "config/orvendal/orvendal.conf";
    Respuestas r{{"http://colegio.example.org", "https://colegio.example.org/x", "https://colegio.example.org/"}};
    auto origen = preguntarServicio(archivo, std::ref(r));
    ASSERT_TRUE(origen) << origen.error().motivo;
    EXPECT_EQ(origen.valor(), "https://colegio.example.org");
    ASSERT_EQ(r.avisos.size(), 3u);
    EXPECT_EQ(r.avisos[0], "");
    EXPECT_NE(r.avisos[1].find("http sin cifrar"), std::string::npos) << r.avisos[1];
    EXPECT_NE(r.avisos[2].find("sin ruta"), std::string::npos) << r.avisos[2];
    EXPECT_EQ(pruebas::leer(archivo), "servicio = https://colegio.example.org\n");

    pruebas::escribir(archivo, "# del colegio\npapel = a4\n");
    Respuestas otra{{"http://127.0.0.1:8080"}};
    ASSERT_TRUE(preguntarServicio(archivo, std::ref(otra)));
    EXPECT_EQ(pruebas::leer(archivo), "# del colegio\npapel = a4\nservicio = http://127.0.0.1:8080\n");
}

TEST(PreguntaServicio, CancelledItKeepsNothing) {
    pruebas::DirectorioTemporal t;
    const fs::path archivo = t.ruta() / "orvendal/orvendal.conf";
    Respuestas r{{"ftp://x", std::nullopt}};
    auto origen = preguntarServicio(archivo, std::ref(r));
    ASSERT_FALSE(origen);
    EXPECT_EQ(origen.error().que, "");
    EXPECT_FALSE(fs::exists(archivo.parent_path()));
}

TEST(PreguntaServicio, TheDialogGivesWhatWasTypedOrNothingWhenCancelled) {
    for (bool aceptar : {true, false}) {
        QTimer::singleShot(0, [aceptar] {
            auto* dialogo = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            EXPECT_EQ(dialogo->objectName(), "preguntaServicio");
            EXPECT_TRUE(dialogo->labelText().startsWith("el motivo")) << dialogo->labelText().toStdString();
            dialogo->setTextValue("  https://colegio.example.org  ");
            aceptar ? dialogo->accept() : dialogo->reject();
        });
        auto respuesta = dialogoServicio("el motivo");
        if (aceptar)
            EXPECT_EQ(respuesta, "https://colegio.example.org");
        else
            EXPECT_EQ(respuesta, std::nullopt);
    }
}

// A window that waits after all is ended by coreutils' timeout; on Windows by ctest's time limit.
std::vector<std::string> conLimite(std::vector<std::string> argv) {
#if !defined(_WIN32)
    argv.insert(argv.begin(), {"timeout", "30"});
#endif
    return argv;
}

TEST(PreguntaServicio, WithNoOneToAskTheWindowSaysNoServiceIsConfiguredAndExitsTwo) {
    pruebas::DirectorioTemporal t;
    // The offscreen platform has no one to answer the dialog: the window must not wait for one.
    auto r = pruebas::ejecutar(
        conLimite({ORVENDAL_BIN "/orvendal"}),
        {"QT_QPA_PLATFORM=offscreen",
         std::string(pruebas::kCarpetaAjustesUsuario).append("=").append(t.ruta().string()),
         std::string(pruebas::kCarpetasAjustesSistema).append("=").append((t.ruta() / "sistema").string())});
    EXPECT_EQ(r.estado, 2) << r.errores;
    EXPECT_TRUE(r.errores.starts_with("No hay ning\u00fan servicio configurado.\n")) << r.errores;
    EXPECT_FALSE(fs::exists(t.ruta() / "orvendal"));
    // Bad usage exits 2 in the window too.
    auto mal =
        pruebas::ejecutar(conLimite({ORVENDAL_BIN "/orvendal", "--pausa-ms", "-1"}), {"QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(mal.estado, 2);
    EXPECT_EQ(mal.errores,
              "--pausa-ms debe ser un n\u00famero entero entre 0 y 60000\nUse --help para m\u00e1s "
              "informaci\u00f3n.\n");
}

}  // namespace
}  // namespace orvendal
