#include "ServicioPrueba.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <regex>

#include "Imagenes.h"
#include "Paginas.h"
#include "plataforma/Url.h"

namespace orvendal::prueba {
namespace {

using Consulta = std::multimap<std::string, std::string>;
using Respuesta = std::pair<int, std::string>;  // status and body

Consulta consulta(const std::string& objetivo) {
    Consulta valores;
    auto q = objetivo.find('?');
    if (q == std::string::npos) return valores;
    std::string_view resto(objetivo);
    resto.remove_prefix(q + 1);
    while (!resto.empty()) {
        auto amp = resto.find('&');
        std::string_view par = resto.substr(0, amp);
        auto igual = par.find('=');
        valores.emplace(
            url::decodificarPorciento(par.substr(0, igual)),
            igual == std::string_view::npos ? std::string() : url::decodificarPorciento(par.substr(igual + 1)));
        if (amp == std::string_view::npos) break;
        resto.remove_prefix(amp + 1);
    }
    return valores;
}

std::string valor(const Consulta& q, const std::string& clave) {
    auto it = q.find(clave);
    return it == q.end() ? std::string() : it->second;
}

// Goes by the path alone, whatever the reply's status: a 404 for a .png is still labelled as an
// image.
std::string tipoDe(const std::string& ruta) {
    if (ruta.ends_with(".png") || ruta.starts_with("/imgTXT.php")) return "image/png";
    if (ruta.ends_with(".gif")) return "image/gif";
    if (ruta.ends_with(".jpg")) return "image/jpeg";
    if (ruta.ends_with(".js")) return "application/javascript";
    return "text/html; charset=windows-1252";
}

std::string comprimirGzip(const std::string& datos) {
    z_stream z{};
    // The 16 added to the window bits asks zlib for a gzip wrapper instead of its own.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // Asked after deflateInit2, so that the bound takes in the gzip wrapper. With that much room a
    // single deflate call with Z_FINISH completes the job, and the string is then cut to the bytes
    // really written.
    std::string salida(deflateBound(&z, datos.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data()));
    z.avail_in = static_cast<uInt>(datos.size());
    z.next_out = reinterpret_cast<Bytef*>(salida.data());
    z.avail_out = static_cast<uInt>(salida.size());
    deflate(&z, Z_FINISH);
    salida.resize(z.total_out);
    deflateEnd(&z);
    return salida;
}

// What a fault does to the headers and body of a reply, once its status and body are chosen.
void aplicar(const Falla& falla, const httplib::Request& req, httplib::Response& res, std::string& cuerpo) {
    if (!falla.destino.empty()) {
        std::string destino = falla.destino;
        if (destino.ends_with('*')) destino.replace(destino.size() - 1, 1, req.target);
        res.set_header("Location", destino);
    }
    if (!falla.codificacion.empty()) {
        // Only "gzip" really compresses the body; any other name is announced in the header over
        // unchanged bytes.
        if (falla.codificacion == "gzip") cuerpo = comprimirGzip(cuerpo);
        res.set_header("Content-Encoding", falla.codificacion);
    }
    if (falla.parcial) {
        // Keeps the first half, rounded up: 5 bytes give a half of 3 and "bytes 0-2/5". This comes
        // after the compression, so the range counts compressed bytes. An empty body has no first
        // byte to name, hence its separate form.
        const std::size_t total = cuerpo.size(), mitad = (total + 1) / 2;
        res.status = 206;
        res.set_header("Content-Range",
                       total == 0 ? "bytes */0" : "bytes 0-" + std::to_string(mitad - 1) + "/" + std::to_string(total));
        cuerpo.resize(mitad);
    }
}

// The fault /__prueba/falla?ruta=...&estado=...&vacio=1... asks for, by Falla's field names.
Falla fallaPedida(const Consulta& q) {
    Falla f;
    f.estado = std::atoi(valor(q, "estado").c_str());
    f.vacio = valor(q, "vacio") == "1";
    f.demora = std::chrono::milliseconds(std::atoi(valor(q, "demora").c_str()));
    f.cortar = valor(q, "cortar") == "1";
    f.cortas = std::atoi(valor(q, "cortas").c_str());
    f.goteo = valor(q, "goteo") == "1";
    f.cuerpo = valor(q, "cuerpo");
    f.destino = valor(q, "destino");
    f.codificacion = valor(q, "codificacion");
    f.parcial = valor(q, "parcial") == "1";
    f.rafaga = std::atoi(valor(q, "rafaga").c_str());
    f.pausa = std::chrono::milliseconds(std::atoi(valor(q, "pausa").c_str()));
    return f;
}

// What a fault does to the status and body the service chose; `vez` is the request's number
// among those for its path.
void alterar(const Falla& falla, int vez, Respuesta& respuesta) {
    auto& [codigo, cuerpo] = respuesta;
    if (falla.cortas > 0 && vez <= falla.cortas) cuerpo = "NO_";
    if (!falla.cuerpo.empty()) cuerpo = falla.cuerpo;
    if (falla.vacio) cuerpo.clear();
    if (falla.estado) codigo = falla.estado;
}

// The body as one piece, or as the fault sends it: cut half way, a byte a second, or in pieces
// with a pause before each.
void escribirCuerpo(httplib::Response& res, std::string cuerpo, const std::string& tipo,
                    const std::optional<Falla>& falla) {
    if (!falla || !(falla->cortar || falla->goteo || falla->rafaga > 0)) {
        res.set_content(cuerpo, tipo);
        return;
    }
    auto datos = std::make_shared<std::string>(std::move(cuerpo));
    const bool cortar = falla->cortar;
    const std::size_t pieza = falla->goteo ? 1 : static_cast<std::size_t>(std::max(1, falla->rafaga));
    const auto pausa = falla->goteo ? std::chrono::milliseconds(1000) : falla->pausa;
    res.set_content_provider(datos->size(), tipo,
                             [datos, cortar, pieza, pausa](std::size_t desde, std::size_t, httplib::DataSink& sink) {
                                 if (cortar) {
                                     sink.write(datos->data(), datos->size() / 2);
                                     return false;
                                 }
                                 if (desde >= datos->size()) return false;
                                 std::this_thread::sleep_for(pausa);
                                 // A client that went away ends the reply.
                                 return sink.write(datos->data() + desde, std::min(pieza, datos->size() - desde));
                             });
}

}  // namespace

// Makes one interval per connection, from its first request to its last reply, then walks through
// the openings and closings in order of time and keeps the highest count. An empty log gives 0.
int conexionesALaVez(const std::vector<Peticion>& registro) {
    using Instante = std::chrono::steady_clock::time_point;
    std::map<long, std::pair<Instante, Instante>> abiertas;
    for (const auto& p : registro) {
        // A request not answered yet ends at the moment it came, and so still counts as one open
        // connection.
        const Instante fin = p.respondida.value_or(p.recibida);
        auto [it, nueva] = abiertas.try_emplace(p.conexion, p.recibida, fin);
        if (!nueva) {
            it->second.first = std::min(it->second.first, p.recibida);
            it->second.second = std::max(it->second.second, fin);
        }
    }
    // Openings before closings at the same instant: touching counts as at once.
    std::vector<std::pair<Instante, int>> sucesos;
    for (const auto& [cliente, desde] : abiertas) {
        // Pairs sort by time and then by number, so -1 for an opening puts it ahead of a closing
        // at the same instant; the count below subtracts the value. With one connection from 0 to
        // 5 and another from 5 to 8, the result is 2.
        sucesos.emplace_back(desde.first, -1);
        sucesos.emplace_back(desde.second, 1);
    }
    std::sort(sucesos.begin(), sucesos.end());
    int abiertasAhora = 0, maximo = 0;
    for (const auto& [cuando, cambio] : sucesos) {
        abiertasAhora -= cambio;
        maximo = std::max(maximo, abiertasAhora);
    }
    return maximo;
}

namespace {

// The connection the calling thread serves, numbered from 1 in the order they came.
thread_local long conexionActual = 0;

// The server's pool, each task of which serves one connection from its accept to its close:
// each gets its number.
class ColaNumerada final : public httplib::TaskQueue {
  public:
    explicit ColaNumerada(std::size_t hilos) : pool_(hilos) {}
    void enqueue(std::function<void()> tarea) override {
        // Numbered when queued, not when a thread takes it up, so the order of arrival holds even
        // if the pool is busy. The counter is static: two services in one process never share a
        // number.
        const long numero = ++contador_;
        pool_.enqueue([numero, tarea = std::move(tarea)] {
            conexionActual = numero;
            tarea();
            // The pool's threads are reused, so the number is cleared once the connection is done.
            conexionActual = 0;
        });
    }
    void shutdown() override { pool_.shutdown(); }

