// The print queue with its jobs and the print system replaced: order, bounds, settings,
// refusals, time-outs and cancelling, without a browser or a scheduler.
#include "impresion/ColaImpresion.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "apoyo/Entorno.h"
#include "apoyo/Guiones.h"
#include "apoyo/Huerfanos.h"
#include "apoyo/Variable.h"
#include "impresion/SistemaImpresion.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;
using pruebas::guion;

// Takes the place of the print system: lista, caido, predeterminado and rechazados are set by a
// test before a run and decide the answers, and enviados keeps what arrived, in order. The mutex
// guards sending, which may happen on the queue's own threads; the tests read enviados without it
// once the queue has ended.
class SistemaPrueba final : public SistemaImpresion {
  public:
    Resultado<std::vector<DestinoImpresion>> destinos() override {
        if (caido) return Fallo{"CUPS", *caido};
        return lista;
    }
    std::optional<Papel> papelPredeterminado(const std::string&) override { return predeterminado; }
    Resultado<int> enviar(const std::string& destino, const fs::path& pdf, const std::string& titulo,
                          const Papel& papel) override {
        std::lock_guard cerrojo(mutex);
        // Destination, title, media name and the PDF's content, parted by spaces; with no media
        // name two spaces come together. It is noted before the refusal below, so a refused page
        // is in enviados as well.
        enviados.push_back(destino + " " + titulo + " " + papel.pwg + " " + pruebas::leer(pdf));
        if (rechazados.count(titulo)) return Fallo{titulo, "CUPS no acepto el trabajo: Printer not accepting jobs."};
        return static_cast<int>(enviados.size());
    }
    std::vector<DestinoImpresion> lista = {{"captura", "", true}, {"otra", "", false}};
    std::optional<std::string> caido;
    std::optional<Papel> predeterminado;
    std::set<std::string> rechazados;
    std::vector<std::string> enviados;
    std::mutex mutex;
};

// Keeps each notice of progress as a pair, pages done and total, and counts the notices of the
// end, of which a queue must give just one.
struct AvisosPrueba final : AvisosCola {
    void avance(int hechas, int total) override {
        std::lock_guard cerrojo(mutex);
        avances.emplace_back(hechas, total);
    }
    void terminada(const ResumenCola&) override { ++terminadas; }
    std::vector<std::pair<int, int>> avances;
    std::mutex mutex;
    int terminadas = 0;
};

// The most lines "+" outnumbered lines "-" in a log of starts and ends.
int simultaneasMaximas(const std::string& registro) {
    // Reading +, +, -, + gives 1, 2, 1, 2, so the most is 2. A job that fails logs no end and
    // would keep the count up, so this serves for runs whose jobs end well.
    int ahora = 0, maximo = 0;
    std::istringstream lineas(registro);
    for (std::string l; std::getline(lineas, l);) {
        if (l.starts_with("+")) maximo = std::max(maximo, ++ahora);
        if (l.starts_with("-")) --ahora;
    }
    return maximo;
}

