// The enrolment-sheet batch through orvendal-cli, against the substitute service.
#include <gtest/gtest.h>
#include <unistd.h>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "impresion/Lotes.h"
#include "plataforma/Escritorio.h"
#include "plataforma/Procesos.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// Closes the stored sheets' folder with mode 000, runs the CLI over classroom 101 and reads the
// outcome from its exit status, stderr and stdout. Each of the eight sheets must get its own
// failure line, so one unreadable page may not end the batch early.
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
        // The temporary folder itself keeps its owner; uid 65534 only needs to pass through it,
        // which the execute bit for others grants.
        fs::permissions(e.temporal.ruta(), fs::perms::others_exec, fs::perm_options::add);
        // Climbs from the sheets' folder and stops before the temporary folder, handing each level
        // to uid 65534. The loop ends only because the sheets' folder lies below the temporary
        // one: the parent of / is / again.
        for (fs::path p = matriculas; p != e.temporal.ruta(); p = p.parent_path())
            ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0) << p;
    }
    // Has to come after the stored sheet is written, since an ordinary user could no longer create
    // 1001.html in a folder with mode 000.
    fs::permissions(matriculas, fs::perms::none);
    // Appended rather than assigned: as root the list already begins with setpriv and its options,
    // and what follows them is the command it runs. Otherwise the CLI is the first word.
    argv.insert(argv.end(), {cli, "--servicio", e.servicio.origen(), "--archivo", e.ajustes().archivo.string(),
                             "--pausa-ms", "0", "imprimir", "--usuario", "secretaria", "--tipo", "Hoja Matricula",
                             "--salon", "101", "--solo-descargar"});
    // The literal is cut in two because a hex escape takes in every hex digit after it, and the
    // letter a that follows would become part of \xB1.
    const auto corrida = pruebas::ejecutar(argv, {"ORVENDAL_CLAVE=Se\xC3\xB1"
                                                  "al2026"});
    const int estado = corrida.estado;
    const std::string& errores = corrida.errores;

    EXPECT_EQ(estado, 1) << errores;  // it aborted with 134 when the folder could not be read
    // The ids of the class, one expected line each. Only 1001 has a file behind the folder, yet
    // all eight must report the same reason.
    for (int id = 1001; id <= 1008; ++id) {
        const std::string linea =
            "fallo: " + (matriculas / (std::to_string(id) + ".html")).string() + " (Permission denied)\n";
        EXPECT_NE(errores.find(linea), std::string::npos) << linea << errores;
    }
    // The total goes to stdout while the single failures go to stderr; the 8 agrees with the ids
    // checked above.
    EXPECT_NE(corrida.salida.find(lineaFallosLote(8, 9) + "\n"), std::string::npos) << corrida.salida;
}

// "Guardar PDF" from the CLI: a PDF a student named by id and name, in pdf/ beside the pages or in
// the folder given, and the whole batch in one PDF in class order.
TEST(ComandoImprimir, SavingPdfWritesEachPageAndTheWholeBatchInClassOrder) {
    // A missing browser or pdfunite fails the test instead of skipping it.
    ASSERT_TRUE(buscarNavegador()) << "no chromium-headless-shell or chromium on PATH";
    ASSERT_TRUE(buscarPrograma("pdfunite")) << "pdfunite is missing (scripts/pruebas.sh installs poppler-utils)";
    Entorno e;
    // Each entry is the file name without its extension. They stand in id order, which serves both
    // as the sorted directory listing and as the class order in the joined PDF.
    const std::vector<std::string> nombres = {"1001 Ana Mar\u00eda Pe\u00f1a",
                                              "1002 Luis Fernando G\u00f3mez",
                                              "1003 Sof\u00eda Rodr\u00edguez",
                                              "1004 Mateo Castillo",
                                              "1005 Valentina Su\u00e1rez",
                                              "1006 Santiago Mu\u00f1oz",
                                              "1007 Isabella Ortiz",
                                              "1008 Samuel Vargas"};
    // The name has a space in it, and the test does not create the folder, so the CLI has to.
    const fs::path otra = e.temporal.ruta() / "para enviar";
    struct Caso {
        std::vector<std::string> opciones;
        fs::path carpeta;
    };
    // The first case gives no option and expects the default pdf/ folder; the second names its
    // own. Both share one Entorno, so the second run starts from the archive the first one left.
    for (const Caso& c :
         {Caso{{}, e.historico() / "archivos" / "pazysalvos" / "pdf"}, Caso{{"--carpeta-pdf", otra.string()}, otra}}) {
        std::vector<std::string> argv = pruebas::comandoCli(e, e.ajustes().archivo, c.opciones);
        argv.insert(argv.end(),
                    {"imprimir", "--usuario", "admin", "--tipo", "Paz Y Salvos", "--salon", "101", "--guardar-pdf"});
        const auto corrida = pruebas::ejecutar(argv, {pruebas::claveEnEntorno()});
        EXPECT_EQ(corrida.estado, 0) << corrida.errores;
        const fs::path lote = c.carpeta / "Paz Y Salvos 101.pdf";
        // The whole of stdout is compared, so progress must stay out of it; that is looked for on
        // stderr below.
        EXPECT_EQ(corrida.salida,
                  "Guardados 8 de 8 PDF en " + c.carpeta.string() + "; el lote completo en " + lote.string() + "\n");
        EXPECT_NE(corrida.errores.find("Guardando PDF 8 de 8\n"), std::string::npos) << corrida.errores;
        std::vector<std::string> archivos;
        for (const auto& f : fs::directory_iterator(c.carpeta)) archivos.push_back(f.path().filename().string());
        // A directory is listed in no fixed order. Sorted by bytes, names that begin with a digit
        // come before "Paz Y Salvos 101.pdf", which is why that one is added last to the expected
        // list.
        std::sort(archivos.begin(), archivos.end());
        std::vector<std::string> esperados;
        for (const auto& n : nombres) esperados.push_back(n + ".pdf");
        esperados.push_back("Paz Y Salvos 101.pdf");
        // Equality also catches leftovers: eight pages and the batch make nine files, and a tenth
        // would fail.
        EXPECT_EQ(archivos, esperados);
        // One page a student, in the order of the list.
        const std::string texto = pruebas::ejecutar({"pdftotext", lote.string(), "-"}).salida;
        // Each search starts where the previous name ended, so finding all the names also proves
        // their order. After a miss the position stays put, and the later names are still checked.
        std::size_t desde = 0;
        for (const auto& n : nombres) {
            // Drops the four digits and the space: "1004 Mateo Castillo" gives "Mateo Castillo".
            const std::string nombre = n.substr(5);
            const auto donde = texto.find(nombre, desde);
            EXPECT_NE(donde, std::string::npos) << nombre << " after " << desde << "\n" << texto;
            if (donde != std::string::npos) desde = donde + nombre.size();
        }
        // pdftotext ends each page with a form feed, so eight of them mean eight pages.
        EXPECT_EQ(std::count(texto.begin(), texto.end(), '\f'), 8);
    }
}

}  // namespace
}  // namespace orvendal