  private:
    httplib::ThreadPool pool_;
    static inline std::atomic<long> contador_{0};
};

}  // namespace

struct ServicioPrueba::Estado {
    Escuela escuela;
    mutable std::mutex mutex;
    std::map<std::string, Falla> fallas;
    std::map<std::string, int> atendidas;  // requests per path, for Falla::cortas
    std::vector<Peticion> registro;
    std::uint64_t limpiezas = 0;  // times the log was emptied, so that an answer knows its entry still stands
    std::atomic<int> puerto{-1};

    std::optional<Falla> fallaPara(const std::string& ruta) {
        std::lock_guard bloqueo(mutex);
        for (const auto& [patron, falla] : fallas) {
            bool coincide =
                patron.ends_with('*') ? ruta.starts_with(patron.substr(0, patron.size() - 1)) : ruta == patron;
            if (coincide) return falla;
        }
        return std::nullopt;
    }

    const Alumno* alumno(const std::string& id) const {
        for (const auto& a : escuela.alumnos)
            if (a.id == id) return &a;
        return nullptr;
    }
    const Salon* salon(const std::string& id) const {
        for (const auto& s : escuela.salones)
            if (s.id == id) return &s;
        return nullptr;
    }

    // The service's answer: status and body. 404 for what it does not know.
    Respuesta responder(const std::string& ruta, const std::string& objetivo, const std::string& origen) const;
    // The answers to the service's queries (/querys/...), to its files (images, scripts, the
    // school's pictures and the students' photos) and to its document pages; nothing for a path
    // of none of them.
    std::optional<Respuesta> responderConsulta(const std::string& ruta, const Consulta& q,
                                               const std::string& origen) const;
    std::optional<Respuesta> responderArchivo(const std::string& ruta) const;
    std::optional<Respuesta> responderDocumento(const std::string& ruta, const std::string& origen) const;

