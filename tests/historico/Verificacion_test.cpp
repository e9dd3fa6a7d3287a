/*
 * Checks what a verification finds in a historic downloaded from a test service and then spoilt.
 * Entorno gives the service and the folder, descargarTodo fills it, a case damages it, and
 * verificarHistorico, verificar and estadoRapido have to tell the damage. The full check lists
 * items by kind and sums them up in a state, the quick one gives the state alone, and
 * informeVerificacion turns a Verificacion into lines of text.
 */
#include "historico/Verificacion.h"

#include <gtest/gtest.h>

#include <functional>

#include "apoyo/Corrida.h"
#include "apoyo/Entorno.h"
#include "historico/Exportacion.h"
#include "plataforma/Cerrojo.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// Keeps the addresses and drops the pages that name them, so that a case can list what is broken
// without saying where.
std::vector<std::string> destinos(const std::vector<ReferenciaRota>& lista) {
    std::vector<std::string> d;
    for (const auto& r : lista) d.push_back(r.destino);
    return d;
}

using Lista = std::vector<std::string>;

// A complete historic of the sample school, spoilt one way per case after its download; the
// check of its folder and of its zip copy give the same lists, and the quick state agrees where
// it can see.
TEST(Verificacion, EachKindOfDamageIsListedAsWhatItIs) {
    struct Caso {
        const char* nombre;
        // Runs before the download, so that the service can be made to fail during it; danar runs
        // after.
        std::function<void(prueba::ServicioPrueba&)> antes;
        std::function<void(const fs::path& historico, const std::string& origen)> danar;
        Lista faltantes, vacios, fuera, modificados, desaparecidos;
        Lista fallidos;  // by file
        // The text of the full check's state; rapido is the quick one's. They differ where the
        // quick one sees less: an emptied page is missing for both, but just the full check adds
        // that it was modified.
        const char* estado;
        const char* rapido;
    };
    auto nada = [](prueba::ServicioPrueba&) {};
    // A file can be in more than one list and still count once: the deleted photo is in faltantes
    // and in desaparecidos, and the state says faltan 1. The emptied page is likewise in vacios
    // and in modificados.
    const Caso casos[] = {
        {"completo", nada, [](const fs::path&, const std::string&) {}, {}, {}, {}, {}, {}, {}, "completo", "completo"},
        {"falta una imagen",
         nada,
         [](const fs::path& h, const std::string&) { fs::remove(h / "archivos/fotos/1001-alumno.jpg"); },
         {"archivos/fotos/1001-alumno.jpg"},
         {},
         {},
         {},
         {"archivos/fotos/1001-alumno.jpg"},
         {},
         "faltan 1",
         "faltan 1"},
        {"una pagina vaciada",
         nada,
         [](const fs::path& h, const std::string&) { fs::resize_file(h / "archivos/salones/101.html", 0); },
         {},
         {"archivos/salones/101.html"},
         {},
         {"archivos/salones/101.html"},
         {},
         {},
         "faltan 1, modificado",
         "faltan 1"},
        {"un archivo cambiado despues",
         nada,
         [](const fs::path& h, const std::string&) {
             pruebas::escribir(h / "archivos/images/logo.png", "otro logo, otros bytes");
         },
         {},
         {},
         {},
         {"archivos/images/logo.png"},
         {},
         {},
         "modificado",
         "modificado"},
        {"referencias que salen del historico",
         nada,
         [](const fs::path& h, const std::string& origen) {
             // From archivos/observador two steps up reach the historic's root, the third the
             // folder that holds it and the fourth the one above. With the link to the service
             // that makes three references out, hence faltan 3. The quick state stays completo, as
             // it does not see them.
             pruebas::escribir(h / "archivos/observador/1001.html",
                               "<img src=\"../../../../fuera.png\"><img src=\"../../../57-2025/x.png\">"
                               "<a href=\"" +
                                   origen + "/salones/57/2010/infoFinal/1001/quorvexo/\">en el servicio</a>");
         },
         {},
         {},
         {"../../../../fuera.png", "../../../57-2025/x.png"},
         {},
         {},
         {},
         "faltan 3",
         "completo"},
        {"un fallo de la descarga",
         [](prueba::ServicioPrueba& s) { s.fallar("/images/bg.gif", {.estado = 404}); },
         [](const fs::path&, const std::string&) {},
         {},
         {},
         {},
         {},
         {},
         {"archivos/images/bg.gif"},
         "faltan 1",
         "faltan 1"},
    };
    for (const Caso& c : casos) {
        // A service and a folder of its own for each case, so that no damage carries over to the
        // next.
        Entorno e;
        c.antes(e.servicio);
        pruebas::descargarTodo(e);
        const std::string origen = e.servicio.origen();
        c.danar(e.historico(), origen);
        // The reference that leaves the historic holds the service's address: it is listed as written.
        Lista fuera = c.fuera;
        if (!fuera.empty()) fuera.push_back(origen + "/salones/57/2010/infoFinal/1001/quorvexo/");

        // The copy is made after the damage, so the zip holds the same faults.
        const fs::path zip = e.temporal.ruta() / "copia.zip";
        ASSERT_TRUE(exportarHistorico(e.historico(), zip).ok()) << c.nombre;
        // Both results have to give the historic's name, which for the zip cannot come from its
        // file name, copia.zip.
        for (const Verificacion& v : {verificarHistorico(e.historico()), verificar(zip)}) {
            const std::string donde = std::string(c.nombre) + " en " + v.historico.string();
            EXPECT_EQ(v.nombre, "57-2026") << donde;
            EXPECT_TRUE(v.conRegistro) << donde;
            EXPECT_EQ(destinos(v.faltantes), c.faltantes) << donde;
            EXPECT_EQ(destinos(v.vacios), c.vacios) << donde;
            EXPECT_EQ(destinos(v.fuera), fuera) << donde;
            EXPECT_EQ(v.modificados, c.modificados) << donde;
            EXPECT_EQ(v.desaparecidos, c.desaparecidos) << donde;
            Lista fallidos;
            for (const auto& f : v.fallidos) fallidos.push_back(f.ruta);
            EXPECT_EQ(fallidos, c.fallidos) << donde;
            EXPECT_EQ(v.estado().texto(), c.estado) << donde;
            EXPECT_EQ(v.estado().completo(), std::string(c.estado) == "completo") << donde;
            // The information pages keep the service's logo by design: one address, in each of the 30.
            ASSERT_EQ(v.delServicio.size(), 1u) << donde;
            EXPECT_EQ(v.delServicio[0].destino, origen + "/images/colegios/57/logo.png") << donde;
            EXPECT_EQ(v.delServicio[0].paginas.size(), 30u) << donde;
            EXPECT_GT(v.paginas, 130) << donde;
        }
        EXPECT_EQ(estadoRapido(e.historico()).texto(), c.rapido) << c.nombre;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

TEST(Verificacion, AHistoricWithoutRecordOrBeingWrittenOrUnreadableIsNeverComplete) {
    Entorno e;
    pruebas::descargarTodo(e);
    // With .orvendal goes the record, and nothing is left to tell whether the files are all those
    // that were downloaded. So no reference is broken and still the state is not complete.
    fs::remove_all(e.historico() / ".orvendal");
    const Verificacion sinRegistro = verificarHistorico(e.historico());
    EXPECT_FALSE(sinRegistro.conRegistro);
    EXPECT_TRUE(sinRegistro.faltantes.empty());
    EXPECT_EQ(sinRegistro.estado().texto(), "sin registro");
    EXPECT_FALSE(sinRegistro.estado().completo());
    EXPECT_EQ(estadoRapido(e.historico()).texto(), "sin registro");

    {
        // The lock is held to the end of the block. The record is gone by now, so en uso has to
        // come before sin registro.
        auto cerrojo = archivos::Cerrojo::tomar(e.historico());
        ASSERT_TRUE(cerrojo.ok());
        EXPECT_EQ(verificarHistorico(e.historico()).estado().texto(), "en uso");
        EXPECT_EQ(estadoRapido(e.historico()).texto(), "en uso");
    }
    EXPECT_EQ(verificarHistorico(e.temporal.ruta() / "no-existe").estado().texto(), "ilegible");
    pruebas::escribir(e.temporal.ruta() / "roto.zip", "no es un zip");
    EXPECT_EQ(verificar(e.temporal.ruta() / "roto.zip").estado().texto(), "ilegible");
}

// The report both front ends show: the state first, then each group under its title, the pages
// an item is in named up to three.
TEST(Verificacion, TheReportGroupsWhatWasFoundByKind) {
    Verificacion v;
    v.historico = "/archivo/57-2026";
    v.conRegistro = true;
    v.paginas = 12;
    v.referencias = 40;
    v.archivos = 30;
    // Five pages: three are named and the rest become a count, 2 more.
    v.faltantes = {{"archivos/fotos/1001-alumno.jpg", {"a.html", "b.html", "c.html", "d.html", "e.html"}}};
    v.vacios = {{"archivos/salones/101.html", {"index.html"}}};
    // A failure with no file shows its address alone. The 4 in faltan 4 is one missing, one empty
    // and these two failures; the modified file is told apart in the state and adds nothing to the
    // number.
    v.fallidos = {{"archivos/infoFinal/1003.html", "https://s/x", "estado 500"}, {"", "https://s/lista", "corte"}};
    v.modificados = {"archivos/images/logo.png"};
    v.sinRegistrar = 2;
    // One address in two pages is reported as 2 references: pages are counted here, not addresses.
    // Neither these nor the two unregistered files enter the state.
    v.delServicio = {{"https://s/y", {"p.html", "q.html"}}};
    EXPECT_EQ(
        informeVerificacion(v),
        (Lista{
            "/archivo/57-2026: faltan 4, modificado", "  12 p\u00e1ginas, 40 referencias, 30 archivos",
            "  faltan (1):", "    archivos/fotos/1001-alumno.jpg (en a.html, b.html, c.html y 2 p\u00e1ginas m\u00e1s)",
            "  vac\u00edos (1):", "    archivos/salones/101.html (en index.html)",
            "  fallaron en la \u00faltima descarga (2):", "    archivos/infoFinal/1003.html: https://s/x (estado 500)",
            "    https://s/lista (corte)", "  modificados desde la descarga (1):", "    archivos/images/logo.png",
            "  2 archivos guardados despu\u00e9s de la descarga (no est\u00e1n en el manifiesto)",
            "  2 referencias al servicio en las p\u00e1ginas de informaci\u00f3n de alumnos, que las "
            "guardan as\u00ed (no son fallos)"}));

    Verificacion ocupado;
    ocupado.historico = "/archivo/57-2026";
    // A historic in use gives two lines and no counts of pages or files.
    ocupado.ocupado = true;
    EXPECT_EQ(informeVerificacion(ocupado),
              (Lista{"/archivo/57-2026: en uso",
                     "  otra ejecuci\u00f3n lo est\u00e1 escribiendo; verif\u00edquelo cuando termine"}));
}

}  // namespace
}  // namespace orvendal
