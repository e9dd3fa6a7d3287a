// The settings files: where XDG (on Windows, the application data folders) puts them, and a
// setting kept beside the lines already there.
#include "arranque/ArchivoAjustes.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "apoyo/Variable.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

using pruebas::DirectorioTemporal;
using pruebas::Variable;

// Each save is read back whole, so the test pins down the exact bytes of the file: what changed,
// what stayed, and where the line went.
TEST(ArchivoAjustes, SavingASettingKeepsTheOtherLinesAndMakesTheFolders) {
    DirectorioTemporal t;
    // Neither a nor a/b exists yet, so the first save has to make both folders as well as the
    // file.
    const fs::path archivo = t.ruta() / "a/b/orvendal.conf";
    ASSERT_TRUE(arranque::guardarAjuste(archivo, "servicio", "https://uno.example.org"));
    EXPECT_EQ(pruebas::leer(archivo), "servicio = https://uno.example.org\n");
    // The key stands here twice, once without spaces around the equals sign. The next save
    // rewrites the first in its place and drops the second, leaving the comment and pausa-ms as
    // they were.
    pruebas::escribir(archivo, "# mío\npausa-ms = 5\nservicio = https://uno.example.org\nservicio=x\n");
    ASSERT_TRUE(arranque::guardarAjuste(archivo, "servicio", "https://dos.example.org"));
    EXPECT_EQ(pruebas::leer(archivo), "# mío\npausa-ms = 5\nservicio = https://dos.example.org\n");
    // A key the file does not have yet is added after the last line.
    ASSERT_TRUE(arranque::guardarAjuste(archivo, "papel", "a4"));
    EXPECT_EQ(pruebas::leer(archivo), "# mío\npausa-ms = 5\nservicio = https://dos.example.org\npapel = a4\n");
}

#if defined(_WIN32)
TEST(ArchivoAjustes, TheFilesAreInTheUsersAndTheMachinesApplicationDataAccentsAndAll) {
    Variable usuario("APPDATA", "C:\\Users\\Mar\u00eda Pe\u00f1a\\AppData\\Roaming");
    Variable sistema("PROGRAMDATA", "D:\\Datos del colegio");
    EXPECT_EQ(utf8DeRuta(arranque::archivoUsuario()),
              "C:\\Users\\Mar\u00eda Pe\u00f1a\\AppData\\Roaming\\orvendal\\orvendal.conf");
    // The machine's file comes before the user's. The order matters, since the list runs from the
    // weakest file to the strongest.
    EXPECT_EQ(arranque::archivosAjustes(),
              (std::vector<fs::path>{
                  rutaDesdeUtf8("D:\\Datos del colegio\\orvendal\\orvendal.conf"),
                  rutaDesdeUtf8("C:\\Users\\Mar\u00eda Pe\u00f1a\\AppData\\Roaming\\orvendal\\orvendal.conf")}));
    // Unset or relative, they are the shell's known folders, which are absolute.
    Variable sinUsuario("APPDATA", "relativa");
    // An empty value counts as unset, and the relative one above is not joined to the current
    // folder.
    Variable sinSistema("PROGRAMDATA", "");
    for (const fs::path& archivo : arranque::archivosAjustes()) {
        EXPECT_TRUE(archivo.is_absolute()) << utf8DeRuta(archivo);
        EXPECT_TRUE(utf8DeRuta(archivo).ends_with("\\orvendal\\orvendal.conf")) << utf8DeRuta(archivo);
    }
}
#else
TEST(ArchivoAjustes, TheFilesAreWhereXdgSaysAndTheirDefaults) {
    {
        // The inner block ends these three variables before the ones below set the same names to
        // other values.
        Variable casa("HOME", "/casa/ana");
        // Empty is treated like unset: the user's folder falls back to .config under HOME, and the
        // system's to /etc/xdg.
        Variable usuario("XDG_CONFIG_HOME", "");
        Variable sistema("XDG_CONFIG_DIRS", "");
        EXPECT_EQ(arranque::archivoUsuario(), "/casa/ana/.config/orvendal/orvendal.conf");
        EXPECT_EQ(arranque::archivosAjustes(), (std::vector<fs::path>{"/etc/xdg/orvendal/orvendal.conf",
                                                                      "/casa/ana/.config/orvendal/orvendal.conf"}));
    }
    Variable usuario("XDG_CONFIG_HOME", "/conf");
    // The relative entry is skipped and the rest is reversed: XDG names the most important folder
    // first, while the list ends with the strongest file. So /a:relativa:/b gives /b, then /a,
    // then the user's /conf.
    Variable sistema("XDG_CONFIG_DIRS", "/a:relativa:/b");
    EXPECT_EQ(arranque::archivosAjustes(),
              (std::vector<fs::path>{"/b/orvendal/orvendal.conf", "/a/orvendal/orvendal.conf",
                                     "/conf/orvendal/orvendal.conf"}));
}
#endif

}  // namespace
}  // namespace orvendal
