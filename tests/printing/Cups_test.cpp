// Two report cards printed through a real CUPS scheduler of the test's own: the default print
// path renders each stored page to PDF in headless Chromium and hands it to lp.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "download/Descarga.h"
#include "platform/Escritorio.h"
#include "platform/Procesos.h"
#include "printing/Lotes.h"
#include "service/Alumnos.h"
#include "service/Materias.h"
#include "service/Salones.h"
#include "support/Entorno.h"
#include "support/Proceso.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;
using pruebas::ejecutar;
using pruebas::Entorno;

const std::string kCupsPrivado = ORVENDAL_FUENTES "/tests/printing/cups-privado.sh";

// Ties the scheduler's life to a scope: the script starts it in dir and prints its socket, and the
// destructor stops it with "parar". CUPS_SERVER is set for the whole test process, so lp and the
// other client programs it starts reach this scheduler instead of the machine's own.
struct CupsPrivado {
    explicit CupsPrivado(const fs::path& dir) : dir(dir) {
        auto r = ejecutar({kCupsPrivado, dir.string()});
        socket = r.salida;
        errores = r.errores;
        // The script's output ends in a newline, which would otherwise become part of the socket
        // path in CUPS_SERVER.
        if (!socket.empty() && socket.back() == '\n') socket.pop_back();
        ::setenv("CUPS_SERVER", socket.c_str(), 1);
    }
    ~CupsPrivado() {
        ejecutar({kCupsPrivado, "parar", dir.string()});
        ::unsetenv("CUPS_SERVER");
    }
    // A copy would stop the same scheduler twice and clear CUPS_SERVER while the other object
    // still needs it.
    CupsPrivado(const CupsPrivado&) = delete;
    CupsPrivado& operator=(const CupsPrivado&) = delete;
    // Directory order is unspecified, so the paths are sorted to give the same sequence on each
    // run.
    std::vector<fs::path> trabajos() const {
        std::vector<fs::path> t;
        for (const auto& f : fs::directory_iterator(dir / "trabajos"))
            if (f.path().extension() == ".pdf") t.push_back(f.path());
        std::sort(t.begin(), t.end());
        return t;
    }
    fs::path dir;
    std::string socket;
    std::string errores;  // what the script said on failing
};

TEST(Cups, TwoReportCardsBecomeTwoFinishedJobsWithTheirPagesText) {
    // The administration programs often live in /usr/sbin, which an ordinary user's PATH may leave
    // out.
    for (const char* programa : {"cupsd", "lp", "lpadmin", "pdftotext"})
        ASSERT_TRUE(buscarPrograma(programa) || fs::exists(std::string("/usr/sbin/") + programa))
            << programa << " is missing (scripts/pruebas.sh installs cups, cups-client and poppler-utils)";
    ASSERT_TRUE(buscarNavegador()) << "no chromium-headless-shell or chromium on PATH";

    prueba::Escuela escuela = prueba::escuelaMuestra();
    escuela.salones.push_back({"501", "Quinto A"});
    escuela.alumnos.push_back({"5001", "Andrea Prieto", "501", true});
    escuela.alumnos.push_back({"5002", "Bruno Salazar", "501", false});
    Entorno e(escuela);
    // Declared after e, so it is destroyed first: the scheduler stops while the temporary folder
    // it works in still exists.
    CupsPrivado cups(e.temporal.ruta() / "cups");
    ASSERT_TRUE(cups.socket.ends_with("cups.sock")) << cups.socket << cups.errores;

    e.sesion();
    Salones salones;
    salones.cargar("\r\n501,Quinto A\xAE");
    Alumnos alumnos;
    Materias materias;
    (void)descargarHistorico(e.tarea, salones, alumnos, materias);  // the school's data and scripts

    EscritorioProgramas escritorio("xdg-open", "");
    auto lista = escritorio.revisarImpresion();
    ASSERT_TRUE(lista) << lista.error().motivo;
    // Drops what the download reported, so the check after the batch sees the batch's messages
    // alone.
    e.mensajes.clear();
    Tarea lote(e.contexto, e.valores, e.ventana);
    auto hecho = ejecutarLote(lote, escritorio, {.tipo = TipoLote::boletines, .salon = 501, .periodo = 1});
    ASSERT_TRUE(hecho) << mensajeRechazo(hecho.error());
    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an element.
    EXPECT_TRUE(hecho->fallos.empty()) << hecho->fallos.front().que << ": " << hecho->fallos.front().motivo;
    EXPECT_TRUE(e.mensajes.empty()) << e.mensajes.front();

    // lp returns once a job is queued, not when it is printed, so the test polls for both PDFs.
    // The steady clock keeps the 90 seconds unaffected by changes to the system time.
    auto limite = std::chrono::steady_clock::now() + 90s;
    while (cups.trabajos().size() < 2 && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(200ms);
    auto trabajos = cups.trabajos();
    ASSERT_EQ(trabajos.size(), 2u);
    std::string completos =
        ejecutar({"lpstat", "-W", "completed", "-o", "captura"}, {"CUPS_SERVER=" + cups.socket}).salida;
    // CUPS names a job after its queue and number, so the two jobs sent to captura are captura-1
    // and captura-2.
    EXPECT_NE(completos.find("captura-1"), std::string::npos) << completos;
    EXPECT_NE(completos.find("captura-2"), std::string::npos) << completos;
    // The text of both jobs is joined because the checks below do not depend on which student was
    // printed first.
    std::string textos;
    for (const auto& t : trabajos) {
        EXPECT_TRUE(pruebas::leer(t).starts_with("%PDF"));
        textos += ejecutar({"pdftotext", t.string(), "-"}).salida;
    }
    // The school's name and telephone come from configuracion.txt, filled in by the page's scripts.
    EXPECT_NE(textos.find("Colegio San Jos\u00e9"), std::string::npos) << textos;
    EXPECT_NE(textos.find("6012345"), std::string::npos) << textos;
    EXPECT_NE(textos.find("Andrea Prieto"), std::string::npos) << textos;
    EXPECT_NE(textos.find("Bruno Salazar"), std::string::npos) << textos;
    EXPECT_NE(textos.find("Boletin del periodo 1"), std::string::npos) << textos;
}

}  // namespace
}  // namespace orvendal
