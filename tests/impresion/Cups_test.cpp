// Report cards printed through a real CUPS scheduler of the test's own: the batch's print queue
// renders each stored page to PDF in headless Chromium and hands it to the scheduler.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "apoyo/Variable.h"
#include "descarga/Descarga.h"
#include "impresion/ColaImpresion.h"
#include "impresion/Lotes.h"
#include "impresion/SistemaImpresion.h"
#include "plataforma/Escritorio.h"
#include "plataforma/Procesos.h"
#include "servicio/Alumnos.h"
#include "servicio/Materias.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;
using pruebas::ejecutar;
using pruebas::Entorno;

// Given a folder, the script starts a scheduler there and prints its socket; given "parar" and the
// folder, it stops it.
const std::string kCupsPrivado = ORVENDAL_FUENTES "/tests/impresion/cups-privado.sh";

// Owns one private scheduler for as long as the object lives. CUPS_SERVER belongs to the whole
// process, so two of these at once would overwrite each other's setting.
struct CupsPrivado {
    explicit CupsPrivado(const fs::path& dir) : dir(dir) {
        auto r = ejecutar({kCupsPrivado, dir.string()});
        // The constructor does not check the outcome. Tests look for a socket ending in cups.sock
        // before they go on, and show errores when it does not.
        socket = r.salida;
        errores = r.errores;
        // The script's output ends its line, and a newline left in the path would name another
        // socket.
        if (!socket.empty() && socket.back() == '\n') socket.pop_back();
        ::setenv("CUPS_SERVER", socket.c_str(), 1);
    }
    // Stops the scheduler while its folder still exists, then clears the variable so that later
    // code in this process does not look for a dead socket.
    ~CupsPrivado() {
        ejecutar({kCupsPrivado, "parar", dir.string()});
        ::unsetenv("CUPS_SERVER");
    }
    // A copy would stop the same scheduler a second time from its own destructor.
    CupsPrivado(const CupsPrivado&) = delete;
    CupsPrivado& operator=(const CupsPrivado&) = delete;
    // Sorted as text, so trabajo-10.pdf comes before trabajo-2.pdf. Use registro() where the order
    // of arrival matters.
    std::vector<fs::path> trabajos() const {
        std::vector<fs::path> t;
        for (const auto& f : fs::directory_iterator(dir / "trabajos"))
            if (f.path().extension() == ".pdf") t.push_back(f.path());
        std::sort(t.begin(), t.end());
        return t;
    }
    // The jobs as the scheduler numbered them on arrival: "number queue title", in that order.
    std::vector<std::string> registro() const {
        std::vector<std::pair<int, std::string>> lineas;
        std::istringstream texto(pruebas::leer(dir / "trabajos" / "registro"));
        // stoi reads the number at the start of the line and ignores the rest: "3 captura
        // 5003.html" gives 3. A line that does not start with a number would throw.
        for (std::string l; std::getline(texto, l);) lineas.emplace_back(std::stoi(l), l);
        // Compares the numbers, not the text, so job 10 follows job 9.
        std::sort(lineas.begin(), lineas.end());
        std::vector<std::string> r;
        for (auto& [n, l] : lineas) r.push_back(l);
        return r;
    }
    // Waits until `n` jobs are stored (bounded: a test must end even when they never come).
    void esperarTrabajos(std::size_t n) const {
        // One deadline covers both waits: first for the lines in registro, then for the PDF files.
        // Running out of time is not reported, so callers must check the counts themselves.
        auto limite = std::chrono::steady_clock::now() + 90s;
        while (registro().size() < n && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(100ms);
        while (trabajos().size() < n && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(100ms);
    }
    // Runs a CUPS command against this scheduler by passing its socket in the command's
    // environment.
    pruebas::Ejecucion cups(std::vector<std::string> argv) const {
        return ejecutar(std::move(argv), {"CUPS_SERVER=" + socket});
    }
    fs::path dir;
    std::string socket;
    std::string errores;  // what the script said on failing
};

// Follows two report cards the whole way: download, batch, queue, scheduler, and back to text with
// pdftotext. The queue's own count is not enough here; the test also asks the scheduler and opens
// the PDFs it received.
TEST(Cups, TwoReportCardsBecomeTwoFinishedJobsWithTheirPagesText) {
    // /usr/sbin is tried as well because an ordinary user's PATH often leaves it out, and cupsd
    // tends to live there.
    for (const char* programa : {"cupsd", "lp", "lpadmin", "pdftotext"})
        ASSERT_TRUE(buscarPrograma(programa) || fs::exists(std::string("/usr/sbin/") + programa))
            << programa << " is missing (scripts/pruebas.sh installs cups, cups-client and poppler-utils)";
    ASSERT_TRUE(buscarNavegador()) << "no chromium-headless-shell or chromium on PATH";

    prueba::Escuela escuela = prueba::escuelaMuestra();
    escuela.salones.push_back({"501", "Quinto A"});
    escuela.alumnos.push_back({"5001", "Andrea Prieto", "501", true});
    escuela.alumnos.push_back({"5002", "Bruno Salazar", "501", false});
    Entorno e(escuela);
    // Declared after e, so it is destroyed first and the scheduler stops before the folder's owner
    // goes.
    CupsPrivado cups(e.temporal.ruta() / "cups");
    ASSERT_TRUE(cups.socket.ends_with("cups.sock")) << cups.socket << cups.errores;

    e.sesion();
    Salones salones;
    // The same id and name as the classroom added to the school above.
    salones.cargar("\r\n501,Quinto A\xAE");
    Alumnos alumnos;
    Materias materias;
    (void)descargarHistorico(e.tarea, salones, alumnos, materias);  // the school's data and scripts

    // Created once CUPS_SERVER already points at the private socket.
    auto sistema = crearSistemaCups();
    AvisosCola avisos;
    ColaImpresion cola(OpcionesCola{}, *sistema, avisos);
    // Drops what the download may have said, so that the check for silence below concerns the
    // batch alone.
    e.seguimiento.mensajes.clear();
    Tarea lote(e.contexto, e.valores, e.seguimiento);
    auto hecho = ejecutarLote(lote, cola, {.tipo = TipoLote::boletines, .salon = 501, .periodo = 1});
    ASSERT_TRUE(hecho) << mensajeRechazo(hecho.error());
    // The streamed part runs only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(hecho->fallos.empty()) << hecho->fallos.front().que << ": " << hecho->fallos.front().motivo;
    // Nothing said: the printer and the programs the queue needs are there.
    EXPECT_TRUE(e.seguimiento.mensajes.empty()) << e.seguimiento.mensajes.front();
    // The batch only feeds the queue; the printing results are read from what esperar returns.
    const ResumenCola resumen = cola.esperar();
    EXPECT_EQ(resumen.entregadas, 2);
    EXPECT_TRUE(resumen.fallos.empty()) << resumen.fallos.front().motivo;

    // A job handed to the scheduler is not yet a stored PDF, so the test polls for both files, for
    // 90 seconds at most.
    auto limite = std::chrono::steady_clock::now() + 90s;
    while (cups.trabajos().size() < 2 && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(200ms);
    auto trabajos = cups.trabajos();
    ASSERT_EQ(trabajos.size(), 2u);
    // lpstat names jobs by queue and number. This scheduler is new and its count starts at 1,
    // hence captura-1 and captura-2.
    std::string completos =
        ejecutar({"lpstat", "-W", "completed", "-o", "captura"}, {"CUPS_SERVER=" + cups.socket}).salida;
    EXPECT_NE(completos.find("captura-1"), std::string::npos) << completos;
    EXPECT_NE(completos.find("captura-2"), std::string::npos) << completos;
    std::string textos;
    for (const auto& t : trabajos) {
        EXPECT_TRUE(pruebas::leer(t).starts_with("%PDF"));
        // The texts are joined, so the checks below do not depend on which job carries which
        // student.
        textos += ejecutar({"pdftotext", t.string(), "-"}).salida;
    }
    // The school's name and telephone come from configuracion.txt, filled in by the page's scripts.
    EXPECT_NE(textos.find("Colegio San Jos\u00e9"), std::string::npos) << textos;
    EXPECT_NE(textos.find("6012345"), std::string::npos) << textos;
    EXPECT_NE(textos.find("Andrea Prieto"), std::string::npos) << textos;
    EXPECT_NE(textos.find("Bruno Salazar"), std::string::npos) << textos;
    EXPECT_NE(textos.find("Boletin del periodo 1"), std::string::npos) << textos;
}

// A school whose classroom 501 has six students, downloaded, with a private scheduler.
struct CupsLote : ::testing::Test {
    // The scheduler's folder lies under e's temporary folder, so e must be built first. A
    // constructor cannot use ASSERT, which is why each test begins by checking the socket itself.
    CupsLote() : e(escuela()), cups(e.temporal.ruta() / "cups") {
        e.sesion();
        Salones salones;
        salones.cargar("\r\n501,Quinto A\xAE");
        Alumnos alumnos;
        Materias materias;
        (void)descargarHistorico(e.tarea, salones, alumnos, materias);
        sistema = crearSistemaCups();
    }
    // Static because it runs while e is being initialised, before the fixture's other members
    // exist.
    static prueba::Escuela escuela() {
        prueba::Escuela escuela = prueba::escuelaMuestra();
        escuela.salones.push_back({"501", "Quinto A"});
        const char* nombres[] = {"Andrea Prieto", "Bruno Salazar", "Carla Uribe",
                                 "Diego Vera",    "Elena Zapata",  "Felipe Rios"};
        // Ids run from 5001 to 5006 in the order of the names, which is the class order the tests
        // expect.
        for (int i = 0; i < 6; ++i) escuela.alumnos.push_back({std::to_string(5001 + i), nombres[i], "501", i == 0});
        return escuela;
    }
    // Prints classroom 501 through a fresh queue and returns its summary once the queue has
    // finished. ASSERT needs a function that returns void, so a refused batch is recorded with
    // EXPECT and the summary is still returned.
    ResumenCola imprimir(OpcionesCola opciones, TipoLote tipo = TipoLote::boletines) {
        ColaImpresion cola(std::move(opciones), *sistema, avisos);
        Tarea lote(e.contexto, e.valores, e.seguimiento);
        auto hecho = ejecutarLote(lote, cola, {.tipo = tipo, .salon = 501, .periodo = 1});
        EXPECT_TRUE(hecho) << mensajeRechazo(hecho.error());
        return cola.esperar();
    }
    // The order of these members matters: they are destroyed in reverse, so the print system goes
    // before the scheduler, and the scheduler before the folder it runs in.
    Entorno e;
    CupsPrivado cups;
    std::unique_ptr<SistemaImpresion> sistema;
    AvisosCola avisos;
};

// Checks two things that pull against each other: pages may render in parallel, yet must reach the
// scheduler in class order.
TEST_F(CupsLote, JobsArriveInClassOrderWithNeverMoreThanTwoRenderersAtOnce) {
    // Looked up before ORVENDAL_NAVEGADOR is set, so that the wrapper calls the real browser and
    // not itself.
    auto navegador = buscarNavegador();
    ASSERT_TRUE(navegador);
    ASSERT_TRUE(cups.socket.ends_with("cups.sock")) << cups.errores;
    // The browser behind a script that logs when each one starts and ends.
    const fs::path registro = e.temporal.ruta() / "navegadores";
    const fs::path envoltorio = e.temporal.ruta() / "navegador";
    // The script writes a + line, runs the browser with the same arguments, and writes a - line
    // when it returns. Using exec for the browser would lose the closing line.
    pruebas::escribir(envoltorio, "#!/bin/sh\necho + >> '" + registro.string() + "'\n'" + *navegador +
                                      "' \"$@\"\necho - >> '" + registro.string() + "'\n");
    // Without the execute bit the queue could not start the wrapper.
    fs::permissions(envoltorio, fs::perms::owner_all);
    pruebas::Variable variable("ORVENDAL_NAVEGADOR", envoltorio.string());

    const ResumenCola r = imprimir({});
    EXPECT_EQ(r.paginas, 6);
    EXPECT_EQ(r.entregadas, 6);
    EXPECT_TRUE(r.fallos.empty()) << r.fallos.front().motivo;
    EXPECT_EQ(lineaResumen(r), "Enviadas 6 de 6 paginas a la impresora captura");
    cups.esperarTrabajos(6);
    const auto llegada = cups.registro();
    ASSERT_EQ(llegada.size(), 6u);
    const char* nombres[] = {"Andrea Prieto", "Bruno Salazar", "Carla Uribe",
                             "Diego Vera",    "Elena Zapata",  "Felipe Rios"};
    // The line at position i must name the page of student 5001 + i, and its first word leads to
    // the PDF. For i = 2, "3 captura 5003.html" leads to trabajo-3.pdf, which must contain Carla
    // Uribe.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(llegada[i].ends_with(" captura " + std::to_string(5001 + i) + ".html")) << llegada[i];
        const fs::path trabajo =
            cups.dir / "trabajos" / ("trabajo-" + llegada[i].substr(0, llegada[i].find(' ')) + ".pdf");
        EXPECT_NE(ejecutar({"pdftotext", trabajo.string(), "-"}).salida.find(nombres[i]), std::string::npos) << trabajo;
    }
    // Replays the log with a running count: + + - + gives 1, 2, 1, 2, so the maximum is 2.
    int ahora = 0, maximo = 0;
    const std::string inicios = pruebas::leer(registro);
    for (char c : inicios) {
        if (c == '+') maximo = std::max(maximo, ++ahora);
        if (c == '-') --ahora;
    }
    // Six starts prove that the wrapper was really used; with an empty log the maximum would be 0
    // and the limit below would hold for nothing.
    EXPECT_EQ(std::count(inicios.begin(), inicios.end(), '+'), 6) << inicios;
    EXPECT_LE(maximo, 2);
}

TEST_F(CupsLote, ThePrinterAndPaperSettingsReachTheJob) {
    ASSERT_TRUE(cups.socket.ends_with("cups.sock")) << cups.errores;
    // A second queue with the same kind of device; -E enables it and lets it accept jobs. captura
    // remains the default.
    ASSERT_EQ(cups.cups({"lpadmin", "-p", "otra", "-E", "-v", "captura:/"}).estado, 0);
    struct Caso {
        const char* impresora;
        const char* papel;
        const char* cola;
        const char* tamano;  // as pdfinfo gives it
    };
    std::size_t trabajos = 0;
    // Sizes are in points, 72 to the inch: 612 x 792 is 8.5 by 11 inches, and 936 is 13 inches.
    // Empty settings must give the default queue and letter paper.
    for (const Caso& c : {Caso{"", "", "captura", "612 x 792"}, Caso{"otra", "oficio", "otra", "612 x 936"},
                          Caso{"", "a4", "captura", "595.92 x 841.92"}, Caso{"otra", "carta", "otra", "612 x 792"}}) {
        Ajustes ajustes = e.ajustes();
        ajustes.impresora = c.impresora;
        ajustes.papel = c.papel;
        const ResumenCola r = imprimir(OpcionesCola::desde(ajustes, false), TipoLote::pazYSalvos);
        EXPECT_EQ(r.destino, c.cola);
        EXPECT_EQ(r.entregadas, 6) << c.cola;
        // The scheduler keeps the jobs of earlier cases, so the wait is for 6, 12, 18 and then 24.
        trabajos += 6;
        cups.esperarTrabajos(trabajos);
        // The highest number is the newest job, so each case looks at its own last page.
        const std::string ultimo = cups.registro().back();
        // The spaces on both sides make it match the queue as a whole word.
        EXPECT_NE(ultimo.find(std::string(" ") + c.cola + " "), std::string::npos) << ultimo;
        const fs::path pdf = cups.dir / "trabajos" / ("trabajo-" + ultimo.substr(0, ultimo.find(' ')) + ".pdf");
        const std::string info = ejecutar({"pdfinfo", pdf.string()}).salida;
        EXPECT_NE(info.find(std::string("Page size:       ") + c.tamano), std::string::npos) << c.papel << info;
    }
}

TEST_F(CupsLote, WithNoDestinationTheBatchSaysSoAndMakesNoJob) {
    ASSERT_TRUE(cups.socket.ends_with("cups.sock")) << cups.errores;
    // Removes the only destination before anything is printed.
    ASSERT_EQ(cups.cups({"lpadmin", "-x", "captura"}).estado, 0);
    e.seguimiento.mensajes.clear();
    const ResumenCola r = imprimir({});
    ASSERT_FALSE(e.seguimiento.mensajes.empty());
    EXPECT_TRUE(e.seguimiento.mensajes[0].starts_with("No hay ninguna impresora configurada"))
        << e.seguimiento.mensajes[0];
    // The refusal stands for the whole queue in the summary, not for single pages.
    ASSERT_TRUE(r.rechazo);
    EXPECT_EQ(r.entregadas, 0);
    // 5006 is the last student, so the batch went on storing pages to the end even with nowhere to
    // print them.
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "boletines" / "P1" / "5006.html"));
    // A short pause gives a stray job time to show up before the two checks that there is none.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(cups.registro().empty());
    EXPECT_TRUE(cups.trabajos().empty());
}