    // A request as it comes: logged, and its entry marked answered when the returned value goes.
    struct Anotacion {
        Estado* estado;
        std::size_t entrada;
        std::uint64_t limpiezas;
        ~Anotacion();
    };
    Anotacion anotar(const httplib::Request& req);
    // The request's number among those for its path, counting this one (for Falla::cortas).
    int contarAtendida(const std::string& ruta);
    // Any request that is not a test control: the service's answer, as the fault for its path
    // changes it, written as the fault says.
    void atender(const httplib::Request& req, httplib::Response& res, const std::string& esquema);
};

Respuesta ServicioPrueba::Estado::responder(const std::string& ruta, const std::string& objetivo,
                                            const std::string& origen) const {
    const Consulta q = consulta(objetivo);
    if (auto r = responderConsulta(ruta, q, origen)) return *r;
    if (auto r = responderArchivo(ruta)) return *r;
    if (auto r = responderDocumento(ruta, origen)) return *r;
    return {404, "<html><body>No encontrado</body></html>"};
}

std::optional<Respuesta> ServicioPrueba::Estado::responderConsulta(const std::string& ruta, const Consulta& q,
                                                                   const std::string& origen) const {
    const Escuela& e = escuela;
    const std::string sep = "\xAE";
    auto esDeLaEscuela = [&] { return valor(q, "idcolegio") == e.id; };

    if (ruta == "/querys/quorvexo/login.php") {
        for (const auto& u : e.usuarios)
            if (u.usuario == valor(q, "user") && u.clave == valor(q, "pwd")) return Respuesta{200, u.respuesta};
        return Respuesta{200, "ERROR"};
    }
    if (ruta == "/querys/quorvexo/tomarValor.php") {
        if (!esDeLaEscuela()) return Respuesta{200, ""};
        std::string campo = valor(q, "campo") + (valor(q, "acutes") == "SI" ? "+acutes" : "");
        auto it = e.valores.find(campo);
        return Respuesta{200, it == e.valores.end() ? std::string() : it->second};
    }
    if (ruta == "/querys/quorvexo/salones.php") {
        if (!esDeLaEscuela()) return Respuesta{200, ""};
        if (valor(q, "tipo") == "html") return Respuesta{200, paginaIndice(e, origen)};
        std::string r;
        for (const auto& s : e.salones) r += "\r\n" + s.id + "," + s.nombre + sep;
        return Respuesta{200, r};
    }
    if (ruta == "/querys/quorvexo/alumnos.php") {
        if (!esDeLaEscuela()) return Respuesta{200, ""};
        std::string salon = valor(q, "salon");
        if (valor(q, "tipo") == "html") {
            const Salon* s = this->salon(salon);
            return Respuesta{200, s ? paginaSalon(e, origen, *s) : std::string()};
        }
        std::string r;
        for (const auto& a : e.alumnos)
            if (salon.empty() || a.salon == salon) r += a.id + "," + a.nombre + "," + a.salon + sep;
        return Respuesta{200, r};
    }
    if (ruta == "/querys/quorvexo/materias.php") {
        std::string r;
        for (const auto& m : e.materias) r += m.id + "," + m.nombre + "," + m.area + sep;
        return Respuesta{200, esDeLaEscuela() ? r : std::string()};
    }
    if (ruta == "/querys/quorvexo/asignaturas.php") {
        std::string salon = valor(q, "salon"), r;
        int k = 0;
        for (const auto& m : e.materias)
            r += salon + std::to_string(++k) + "@|@" + m.nombre + ",grupo " + salon + "@|@" + m.area + sep;
        return Respuesta{200, esDeLaEscuela() && this->salon(salon) ? r : std::string()};
    }
    if (ruta == "/querys/quorvexo/infoAlumno.php") {
        const Alumno* a = alumno(valor(q, "idalumno"));
        return Respuesta{200, a && esDeLaEscuela() ? paginaAlumno(e, origen, *a, "infoAlumno") : std::string()};
    }
    if (ruta == "/querys/quorvexo/existe.php") {
        std::string f = valor(q, "f");
        std::string prefijo = origen + "/jup/images/" + e.id + "/";
        if (f.starts_with(prefijo) && f.ends_with("-alumno.jpg")) {
            const Alumno* a = alumno(f.substr(prefijo.size(), f.size() - prefijo.size() - 11));
            if (a && a->foto) return Respuesta{200, "SI"};
        }
        return Respuesta{200, "NO"};
    }
    return std::nullopt;
}

std::optional<Respuesta> ServicioPrueba::Estado::responderArchivo(const std::string& ruta) const {
    if (ruta == "/imgTXT.php") return Respuesta{200, std::string(imagen("etiqueta.png"))};
    static const std::map<std::string, std::string> archivos = {
        {"/images/default-avatar.png", "avatar.png"},
        {"/images/bg.gif", "bg.gif"},
        {"/images/asc.gif", "asc.gif"},
        {"/images/desc.gif", "desc.gif"},
        {"/images/promovido.png", "promovido.png"},
        {"/images/reprobado.png", "reprobado.png"},
        {"/images/apersonal.png", "icono.png"},
        {"/images/aconvivencia.png", "icono.png"},
        {"/images/aacademico.png", "icono.png"},
    };
    if (auto it = archivos.find(ruta); it != archivos.end()) return Respuesta{200, std::string(imagen(it->second))};
    if (ruta == "/jscript/jquery.tools.min.js") return Respuesta{200, scriptHerramientas()};
    if (ruta == "/jscript/jquery.tablesorter.min.js") return Respuesta{200, scriptOrdenador()};

    std::smatch m;
    static const std::regex colegio(R"(^/images/colegios/([^/]+)/(logo|rector|coordinacion)\.png$)");
    if (std::regex_match(ruta, m, colegio) && m[1] == escuela.id)
        return Respuesta{200, std::string(imagen(m[2] == "logo" ? "logo.png" : "firma.png"))};
    static const std::regex foto(R"(^/jup/images/([^/]+)/([^/]+)-alumno\.jpg$)");
    if (std::regex_match(ruta, m, foto) && m[1] == escuela.id) {
        const Alumno* a = alumno(m[2]);
        if (a && a->foto) return Respuesta{200, std::string(imagen("foto.jpg"))};
        return Respuesta{404, "no existe"};
    }
    return std::nullopt;
}

std::optional<Respuesta> ServicioPrueba::Estado::responderDocumento(const std::string& ruta,
                                                                    const std::string& origen) const {
    const Escuela& e = escuela;
    // Document pages: /<area>/<school>/2010/<kind>/<id>[/<period>]/quorvexo/[random]
    static const std::regex documento(
        R"(^/(salones|alumnos|notas|anotador)/([^/]+)/2010/([A-Za-z0-9]+)/([^/]*)(/[^/]*)?(/-1)?/quorvexo/[0-9]*$)");
    std::smatch m;
    if (!std::regex_match(ruta, m, documento) || m[2] != e.id) return std::nullopt;
    std::string tipo = m[3], id = m[4], extra = m[5].matched ? std::string(m[5]).substr(1) : std::string();
    if (tipo == "consolidado" || tipo == "consolidadof") {
        const Salon* s = salon(id);
        if (s && extra == "4") return Respuesta{200, paginaConsolidado(e, origen, *s, tipo == "consolidadof")};
    } else if (tipo == "planillaAsignatura") {
        return Respuesta{200, paginaPlanilla(e, origen, id)};
    } else if (const Alumno* a = alumno(id)) {
        bool conPeriodo = tipo.starts_with("boletin");
        bool observador = tipo == "reporte" && m[6].matched && extra.empty();
        if (conPeriodo && !extra.empty()) return Respuesta{200, paginaAlumno(e, origen, *a, tipo, extra)};
        if (!conPeriodo && (observador || (tipo != "reporte" && extra.empty())))
            return Respuesta{200, paginaAlumno(e, origen, *a, tipo)};
    }
    return std::nullopt;
}

namespace {

std::unique_ptr<httplib::Server> servidorPara(const std::optional<Tls>& tls) {
    if (!tls) return std::make_unique<httplib::Server>();
    auto seguro = std::make_unique<httplib::SSLServer>(tls->certificado.c_str(), tls->clave.c_str());
    // The context is touched only if certificate and key loaded. If they did not, the server is
    // returned all the same and enlazar() reports the failure.
    if (seguro->is_valid() && tls->soloTls12) SSL_CTX_set_max_proto_version(seguro->ssl_context(), TLS1_2_VERSION);
    return seguro;
}

}  // namespace

ServicioPrueba::Estado::Anotacion::~Anotacion() {
    std::lock_guard bloqueo(estado->mutex);
    if (estado->limpiezas == limpiezas && entrada < estado->registro.size())
        estado->registro[entrada].respondida = std::chrono::steady_clock::now();
}

ServicioPrueba::Estado::Anotacion ServicioPrueba::Estado::anotar(const httplib::Request& req) {
    std::lock_guard bloqueo(mutex);
    const std::size_t entrada = registro.size();
    registro.push_back({req.target,
                        {req.headers.begin(), req.headers.end()},
                        req.remote_addr + ":" + std::to_string(req.remote_port),
                        conexionActual,
                        std::chrono::steady_clock::now()});
    return {this, entrada, limpiezas};
}

int ServicioPrueba::Estado::contarAtendida(const std::string& ruta) {
    std::lock_guard bloqueo(mutex);
    return ++atendidas[ruta];
}

void ServicioPrueba::Estado::atender(const httplib::Request& req, httplib::Response& res, const std::string& esquema) {
    // Marked answered as the reply is handed over, before it is written: the client cannot have
    // it sooner, so a connection is never seen open longer than it was.
    const Anotacion anotacion = anotar(req);
    const std::string origen = esquema + "://" + req.get_header_value("Host");
    auto falla = fallaPara(req.path);
    Respuesta respuesta = responder(req.path, req.target, origen);
    if (falla) {
        if (falla->demora.count() > 0) std::this_thread::sleep_for(falla->demora);
        alterar(*falla, contarAtendida(req.path), respuesta);
    }
    res.status = respuesta.first;
    if (falla) aplicar(*falla, req, res, respuesta.second);
    escribirCuerpo(res, std::move(respuesta.second), tipoDe(req.path), falla);
}

ServicioPrueba::ServicioPrueba(Escuela escuela, std::optional<Tls> tls)
    : estado_(std::make_unique<Estado>()), servidor_(servidorPara(tls)), esquema_(tls ? "https" : "http") {
    estado_->escuela = std::move(escuela);
    httplib::Server& s = *servidor_;
    s.set_keep_alive_max_count(1);
    // As web servers do: a reply's last piece goes at once, not after the client's delayed ACK.
    s.set_tcp_nodelay(true);
    s.set_payload_max_length(1 << 16);
    s.new_task_queue = [] { return new ColaNumerada(CPPHTTPLIB_THREAD_POOL_COUNT); };
    agregarControles();
    s.Get(".*", [estado = estado_.get(), esquema = esquema_](const httplib::Request& req, httplib::Response& res) {
        estado->atender(req, res, esquema);
    });
}

void ServicioPrueba::agregarControles() {
    Estado* estado = estado_.get();
    httplib::Server& s = *servidor_;
    s.Get("/__prueba/registro", [estado](const httplib::Request&, httplib::Response& res) {
        std::lock_guard bloqueo(estado->mutex);
        std::string texto;
        for (const auto& p : estado->registro) texto += p.objetivo + "\n";
        res.set_content(texto, "text/plain");
    });
    s.Get("/__prueba/limpiar", [estado](const httplib::Request&, httplib::Response& res) {
        std::lock_guard bloqueo(estado->mutex);
        estado->registro.clear();
        ++estado->limpiezas;
        estado->fallas.clear();
        estado->atendidas.clear();
        res.set_content("ok", "text/plain");
    });
    s.Get("/__prueba/falla", [estado](const httplib::Request& req, httplib::Response& res) {
        auto q = consulta(req.target);
        const Falla f = fallaPedida(q);
        std::lock_guard bloqueo(estado->mutex);
        estado->fallas[valor(q, "ruta")] = f;
        res.set_content("ok", "text/plain");
    });
    s.Get("/__prueba/tls", [this](const httplib::Request&, httplib::Response& res) {
        const auto a = apretones();
        std::string texto = "empezados ";
        texto.append(std::to_string(a.empezados)).append("\ncompletos ").append(std::to_string(a.completos));
        texto.append("\nreanudados ").append(std::to_string(a.reanudados)).append("\n");
        res.set_content(texto, "text/plain");
    });
}

ServicioPrueba::~ServicioPrueba() { detener(); }

// Port 0 lets the system choose a free one. Returns the port in use, or -1 if the server is not
// valid or the address cannot be bound.
int ServicioPrueba::enlazar(int puerto, const std::string& direccion) {
    if (!servidor_->is_valid()) return -1;
    direccion_ = direccion;
    int p = puerto == 0 ? servidor_->bind_to_any_port(direccion)
                        : (servidor_->bind_to_port(direccion, puerto) ? puerto : -1);
    estado_->puerto = p;
    return p;
}

// Blocks the calling thread until the server stops; iniciar() does the same work on a thread of
// its own.
int ServicioPrueba::servir(int puerto, const std::string& direccion) {
    int p = enlazar(puerto, direccion);
    if (p >= 0) servidor_->listen_after_bind();
    return p;
}

int ServicioPrueba::iniciar(int puerto, const std::string& direccion) {
    int p = enlazar(puerto, direccion);
    if (p < 0) return -1;
    // The port is already bound at this point, so a failure to bind is reported to the caller and
    // not lost in the thread. The wait that follows means that iniciar() returns with the server
    // running.
    hilo_ = std::thread([this] { servidor_->listen_after_bind(); });
    while (!servidor_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return p;
}

void ServicioPrueba::detener() {
    servidor_->stop();
    // Can be called more than once, and the destructor does call it again: after the first join
    // there is no thread left to wait for.
    if (hilo_.joinable()) hilo_.join();
}

int ServicioPrueba::puerto() const { return estado_->puerto; }
std::string ServicioPrueba::origen() const {
    std::string o = esquema_;
    o.append("://").append(direccion_).append(":").append(std::to_string(puerto()));
    return o;
}

ApretonesTls ServicioPrueba::apretones() const {
    // The cast fails for a plain HTTP server, which has no handshakes to count.
    auto* seguro = dynamic_cast<httplib::SSLServer*>(servidor_.get());
    if (!seguro || !seguro->is_valid()) return {};
    SSL_CTX* c = seguro->ssl_context();
    return {SSL_CTX_sess_accept(c), SSL_CTX_sess_accept_good(c), SSL_CTX_sess_hits(c)};
}

void ServicioPrueba::permitirPersistentes() { servidor_->set_keep_alive_max_count(100'000); }

void ServicioPrueba::fallar(const std::string& ruta, Falla falla) {
    std::lock_guard bloqueo(estado_->mutex);
    estado_->fallas[ruta] = std::move(falla);
}

void ServicioPrueba::limpiarFallas() {
    // Also restarts the count behind Falla::cortas, but leaves the log as it is.
    std::lock_guard bloqueo(estado_->mutex);
    estado_->fallas.clear();
    estado_->atendidas.clear();
}

std::vector<Peticion> ServicioPrueba::registro() const {
    std::lock_guard bloqueo(estado_->mutex);
    // A copy made under the mutex, so the test can go through it while requests keep coming in.
    return estado_->registro;
}

void ServicioPrueba::limpiarRegistro() {
    std::lock_guard bloqueo(estado_->mutex);
    estado_->registro.clear();
    ++estado_->limpiezas;
}

}  // namespace orvendal::prueba