// A queue of pages in a temporary folder, whose rendering job is a script: it sleeps as long as
// its page says, logs its start and end, and writes a "PDF" naming its page; a page saying
// "falla" fails with a reason. On Windows the same script is a batch file.
struct Cola : ::testing::Test {
    Cola() {
        pruebas::adoptarHuerfanos();
#if defined(_WIN32)
        // The PDF and the size are taken before the loop, since shift moves the arguments and %2
        // would then be another one. The loop goes on until no argument is left, which leaves the
        // last one, the page, in pagina.
        std::vector<std::string> lineas = {"set \"pdf=%~2\"", "set \"medidas=%~4\"",
                                           ":ultimo",         "set \"pagina=%~1\"",
                                           "shift",           "if not \"%~1\"==\"\" goto ultimo"};
        auto anotar = [&](const std::string& texto, const char* etiqueta) {
            for (auto& l : pruebas::anotarCmd(registro(), texto, etiqueta)) lineas.push_back(std::move(l));
        };
        anotar("+ %pagina%", "antes");
        // "set /p" under wine drops the last byte of a file without a line end.
        for (const char* l : {"for /f \"usebackq delims=\" %%a in (\"%pagina%\") do set \"espera=%%a\"",
                              "if \"%espera:~0,5%\"==\"falla\" (>&2 echo orvendal-imprimir: no se pudo llevar a PDF "
                              "%pagina%: la pagina fallo& exit /b 1)"})
            lineas.emplace_back(l);
        lineas.push_back(pruebas::esperaCmd() + " %espera%");
        lineas.emplace_back("for %%f in (\"%pagina%\") do set \"nombre=%%~nxf\"");
        lineas.emplace_back("<nul >\"%pdf%\" set /p \"=%%PDF %nombre% %medidas%\"");
        anotar("- %pagina%", "despues");
        opciones.programaTrabajo = pruebas::guionCmd(t.ruta() / "trabajo", lineas).string();
#else
        // The arguments used are the second, the PDF to write, the fourth, the size, and the last,
        // the page, found by going through them all. The page's content is how long to sleep. A
        // page that says falla leaves by exit 1 before writing a PDF or logging its end.
        guion(t.ruta() / "trabajo",
              "pdf=$2; medidas=$4; for p; do pagina=$p; done\n"
              "echo \"+ $pagina\" >> '" +
                  registro().string() +
                  "'\n"
                  "espera=$(head -c 20 \"$pagina\")\n"
                  "case $espera in falla*) echo \"orvendal-imprimir: no se pudo llevar a PDF $pagina: la pagina "
                  "fallo\" >&2; exit 1;; esac\n"
                  "sleep $espera\n"
                  "printf '%%PDF %s %s' \"$(basename \"$pagina\")\" \"$medidas\" > \"$pdf\"\n"
                  "echo \"- $pagina\" >> '" +
                  registro().string() + "'\n");
        opciones.programaTrabajo = (t.ruta() / "trabajo").string();
#endif
    }
    fs::path registro() const { return t.ruta() / "registro"; }
    // Pages named 1.html, 2.html... holding what their job does.
    std::vector<PaginaCola> paginas(const std::vector<std::string>& esperas) {
        std::vector<PaginaCola> p;
        for (std::size_t i = 0; i < esperas.size(); ++i) {
            const fs::path ruta = t.ruta() / (std::to_string(i + 1) + ".html");
            pruebas::escribir(ruta, esperas[i]);
            // The second value is not what enviar gets as title: that is the file's name, such as
            // 1.html, which is why rechazados holds file names.
            p.push_back({ruta, std::to_string(i + 1) + " Alumno"});
        }
        return p;
    }
    // Takes a queue through its whole life: revisar, comenzar, agregar for each page, cerrar to
    // say that no more come, and esperar for the summary. A refusal by revisar is passed out
    // through rechazo and does not stop the rest, so the summary of a refused queue can be checked
    // as well. enviados is not emptied between runs: a test that runs twice has to clear it.
    ResumenCola correr(const std::vector<std::string>& esperas, std::optional<Fallo>* rechazo = nullptr) {
        ColaImpresion cola(opciones, sistema, avisos);
        auto revisada = cola.revisar();
        if (rechazo && !revisada) *rechazo = revisada.error();
        cola.comenzar({.titulo = "Boletines 101 P1", .carpetaPdf = t.ruta() / "pdf", .raiz = {}, .previstas = 0});
        for (auto& p : paginas(esperas)) cola.agregar(p);
        cola.cerrar();
        return cola.esperar();
    }

    // The log of starts and ends, its lines ended with "\n" whatever wrote them.
    std::string leerRegistro() const {
        std::string texto;
        for (const auto& l : pruebas::lineas(registro())) texto.append(l).append("\n");
        return texto;
    }

    // First of the members, so it is ready when the constructor uses it and outlasts the others,
    // which are destroyed in reverse order.
    pruebas::DirectorioTemporal t;
    // The job stands in for the browser: the check for one passes.
#if defined(_WIN32)
    pruebas::Variable navegador{"ORVENDAL_NAVEGADOR", "C:\\windows\\system32\\cmd.exe"};
#else
    pruebas::Variable navegador{"ORVENDAL_NAVEGADOR", "/bin/true"};
#endif
    OpcionesCola opciones;
    SistemaPrueba sistema;
    AvisosPrueba avisos;
};

