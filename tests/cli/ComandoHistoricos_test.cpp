// `historicos` through orvendal-cli: what it lists, and an archive root it cannot read.
#include <gtest/gtest.h>
#include <unistd.h>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "plataforma/Procesos.h"

namespace orvendal {
namespace {

// `antes` goes in front of the program's path, so another command can start the CLI with a
// different user.
pruebas::Ejecucion historicos(const fs::path& raiz, std::vector<std::string> antes = {}) {
    antes.insert(antes.end(), {pruebas::binario("orvendal-cli"), "--archivo", raiz.string(), "historicos"});
    return pruebas::ejecutar(antes);
}

TEST(ComandoHistoricos, ListsTheFoldersAndNothingBeforeTheFirstDownload) {
    pruebas::DirectorioTemporal t;
    const fs::path raiz = t.ruta() / "Orvendal";
    auto vacia = historicos(raiz);  // not there yet: no historic yet
    EXPECT_EQ(vacia.estado, 0) << vacia.errores;
    EXPECT_EQ(vacia.salida, "");
    EXPECT_EQ(vacia.errores, "");
    fs::create_directories(raiz / "57-2026");
    fs::create_directories(raiz / "123-2023");
    // A plain file among the folders must not be listed.
    pruebas::escribir(raiz / "leame.txt", "x");
    auto dos = historicos(raiz);
    EXPECT_EQ(dos.estado, 0) << dos.errores;
    // The order is that of the names as text: 123-2023 comes before 57-2026 because "1" sorts
    // before "5".
    EXPECT_EQ(dos.salida, (raiz / "123-2023").string() + "\n" + (raiz / "57-2026").string() + "\n");
}

TEST(ComandoHistoricos, ARootThatCannotBeReadIsSaidAtOnceWithExitOne) {
    pruebas::DirectorioTemporal t;
    // The root given is a file. Unlike a root that does not exist, which is an empty list, this is
    // an error, with the system's reason at the end.
    pruebas::escribir(t.ruta() / "archivo", "x");
    auto r = historicos(t.ruta() / "archivo");
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.salida, "");
    EXPECT_EQ(r.errores, "No se pudo leer la carpeta de los historicos " + (t.ruta() / "archivo").string() +
                             ": Not a directory\n");
}

TEST(ComandoHistoricos, AFolderWithoutReadPermissionIsSaidWithItsReason) {
    pruebas::DirectorioTemporal t;
    const fs::path raiz = t.ruta() / "Orvendal";
    fs::create_directories(raiz / "57-2026");
    // Stays empty for an ordinary user, and the CLI then runs directly.
    std::vector<std::string> antes;
    if (::geteuid() == 0) {
        // Mode 000 does not stop root: the CLI runs as nobody.
        auto setpriv = buscarPrograma("setpriv");
        if (!setpriv) GTEST_SKIP() << "setpriv (util-linux) is missing";
        antes = {*setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
        // The other user needs to pass through the temporary folder, so that the refusal comes
        // from the historics' folder and not from the one above it.
        fs::permissions(t.ruta(), fs::perms::others_exec, fs::perm_options::add);
    }
    // The permissions are taken away last, once the folder inside has been made.
    fs::permissions(raiz, fs::perms::none);
    auto r = historicos(raiz, antes);
    EXPECT_EQ(r.estado, 1) << r.errores;
    EXPECT_EQ(r.salida, "");
    EXPECT_EQ(r.errores, "No se pudo leer la carpeta de los historicos " + raiz.string() + ": Permission denied\n");
}

}  // namespace
}  // namespace orvendal
