/*
 * Turns a stored page into a PDF by driving a headless browser over a DevTools pipe. Commands go
 * out as JSON messages ended by a null byte; while an answer or event is awaited, the page's own
 * requests arrive on the same channel and are answered from files under one root folder.
 * Everything runs on one thread, and one deadline covers all the exchanges. The root must be set
 * and the process started before the first command, and request interception must be on before
 * navigating. Address helpers map pages to a private origin and requests back to files.
 */
#include "impresion/TrabajoImpresion.h"

#include <cctype>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "plataforma/Archivos.h"
#include "plataforma/Escritorio.h"
#include "plataforma/Grupo.h"
#include "plataforma/Procesos.h"
#include "plataforma/PuertoCerrado.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Reloj = std::chrono::steady_clock;

// What a page may load in one piece; the historic's largest images are far below it.
constexpr std::uintmax_t kArchivoMaximo = 64u << 20;
// A DevTools message as large as a PDF of many pages with their images, and no larger.
constexpr std::size_t kMensajeMaximo = 256u << 20;

// Works byte by byte, so a UTF-8 letter becomes several escapes: "ñ" is C3 B1 and gives "%C3%B1".
// The slash stays as it is because whole paths are passed in.
std::string porciento(std::string_view bytes) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string salida;
    for (unsigned char c : bytes) {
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

int valorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A percent sign not followed by two hex digits is copied as it stands, so malformed input is
// never an error. "%41" gives 4 * 16 + 1 = 65, the letter A.
std::string sinPorciento(std::string_view texto) {
    std::string salida;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '%' && i + 2 < texto.size()) {
            int a = valorHex(texto[i + 1]), b = valorHex(texto[i + 2]);
            if (a >= 0 && b >= 0) {
                salida += static_cast<char>(a * 16 + b);
                i += 2;
                continue;
            }
        }
        salida += texto[i];
    }
    return salida;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string aBase64(std::string_view bytes) {
    std::string salida;
    salida.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Three bytes become one 24-bit number, read out as four 6-bit digits from the top: "Man"
    // gives "TWFu".
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 18; k >= 0; k -= 6) salida += kBase64[(v >> k) & 63];
    }
    // One or two bytes left over are padded to four characters: "M" gives "TQ==", and two bytes
    // give three digits and one "=".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        salida += kBase64[(v >> 18) & 63];
        salida += kBase64[(v >> 12) & 63];
        salida += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
        salida += '=';
    }
    return salida;
}