TEST_F(Cola, PagesReachThePrinterInClassOrderTwoRenderingAtATime) {
    // Later pages are quicker: they wait for the earlier ones before reaching the printer.
    const ResumenCola r = correr({"0.4", "0.05", "0.3", "0", "0.2", "0", "0.1"});
    ASSERT_EQ(sistema.enviados.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_TRUE(sistema.enviados[i].starts_with("captura " + std::to_string(i + 1) + ".html  %PDF " +
                                                    std::to_string(i + 1) + ".html 215.90x279.40"))
            << sistema.enviados[i];
    // The order of sending cannot show how many jobs ran together; the log of starts and ends
    // does.
    EXPECT_LE(simultaneasMaximas(leerRegistro()), 2) << leerRegistro();
    EXPECT_EQ(r.paginas, 7);
    EXPECT_EQ(r.entregadas, 7);
    EXPECT_EQ(r.destino, "captura");
    EXPECT_TRUE(r.fallos.empty());
    EXPECT_EQ(lineaResumen(r), "Enviadas 7 de 7 paginas a la impresora captura");
    // One notice for each page, the last with the full count. The queue was opened with previstas
    // at 0, so the 7 comes from the pages added.
    ASSERT_EQ(avisos.avances.size(), 7u);
    EXPECT_EQ(avisos.avances.back(), std::make_pair(7, 7));
    EXPECT_EQ(avisos.terminadas, 1);
    EXPECT_EQ(textoAvance(ModoCola::impresora, 5, 40), "Imprimiendo 5 de 40");
    EXPECT_EQ(pruebas::procesosQueQuedan(), std::vector<std::string>{});
}

TEST_F(Cola, ThePrinterAndPaperSettingsReachTheJobs) {
    struct Caso {
        const char* impresora;
        std::optional<Papel> papel;           // the setting
        std::optional<Papel> predeterminado;  // the destination's
        std::string enviado;                  // destination, media sent, size rendered
    };
    // With no setting the media name is empty and the size is the destination's, or letter,
    // 215.90x279.40, when it has none. With a setting both come from it, even over the
    // destination's own, as kA4 over kCarta. kOficio is 8.5 by 13 inches, and 13 x 25.4 = 330.20
    // mm.
    const Caso casos[] = {
        {"", std::nullopt, std::nullopt, "captura 1.html  %PDF 1.html 215.90x279.40"},
        {"otra", std::nullopt, std::nullopt, "otra 1.html  %PDF 1.html 215.90x279.40"},
        {"", kOficio, std::nullopt, "captura 1.html na_foolscap_8.5x13in %PDF 1.html 215.90x330.20"},
        {"otra", kA4, kCarta, "otra 1.html iso_a4_210x297mm %PDF 1.html 210.00x297.00"},
        {"", std::nullopt, kA4, "captura 1.html  %PDF 1.html 210.00x297.00"},
        {"", std::nullopt, Papel{"", 100, 150, ""}, "captura 1.html  %PDF 1.html 100.00x150.00"},
    };
    for (const Caso& c : casos) {
        sistema.enviados.clear();
        opciones.impresora = c.impresora;
        opciones.papel = c.papel;
        sistema.predeterminado = c.predeterminado;
        const ResumenCola r = correr({"0"});
        ASSERT_EQ(sistema.enviados.size(), 1u) << c.impresora;
        EXPECT_EQ(sistema.enviados[0], c.enviado);
        EXPECT_EQ(r.entregadas, 1);
    }
}

TEST_F(Cola, WithoutADestinationNothingIsRenderedOrSent) {
    struct Caso {
        std::vector<DestinoImpresion> destinos;
        std::optional<std::string> caido;
        std::string impresora;
        std::string comienzo;  // of the reason
    };
    // An empty list, a print system that does not answer, a name that is not in the list, and two
    // printers neither of which is the default.
    const Caso casos[] = {
        {{}, std::nullopt, "", "No hay ninguna impresora configurada; las páginas quedan guardadas. Agregue una"},
        {{}, "Bad file descriptor", "", "No se pudo consultar las impresoras (CUPS): Bad file descriptor"},
        {{{"captura", "", true}}, std::nullopt, "falta", "No existe la impresora falta (hay: captura)"},
        {{{"a", "", false}, {"b", "", false}}, std::nullopt, "", "No hay impresora predeterminada; elija una"},
    };
    for (const Caso& c : casos) {
        sistema.lista = c.destinos;
        sistema.caido = c.caido;
        opciones.impresora = c.impresora;
        std::optional<Fallo> rechazo;
        const ResumenCola r = correr({"0", "0"}, &rechazo);
        ASSERT_TRUE(rechazo) << c.comienzo;
        EXPECT_TRUE(rechazo->motivo.starts_with(c.comienzo)) << rechazo->motivo;
        EXPECT_NE(rechazo->motivo.find("las páginas quedan guardadas"), std::string::npos) << rechazo->motivo;
        // correr went on after the refusal, so pages were added to a refused queue. The summary
        // gives the same reason, and the absence of a log shows that no job was started.
        ASSERT_TRUE(r.rechazo);
        EXPECT_EQ(r.rechazo->motivo, rechazo->motivo);
        EXPECT_EQ(r.entregadas, 0);
        EXPECT_TRUE(sistema.enviados.empty());
        EXPECT_FALSE(fs::exists(registro()));
    }
    // Without any, it says how to add one.
    EXPECT_NE(elegirDestino({}, "").error().motivo.find(comoAgregarImpresora()), std::string::npos);
}

TEST_F(Cola, RefusedAndFailedPagesAreInTheSummaryWithTheirReason) {
    sistema.rechazados = {"2.html"};
    const ResumenCola r = correr({"0", "0", "falla", "0"});
    EXPECT_EQ(r.paginas, 4);
    EXPECT_EQ(r.entregadas, 2);
    ASSERT_EQ(r.fallos.size(), 2u);
    EXPECT_EQ(r.fallos[0].que, (t.ruta() / "2.html").string());
    EXPECT_EQ(r.fallos[0].motivo, "CUPS no acepto el trabajo: Printer not accepting jobs.");
    EXPECT_EQ(r.fallos[1].que, (t.ruta() / "3.html").string());
    // What the script wrote to its error output, less the leading program name and the line end.
    EXPECT_EQ(r.fallos[1].motivo, "no se pudo llevar a PDF " + (t.ruta() / "3.html").string() + ": la pagina fallo");
    ASSERT_EQ(sistema.enviados.size(), 3u);  // the refused one was sent; the failed one never was
    // Index 2 is page 4: a failed page takes no place and does not hold back the one after it.
    EXPECT_TRUE(sistema.enviados[2].starts_with("captura 4.html"));
}

TEST_F(Cola, ThePrintCommandGetsEachPageLastInClassOrderTwoAtATimeAndIsWaitedFor) {
#if defined(_WIN32)
    std::vector<std::string> lineas = pruebas::anotarCmd(registro(), "+ %~2", "antes");
    for (std::string l : {std::string("for /f \"usebackq delims=\" %%a in (\"%~2\") do set \"espera=%%a\""),
                          std::string("if \"%espera%\"==\"falla\" exit /b 3"), pruebas::esperaCmd() + " %espera%"})
        lineas.push_back(std::move(l));
    for (auto& l : pruebas::anotarCmd(registro(), "- %~2 %~1", "despues")) lineas.push_back(std::move(l));
    const fs::path comando = pruebas::guionCmd(t.ruta() / "comando", lineas);
#else
    const fs::path comando = t.ruta() / "comando";
    // The configured argument comes first and the page last, so $1 is --primero and $2 the page. A
    // page that says falla makes it exit with 3 before the sleep and the line of its end;
    // otherwise it sleeps as long as the page says.
    guion(comando, "echo \"+ $2\" >> '" + registro().string() +
                       "'; [ \"$(cat \"$2\")\" = falla ] && exit 3; sleep $(cat \"$2\")\n"
                       "echo \"- $2 $1\" >> '" +
                       registro().string() + "'\n");
#endif
    opciones.modo = ModoCola::comando;
    opciones.comando = {comando.string(), "--primero"};
    sistema.lista.clear();  // no CUPS check applies
    const ResumenCola r = correr({"0.3", "0", "0.2", "0", "0.1"});
    EXPECT_TRUE(sistema.enviados.empty());
    EXPECT_FALSE(r.rechazo);
    EXPECT_EQ(r.entregadas, 5);
    // Each was waited for: its end is logged by the time the queue ends.
    const std::string log = leerRegistro();
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(log.find("- " + (t.ruta() / (std::to_string(i) + ".html")).string() + " --primero\n"),
                  std::string::npos)
            << log;
    EXPECT_LE(simultaneasMaximas(log), 2) << log;
    // Started in class order: page k + 2 only once page k has ended.
    auto posicion = [&](const std::string& prefijo, int pagina) {
        return log.find(prefijo + (t.ruta() / (std::to_string(pagina) + ".html")).string());
    };
    // Stronger than two at a time: page 2 takes no time, but page 3 must still wait for page 1,
    // which takes 0.3 s. So the log has the end of 1 before the start of 3, that of 2 before 4 and
    // that of 3 before 5.
    for (int k = 1; k + 2 <= 5; ++k) EXPECT_LT(posicion("- ", k), posicion("+ ", k + 2)) << log;
    EXPECT_EQ(lineaResumen(r), "Entregadas 5 de 5 paginas a " + comando.string());

    fs::remove(registro());
    const ResumenCola fallida = correr({"falla"});
    ASSERT_EQ(fallida.fallos.size(), 1u);
    EXPECT_EQ(fallida.fallos[0].motivo, "el programa de impresión salió con estado 3");
    // A program that is not there is found by revisar, before a page is handed to it.
    opciones.comando = {"/no/existe/imprimir"};
    std::optional<Fallo> rechazo;
    (void)correr({"0"}, &rechazo);
    ASSERT_TRUE(rechazo);
    EXPECT_EQ(rechazo->motivo,
              "No se encontró el programa de impresión /no/existe/imprimir; las páginas quedan guardadas");
}

// A stopped queue (its batch was stopped) kills nothing: the jobs under way end and are handed on
// in order, and the pages never started are counted as not handed on.
TEST_F(Cola, AStoppedQueueHandsOnItsRunningJobsAndStartsNoOther) {
    // Driven step by step and not through correr, since it has to be stopped while jobs are
    // running.
    ColaImpresion cola(opciones, sistema, avisos);
    ASSERT_TRUE(cola.revisar().ok());
    cola.comenzar({.titulo = "Boletines 101 P1", .carpetaPdf = t.ruta() / "pdf", .raiz = {}, .previstas = 0});
    EXPECT_EQ(cola.pendientes(), 0);
    // The first two render for a second: the others wait for them.
    for (auto& p : paginas({"1", "1", "0", "0", "0"})) cola.agregar(p);
    const std::string primera = "+ " + (t.ruta() / "1.html").string(), segunda = "+ " + (t.ruta() / "2.html").string();
    // Waits for both first jobs to have begun, looking again after 10 ms, 500 times at most, some
    // 5 s. Stopping sooner could catch a page not yet started, which would then count as not sent.
    for (int i = 0; i < 500; ++i) {
        const std::string log = leerRegistro();
        if (log.find(primera) != std::string::npos && log.find(segunda) != std::string::npos) break;
        std::this_thread::sleep_for(10ms);
    }
    // Two rendering and three waiting: a page is pending until it is handed on.
    EXPECT_EQ(cola.pendientes(), 5);
    cola.detener();
    cola.cerrar();
    const ResumenCola r = cola.esperar();
    EXPECT_EQ(cola.pendientes(), 0);
    EXPECT_TRUE(r.cancelada);
    // Pages not started count in paginas as well: 5 is 2 delivered and 3 failures, which are
    // listed in page order.
    EXPECT_EQ(r.paginas, 5);
    EXPECT_EQ(r.entregadas, 2);
    ASSERT_EQ(sistema.enviados.size(), 2u);
    EXPECT_TRUE(sistema.enviados[0].starts_with("captura 1.html")) << sistema.enviados[0];
    EXPECT_TRUE(sistema.enviados[1].starts_with("captura 2.html")) << sistema.enviados[1];
    ASSERT_EQ(r.fallos.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.fallos[static_cast<std::size_t>(i)].que, (t.ruta() / (std::to_string(i + 3) + ".html")).string());
        EXPECT_EQ(r.fallos[static_cast<std::size_t>(i)].motivo, "no se envió: se detuvo el lote");
    }
    // Both jobs ended on their own; no other began.
    const std::string log = leerRegistro();
    for (int i = 1; i <= 5; ++i) {
        const std::string pagina = (t.ruta() / (std::to_string(i) + ".html")).string();
        EXPECT_EQ(log.find("+ " + pagina) != std::string::npos, i <= 2) << log;
        EXPECT_EQ(log.find("- " + pagina) != std::string::npos, i <= 2) << log;
    }
    EXPECT_EQ(avisos.terminadas, 1);
    EXPECT_EQ(pruebas::procesosQueQuedan(), std::vector<std::string>{});
}

