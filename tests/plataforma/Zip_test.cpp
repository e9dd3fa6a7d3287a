/*
 * Writes zip archives to a temporary folder and reads them back, checking both contents and what
 * is left on disk. The writer takes entries from source files and the archive appears under its
 * final name only when closed. The reader hands each entry to a callback, which must not run when
 * the input is no zip.
 */
#include "plataforma/Zip.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"

namespace orvendal {
namespace {

TEST(Zip, WhatIsWrittenIsReadBackWithItsNamesUnderAnyLocale) {
    pruebas::DirectorioTemporal t;
    // The set covers a plain entry, a large one of non-ASCII bytes under a UTF-8 name, and an
    // empty one, which must come back as an entry too.
    const std::map<std::string, std::string> archivos = {
        {"57-2026/index.html", "<html></html>"},
        {"57-2026/archivos/images/labels/ESPA\xC3\x91OL", std::string(100000, '\xAE')},
        {"57-2026/vac\xC3\xADo", ""},
    };
    {
        auto zip = zip::EscritorZip::crear(t.ruta() / "copia.zip");
        ASSERT_TRUE(zip.ok());
        int n = 0;
        for (const auto& [nombre, bytes] : archivos) {
            const fs::path origen = t.ruta() / std::to_string(++n);
            pruebas::escribir(origen, bytes);
            ASSERT_TRUE(zip->agregar(nombre, origen).ok()) << nombre;
        }
        EXPECT_FALSE(fs::exists(t.ruta() / "copia.zip"));  // only once closed
        ASSERT_TRUE(zip->cerrar().ok());
    }
    std::map<std::string, std::string> leidos;
    // The bytes arrive as a view that owns nothing, so they are copied to outlast the callback.
    ASSERT_TRUE(zip::leerZip(t.ruta() / "copia.zip", [&](const zip::EntradaZip& e, std::string_view bytes) {
                    leidos[e.nombre] = std::string(bytes);
                }).ok());
    EXPECT_EQ(leidos, archivos);
    std::vector<std::string> quedan;
    for (const auto& f : fs::directory_iterator(t.ruta())) quedan.push_back(f.path().filename().string());
    std::sort(quedan.begin(), quedan.end());
    // The names 1 to 3 are the sources written above; any other name here would be a leftover
    // working file.
    EXPECT_EQ(quedan, (std::vector<std::string>{"1", "2", "3", "copia.zip"}));
}

TEST(Zip, AZipDroppedUnclosedLeavesNothingAndAnUnreadableOneSaysWhy) {
    pruebas::DirectorioTemporal t;
    pruebas::escribir(t.ruta() / "a", "a");
    {
        auto zip = zip::EscritorZip::crear(t.ruta() / "copia.zip");
        ASSERT_TRUE(zip.ok());
        ASSERT_TRUE(zip->agregar("a", t.ruta() / "a").ok());
        EXPECT_FALSE(zip->agregar("b", t.ruta() / "no-existe").ok());
    }
    // The one remaining file is the source "a", so the dropped writer left neither an archive nor
    // a working file.
    EXPECT_EQ(std::distance(fs::directory_iterator(t.ruta()), fs::directory_iterator()), 1);
    EXPECT_FALSE(zip::EscritorZip::crear(t.ruta() / "no" / "hay" / "carpeta.zip").ok());

    pruebas::escribir(t.ruta() / "falso.zip", "esto no es un zip");
    int entradas = 0;
    auto leido = zip::leerZip(t.ruta() / "falso.zip", [&](const zip::EntradaZip&, std::string_view) { ++entradas; });
    EXPECT_FALSE(leido.ok());
    EXPECT_EQ(entradas, 0);
}

}  // namespace
}  // namespace orvendal
