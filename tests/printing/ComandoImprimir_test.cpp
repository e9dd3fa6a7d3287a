// The enrolment-sheet batch through orvendal-cli, against the substitute service.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Procesos.h"
#include "printing/Lotes.h"
#include "support/Entorno.h"
#include "support/Proceso.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// Runs the built CLI with the sheet folder closed, so the error has to travel from the file lookup
// to stderr, stdout and the exit status.
TEST(ComandoImprimir, AnUnreadableSheetFolderFailsEachSheetAndExitsOne) {
    const std::string cli = ORVENDAL_BIN "/orvendal-cli";
    ASSERT_TRUE(fs::exists(cli)) << cli << " is not built";
    Entorno e;
    const fs::path matriculas = e.historico() / "archivos" / "matriculas";
    pruebas::escribir(matriculas / "1001.html", "hoja");  // a stored sheet behind the closed folder

    std::vector<std::string> argv;
    if (::geteuid() == 0) {
        // Mode 000 does not stop root: the CLI runs as nobody, who owns the archive.
        auto setpriv = buscarPrograma("setpriv");
        if (!setpriv) GTEST_SKIP() << "setpriv (util-linux) is missing";
        argv = {*setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
        // nobody has to pass through the temporary root, which is not handed over, to reach the
        // archive inside it.
        fs::permissions(e.temporal.ruta(), fs::perms::others_exec, fs::perm_options::add);
        // Climbs from the sheet folder and stops just below the temporary root; it ends because
        // matriculas lies inside that root.
        for (fs::path p = matriculas; p != e.temporal.ruta(); p = p.parent_path())
            ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0) << p;
    }
    // Comes after the sheet is written: once the mode is 000 an ordinary user, the owner included,
    // could no longer create it.
    fs::permissions(matriculas, fs::perms::none);
    argv.insert(argv.end(), {cli, "--servicio", e.servicio.origen(), "--archivo", e.ajustes().archivo.string(),
                             "--pausa-ms", "0", "imprimir", "--usuario", "secretaria", "--tipo", "Hoja Matricula",
                             "--salon", "101", "--solo-descargar"});
    // The literal is split because a hex escape takes every hex digit after it, and the a that
    // follows would be read into \xB1.
    const auto corrida = pruebas::ejecutar(argv, {"ORVENDAL_CLAVE=Se\xC3\xB1"
                                                  "al2026"});
    const int estado = corrida.estado;
    const std::string& errores = corrida.errores;

    EXPECT_EQ(estado, 1) << errores;  // it aborted with 134 when the folder could not be read
    // 1001 is the one sheet stored, yet 1002 to 1008 give the same reason: without search
    // permission on the folder a lookup is denied before it can tell whether the file is there.
    for (int id = 1001; id <= 1008; ++id) {
        const std::string linea =
            "fallo: " + (matriculas / (std::to_string(id) + ".html")).string() + " (Permission denied)\n";
        EXPECT_NE(errores.find(linea), std::string::npos) << linea << errores;
    }
    // Nine items, not eight: the logo counts too. The tally goes to stdout, the single failures to
    // stderr.
    EXPECT_NE(corrida.salida.find(lineaFallosLote(8, 9) + "\n"), std::string::npos) << corrida.salida;
}

}  // namespace
}  // namespace orvendal
