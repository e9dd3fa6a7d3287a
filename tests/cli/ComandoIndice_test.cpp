// buscar and indexar through orvendal-cli.
#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// The password is in the environment of every command, including those that only read the archive.
pruebas::Ejecucion cli(const Entorno& e, const std::vector<std::string>& resto) {
    return pruebas::ejecutar(pruebas::comandoCli(e, e.ajustes().archivo, resto), {pruebas::claveEnEntorno()});
}

TEST(ComandoIndice, BuscarListsYearClassroomNameIdAndEachDocument) {
    Entorno e;
    ASSERT_EQ(cli(e, {"descargar", "--usuario", "admin"}).estado, 0);
    const std::string h = e.historico().string();
    // Capitals and accents do not count in the search, yet the name is printed as it is written:
    // "SOFIA rodriguez" finds Sofía Rodríguez.
    auto r = cli(e, {"buscar", "SOFIA rodriguez", "--anio", "2026"});
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida, "2026 | Primero A | Sof\u00eda Rodr\u00edguez | 1003\n  " + h +
                            "/archivos/certificados/1003.html\n  " + h + "/archivos/infoAlumnos/1003.html\n  " + h +
                            "/archivos/infoFinal/1003.html\n  " + h + "/archivos/matriculas/1003.html\n");
    // The student exists, but not in that year. Finding nobody is status 1, with the message on
    // standard error and nothing on standard output.
    auto nadie = cli(e, {"buscar", "sofia", "--anio", "2025"});
    EXPECT_EQ(nadie.estado, 1);
    EXPECT_EQ(nadie.salida, "");
    EXPECT_EQ(nadie.errores, "Ning\u00fan alumno coincide con \"sofia\"\n");

    // With the index gone, indexar has to build it again from the historics on disk, and the next
    // search must give exactly what the first one gave.
    fs::remove(e.ajustes().archivo / ".orvendal" / "alumnos.sqlite");
    auto indexado = cli(e, {"indexar"});
    EXPECT_EQ(indexado.estado, 0) << indexado.errores;
    EXPECT_EQ(indexado.salida, "30 alumnos en el \u00edndice\n");
    // The same student is found by id as well as by name.
    EXPECT_EQ(cli(e, {"buscar", "1003"}).salida, r.salida);
    // The index's folder is the program's own, no historic.
    EXPECT_EQ(cli(e, {"historicos"}).salida, h + "\n");
}

}  // namespace
}  // namespace orvendal