// Collects six bits per character and emits a byte once eight are there. In "TQ==", 19 and 16 make
// 1232; with 12 bits held, shifting right by 4 gives 77, "M", and the four spare bits are dropped.
// Old bits that overflow out of the top of the accumulator have already been emitted.
std::string deBase64(std::string_view texto) {
    std::string salida;
    salida.reserve(texto.size() / 4 * 3);
    unsigned v = 0;
    int bits = 0;
    for (char c : texto) {
        const char* p = std::strchr(kBase64, c);
        // strchr also finds the terminating null of the table, so a null character needs its own
        // test. Characters outside the alphabet are skipped.
        if (c == '=' || !c || !p) continue;
        v = v << 6 | static_cast<unsigned>(p - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            salida += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return salida;
}

const char* tipoDeContenido(const fs::path& ruta) {
    std::string ext = ruta.extension().string();
    // Lowered first so that "FOTO.JPG" is served as an image too.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::pair<const char*, const char*> tipos[] = {
        {".html", "text/html"},    {".htm", "text/html"},  {".js", "text/javascript"}, {".css", "text/css"},
        {".png", "image/png"},     {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},    {".gif", "image/gif"},
        {".svg", "image/svg+xml"}, {".txt", "text/plain"}};
    for (const auto& [e, tipo] : tipos)
        if (ext == e) return tipo;
    return "application/octet-stream";
}

// A folder of its own under the temporary folder, removed with what it holds.
struct CarpetaTemporal {
    explicit CarpetaTemporal(const char* prefijo) : ruta(archivos::crearCarpetaTemporal(prefijo)) {}
    // A copy would remove the folder while the first owner still uses it.
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
    ~CarpetaTemporal() {
        // The error code keeps a failed removal from throwing out of the destructor. An empty path
        // means the folder was never created.
        std::error_code ec;
        if (!ruta.empty()) fs::remove_all(ruta, ec);
    }
    fs::path ruta;
};

// Why a job stopped before its PDF.
struct Corte {
    std::string motivo;
};

// The job's browser: started in a group of its own (a process group; a job object on Windows),
// spoken to over one channel on its fds 3 and 4. The group is killed when this goes.
class Navegador {
  public:
    // The deadline is a point in time shared by every wait, not a limit for each call. A negative
    // watched descriptor means there is nothing whose closing cancels the job.
    Navegador(Reloj::time_point fin, int vigilado) : fin_(fin), vigilado_(vigilado) {}
    Navegador(const Navegador&) = delete;
    Navegador& operator=(const Navegador&) = delete;
    ~Navegador() { terminar(); }

    Resultado<> iniciar(const std::vector<std::string>& argv) {
        auto proceso = ProcesoGrupo::iniciar({.argv = argv, .conCanal = true});
        if (!proceso) return proceso.error();
        proceso_ = std::move(proceso).valor();
        return {};
    }

    // Kills the whole group and reaps its leader.
    void terminar() { proceso_.reset(); }

    // Asks the browser to close, gives it a moment, then ends what is left of its group.
    void cerrar() {
        (void)enviar({{"id", ++ultimo_}, {"method", "Browser.close"}});
        // The grace period is two seconds, or less if the job's deadline comes first. The request
        // to close is a best effort, so its result is dropped: the group is ended either way.
        const auto limite = std::min(fin_, Reloj::now() + std::chrono::seconds(2));
        while (proceso_ && Reloj::now() < limite && !proceso_->terminado())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        terminar();
    }

    // Sends a command and waits for its answer, answering the page's requests meanwhile.
    Resultado<json, Corte> llamar(const std::string& metodo, json parametros, const std::string& sesion = {}) {
        // Ids rise from 1 across commands and request answers, so a reply can be told apart from
        // the others.
        const int id = ++ultimo_;
        json mensaje = {{"id", id}, {"method", metodo}, {"params", std::move(parametros)}};
        if (!sesion.empty()) mensaje["sessionId"] = sesion;
        if (auto enviado = enviar(mensaje); !enviado) return enviado.error();
        while (true) {
            auto m = recibir();
            if (!m) return m.error();
            json& j = m.valor();
            // Events carry no id and read as 0, which is never issued. Replies to intercepted
            // requests have other ids and are passed over here as well.
            if (j.value("id", 0) != id) continue;
            if (j.contains("error")) return Corte{metodo + ": " + j["error"].value("message", std::string("error"))};
            return j.value("result", json::object());
        }
    }

    // Waits for an event of the page's session, answering its requests meanwhile.
    Resultado<json, Corte> esperar(const std::string& evento) {
        while (true) {
            // Events are remembered by name as they arrive, so one that came in while a command
            // was awaiting its reply is not missed. Names are not removed: a second wait for the
            // same event returns at once. The result is an empty object, not the event's
            // parameters.
            if (auto visto = vistos_.find(evento); visto != vistos_.end()) return json::object();
            auto m = recibir();
            if (!m) return m.error();
        }
    }

    // Answers each request the page makes: the files below `raiz` under kOrigenPaginas, nothing else.
    void servir(fs::path raiz) {
        raiz_ = std::move(raiz);
        std::error_code ec;
        // Resolved once here for the symbolic link check. If this fails the path stays empty and
        // every request is refused.
        raizReal_ = fs::canonical(raiz_, ec);
    }

  private:
    Resultado<void, Corte> enviar(const json& mensaje) {
        std::string bytes = mensaje.dump();
        // The null byte ends a message on the DevTools pipe. It cannot occur inside one, since
        // JSON escapes control characters.
        bytes += '\0';
        std::size_t hecho = 0;
        while (hecho < bytes.size()) {
            const long n = proceso_->escribirCanal(bytes.data() + hecho, bytes.size() - hecho);
            if (n > 0) {
                hecho += static_cast<std::size_t>(n);
                continue;
            }
            // A negative count means the channel is gone; zero means it is full for now, and the
            // rest is retried after a wait. That wait only stores incoming bytes and does not
            // handle messages, so answering a request cannot start answering another.
            if (n < 0) return Corte{"el navegador se cerró antes de tiempo"};
            // Its replies are read meanwhile, so that neither side waits on a full channel.
            if (auto espera = aguardar(true); !espera) return espera;
        }
        return {};
    }

    // Waits until the channel can be written (`escribir`) or has bytes (read into the buffer).
    Resultado<void, Corte> aguardar(bool escribir) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fin_ - Reloj::now()).count();
        if (resta <= 0) return Corte{"la página no terminó a tiempo"};
        // Waits in slices of at most a second, so that the deadline and the cancellation are
        // looked at again even when the browser stays silent.
        proceso_->esperarCanal(static_cast<int>(std::min<long long>(resta, 1000)), escribir, vigilado_);
        if (vigilado_ >= 0 && ProcesoGrupo::vigiladoCerrado(vigilado_)) return Corte{"el trabajo se canceló"};
        char bloque[65536];
        const long leidos = proceso_->leerCanal(bloque, sizeof bloque);
        if (leidos < 0) return Corte{"el navegador se cerró antes de tiempo"};
        if (leidos > 0) pendiente_.append(bloque, static_cast<std::size_t>(leidos));
        // Bounds the unread buffer, which would otherwise grow for as long as no null byte
        // arrives.
        if (pendiente_.size() > kMensajeMaximo) return Corte{"el navegador respondió demasiado"};
        return {};
    }

    // The next message that is not one of the page's requests (those are answered here).
    Resultado<json, Corte> recibir() {
        while (true) {
            std::size_t fin = pendiente_.find('\0');
            if (fin == std::string::npos) {
                if (auto espera = aguardar(false); !espera) return espera.error();
                continue;
            }
            // Parsed without exceptions: malformed text comes back as discarded and is skipped
            // below.
            json m = json::parse(pendiente_.begin(), pendiente_.begin() + static_cast<long>(fin), nullptr, false);
            // Removed before the message is handled, because answering a request can append new
            // bytes to this same buffer.
            pendiente_.erase(0, fin + 1);
            if (m.is_discarded() || !m.is_object()) continue;
            const std::string metodo = m.value("method", std::string());
            if (metodo == "Fetch.requestPaused") {
                // Each paused request holds up the page until it is answered, so this is done
                // before looking at further messages.
                if (auto respondido = responder(m); !respondido) return respondido.error();
                continue;
            }
            if (!metodo.empty()) vistos_.insert(metodo);
            return m;
        }
    }

    Resultado<void, Corte> responder(const json& pausa) {
        const json& p = pausa.value("params", json::object());
        const std::string solicitud = p.value("requestId", std::string());
        const std::string url = p.value("request", json::object()).value("url", std::string());
        // The answer must carry the session the request came from, or the browser would not match
        // it to the page.
        json respuesta = {{"id", ++ultimo_}, {"sessionId", pausa.value("sessionId", std::string())}};
        auto fallar = [&](const char* razon) {
            respuesta["method"] = "Fetch.failRequest";
            respuesta["params"] = {{"requestId", solicitud}, {"errorReason", razon}};
            return enviar(respuesta);
        };
        // This first check works on the text of the path alone; the one after it resolves links on
        // disk. Both have to pass.
        auto archivo = archivoPedido(raiz_, url);
        if (!archivo || raizReal_.empty()) return fallar("BlockedByClient");
        // Symbolic links may not lead out of the archive either.
        std::error_code ec;
        // The weak form accepts a path whose last parts do not exist, so an absent file inside the
        // root can reach the 404 below instead of being refused.
        const fs::path real = fs::weakly_canonical(*archivo, ec);
        const fs::path relativa = real.lexically_relative(raizReal_);
        if (ec || relativa.empty() || *relativa.begin() == "..") return fallar("BlockedByClient");
        const auto estado = fs::status(real, ec);
        if (ec || !fs::exists(estado)) {
            // A missing file gets an ordinary 404, as from a web server, so the page goes on
            // loading without it.
            respuesta["method"] = "Fetch.fulfillRequest";
            respuesta["params"] = {{"requestId", solicitud}, {"responseCode", 404}, {"body", ""}};
            return enviar(respuesta);
        }
        // A pipe or a device would never end; neither is a page's file.
        if (!fs::is_regular_file(estado) || fs::file_size(real, ec) > kArchivoMaximo || ec) return fallar("Failed");
        auto bytes = archivos::leer(real);
        if (!bytes) return fallar("Failed");
        respuesta["method"] = "Fetch.fulfillRequest";
        respuesta["params"] = {
            {"requestId", solicitud},
            {"responseCode", 200},
            {"responseHeaders", json::array({{{"name", "Content-Type"}, {"value", tipoDeContenido(real)}}})},
            {"body", aBase64(bytes.valor())}};
        return enviar(respuesta);
    }

    Reloj::time_point fin_;
    int vigilado_;
    std::optional<ProcesoGrupo> proceso_;
    int ultimo_ = 0;
    std::string pendiente_;
    std::set<std::string> vistos_;
    fs::path raiz_, raizReal_;
};

