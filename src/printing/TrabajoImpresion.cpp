/*
 * Turns a stored page into a PDF with a headless browser and hands that PDF to lp. imprimirPagina
 * checks that the page and both programs are there before it creates anything, then runs the two
 * programs one after the other through ejecutar. The browser profile, the raw PDF and the renamed
 * PDF live in one CarpetaTemporal, whose destructor clears them on each way out.
 */
#include "printing/TrabajoImpresion.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/Archivos.h"
#include "platform/Escritorio.h"
#include "platform/Procesos.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;

// Runs a program to its end, at most `limite`; its exit status, or -1.
int ejecutar(const std::vector<std::string>& argv, std::chrono::seconds limite) {
    std::vector<char*> args;
    // The pointers refer to the strings of argv itself, so argv must stay unchanged until the
    // spawn; the null added after them marks the end of the list.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The browser talks a lot on its way; none of it is for the user.
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // These actions apply to the child alone: its descriptors 1 and 2 open on /dev/null while this
    // process keeps its own output.
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
    const EntornoHijo entorno;
    pid_t pid = 0;
    int lanzado = ::posix_spawnp(&pid, args[0], &acciones, nullptr, args.data(), entorno.variables());
    posix_spawn_file_actions_destroy(&acciones);
    if (lanzado != 0) return -1;
    auto fin = std::chrono::steady_clock::now() + limite;
    int estado = 0;
    while (::waitpid(pid, &estado, WNOHANG) == 0) {
        // waitpid gives 0 while the child runs, so the loop looks at the deadline about every 50
        // ms. A child past it is killed and then waited for, so that no zombie is left.
        if (std::chrono::steady_clock::now() > fin) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &estado, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A child ended by a signal has no exit status, so it gives -1 like a failed launch.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// A folder of its own under the temporary folder, removed with what it holds.
struct CarpetaTemporal {
    CarpetaTemporal() {
        std::error_code ec;
        fs::path temporal = fs::temp_directory_path(ec);
        if (ec) temporal = "/tmp";
        // mkdtemp writes the final name over the six X, so the template has to be a writable
        // string. If it fails, ruta stays empty, and callers must test for that.
        std::string plantilla = (temporal / "orvendal-impresion-XXXXXX").string();
        if (::mkdtemp(plantilla.data())) ruta = plantilla;
    }
    // A copy would remove the folder while the other object still used it.
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
    ~CarpetaTemporal() {
        std::error_code ec;
        if (!ruta.empty()) fs::remove_all(ruta, ec);
    }
    fs::path ruta;
};

}  // namespace

std::string direccionArchivo(const fs::path& pagina) {
    std::string salida = "file://";
    constexpr char kHex[] = "0123456789ABCDEF";
    std::error_code ec;
    fs::path absoluta = fs::absolute(pagina, ec);
    if (ec) absoluta = pagina;
    // Bytes are read as unsigned so that c >> 4 stays within 0 to 15. A space (0x20) becomes %20,
    // and a UTF-8 "ñ" (C3 B1) becomes %C3%B1.
    for (unsigned char c : absoluta.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            salida += static_cast<char>(c);
        } else {
            salida += '%';
            salida += kHex[c >> 4];
            salida += kHex[c & 0xF];
        }
    }
    return salida;
}

std::vector<std::string> argumentosNavegador(const std::string& navegador, const fs::path& pagina, const fs::path& pdf,
                                             const fs::path& perfil) {
    std::vector<std::string> argv = {navegador, "--headless"};
    if (::geteuid() == 0) argv.push_back("--no-sandbox");  // the browser will not start as root without it
    for (const char* a :
         {"--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
          "--disable-sync", "--disable-extensions", "--run-all-compositor-stages-before-draw", "--no-pdf-header-footer",
          "--virtual-time-budget=5000", "--allow-file-access-from-files"})
        argv.push_back(a);
    // A separate profile keeps this run apart from a browser the user already has open.
    argv.push_back("--user-data-dir=" + perfil.string());
    argv.push_back("--print-to-pdf=" + pdf.string());
    argv.push_back(direccionArchivo(pagina));
    return argv;
}

Resultado<> imprimirPagina(const fs::path& pagina) {
    const std::string nombre = pagina.string();
    auto existe = archivos::existe(pagina);
    // The lookup has two ways to stop the job: it can fail, or it can work and say the page is not
    // there.
    if (!existe) return Fallo{nombre, "no se puede leer la pagina " + nombre + ": " + existe.error().motivo};
    if (!existe.valor()) return Fallo{nombre, "no existe la pagina " + nombre};
    auto navegador = buscarNavegador();
    if (!navegador) return Fallo{nombre, "no se encontro el navegador (chromium-headless-shell o chromium)"};
    auto lp = buscarPrograma("lp");
    if (!lp) return Fallo{nombre, "no se encontro lp (CUPS)"};
    CarpetaTemporal temporal;
    if (temporal.ruta.empty()) return Fallo{nombre, "no se pudo crear una carpeta temporal"};
    const fs::path pdf = temporal.ruta / ".pagina.pdf.orvendal-tmp";
    ejecutar(argumentosNavegador(*navegador, pagina, pdf, temporal.ruta / "perfil"), std::chrono::seconds(120));
    // The browser's exit status says little: the PDF itself must be there.
    auto contenido = archivos::leer(pdf);
    // A missing, unreadable or empty file, or one that starts with other bytes, ends the job
    // before lp is started.
    if (!contenido || !contenido.valor().starts_with("%PDF"))
        return Fallo{nombre, "el navegador no produjo el PDF de " + nombre};
    // For "notas.html" lp gets a file "notas.pdf", while the job title keeps "notas.html". Both
    // PDF names are in the same folder, so the rename never crosses file systems.
    const fs::path listo = temporal.ruta / (pagina.stem().string() + ".pdf");
    std::error_code ec;
    fs::rename(pdf, listo, ec);
    if (ec) return Fallo{nombre, "no se pudo preparar el PDF de " + nombre + ": " + ec.message()};
    // ejecutar returns once lp has ended or been killed, so the temporary folder outlives lp's
    // reading of the PDF. A failed launch, a timeout and a nonzero status all give the same Fallo.
    if (ejecutar({*lp, "-t", pagina.filename().string(), listo.string()}, std::chrono::seconds(60)) != 0)
        return Fallo{nombre, "lp no acepto el trabajo de " + nombre};
    return {};
}

}  // namespace orvendal