// Through orvendal-cli: the summary on stdout, each refused page on stderr, and the exit status.
TEST_F(CupsLote, TheCliTellsWhatCupsTookAndWhatItRefused) {
    ASSERT_TRUE(cups.socket.ends_with("cups.sock")) << cups.errores;
    const fs::path historico = e.historico();
    auto cli = [&] {
        return ejecutar(
            {pruebas::comandoCli(e, e.ajustes().archivo,
                                 {"imprimir", "--usuario", "admin", "--tipo", "Paz Y Salvos", "--salon", "501"}),
             {pruebas::claveEnEntorno(), "CUPS_SERVER=" + cups.socket}});
    };
    auto tomado = cli();
    EXPECT_EQ(tomado.estado, 0) << tomado.errores;
    EXPECT_EQ(tomado.salida, "Enviadas 6 de 6 paginas a la impresora captura\n");
    EXPECT_NE(tomado.errores.find("Imprimiendo 6 de 6\n"), std::string::npos) << tomado.errores;
    // Every job was handed over before the CLI ended.
    const std::string lista = cups.cups({"lpstat", "-W", "all", "-o", "captura"}).salida;
    // One line a job. Asking for all jobs counts both finished and waiting ones, so the test need
    // not wait for the scheduler.
    EXPECT_EQ(std::count(lista.begin(), lista.end(), '\n'), 6) << lista;

    // The queue still exists but takes no new jobs, so the CLI finds its printer and then has each
    // page refused.
    ASSERT_EQ(cups.cups({"cupsreject", "captura"}).estado, 0);
    auto rechazado = cli();
    EXPECT_EQ(rechazado.estado, 1) << rechazado.errores;
    EXPECT_EQ(rechazado.salida, "Enviadas 0 de 6 paginas a la impresora captura\n");
    // Ends at the colon because the reason after it comes from CUPS and is not fixed here.
    const std::string linea =
        "fallo: " + (historico / "archivos" / "pazysalvos" / "5001.html").string() + " (CUPS no aceptó el trabajo: ";
    EXPECT_NE(rechazado.errores.find(linea), std::string::npos) << rechazado.errores;

    ASSERT_EQ(cups.cups({"lpadmin", "-x", "captura"}).estado, 0);
    auto sinImpresora = cli();
    EXPECT_EQ(sinImpresora.estado, 1);
    // With no printer there is no summary line at all, unlike the 0 of 6 of a queue that refuses.
    EXPECT_EQ(sinImpresora.salida, "");
    EXPECT_TRUE(sinImpresora.errores.starts_with("No hay ninguna impresora configurada")) << sinImpresora.errores;
    EXPECT_NE(sinImpresora.errores.find("lpadmin"), std::string::npos) << sinImpresora.errores;
}

}  // namespace
}  // namespace orvendal