Resultado<> sinPdf(const fs::path& pagina, const std::string& motivo) {
    return Fallo{utf8DeRuta(pagina),
                 std::string("no se pudo llevar a PDF ").append(utf8DeRuta(pagina)).append(": ").append(motivo)};
}

// The browser's arguments: headless, driven over the DevTools pipe (fds 3 and 4), with the profile
// folder given, every connection sent to `puertoCerrado` on loopback (loopback itself included)
// and WebRTC kept from UDP, so that nothing the job does not answer itself leaves the machine.
std::vector<std::string> argumentosNavegador(const std::string& navegador, const fs::path& perfil, int puertoCerrado) {
    std::vector<std::string> argv = {navegador, "--headless"};
    if (ejecutaComoRoot()) argv.push_back("--no-sandbox");  // the browser will not start as root without it
    for (const char* a :
         {"--remote-debugging-pipe", "--disable-gpu", "--no-first-run", "--disable-background-networking",
          "--disable-component-update", "--disable-sync", "--disable-extensions", "--disable-default-apps",
          "--mute-audio", "--proxy-bypass-list=<-loopback>", "--host-resolver-rules=MAP * ~NOTFOUND",
          "--force-webrtc-ip-handling-policy=disable_non_proxied_udp"})
        argv.push_back(a);
    argv.push_back(std::string("--proxy-server=127.0.0.1:").append(std::to_string(puertoCerrado)));
    argv.push_back(std::string("--user-data-dir=").append(utf8DeRuta(perfil)));
    argv.push_back("about:blank");
    return argv;
}

}  // namespace

