#include "plataforma/Rutas.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "plataforma/Archivos.h"
#include "plataforma/Texto.h"

namespace orvendal {
namespace {

// Names as the service sends them (Windows-1252 bytes), and as files show them.
struct NombreServicio {
    const char* bytes;
    const char* utf8;
};
constexpr NombreServicio kNombres[] = {
    {"ESPA\xD1OL", "ESPA\u00d1OL"},
    {"Mar\xED"
     "a Jos\xE9 N\xFA\xF1"
     "ez",
     "Mar\u00eda Jos\u00e9 N\u00fa\u00f1"
     "ez"},
    {"\x80 y \xBF\xA1", "\u20ac y \u00bf\u00a1"},
    {"Bogot\xE1 D.C. Norte", "Bogot\u00e1 D.C. Norte"},
    {"Bogot\xE1 D.C.", "Bogot\u00e1 D.C."},
    {"plain", "plain"},
};

TEST(Rutas, UtfEightTextAndPathsGoBothWaysUnchanged) {
    for (const auto& n : kNombres) {
        const std::string nombre = texto::cp1252AUtf8(n.bytes);
        ASSERT_EQ(nombre, n.utf8);
        const auto ruta = rutaDesdeUtf8("Hist\u00f3ricos A\u00f1o/" + nombre);
        EXPECT_EQ(utf8DeRuta(ruta.filename()), nombre);
        EXPECT_EQ(utf8DeRuta(ruta.parent_path()), "Hist\u00f3ricos A\u00f1o");
    }
}

TEST(Rutas, ANameEndsAsTheSystemStoresIt) {
    struct Caso {
        const char* nombre;
        const char* posix;
        const char* windows;  // drops final dots and spaces
    };
    for (const Caso& c :
         {Caso{"Bogot\u00e1 D.C.", "Bogot\u00e1 D.C.", "Bogot\u00e1 D.C"}, Caso{"1001 ", "1001 ", "1001"},
          Caso{"a. . ", "a. . ", "a"}, Caso{"...", "...", ""}, Caso{" a .b", " a .b", " a .b"},
          Caso{"D.C. Norte", "D.C. Norte", "D.C. Norte"}, Caso{"", "", ""}}) {
#if defined(_WIN32)
        EXPECT_EQ(nombreComoSeGuarda(c.nombre), c.windows) << c.nombre;
#else
        EXPECT_EQ(nombreComoSeGuarda(c.nombre), c.posix) << c.nombre;
#endif
    }
}

// Cut as text or not, a path relative to a historic is what lexically_relative() makes of it.
TEST(Rutas, ARelativePathIsWhatLexicallyRelativeMakes) {
    const fs::path base = rutaDesdeUtf8("/archivo/Hist\u00f3ricos/57-2026");
    struct Caso {
        fs::path ruta;
        const char* relativa;  // nothing: only as lexically_relative() makes it on this system
    };
    const std::string texto = utf8DeRuta(base);
    const Caso casos[] = {
        {base / "index.html", "index.html"},
        {base / "archivos" / "fotos" / rutaDesdeUtf8("N\u00fa\u00f1ez-alumno.jpg"),
         "archivos/fotos/N\u00fa\u00f1ez-alumno.jpg"},
        {base / "archivos" / "." / "x", "archivos/./x"},
        {base / "archivos" / ".." / "x", "archivos/../x"},
        {rutaDesdeUtf8(texto + "/archivos//x"), "archivos/x"},
        {rutaDesdeUtf8(texto + "/archivos/"), "archivos/"},
        {rutaDesdeUtf8(texto + "-viejo/x"), "../57-2026-viejo/x"},
        {base.parent_path() / "otro" / "x", "../otro/x"},
        {base, "."},
        {base / "C:x", nullptr},
        {base / ".orvendal" / "registro.txt", ".orvendal/registro.txt"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(utf8Relativa(c.ruta, base), utf8Generico(c.ruta.lexically_relative(base))) << c.ruta;
        if (c.relativa) {
            EXPECT_EQ(utf8Relativa(c.ruta, base), c.relativa) << c.ruta;
        }
    }
    EXPECT_EQ(utf8Relativa(base / "x", rutaDesdeUtf8(texto + "/")), "x");
}

TEST(Rutas, FilesNamedFromServiceTextAreWrittenReadAndListedByThoseNames) {
    pruebas::DirectorioTemporal t;
    const fs::path raiz = t.ruta() / rutaDesdeUtf8("Hist\u00f3ricos A\u00f1o");
    ASSERT_TRUE(archivos::crearCarpeta(raiz).ok());
    std::vector<std::string> esperadas;
    for (const auto& n : kNombres) {
        // Made as the system stores it, the name a record keeps is the one the folder lists.
        const std::string nombre = nombreComoSeGuarda(texto::cp1252AUtf8(n.bytes));
        const fs::path carpeta = raiz / rutaDesdeUtf8(nombre);
        ASSERT_TRUE(archivos::crearCarpeta(carpeta).ok()) << nombre;
        const fs::path pagina = carpeta / rutaDesdeUtf8(nombre + ".html");
        auto escrito = archivos::escribirTexto(n.bytes, pagina, archivos::Escritura::reemplazar);
        ASSERT_TRUE(escrito.ok()) << escrito.error().que << ": " << escrito.error().motivo;
        auto leido = archivos::leer(pagina);
        ASSERT_TRUE(leido.ok()) << leido.error().motivo;
        EXPECT_EQ(leido.valor(), std::string(n.bytes) + "\r\n");
        esperadas.push_back(nombre);
    }
    auto lista = archivos::listarSubcarpetas(raiz);
    ASSERT_TRUE(lista.ok()) << lista.error().motivo;
    std::vector<std::string> vistas;
    for (const auto& c : lista.valor()) vistas.push_back(utf8DeRuta(c.filename()));
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(vistas, esperadas);
    // A failure names the path in UTF-8 too.
    auto falta = archivos::leer(raiz / rutaDesdeUtf8("ESPA\u00d1OL") / "no.html");
    ASSERT_FALSE(falta.ok());
    EXPECT_EQ(falta.error().que, utf8DeRuta(raiz / rutaDesdeUtf8("ESPA\u00d1OL") / "no.html"));
    EXPECT_NE(falta.error().que.find("Hist\u00f3ricos A\u00f1o"), std::string::npos) << falta.error().que;
}

}  // namespace
}  // namespace orvendal
