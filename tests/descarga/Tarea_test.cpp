#include "descarga/Tarea.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <numeric>

#include "apoyo/Entorno.h"
#include "historico/CarpetaHistorico.h"
#include "plataforma/Archivos.h"
#include "plataforma/Resumen.h"
#include "plataforma/Rutas.h"
#include "plataforma/SistemaArchivos.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// What the front end was told reached the disk, or did not.
struct Anotaciones final : Seguimiento {
    std::vector<Resultado<>> vistas;
    void anotado(const Resultado<>& r) override { vistas.push_back(r); }
};

// A disk with no room left.
class DiscoLleno final : public archivos::SistemaArchivos {
  public:
    ssize_t escribir(int, const void*, std::size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

TEST(GuardarArchivo, JudgesByMoreThanEightBytes) {
    Entorno e;
    fs::create_directories(e.temporal.ruta() / "d");
    e.servicio.fallar("/ocho", {.estado = 200, .cuerpo = "12345678"});
    e.servicio.fallar("/nueve", {.estado = 200, .cuerpo = "123456789"});
    e.tarea.guardarArchivo(e.servicio.origen() + "/ocho", e.temporal.ruta() / "d" / "8");
    e.tarea.guardarArchivo(e.servicio.origen() + "/nueve", e.temporal.ruta() / "d" / "9");
    EXPECT_FALSE(hayArchivo(e.temporal.ruta() / "d" / "8"));
    EXPECT_TRUE(hayArchivo(e.temporal.ruta() / "d" / "9"));
    EXPECT_FALSE(hayArchivo(e.temporal.ruta() / "d" / "no"));
    EXPECT_FALSE(hayArchivo(e.temporal.ruta() / "d"));
    EXPECT_EQ(pruebas::leer(e.temporal.ruta() / "d" / "8"), "12345678");
    EXPECT_EQ(e.tarea.recuento().elementos, 2);
    EXPECT_TRUE(e.tarea.recuento().fallos.empty());
}

// Names from the service lose their line breaks where they are made into names; a folder the
// user chose is kept as it is.
TEST(GuardarArchivo, TargetIsWrittenWhereItIsGiven) {
    Entorno e;
    // Windows takes no line break in a name: there a ".." (which names from the service lose too)
    // and an accent stand for it.
#if defined(_WIN32)
    const fs::path carpeta = e.temporal.ruta() / rutaDesdeUtf8("Archivo..de la sede de Bogot\u00e1");
#else
    const fs::path carpeta = e.temporal.ruta() / "Archivo\r\nde la sede";
#endif
    fs::create_directories(carpeta);
    e.tarea.guardarArchivo(e.servicio.origen() + "/images/bg.gif", carpeta / "bg.gif");
    EXPECT_TRUE(hayArchivo(carpeta / "bg.gif"));
    EXPECT_EQ(pruebas::leer(carpeta / "bg.gif").substr(0, 3), "GIF");
    EXPECT_TRUE(e.tarea.recuento().fallos.empty());
}

TEST(GuardarArchivo, FailedDownloadKeepsTheEarlierFileAndIsCounted) {
    Entorno e;
    fs::path destino = e.temporal.ruta() / "rector.png";
    pruebas::escribir(destino, "la firma de antes");
    e.servicio.fallar("/images/colegios/57/rector.png", {.estado = 404});
    std::string url = e.servicio.origen() + "/images/colegios/57/rector.png";
    e.tarea.guardarArchivo(url, destino);
    EXPECT_TRUE(hayArchivo(destino));  // the earlier file is still more than 8 bytes
    EXPECT_EQ(pruebas::leer(destino), "la firma de antes");
    ASSERT_EQ(e.tarea.recuento().fallos.size(), 1u);
    EXPECT_EQ(e.tarea.recuento().fallos[0].que, url);
    EXPECT_EQ(e.tarea.recuento().fallos[0].motivo, "estado HTTP 404");
    EXPECT_EQ(e.tarea.recuento().elementos, 1);
}

TEST(GuardarArchivo, TheLoaderAloneCountsNothing) {
    Entorno e;
    fs::create_directories(e.temporal.ruta() / "d");
    auto r = e.tarea.cliente().descargarArchivo(e.servicio.origen() + "/no-existe.png", e.temporal.ruta() / "d" / "x");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(e.tarea.recuento().elementos, 0);
}

// The pause after a file is slept in short steps, so that a stop does not wait for it.
TEST(GuardarArchivo, PausesAfterEachDownloadInShortSteps) {
    Entorno e;
    Ajustes a = e.ajustes();
    a.pausaMs = 500;
    pruebas::RelojPrueba reloj;
    Contexto contexto(a, e.transporte, reloj);
    Tarea t(contexto, e.valores, e.seguimiento);
    fs::create_directories(a.archivo);
    t.guardarArchivo(e.servicio.origen() + "/images/bg.gif", a.archivo / "bg.gif");
    EXPECT_EQ(std::accumulate(reloj.pausas.begin(), reloj.pausas.end(), 0), 500);
    EXPECT_EQ(reloj.pausas.size(), 10u);
    EXPECT_TRUE(hayArchivo(a.archivo / "bg.gif"));
}

// Once the run is asked to stop, what fails is the stop's doing, not the service's nor the disk's:
// it is not counted, nothing more is asked, and the run's tally says it was cancelled.
TEST(Tarea, FailuresAfterTheStopAreNotCounted) {
    Entorno e;
    const fs::path carpeta = e.temporal.ruta() / "d";
    fs::create_directories(carpeta);
    e.tarea.anotar(Fallo{"http://s/antes", "estado HTTP 500"});
    e.parada.request_stop();
    EXPECT_TRUE(e.tarea.cancelada());
    e.tarea.guardarArchivo(e.servicio.origen() + "/images/bg.gif", carpeta / "bg.gif");
    e.tarea.anotar(Fallo{"http://s/despues", "estado HTTP 500"});
    {
        DiscoLleno disco;
        archivos::SustituirSistemaArchivos sustituto(disco);
        (void)e.tarea.guardarTexto("no cabe", carpeta / "a.html");
    }
    e.tarea.anotar({}, carpeta / "hecho.html");  // what did reach the disk is still counted
    const Recuento& c = e.tarea.cerrarRecuento();
    EXPECT_TRUE(c.cancelada);
    EXPECT_EQ(c.elementos, 2);
    ASSERT_EQ(c.fallos.size(), 1u);
    EXPECT_EQ(c.fallos[0].que, "http://s/antes");
    EXPECT_TRUE(e.servicio.registro().empty());
    EXPECT_FALSE(fs::exists(carpeta / "bg.gif"));
}

TEST(GuardarTexto, ReplacesAndCountsEachFile) {
    Entorno e;
    fs::path ruta = e.temporal.ruta() / "configuracion.txt";
    pruebas::escribir(ruta, "antes");
    (void)e.tarea.guardarTexto("var rector = \"\xC1lvaro\";", ruta);
    EXPECT_EQ(pruebas::leer(ruta), "var rector = \"\xC1lvaro\";\r\n");
    (void)e.tarea.guardarTexto("x", e.temporal.ruta() / "no" / "a.html");
    EXPECT_FALSE(fs::exists(e.temporal.ruta() / "no"));
    EXPECT_EQ(e.tarea.recuento().elementos, 2);
    ASSERT_EQ(e.tarea.recuento().fallos.size(), 1u);
    EXPECT_EQ(e.tarea.recuento().fallos[0].que, (e.temporal.ruta() / "no" / "a.html").string());
    EXPECT_EQ(e.tarea.recuento().fallos[0].motivo, "no se pudo escribir: No such file or directory");
}

// What the run wrote from text is kept as written, for the manifest, until the file is stored
// another way or an attempt to store it again fails (the file then is what it was).
TEST(GuardarTexto, KeepsTheDigestOfWhatItWroteUntilTheFileIsStoredAgain) {
    struct Caso {
        const char* nombre;
        std::function<void(Tarea&, const fs::path&)> despues;
        bool conocido;
    };
    const std::string imagen = "/images/bg.gif";
    const Caso casos[] = {
        {"solo escrito", [](Tarea&, const fs::path&) {}, true},
        {"escrito otra vez", [](Tarea& t, const fs::path& r) { (void)t.guardarTexto("otra vez", r); }, true},
        {"falla al escribir otra vez",
         [](Tarea& t, const fs::path& r) {
             DiscoLleno disco;
             archivos::SustituirSistemaArchivos sustituto(disco);
             (void)t.guardarTexto("no cabe", r);
         },
         false},
        {"descargado encima", [&](Tarea& t, const fs::path& r) { t.guardarArchivo(t.origen() + imagen, r); }, false},
        {"anotado como fallido",
         [](Tarea& t, const fs::path& r) {
             t.anotar(Fallo{"x", "y"}, r);
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Entorno e;
        e.sesion();
        const fs::path ruta = e.historico() / "archivos" / "salones" / "101.html";
        fs::create_directories(ruta.parent_path());
        Tarea tarea(e.contexto, e.valores, e.seguimiento);
        ASSERT_TRUE(tarea.guardarTexto("<p>Primero A</p>", ruta).ok());
        c.despues(tarea, ruta);
        // The record goes by the last note of a file.
        std::optional<NotaDescarga> ultima;
        tarea.recorrerNotas([&](NotaDescarga& n) {
            if (n.ruta == "archivos/salones/101.html") ultima = n;
        });
        ASSERT_TRUE(ultima);
        ASSERT_EQ(ultima->escrito.has_value(), c.conocido);
        if (!c.conocido) continue;
        const HuellaEscrita& h = *ultima->escrito;
        const std::string bytes = pruebas::leer(ruta);
        EXPECT_EQ(resumen::hexDeDigesto(h.sha256), resumen::sha256(bytes));
        EXPECT_EQ(h.tamano, bytes.size());
        EXPECT_EQ(h.modificado, archivos::datosArchivo(ruta)->modificado);
    }
}

TEST(Tarea, AFullDiskIsCountedWithItsReasonAndKeepsTheEarlierFiles) {
    Entorno e;
    fs::path pagina = e.temporal.ruta() / "index.html", imagen = e.temporal.ruta() / "logo.png";
    pruebas::escribir(pagina, "pagina de antes");
    pruebas::escribir(imagen, "logo de antes");
    const std::string url = e.servicio.origen() + "/images/bg.gif";
    Anotaciones seguimiento;
    Tarea tarea(e.contexto, e.valores, seguimiento);
    DiscoLleno disco;
    {
        archivos::SustituirSistemaArchivos sustituto(disco);
        (void)tarea.guardarTexto("pagina nueva", pagina);
        tarea.guardarArchivo(url, imagen);
    }
    EXPECT_EQ(pruebas::leer(pagina), "pagina de antes");
    EXPECT_EQ(pruebas::leer(imagen), "logo de antes");
    (void)tarea.guardarTexto("pagina nueva", pagina);  // room again
    const Recuento& c = tarea.recuento();
    EXPECT_EQ(c.elementos, 3);
    ASSERT_EQ(c.fallos.size(), 2u);
    EXPECT_EQ(c.fallos[0].que, pagina.string());
    EXPECT_EQ(c.fallos[0].motivo, "no se pudo escribir: No space left on device");
    EXPECT_EQ(c.fallos[1].que, url);
    EXPECT_EQ(c.fallos[1].motivo, "no se puede escribir " + imagen.string() + ": No space left on device");
    // The front end hears of each outcome as the tally counts it.
    ASSERT_EQ(seguimiento.vistas.size(), 3u);
    EXPECT_EQ(seguimiento.vistas[0].error().motivo, c.fallos[0].motivo);
    EXPECT_EQ(seguimiento.vistas[1].error().que, url);
    EXPECT_TRUE(seguimiento.vistas[2].ok());
    EXPECT_EQ(pruebas::leer(pagina), "pagina nueva\r\n");
}

TEST(Tarea, PlacesFollowTheSession) {
    Entorno e;
    e.sesion();
    EXPECT_EQ(e.tarea.imagenesColegio(), e.servicio.origen() + "/images/colegios/57/");
    EXPECT_EQ(e.tarea.carpetaHistorico(), e.historico());
    EXPECT_EQ(e.tarea.carpetaArchivos(), e.historico() / "archivos");
    EXPECT_EQ(e.tarea.carpetaArchivos({carpeta::kImages, carpeta::kLabels}),
              e.historico() / "archivos" / "images" / "labels");
}

}  // namespace
}  // namespace orvendal