std::string direccionArchivo(const fs::path& pagina) {
    std::error_code ec;
    fs::path absoluta = fs::absolute(pagina, ec);
    if (ec) absoluta = pagina;
    // "C:/..." on Windows, which a file address writes "file:///C:/...".
    const std::string ruta = utf8Generico(absoluta);
    std::string direccion = "file://";
    if (!ruta.starts_with('/')) direccion += '/';
    direccion += porciento(ruta);
    return direccion;
}

// Compares paths as text, after removing "." and "..", and gives nothing for a page outside the
// root. With root "/a", the page "/a/b/c d.html" maps to the origin followed by "/b/c%20d.html".
std::optional<std::string> direccionPagina(const fs::path& raiz, const fs::path& pagina) {
    std::error_code ec;
    const fs::path relativa =
        fs::absolute(pagina, ec).lexically_normal().lexically_relative(fs::absolute(raiz, ec).lexically_normal());
    if (ec || relativa.empty() || *relativa.begin() == ".." || relativa.is_absolute()) return std::nullopt;
    return std::string(kOrigenPaginas).append("/").append(porciento(utf8Generico(relativa)));
}

// The reverse of the page address, for whatever the page asks for; a URL of another origin gives
// nothing. Only the text is judged here, so links on disk are left to the caller.
std::optional<fs::path> archivoPedido(const fs::path& raiz, std::string_view url) {
    const std::string origen = std::string(kOrigenPaginas).append("/");
    if (!url.starts_with(origen)) return std::nullopt;
    // Keeps the slash that ends the origin, so the rest reads as an absolute path.
    url.remove_prefix(origen.size() - 1);
    // Query and fragment are cut before decoding, so a "%3F" or "%23" that belongs to a file name
    // survives.
    url = url.substr(0, url.find_first_of("?#"));
    const std::string ruta = sinPorciento(url);
    if (ruta.find('\0') != std::string::npos) return std::nullopt;
    std::error_code ec;
    const fs::path base = fs::absolute(raiz, ec).lexically_normal();
    // Dropping the root matters: joining an absolute path would replace the base. As decoding came
    // first, escaped dots count too: with base "/a", "/x/%2E%2E/%2E%2E/etc" normalises to "/etc",
    // whose relative path starts with ".." and is rejected below.
    const fs::path archivo = (base / rutaDesdeUtf8(ruta).relative_path()).lexically_normal();
    const fs::path relativa = archivo.lexically_relative(base);
    if (ec || relativa.empty() || *relativa.begin() == ".." || relativa == ".") return std::nullopt;
    return archivo;
}

