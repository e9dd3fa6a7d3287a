/*
 * Writes notes into a download journal and reads them back, held in memory or in a file inside the
 * historic's folder. One helper builds a repeatable list of notes from their index, and another
 * walks the journal and compares it with such a list, field by field and in order. The tests
 * switch the journal to a file part way through, read it twice, make it forget, and give it a
 * folder it can't use. They also look at the disk, where no named file may be left behind.
 */
#include "historico/DiarioDescarga.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "plataforma/Archivos.h"
#include "plataforma/Cerrojo.h"

namespace orvendal {
namespace {

// Notes of every shape, many enough to fill the file in several pieces.
std::vector<NotaDescarga> notas(std::size_t cuantas) {
    std::vector<NotaDescarga> lista;
    for (std::size_t i = 0; i < cuantas; ++i) {
        NotaDescarga n;
        // The moduli differ so that the parts combine in many ways: note 2 has a path alone, note
        // 6 has all three parts, and note 10 has none.
        if (i % 7 != 3) n.ruta = "archivos/infoAlumnos/" + std::to_string(i) + "\t\xc3\xb1.html";
        if (i % 5 == 1) n.fallo = Fallo{"http://x/" + std::to_string(i), i % 2 ? "" : "sin\nrespuesta"};
        if (i % 3 == 0) {
            HuellaEscrita h;
            for (std::size_t b = 0; b < h.sha256.size(); ++b) h.sha256[b] = static_cast<std::uint8_t>(i + b);
            h.tamano = i * 1000;
            // Negative and soon wider than 32 bits: note 3 gives -3000000021, so a field stored
            // too narrow or without its sign would show.
            h.modificado = -static_cast<std::int64_t>(i) * 1'000'000'007;
            n.escrito = h;
        }
        lista.push_back(std::move(n));
    }
    return lista;
}

void esperadas(DiarioDescarga& diario, const std::vector<NotaDescarga>& lista) {
    std::size_t i = 0;
    diario.recorrer([&](NotaDescarga& n) {
        // A failed ASSERT inside the lambda leaves this one call, not the walk. The bound keeps a
        // journal with too many notes from reading past the list; the count after the walk catches
        // one with too few.
        ASSERT_LT(i, lista.size());
        const NotaDescarga& e = lista[i++];
        EXPECT_EQ(n.ruta, e.ruta);
        ASSERT_EQ(n.fallo.has_value(), e.fallo.has_value()) << i;
        if (e.fallo) {
            EXPECT_EQ(n.fallo->que, e.fallo->que);
            EXPECT_EQ(n.fallo->motivo, e.fallo->motivo);
        }
        ASSERT_EQ(n.escrito.has_value(), e.escrito.has_value()) << i;
        if (e.escrito) {
            EXPECT_EQ(n.escrito->sha256, e.escrito->sha256);
            EXPECT_EQ(n.escrito->tamano, e.escrito->tamano);
            EXPECT_EQ(n.escrito->modificado, e.escrito->modificado);
        }
    });
    EXPECT_EQ(i, lista.size());
    EXPECT_EQ(diario.cuantas(), lista.size());
}

TEST(DiarioDescarga, GivesBackEveryNoteInOrderFromMemoryOrItsFileAndLeavesNoFile) {
    pruebas::DirectorioTemporal t;
    const fs::path historico = t.ruta() / "57-2026";
    fs::create_directories(historico);
    const auto lista = notas(20000);
    for (bool enArchivo : {false, true}) {
        SCOPED_TRACE(enArchivo);
        {
            DiarioDescarga diario;
            // Some before it has a file, the rest after.
            for (std::size_t i = 0; i < 100; ++i) diario.anotar(lista[i]);
            if (enArchivo) diario.llevarEn(historico);
            for (std::size_t i = 100; i < lista.size(); ++i) diario.anotar(lista[i]);
            esperadas(diario, lista);
            // Read again.
            esperadas(diario, lista);
#ifndef _WIN32
            // The open file has no name: a run killed now leaves nothing in the historic. (Windows
            // keeps an open file's name; the next run's clean-up takes a killed run's.)
            if (enArchivo) {
                EXPECT_TRUE(fs::is_empty(historico / archivos::kCarpetaPropia));
            }
#endif
        }
        std::error_code ec;
        // The journal is closed by now. The error_code form doesn't throw if the folder is absent,
        // and the memory round passes whatever it finds.
        EXPECT_TRUE(fs::is_empty(historico / archivos::kCarpetaPropia, ec) || !enArchivo);
    }
}

TEST(DiarioDescarga, NotesForgottenAreGoneWithTheirFile) {
    pruebas::DirectorioTemporal t;
    fs::create_directories(t.ruta() / "57-2026");
    DiarioDescarga diario;
    diario.llevarEn(t.ruta() / "57-2026");
    for (const auto& n : notas(3000)) diario.anotar(n);
    diario.olvidar();
    // Checked while the journal is still alive, so forgetting itself must leave the folder empty.
    // The two notes added next must then be the whole content, with none of the 3000 before them.
    EXPECT_TRUE(fs::is_empty(t.ruta() / "57-2026" / archivos::kCarpetaPropia));
    const auto despues = notas(2);
    for (const auto& n : despues) diario.anotar(n);
    esperadas(diario, despues);
}

TEST(DiarioDescarga, AFolderThatCannotBeMadeKeepsTheNotesInMemory) {
    pruebas::DirectorioTemporal t;
    pruebas::escribir(t.ruta() / "57-2026", "un archivo donde iria la carpeta");
    const auto lista = notas(500);
    DiarioDescarga diario;
    // A plain file stands where the historic's folder would be, so no folder can be made under it.
    // The notes added afterwards must still all come back in order.
    diario.llevarEn(t.ruta() / "57-2026");
    for (const auto& n : lista) diario.anotar(n);
    esperadas(diario, lista);
}

}  // namespace
}  // namespace orvendal
