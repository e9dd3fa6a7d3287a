/*
 * Searches for students across the historics of several years and checks that the index behind the
 * search keeps up with what is on disk. A fixture downloads the sample school three times into one
 * archive root, with one added student who changes classroom each year. The tests search that
 * root, then damage the index, delete a historic or add a document, and search again with no
 * rebuild asked for in between. Results are reduced to rows of year, classroom and name, and
 * compared in order.
 */
#include "historico/IndiceAlumnos.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "apoyo/Corrida.h"
#include "apoyo/Entorno.h"
#include "plataforma/BaseDatos.h"

namespace orvendal {
namespace {

using pruebas::Entorno;
using Fila = std::tuple<std::string, std::string, std::string>;  // year, classroom, name

// The sample school with José Peña (id 2001) in classroom `salon`.
prueba::Escuela conJosePena(const char* salon) {
    prueba::Escuela e = prueba::escuelaMuestra();
    // The name is in single-byte characters, as the service sends it, while the search gives it
    // back in UTF-8. The literal is split because the "a" would otherwise be read as one more hex
    // digit of \xF1.
    e.alumnos.push_back({"2001",
                         "Jos\xE9 Pe\xF1"
                         "a",
                         salon, true});
    return e;
}

std::vector<Fila> filas(const Resultado<Busqueda>& b) {
    std::vector<Fila> f;
    // A failed search is reported here as a test failure, so a case that expects no rows can't
    // pass because of an error.
    if (!b) {
        ADD_FAILURE() << b.error().que << ": " << b.error().motivo;
        return f;
    }
    for (const auto& h : b->hallazgos) f.emplace_back(h.anio, h.salon, h.nombre);
    return f;
}

const std::string kJose = "Jos\u00e9 Pe\u00f1a";

// Three years of one school in one archive, José Peña in another classroom each year.
struct TresAnios {
    TresAnios() {
        const std::pair<const char*, const char*> anios[] = {{"2024", "101"}, {"2025", "201"}, {"2026", "301"}};
        for (const auto& [anio, salon] : anios) {
            Entorno e(conJosePena(salon));
            // Points each new environment at the shared root, so the three runs end side by side
            // as 57-2024, 57-2025 and 57-2026.
            e.contexto.ajustes.archivo = raiz;
            pruebas::descargarTodo(e, false, anio);
        }
    }
    // Must stay declared before raiz, which is built from it. Both are ready when the constructor
    // body runs, though they stand below it.
    pruebas::DirectorioTemporal t;
    fs::path raiz = t.ruta() / "Orvendal";
};

TEST(IndiceAlumnos, AccentsCapitalsWordOrderPrefixesAndIdsFindTheStudentInEveryYear) {
    TresAnios archivo;
    const std::vector<Fila> todos = {
        {"2024", "Primero A", kJose}, {"2025", "Segundo A", kJose}, {"2026", "Tercero \u00danico", kJose}};
    struct Caso {
        std::string texto;
        std::optional<std::string> anio;
        std::vector<Fila> filas;
    };
    // An absent year means all years. A year with no historic, text full of quotes and SQL, and an
    // empty text must each give no rows without giving an error.
    const Caso casos[] = {
        {"jose pena", {}, todos},
        {"JOS\u00c9 PE\u00d1A", {}, todos},
        {"Pe\u00f1a Jos\u00e9", {}, todos},
        {"jos pe", {}, todos},
        {"2001", {}, todos},
        {"jose pena", "2025", {{"2025", "Segundo A", kJose}}},
        {"jose pena", "2019", {}},
        {"pardo", "2026", {{"2026", "Tercero \u00danico", "Juan Jos\u00e9 Pardo"}}},
        {"zzz", {}, {}},
        {"\"; DROP TABLE alumnos; -- *", {}, {}},
        {"", {}, {}},
    };
    for (const Caso& c : casos) EXPECT_EQ(filas(buscarAlumnos(archivo.raiz, c.texto, c.anio)), c.filas) << c.texto;
    // The search still works after the strange texts.
    EXPECT_EQ(filas(buscarAlumnos(archivo.raiz, "jose pena")), todos);

    auto b = buscarAlumnos(archivo.raiz, "2001", std::string("2026"));
    ASSERT_TRUE(b.ok());
    ASSERT_EQ(b->hallazgos.size(), 1u);
    const Hallazgo& h = b->hallazgos[0];
    EXPECT_EQ(h.id, "2001");
    EXPECT_EQ(h.historico, archivo.raiz / "57-2026");
    ASSERT_EQ(h.documentos.size(), 5u);
    for (const auto& d : h.documentos) EXPECT_TRUE(fs::exists(d)) << d;
    // With no report card stored, the certificate comes first; a later test adds a report card and
    // sees it take this place.
    EXPECT_EQ(h.documentos[0], archivo.raiz / "57-2026/archivos/certificados/2001.html");

    // The letter alone matches more than ten students over the three years, so the limit of 10
    // cuts the list and the result has to say so.
    auto muchos = buscarAlumnos(archivo.raiz, "a", std::nullopt, 10);
    ASSERT_TRUE(muchos.ok());
    EXPECT_EQ(muchos->hallazgos.size(), 10u);
    EXPECT_TRUE(muchos->recortada);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

// The index is a copy of the historics, never trusted over them.
TEST(IndiceAlumnos, AMissingDeletedOrDamagedIndexIsRebuiltFromTheHistorics) {
    struct Caso {
        const char* nombre;
        std::function<void(const fs::path& raiz)> danar;
    };
    const Caso casos[] = {
        {"borrado", [](const fs::path& raiz) { fs::remove(rutaIndice(raiz)); }},
        {"historicos de antes, sin registro ni indice",
         [](const fs::path& raiz) {
             fs::remove(rutaIndice(raiz));
             for (const char* h : {"57-2024", "57-2025", "57-2026"}) fs::remove_all(raiz / h / ".orvendal");
         }},
        {"cambiado por otro archivo", [](const fs::path& raiz) { pruebas::escribir(rutaIndice(raiz), "basura"); }},
        {"danado por dentro",
         [](const fs::path& raiz) {
             // The first 4096 bytes stay as they were, so the file still begins as a database and
             // the damage lies further in. Opening for both reading and writing keeps the old
             // content, where writing alone would empty the file. The index has to be larger than
             // 4096 bytes, or the subtraction below would wrap.
             const auto tamano = fs::file_size(rutaIndice(raiz));
             std::fstream f(rutaIndice(raiz), std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096);
             const std::string basura(static_cast<std::size_t>(tamano) - 4096, '\x5A');
             f.write(basura.data(), static_cast<std::streamsize>(basura.size()));
         }},
        {"de otro formato",
         [](const fs::path& raiz) {
             fs::remove(rutaIndice(raiz));
             // A sound database with a table of the same name but other columns and another
             // user_version: nothing is corrupt, yet it can't serve as the index.
             auto otro = bd::BaseDatos::abrir(rutaIndice(raiz));
             ASSERT_TRUE(otro.ok());
             ASSERT_TRUE(otro->ejecutar("CREATE TABLE alumnos(x); PRAGMA user_version = 7").ok());
         }},
    };
    for (const Caso& c : casos) {
        // A new archive for each case, so one kind of damage doesn't carry over into the next.
        TresAnios archivo;
        ASSERT_EQ(filas(buscarAlumnos(archivo.raiz, "jose pena")).size(), 3u) << c.nombre;
        c.danar(archivo.raiz);
        EXPECT_EQ(filas(buscarAlumnos(archivo.raiz, "jose pena")).size(), 3u) << c.nombre;
        // Two students match in each of three years, which makes six rows.
        EXPECT_EQ(filas(buscarAlumnos(archivo.raiz, "pena")).size(), 6u) << c.nombre;  // Ana María Peña too
        auto base = bd::BaseDatos::abrir(rutaIndice(archivo.raiz));
        ASSERT_TRUE(base.ok());
        auto revision = base->preparar("PRAGMA integrity_check");
        ASSERT_TRUE(revision.ok());
        ASSERT_TRUE(revision->paso().ok());
        EXPECT_EQ(revision->texto(0), "ok") << c.nombre;
    }
}

TEST(IndiceAlumnos, TheIndexFollowsTheHistoricsOnDisk) {
    TresAnios archivo;
    // This search brings the index up to date before the disk changes, so the next one has
    // something stale to correct.
    ASSERT_EQ(filas(buscarAlumnos(archivo.raiz, "jose pena")).size(), 3u);
    // A batch stores a report card later; a historic goes away.
    pruebas::escribir(archivo.raiz / "57-2026/archivos/boletines/P1/2001.html", "<html></html>");
    fs::remove_all(archivo.raiz / "57-2024");
    auto b = buscarAlumnos(archivo.raiz, "jose pena");
    EXPECT_EQ(filas(b), (std::vector<Fila>{{"2025", "Segundo A", kJose}, {"2026", "Tercero \u00danico", kJose}}));
    ASSERT_TRUE(b.ok());
    ASSERT_EQ(b->hallazgos.size(), 2u);
    // The file was written straight to disk, with no download to announce it, and still comes
    // first among the documents.
    EXPECT_EQ(b->hallazgos[1].documentos[0], archivo.raiz / "57-2026/archivos/boletines/P1/2001.html");

    ASSERT_TRUE(reconstruirIndice(archivo.raiz).ok());
    // The second rebuild in a row gives the plain count, so rebuilding replaces the rows and
    // doesn't add to them.
    EXPECT_EQ(reconstruirIndice(archivo.raiz).valor(), 62);  // 31 students in each of the two years
    EXPECT_EQ(filas(buscarAlumnos(archivo.raiz, "jose pena")).size(), 2u);
    // A root that doesn't exist is an empty result and not an error, and searching it must not
    // create it.
    EXPECT_TRUE(filas(buscarAlumnos(archivo.t.ruta() / "no-hay", "jose")).empty());
    EXPECT_FALSE(fs::exists(archivo.t.ruta() / "no-hay"));
}

}  // namespace
}  // namespace orvendal