Resultado<> renderizarPdf(const fs::path& pagina, const fs::path& pdf, const OpcionesRender& opciones) {
    // Fixed before anything else, so time spent on checks and on starting the browser counts
    // against the limit.
    const auto fin = Reloj::now() + opciones.limite;
    auto existe = archivos::existe(pagina);
    if (!existe) return sinPdf(pagina, existe.error().motivo);
    if (!existe.valor()) return sinPdf(pagina, "no existe la página");
    auto programa = buscarNavegador();
    if (!programa)
        return sinPdf(pagina, std::string("no se encontro el navegador (").append(kNavegadoresBuscados).append(")"));
    fs::path raiz = opciones.raiz;
    if (raiz.empty()) {
        std::error_code ec;
        raiz = fs::absolute(pagina, ec).parent_path();
        // Without a given root, the page's folder and up to three levels above it are used:
        // "/a/b/c/d/p.html" gives "/a". It stops early at the top of the file system.
        for (int i = 0; i < 3 && raiz.has_relative_path(); ++i) raiz = raiz.parent_path();
    }
    auto direccion = direccionPagina(raiz, pagina);
    if (!direccion) return sinPdf(pagina, std::string("la página no está dentro de ").append(utf8DeRuta(raiz)));

    // The order of these declarations matters: the browser is destroyed first, so its processes
    // are ended before the profile folder is removed and the port object goes.
    CarpetaTemporal perfil("orvendal-perfil-");
    PuertoCerrado cerrado;
    if (perfil.ruta.empty()) return sinPdf(pagina, "no se pudo crear la carpeta del perfil del navegador");
    if (cerrado.puerto == 0) return sinPdf(pagina, "no se pudo reservar un puerto local");
    Navegador navegador(fin, opciones.vigilado);
    navegador.servir(raiz);
    if (auto iniciado = navegador.iniciar(argumentosNavegador(*programa, perfil.ruta, cerrado.puerto)); !iniciado)
        return sinPdf(pagina, iniciado.error().motivo);

    auto cortar = [&](const Corte& c) { return sinPdf(pagina, c.motivo); };
    auto objetivo = navegador.llamar("Target.createTarget", {{"url", "about:blank"}});
    if (!objetivo) return cortar(objetivo.error());
    // Flattened sessions share the one channel, each message naming its session; without this the
    // page's traffic would come wrapped in other messages.
    auto unido = navegador.llamar("Target.attachToTarget",
                                  {{"targetId", objetivo->value("targetId", std::string())}, {"flatten", true}});
    if (!unido) return cortar(unido.error());
    const std::string sesion = unido->value("sessionId", std::string());
    // Both must be on before navigating: otherwise the first requests would not be intercepted,
    // and the load event would not be reported.
    for (const auto& [metodo, parametros] : std::initializer_list<std::pair<const char*, json>>{
             {"Fetch.enable", {{"patterns", json::array({{{"urlPattern", "*"}}})}}}, {"Page.enable", json::object()}})
        if (auto hecho = navegador.llamar(metodo, parametros, sesion); !hecho) return cortar(hecho.error());
    auto navegado = navegador.llamar("Page.navigate", {{"url", *direccion}}, sesion);
    if (!navegado) return cortar(navegado.error());
    // A failed navigation still counts as a successful command; the reason arrives inside its
    // result.
    if (navegado->contains("errorText")) return sinPdf(pagina, navegado->value("errorText", std::string()));
    if (auto cargada = navegador.esperar("Page.loadEventFired"); !cargada) return cortar(cargada.error());
    // Timers the page set as it loaded run now, in virtual time, as a reader would have waited.
    auto politica = navegador.llamar(
        "Emulation.setVirtualTimePolicy",
        {{"policy", "pauseIfNetworkFetchesPending"}, {"budget", static_cast<double>(opciones.presupuesto.count())}},
        sesion);
    if (!politica) return cortar(politica.error());
    if (auto vencido = navegador.esperar("Emulation.virtualTimeBudgetExpired"); !vencido)
        return cortar(vencido.error());
    constexpr double kMmPorPulgada = 25.4;
    // The browser takes paper sizes in inches: 210 mm / 25.4 is about 8.27. The page's own CSS
    // size is not preferred, so the chosen paper holds.
    auto impreso = navegador.llamar("Page.printToPDF",
                                    {{"paperWidth", opciones.papel.anchoMm / kMmPorPulgada},
                                     {"paperHeight", opciones.papel.altoMm / kMmPorPulgada},
                                     {"printBackground", true},
                                     {"preferCSSPageSize", false},
                                     {"displayHeaderFooter", false}},
                                    sesion);
    if (!impreso) return cortar(impreso.error());
    const std::string bytes = deBase64(impreso->value("data", std::string()));
    // The PDF is already in memory, so the browser can go before the file is written. Earlier
    // returns skip this and leave the ending to the destructor.
    navegador.cerrar();
    if (!bytes.starts_with("%PDF")) return sinPdf(pagina, "el navegador no produjo un PDF");
    // Opened only once the bytes have the PDF signature, so a failed rendering does not get as far
    // as the output. Writing and confirming can each fail, and both are reported.
    archivos::ArchivoTemporal salida(pdf);
    if (auto escrito = salida.escribir(bytes); !escrito) return sinPdf(pagina, escrito.error().motivo);
    if (auto listo = salida.confirmar(); !listo) return sinPdf(pagina, listo.error().motivo);
    return {};
}

}  // namespace orvendal