TEST_F(Cola, AJobPastItsTimeOrACancelledQueueLeavesNoProcess) {
    // A command that leaves children of its own behind, and one that never ends.
#if defined(_WIN32)
    const std::string espera = pruebas::esperaCmd() + " 300";
    const fs::path eterno =
        pruebas::guionCmd(t.ruta() / "eterno", {"start /b \"\" " + espera, "start /b \"\" " + espera, espera});
#else
    const fs::path eterno = t.ruta() / "eterno";
    // Two children in the background and one the script waits for: ending the script alone would
    // leave sleeps running, which the check of the processes left is there to catch.
    guion(eterno, "sleep 300 & sleep 300 & sleep 300\n");
#endif
    opciones.modo = ModoCola::comando;
    opciones.comando = {eterno.string()};
    // Far below the 300 s of the sleeps, so the limit is what ends the job; the reason repeats it
    // as (1 s).
    opciones.limite = 1s;
    const ResumenCola vencida = correr({"x"});
    ASSERT_EQ(vencida.fallos.size(), 1u);
    EXPECT_EQ(vencida.fallos[0].motivo, "no terminó a tiempo (1 s)");
    EXPECT_EQ(pruebas::procesosQueQuedan(), std::vector<std::string>{});

    // In command mode the process is the script above; in printer mode it is the fixture's
    // rendering script, which sleeps for the 300 its page says. So cancelling is tried on both
    // kinds.
    for (ModoCola modo : {ModoCola::comando, ModoCola::impresora}) {
        opciones.modo = modo;
        // Raised so that cancelling, and not the time limit, is what ends the jobs.
        opciones.limite = 300s;
        const auto paginasEternas = paginas({"300", "300", "300"});
        ResumenCola r;
        {
            ColaImpresion cola(opciones, sistema, avisos);
            ASSERT_TRUE(cola.revisar().ok());
            for (auto& p : paginasEternas) cola.agregar(p);
            while (!fs::exists(registro()) && opciones.modo == ModoCola::impresora) std::this_thread::sleep_for(5ms);
            // In printer mode the loop waits for the log, so a job is known to have begun; eterno
            // writes no log, so in command mode the cancelling may find none started yet. Neither
            // comenzar nor cerrar was called: cancelar is enough for esperar to return.
            cola.cancelar();
            r = cola.esperar();
        }
        EXPECT_TRUE(r.cancelada);
        EXPECT_EQ(r.entregadas, 0);
        EXPECT_EQ(pruebas::procesosQueQuedan(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace orvendal
