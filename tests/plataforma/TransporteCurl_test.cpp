#include "plataforma/TransporteCurl.h"

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "Imagenes.h"
#include "apoyo/Autoridad.h"
#include "apoyo/Entorno.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;
using pruebas::AutoridadPrivada;
using pruebas::DirectorioTemporal;
using pruebas::Entorno;

// A socket, closed with its owner: a descriptor on POSIX, a SOCKET of winsock on Windows.
class Enchufe {
  public:
#if defined(_WIN32)
    using Nativo = SOCKET;
    static constexpr Nativo kNinguno = INVALID_SOCKET;
#else
    using Nativo = int;
    static constexpr Nativo kNinguno = -1;
#endif
    Enchufe() = default;
    explicit Enchufe(Nativo s) : s_(s) {}
    ~Enchufe() { cerrar(); }
    Enchufe(const Enchufe&) = delete;
    Enchufe& operator=(const Enchufe&) = delete;
    Nativo get() const { return s_; }
    void cerrar() {
        if (s_ == kNinguno) return;
#if defined(_WIN32)
        ::closesocket(s_);
#else
        ::close(s_);
#endif
        s_ = kNinguno;
    }

  private:
    Nativo s_ = kNinguno;
};

// Takes one connection, keeps the request's bytes and answers a fixed reply.
class ServidorCrudo {
  public:
    explicit ServidorCrudo(
        std::string respuesta = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\nrespuesta")
        : respuesta_(std::move(respuesta)) {
#if defined(_WIN32)
        WSADATA datos;
        ::WSAStartup(MAKEWORD(2, 2), &datos);
#endif
        fd_ = std::make_unique<Enchufe>(::socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_->get(), reinterpret_cast<sockaddr*>(&dir), sizeof dir);
        ::listen(fd_->get(), 1);
        socklen_t largo = sizeof dir;
        ::getsockname(fd_->get(), reinterpret_cast<sockaddr*>(&dir), &largo);
        puerto_ = ntohs(dir.sin_port);
        hilo_ = std::thread([this] {
            Enchufe c(::accept(fd_->get(), nullptr, nullptr));
            char buf[4096];
            while (peticion_.find("\r\n\r\n") == std::string::npos) {
                const auto n = ::recv(c.get(), buf, sizeof buf, 0);
                if (n <= 0) break;
                peticion_.append(buf, static_cast<std::size_t>(n));
            }
            [[maybe_unused]] auto n = ::send(c.get(), respuesta_.data(), static_cast<int>(respuesta_.size()), 0);
        });
    }
    ~ServidorCrudo() {
        // A test that never connected leaves the thread in accept(); this wakes it (on Windows,
        // closing the socket does: a listening one cannot be shut down).
#if defined(_WIN32)
        if (hilo_.joinable()) fd_->cerrar();
#else
        ::shutdown(fd_->get(), SHUT_RDWR);
#endif
        if (hilo_.joinable()) hilo_.join();
#if defined(_WIN32)
        ::WSACleanup();
#endif
    }
    ServidorCrudo(const ServidorCrudo&) = delete;
    ServidorCrudo& operator=(const ServidorCrudo&) = delete;
    std::string origen() const { return "http://127.0.0.1:" + std::to_string(puerto_); }
    std::string peticion() {
        hilo_.join();
        return peticion_;
    }

  private:
    std::string respuesta_;
    std::unique_ptr<Enchufe> fd_;
    int puerto_ = 0;
    std::thread hilo_;
    std::string peticion_;
};

TEST(TransporteCurl, SendsTheHeadersInOrderAndTheAddressAsBuilt) {
    ServidorCrudo servidor;
    TransporteCurl t;
    auto r = t.pedir(
        servidor.origen() + "/a//b/../c?x=1 2&f=http://h/p\xF1.jpg",
        {{"Content-type", "application/x-www-form-urlencoded"}, {"Content-length", "0"}, {"Connection", "close"}}, {},
        {});
    ASSERT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_TRUE(r->ok());
    EXPECT_EQ(r->cuerpo, "respuesta");
    std::string p = servidor.peticion();
    EXPECT_TRUE(p.starts_with("GET /a//b/../c?x=1%202&f=http://h/p%F1.jpg HTTP/1.1\r\n")) << p;
    auto tipo = p.find("\r\nContent-type: application/x-www-form-urlencoded\r\n");
    auto largo = p.find("\r\nContent-length: 0\r\n");
    auto conexion = p.find("\r\nConnection: close\r\n");
    ASSERT_NE(tipo, std::string::npos);
    ASSERT_NE(largo, std::string::npos);
    ASSERT_NE(conexion, std::string::npos);
    EXPECT_LT(tipo, largo);
    EXPECT_LT(largo, conexion);
    EXPECT_TRUE(p.ends_with("\r\n\r\n"));
}

TEST(TransporteCurl, StatusAndBodyComeBackRaw) {
    Entorno e;
    e.servicio.fallar("/x", {.estado = 500, .cuerpo = "pagina de error \xAE"});
    auto r = e.transporte.pedir(e.servicio.origen() + "/x", {}, {}, {});
    ASSERT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_EQ(r->estado, 500);
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->cuerpo, "pagina de error \xAE");
    EXPECT_EQ(motivoEstado(r->estado), "estado HTTP 500");
}

// A request started goes out before anything waits for it, and ends as the same request asked
// with pedir(): its status and body, its failure, the redirect it follows.
TEST(TransporteCurl, AStartedRequestGoesOutAtOnceAndEndsAsPedirWould) {
    Entorno e;
    e.servicio.fallar("/error", {.estado = 500, .cuerpo = "pagina de error \xAE"});
    e.servicio.fallar("/cortada", {.cortar = true, .cuerpo = "una respuesta bastante larga"});
    e.servicio.fallar("/x.gif", {.estado = 302, .destino = "/images/bg.gif"});
    auto comoTexto = [](const Resultado<RespuestaHttp>& r) {
        return r ? std::to_string(r->estado) + " " + r->cuerpo : "fallo: " + r.error().motivo;
    };
    const std::string o = e.servicio.origen();
    for (const std::string& direccion :
         {o + "/images/bg.gif", o + "/error", o + "/cortada", o + "/x.gif", std::string("http://127.0.0.1:1/")}) {
        SCOPED_TRACE(direccion);
        e.servicio.limpiarRegistro();
        const std::string sola = comoTexto(e.transporte.pedir(direccion, {{"Connection", "close"}}, {}, {}));
        const std::size_t recibidas = e.servicio.registro().size();
        e.servicio.limpiarRegistro();
        auto iniciada = e.transporte.iniciar(direccion, {{"Connection", "close"}}, {});
        if (recibidas > 0) {
            EXPECT_TRUE(pruebas::recibidas(e.servicio, 1));
        }
        EXPECT_EQ(comoTexto(iniciada->terminar({})), sola);
        EXPECT_EQ(e.servicio.registro().size(), recibidas);
    }
}

TEST(TransporteCurl, TransportFailuresAreReported) {
    TransporteCurl t;
    auto r = t.pedir("http://127.0.0.1:1/", {}, {}, {});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().que, "http://127.0.0.1:1/");
    EXPECT_EQ(r.error().motivo, "no se pudo conectar (Couldn't connect to server)");
}

// The Spanish reason comes first, libcurl's text after it.
TEST(TransporteCurl, ReasonsAreSpanishWithTheLibrarysTextAfter) {
    Entorno e;
    e.servicio.fallar("/cortada", {.cortar = true, .cuerpo = "una respuesta bastante larga"});
    e.servicio.fallar("/grande", {.cuerpo = std::string(4096, 'x')});
    ServidorCrudo sinLargo("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(4096, 'x'));
    struct Caso {
        std::string direccion;
        std::size_t maximo;
        const char* motivo;
    };
    for (const Caso& c : {
             Caso{e.servicio.origen() + "/cortada", 1u << 20,
                  "la respuesta llego incompleta (Transferred a partial file)"},
             // Refused from its Content-Length, before any byte of it...
             Caso{e.servicio.origen() + "/grande", 100,
                  "la respuesta es demasiado grande (Maximum file size exceeded)"},
             // ...or as it arrives, when it has none.
             Caso{sinLargo.origen() + "/", 100, "la respuesta es demasiado grande"},
         }) {
        auto r = e.transporte.pedir(c.direccion, {}, {}, {.maximoCuerpo = c.maximo});
        ASSERT_FALSE(r.ok()) << c.direccion;
        EXPECT_EQ(r.error().motivo, c.motivo) << c.direccion;
    }
}

TEST(TransporteCurl, SilentServiceIsAbandoned) {
    Entorno e(prueba::escuelaMuestra(), {.conexion = 1000ms, .silencio = 1000ms});
    e.servicio.fallar("/lento", {.demora = 5000ms});
    auto inicio = std::chrono::steady_clock::now();
    auto r = e.transporte.pedir(e.servicio.origen() + "/lento", {}, {}, {});
    EXPECT_FALSE(r.ok());
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 4000ms);
}

TEST(TransporteCurl, DownloadReplacesTheTargetOnlyWhenWhole) {
    Entorno e;
    DirectorioTemporal t;
    fs::path destino = t.ruta() / "logo.png";
    pruebas::escribir(destino, "logo anterior");
    struct Caso {
        const char* ruta;
        prueba::Falla falla;
        const char* motivo;  // null: libcurl's own text
    };
    for (const Caso& c :
         {Caso{"/images/bg.gif", {.estado = 404}, "estado HTTP 404"}, Caso{"/images/bg.gif", {.cortar = true}, nullptr},
          Caso{"/images/bg.gif", {.estado = 500}, "estado HTTP 500"}}) {
        e.servicio.limpiarFallas();
        e.servicio.fallar(c.ruta, c.falla);
        const std::string url = e.servicio.origen() + c.ruta;
        auto r = e.transporte.descargar(url, destino, {}, {});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().que, url);
        if (c.motivo) {
            EXPECT_EQ(r.error().motivo, c.motivo);
        } else {
            EXPECT_FALSE(r.error().motivo.empty() || r.error().motivo.starts_with("estado")) << r.error().motivo;
        }
        EXPECT_EQ(pruebas::leer(destino), "logo anterior");
    }
    e.servicio.limpiarFallas();
    auto r = e.transporte.descargar(e.servicio.origen() + "/images/bg.gif", destino, {}, {});
    EXPECT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_TRUE(pruebas::leer(destino).starts_with("GIF8"));
    EXPECT_EQ(std::distance(fs::directory_iterator(t.ruta()), fs::directory_iterator()), 1);
}

TEST(TransporteCurl, DownloadIntoMissingFolderFails) {
    Entorno e;
    DirectorioTemporal t;
    const fs::path destino = t.ruta() / "no" / "bg.gif";
    auto r = e.transporte.descargar(e.servicio.origen() + "/images/bg.gif", destino, {}, {});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, "no se puede escribir " + destino.string() + ": No such file or directory");
    EXPECT_TRUE(e.servicio.registro().empty());  // nothing is asked for a file that cannot be written
}

// A reply that is not the file asked for fails both ways of asking, and a failed download leaves
// the earlier file as it was.
TEST(TransporteCurl, RepliesThatAreNotTheFileFail) {
    Entorno e;
    DirectorioTemporal t;
    const fs::path destino = t.ruta() / "logo.png";
    struct Caso {
        const char* nombre;
        prueba::Falla falla;
        bool texto;
        const char* pedir;      // the reason pedir() fails with; null: it gives the reply
        const char* descargar;  // the same for descargar(); null: it replaces the file
    };
    const Caso casos[] = {
        {"parcial",
         {.parcial = true},
         false,
         "respuesta parcial (estado HTTP 206)",
         "respuesta parcial (estado HTTP 206)"},
        {"206 sin rango",
         {.estado = 206},
         false,
         "respuesta parcial (estado HTTP 206)",
         "respuesta parcial (estado HTTP 206)"},
        {"gzip", {.codificacion = "gzip"}, false, "codificación no pedida: gzip", "codificación no pedida: gzip"},
        {"br", {.codificacion = "br"}, false, "codificación no pedida: br", "codificación no pedida: br"},
        {"gzip en un error",
         {.estado = 500, .codificacion = "gzip"},
         false,
         "codificación no pedida: gzip",
         "codificación no pedida: gzip"},
        {"gzip vacio",
         {.vacio = true, .codificacion = "gzip"},
         false,
         "codificación no pedida: gzip",
         "codificación no pedida: gzip"},
        {"identity", {.codificacion = "identity"}, false, nullptr, nullptr},
        {"vacia", {.vacio = true}, false, nullptr, "respuesta vacía"},
        {"vacia, texto", {.vacio = true}, true, "respuesta vacía", "respuesta vacía"},
        {"blancos", {.cuerpo = " \t\r\n \r\n"}, false, nullptr, nullptr},
        {"blancos, texto", {.cuerpo = " \t\r\n \r\n"}, true, "respuesta vacía", "respuesta vacía"},
        {"texto con algo", {.cuerpo = " \r\n x \r\n"}, true, nullptr, nullptr},
        {"blancos en un error, texto", {.estado = 404, .cuerpo = "  "}, true, nullptr, "estado HTTP 404"},
    };
    for (const Caso& c : casos) {
        e.servicio.limpiarFallas();
        e.servicio.fallar("/images/bg.gif", c.falla);
        const std::string url = e.servicio.origen() + "/images/bg.gif";
        auto p = e.transporte.pedir(url, {}, {}, {.texto = c.texto});
        if (c.pedir) {
            ASSERT_FALSE(p.ok()) << c.nombre;
            EXPECT_EQ(p.error().que, url) << c.nombre;
            EXPECT_EQ(p.error().motivo, c.pedir) << c.nombre;
        } else {
            EXPECT_TRUE(p.ok()) << c.nombre << ": " << p.error().motivo;
        }
        pruebas::escribir(destino, "logo anterior");
        auto d = e.transporte.descargar(url, destino, {}, {.texto = c.texto});
        if (c.descargar) {
            ASSERT_FALSE(d.ok()) << c.nombre;
            EXPECT_EQ(d.error().motivo, c.descargar) << c.nombre;
            EXPECT_EQ(pruebas::leer(destino), "logo anterior") << c.nombre;
        } else {
            EXPECT_TRUE(d.ok()) << c.nombre << ": " << d.error().motivo;
            EXPECT_NE(pruebas::leer(destino), "logo anterior") << c.nombre;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(t.ruta()), fs::directory_iterator()), 1) << c.nombre;
    }
// GCC 12 at -O3 takes the strings of the table above, destroyed here, for uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

// A header the service may spell in any case still names an encoding.
TEST(TransporteCurl, AnEncodingIsSeenWhateverItsSpelling) {
    ServidorCrudo servidor(
        "HTTP/1.1 200 OK\r\ncontent-ENCODING:   GZip  \r\nContent-Length: 12\r\n\r\n\x1f\x8b junk junk");
    TransporteCurl t;
    auto r = t.pedir(servidor.origen() + "/", {}, {}, {});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, "codificación no pedida: GZip");
}

// A redirect is followed to an origin the service could have, and a request carrying the password
// never leaves its own origin, whoever answers.
TEST(TransporteCurl, RedirectsAreFollowedOnlyWhereAllowed) {
    Entorno e;
    prueba::ServicioPrueba otro;
    otro.iniciar();
    const std::string aqui = e.servicio.origen(), alla = otro.origen();
    const std::string puertoOtro = std::to_string(otro.puerto());
    const std::string nombreOtro = "http://127.0.0.1:" + puertoOtro;
    const std::string conClave = "/querys/quorvexo/login.php?azar=1&user=admin&pwd=admin-2026";
    struct Caso {
        const char* nombre;
        std::string ruta;     // asked of the service, which answers it with a redirect...
        std::string destino;  // ...to here
        std::string motivo;   // empty: followed to the sample's bg.gif
        int aqui, alla;       // the requests each service received
    };
    const Caso casos[] = {
        {"misma ruta de otro archivo", "/x.gif", aqui + "/images/bg.gif", "", 2, 0},
        {"relativa", "/x.gif", "/images/bg.gif", "", 2, 0},
        {"a otro puerto de este equipo", "/x.gif", alla + "/images/bg.gif", "", 1, 1},
        {"con clave, en su origen", "/querys/quorvexo/login.php", aqui + "/images/bg.gif?pwd=admin-2026", "", 2, 0},
        {"con clave, a otro puerto", "/querys/quorvexo/login.php", alla + "*",
         "redirección rechazada hacia " + nombreOtro + ": la petición lleva la clave y es otro servicio", 1, 0},
        {"con clave, al mismo puerto por otro nombre", "/querys/quorvexo/login.php",
         "http://localhost:" + std::to_string(e.servicio.puerto()) + "*",
         "redirección rechazada hacia http://localhost:" + std::to_string(e.servicio.puerto()) +
             ": la petición lleva la clave y es otro servicio",
         1, 0},
        {"http fuera de este equipo", "/x.gif", "http://192.0.2.1/images/bg.gif?pwd=x",
         "redirección rechazada hacia http://192.0.2.1:80: solo se sigue hacia https, o hacia http en este equipo "
         "desde http en este equipo",
         1, 0},
        {"con usuario en la direccion", "/x.gif", "http://quien:clave@127.0.0.1:" + puertoOtro + "/images/bg.gif",
         "redirección rechazada hacia http://127.0.0.1:" + puertoOtro +
             ": solo se sigue hacia https, o hacia http en este equipo desde http en este equipo",
         1, 0},
        {"ftp", "/x.gif", "ftp://127.0.0.1/bg.gif",
         "redirección rechazada hacia ftp://127.0.0.1:21: solo se sigue hacia https, o hacia http en este equipo "
         "desde http en este equipo",
         1, 0},
        {"sin fin", "/x.gif", aqui + "/x.gif", "demasiadas redirecciones (mas de 5)", 6, 0},
    };
    for (const Caso& c : casos) {
        for (bool descarga : {false, true}) {
            const std::string que = std::string(c.nombre) + (descarga ? " (descargar)" : " (pedir)");
            e.servicio.limpiarFallas();
            e.servicio.limpiarRegistro();
            otro.limpiarRegistro();
            e.servicio.fallar(c.ruta.substr(0, c.ruta.find('?')), {.estado = 302, .destino = c.destino});
            const std::string url = aqui + (c.ruta.starts_with("/querys") ? conClave : c.ruta);
            DirectorioTemporal t;
            const fs::path destino = t.ruta() / "bg.gif";
            std::optional<Fallo> fallo;
            if (descarga) {
                auto r = e.transporte.descargar(url, destino, {}, {});
                if (!r) fallo = r.error();
                EXPECT_EQ(fs::exists(destino), !fallo) << que;
                if (!fallo) {
                    EXPECT_EQ(pruebas::leer(destino), prueba::imagen("bg.gif")) << que;
                }
            } else {
                auto r = e.transporte.pedir(url, {}, {}, {});
                if (!r) fallo = r.error();
                if (!fallo) {
                    EXPECT_EQ(r->estado, 200) << que;
                    EXPECT_EQ(r->cuerpo, prueba::imagen("bg.gif")) << que;
                }
            }
            if (!c.motivo.empty()) {
                ASSERT_TRUE(fallo.has_value()) << que;
                EXPECT_EQ(fallo->que, url) << que;
                EXPECT_EQ(fallo->motivo, c.motivo) << que;
            } else {
                EXPECT_FALSE(fallo.has_value()) << que << ": " << fallo->motivo;
            }
            EXPECT_EQ(e.servicio.registro().size(), static_cast<std::size_t>(c.aqui)) << que;
            EXPECT_EQ(otro.registro().size(), static_cast<std::size_t>(c.alla)) << que;
        }
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

TEST(TransporteCurl, ARedirectWithoutATargetIsItsStatus) {
    Entorno e;
    e.servicio.fallar("/x.gif", {.estado = 302});
    auto r = e.transporte.pedir(e.servicio.origen() + "/x.gif", {}, {}, {});
    ASSERT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_EQ(r->estado, 302);
    DirectorioTemporal t;
    auto d = e.transporte.descargar(e.servicio.origen() + "/x.gif", t.ruta() / "x.gif", {}, {});
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error().motivo, "estado HTTP 302");
}

// Nothing received for the idle time abandons an attempt; receiving anything, however slowly,
// does not, but the attempt still ends by its overall limit: fixed for a request, in proportion
// to the size for a download.
TEST(TransporteCurl, AnAttemptEndsByItsIdleOrItsOverallLimit) {
    Entorno e;
    const TiemposCurl cortos{
        .conexion = 1500ms, .silencio = 1500ms, .peticion = 3000ms, .descarga = 800ms, .ritmoDescarga = 1000};
    TiemposCurl rapidos = cortos;
    rapidos.ritmoDescarga = 1u << 30;
    // Long enough to tell "nothing for this long" from "under a byte a second for this long".
    TiemposCurl pacientes = cortos;
    pacientes.silencio = 2500ms;
    pacientes.peticion = 10'000ms;
    pacientes.descarga = 10'000ms;
    struct Caso {
        const char* nombre;
        prueba::Falla falla;
        bool descarga;
        TiemposCurl tiempos;
        const char* motivo;  // null: it arrives
    };
    const Caso casos[] = {
        {"callado", {.demora = 4000ms}, false, cortos, "tiempo de espera agotado: nada recibido en 1500 ms"},
        {"callado entre rafagas",
         {.cuerpo = std::string(20, 'x'), .rafaga = 10, .pausa = 2500ms},
         false,
         cortos,
         "tiempo de espera agotado: nada recibido en 1500 ms"},
        {"goteo de menos de un byte por segundo",
         {.cuerpo = "123", .rafaga = 1, .pausa = 1200ms},
         false,
         pacientes,
         nullptr},
        {"goteo sin fin",
         {.cuerpo = std::string(40, 'x'), .rafaga = 1, .pausa = 300ms},
         false,
         cortos,
         "la respuesta no termino en 3 s"},
        {"rafagas sin fin",
         {.cuerpo = std::string(1000, 'x'), .rafaga = 100, .pausa = 1000ms},
         false,
         cortos,
         "la respuesta no termino en 3 s"},
        {"archivo callado", {.demora = 4000ms}, true, pacientes, "tiempo de espera agotado: nada recibido en 2500 ms"},
        // 3000 bytes in 1.2 s: within 0.8 s plus a second per 1000 bytes...
        {"archivo a su ritmo",
         {.cuerpo = std::string(3000, 'x'), .rafaga = 1000, .pausa = 400ms},
         true,
         cortos,
         nullptr},
        // ...but not within the floor alone.
        {"archivo lento",
         {.cuerpo = std::string(3000, 'x'), .rafaga = 1000, .pausa = 400ms},
         true,
         rapidos,
         "la descarga no termino en 800 ms"},
        {"archivo que gotea",
         {.cuerpo = std::string(40, 'x'), .rafaga = 1, .pausa = 300ms},
         true,
         cortos,
         "la descarga no termino en 840 ms"},
    };
    for (const Caso& c : casos) {
        e.servicio.limpiarFallas();
        e.servicio.fallar("/images/bg.gif", c.falla);
        TransporteCurl t(c.tiempos);
        const std::string url = e.servicio.origen() + "/images/bg.gif";
        DirectorioTemporal d;
        std::optional<Fallo> fallo;
        if (c.descarga) {
            auto r = t.descargar(url, d.ruta() / "bg.gif", {}, {});
            if (!r) fallo = r.error();
            EXPECT_EQ(fs::exists(d.ruta() / "bg.gif"), !fallo) << c.nombre;
        } else {
            auto r = t.pedir(url, {}, {}, {});
            if (!r) fallo = r.error();
            if (!fallo) {
                EXPECT_EQ(r->cuerpo, c.falla.cuerpo) << c.nombre;
            }
        }
        if (c.motivo) {
            ASSERT_TRUE(fallo.has_value()) << c.nombre;
            EXPECT_EQ(fallo->motivo, c.motivo) << c.nombre;
        } else {
            EXPECT_FALSE(fallo.has_value()) << c.nombre << ": " << fallo->motivo;
        }
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

// The authorities added are trusted beside the system's, which stay trusted; a certificate that
// no trusted authority signed, or one for another name, fails the attempt with the check it failed.
TEST(TransporteCurl, AddedAuthoritiesAreTrustedBesideTheSystems) {
    AutoridadPrivada sistema("Sistema"), escuela("Escuela"), otra("Otra");
    for (const auto* a : {&sistema, &escuela, &otra}) ASSERT_EQ(a->error(), "");
    prueba::ServicioPrueba delSistema(prueba::escuelaMuestra(), sistema.tls()),
        deLaEscuela(prueba::escuelaMuestra(), escuela.tls()), deOtra(prueba::escuelaMuestra(), otra.tls()),
        otroNombre(prueba::escuelaMuestra(), sistema.tls());
    for (auto* s : {&delSistema, &deLaEscuela, &deOtra}) ASSERT_GT(s->iniciar(), 0);
    ASSERT_GT(otroNombre.iniciar(0, "127.0.0.2"), 0);
    // In libcurl's words, which are its TLS library's.
#if defined(_WIN32)
    const std::string sinEmisor =
        "el certificado del servicio no es válido (schannel: CertGetCertificateChain trust error "
        "CERT_TRUST_IS_PARTIAL_CHAIN)";
#else
    const std::string sinEmisor =
        "el certificado del servicio no es válido (SSL certificate problem: unable to get local issuer certificate)";
#endif
    struct Caso {
        const char* nombre;
        bool conEscuela;  // the school's authority added to the system's
        const prueba::ServicioPrueba& servicio;
        std::string motivo;  // empty: it verifies
    };
    const Caso casos[] = {
        {"del sistema", false, delSistema, ""},
        {"de la escuela, sin ella", false, deLaEscuela, sinEmisor},
        {"del sistema, con la escuela", true, delSistema, ""},
        {"de la escuela", true, deLaEscuela, ""},
        {"de otra autoridad", true, deOtra, sinEmisor},
        {"para otro nombre", true, otroNombre,
         "el certificado del servicio no es válido (SSL: no alternative certificate subject name matches target host "
         "name '127.0.0.2')"},
    };
    for (const Caso& c : casos) {
        TransporteCurl t({}, {.sistema = sistema.raiz(), .adicionales = c.conEscuela ? escuela.raiz() : fs::path()});
        const std::string url = c.servicio.origen() + "/images/bg.gif";
        auto r = t.pedir(url, {}, {}, {});
        DirectorioTemporal d;
        auto descarga = t.descargar(url, d.ruta() / "bg.gif", {}, {});
        if (c.motivo.empty()) {
            ASSERT_TRUE(r.ok()) << c.nombre << ": " << r.error().motivo;
            EXPECT_EQ(r->cuerpo, prueba::imagen("bg.gif")) << c.nombre;
            EXPECT_TRUE(descarga.ok()) << c.nombre << ": " << descarga.error().motivo;
        } else {
            ASSERT_FALSE(r.ok()) << c.nombre;
            EXPECT_EQ(r.error().que, url) << c.nombre;
            EXPECT_EQ(r.error().motivo, c.motivo) << c.nombre;
            ASSERT_FALSE(descarga.ok()) << c.nombre;
            EXPECT_EQ(descarga.error().motivo, c.motivo) << c.nombre;
            EXPECT_FALSE(fs::exists(d.ruta() / "bg.gif")) << c.nombre;
        }
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

// Every request has a connection of its own, but over https each after the run's first resumes
// its TLS session, so a TLS 1.2 service costs no more round trips than a TLS 1.3 one: after a
// connection the service closed ("Connection: close") or one the client closed (a file download,
// which the service would keep).
TEST(TransporteCurl, EachRequestHasItsConnectionAndResumesTheRunsTlsSession) {
#if defined(_WIN32)
    // wine's Schannel resumes no session, over TLS 1.2 or 1.3 (none here, none of the 240
    // connections of a whole historic); a Windows PC is still to show it.
    GTEST_SKIP() << "TLS session resumption through Schannel is not seen under wine";
#endif
    AutoridadPrivada autoridad;
    ASSERT_EQ(autoridad.error(), "");
    struct Caso {
        const char* nombre;
        std::optional<prueba::Tls> tls;
        long reanudados;
    };
    const Caso casos[] = {
        {"http", std::nullopt, 0},
        {"TLS 1.2", autoridad.tls(true), 5},
        {"TLS 1.3", autoridad.tls(false), 5},
    };
    const Cabeceras cabeceras = {{"Connection", "close"}};
    for (const Caso& c : casos) {
        prueba::ServicioPrueba servicio(prueba::escuelaMuestra(), c.tls);
        servicio.permitirPersistentes();
        ASSERT_GT(servicio.iniciar(), 0) << c.nombre;
        TransporteCurl t({}, {.adicionales = autoridad.raiz()});
        const std::string url = servicio.origen() + "/images/bg.gif";
        auto primera = t.pedir(url, cabeceras, {}, {});
        ASSERT_TRUE(primera.ok()) << c.nombre << ": " << primera.error().motivo;
        for (int i = 0; i < 2; ++i) {
            auto otra = t.pedir(url, cabeceras, {}, {});
            ASSERT_TRUE(otra.ok()) << c.nombre << ": " << otra.error().motivo;
            EXPECT_EQ(otra->cuerpo, prueba::imagen("bg.gif")) << c.nombre;
        }
        DirectorioTemporal d;
        for (int i = 0; i < 2; ++i) {
            auto descarga = t.descargar(url, d.ruta() / "bg.gif", {}, {});
            ASSERT_TRUE(descarga.ok()) << c.nombre << ": " << descarga.error().motivo;
        }
        ASSERT_TRUE(t.pedir(url, cabeceras, {}, {}).ok()) << c.nombre;

        std::set<std::string> clientes;
        for (const auto& p : servicio.registro()) clientes.insert(p.cliente);
        EXPECT_EQ(servicio.registro().size(), 6u) << c.nombre;
        EXPECT_EQ(clientes.size(), 6u) << c.nombre;
        const auto apretones = servicio.apretones();
        EXPECT_EQ(apretones.completos, c.tls ? 6 : 0) << c.nombre;
        EXPECT_EQ(apretones.reanudados, c.reanudados) << c.nombre;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

// A bundle is taken when it holds a certificate, whatever else it holds; one that cannot be read,
// holds none or a broken one is refused with why, and a transport given it asks nothing.
TEST(TransporteCurl, ABundleWithoutACertificateIsRefused) {
    AutoridadPrivada a;
    ASSERT_EQ(a.error(), "");
    Entorno e;
    const fs::path d = e.temporal.ruta();
    const std::string raiz = pruebas::leer(a.raiz()), clave = pruebas::leer(a.tls().clave);
    struct Caso {
        const char* nombre;
        std::optional<std::string> contenido;  // none: no such file
        const char* motivo;                    // null: taken
    };
    const Caso casos[] = {
        {"ausente", std::nullopt, "No such file or directory"},
        {"vacio", "", "no hay ningún certificado en formato PEM"},
        {"texto", "no es un certificado\n", "no hay ningún certificado en formato PEM"},
        {"solo una clave", clave, "no hay ningún certificado en formato PEM"},
        {"cortado", raiz.substr(0, raiz.size() / 2), "un certificado no se puede leer"},
        {"estropeado", std::string(raiz).replace(64, 8, "********"), "un certificado no se puede leer"},
        {"clave, texto y certificado", clave + "la autoridad del colegio:\n" + raiz, nullptr},
        {"dos veces", raiz + raiz, nullptr},
    };
    for (const Caso& c : casos) {
        const fs::path ruta = d / (std::string(c.nombre) + ".pem");
        if (c.contenido) pruebas::escribir(ruta, *c.contenido);
        auto comprobado = comprobarCertificados(ruta);
        TransporteCurl t({}, {.adicionales = ruta});
        e.servicio.limpiarRegistro();
        auto r = t.pedir(e.servicio.origen() + "/images/bg.gif", {}, {}, {});
        if (!c.motivo) {
            EXPECT_TRUE(comprobado.ok()) << c.nombre << ": " << comprobado.error().motivo;
            EXPECT_TRUE(r.ok()) << c.nombre;
            continue;
        }
        std::string motivo = "no se pueden usar los certificados de ";
        motivo.append(ruta.string()).append(": ").append(c.motivo);
        ASSERT_FALSE(comprobado.ok()) << c.nombre;
        EXPECT_EQ(comprobado.error().motivo, motivo) << c.nombre;
        ASSERT_FALSE(r.ok()) << c.nombre;
        EXPECT_EQ(r.error().motivo, motivo) << c.nombre;
        EXPECT_TRUE(e.servicio.registro().empty()) << c.nombre;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

// A tanda of given transfers, handed out in order to whichever lane asks; what each ended with.
class TandaDePrueba final : public Tanda {
  public:
    explicit TandaDePrueba(std::vector<Pedido> pedidos) : pedidos_(std::move(pedidos)) {
        desenlaces.resize(pedidos_.size());
    }

    std::vector<std::optional<Resultado<RespuestaHttp>>> desenlaces;

    std::optional<Pedido> siguiente(int carril) override {
        if (siguiente_ == pedidos_.size()) return std::nullopt;
        carriles_[carril] = siguiente_;
        return pedidos_[siguiente_++];
    }
    void terminado(int carril, Resultado<RespuestaHttp> desenlace) override {
        desenlaces[carriles_.at(carril)] = std::move(desenlace);
        carriles_.erase(carril);
        ++hechos_;
    }
    bool acabado() const override { return hechos_ == pedidos_.size(); }
    void esperar() override {}

  private:
    std::vector<Pedido> pedidos_;
    std::size_t siguiente_ = 0, hechos_ = 0;
    std::map<int, std::size_t> carriles_;
};

// A transfer of a tanda ends as the same request made alone does: its reply or its reason, the
// redirects it follows by hand, and a failed file keeping its earlier version.
TEST(TransporteCurl, ATandasTransfersEndAsTheSameRequestsAlone) {
    Entorno e;
    e.servicio.permitirPersistentes();
    const std::string aqui = e.servicio.origen();
    struct Caso {
        const char* ruta;
        prueba::Falla falla;
    };
    const Caso casos[] = {
        {"/images/bg.gif", {}},
        {"/images/asc.gif", {.estado = 404}},
        {"/images/desc.gif", {.cortar = true}},
        {"/images/promovido.png", {.vacio = true}},
        {"/images/reprobado.png", {.parcial = true}},
        {"/images/logo.gif", {.codificacion = "gzip"}},
        {"/r1.gif", {.estado = 302, .destino = "/images/bg.gif"}},
        {"/r2.gif", {.estado = 302, .destino = "ftp://127.0.0.1/bg.gif"}},
        {"/r3.gif", {.estado = 302, .destino = aqui + "/r3.gif"}},
        {"/lenta.gif", {.demora = 40ms, .cuerpo = "una respuesta que tarda"}},
        {"/blancos.gif", {.cuerpo = " \r\n "}},
    };
    for (const Caso& c : casos) e.servicio.fallar(c.ruta, c.falla);
    DirectorioTemporal solos, juntos;
    std::vector<Pedido> pedidos;
    for (const Caso& c : casos)
        for (bool archivo : {false, true}) {
            const std::string nombre = std::string(c.ruta + 1) + (archivo ? ".archivo" : ".pagina");
            pedidos.push_back({aqui + c.ruta, {}, {.texto = true}, archivo ? fs::path(nombre) : fs::path()});
            for (const auto& d : {&solos, &juntos}) pruebas::escribir(d->ruta() / nombre, "version anterior");
        }
    auto enCarpeta = [](Pedido p, const DirectorioTemporal& d) {
        if (!p.destino.empty()) p.destino = d.ruta() / p.destino;
        return p;
    };
    // Each made alone: a download's success is its status, with no body.
    std::vector<std::optional<Resultado<RespuestaHttp>>> esperados;
    for (const Pedido& p : pedidos) {
        const Pedido q = enCarpeta(p, solos);
        if (q.destino.empty()) {
            esperados.emplace_back(e.transporte.pedir(q.direccion, q.cabeceras, {}, q.exigencias));
            continue;
        }
        auto d = e.transporte.descargar(q.direccion, q.destino, {}, q.exigencias);
        esperados.emplace_back(d ? Resultado<RespuestaHttp>(RespuestaHttp{200, {}})
                                 : Resultado<RespuestaHttp>(d.error()));
    }
    for (int carriles : {1, 3, 8}) {
        SCOPED_TRACE(carriles);
        std::vector<Pedido> enJuntos;
        for (const Pedido& p : pedidos) enJuntos.push_back(enCarpeta(p, juntos));
        TandaDePrueba tanda(enJuntos);
        e.servicio.limpiarRegistro();
        e.transporte.ejecutarTanda(tanda, carriles);
        for (std::size_t i = 0; i < pedidos.size(); ++i) {
            const std::string que = pedidos[i].direccion + (pedidos[i].destino.empty() ? "" : " (archivo)");
            ASSERT_TRUE(tanda.desenlaces[i].has_value()) << que;
            const auto& obtenido = *tanda.desenlaces[i];
            const auto& esperado = *esperados[i];
            ASSERT_EQ(obtenido.ok(), esperado.ok()) << que;
            if (obtenido.ok()) {
                EXPECT_EQ(obtenido->estado, esperado->estado) << que;
                EXPECT_EQ(obtenido->cuerpo, esperado->cuerpo) << que;
            } else {
                EXPECT_EQ(obtenido.error().que, esperado.error().que) << que;
                EXPECT_EQ(obtenido.error().motivo, esperado.error().motivo) << que;
            }
        }
        EXPECT_EQ(pruebas::contenido(juntos.ruta()), pruebas::contenido(solos.ruta()));
        EXPECT_LE(prueba::conexionesALaVez(e.servicio.registro()), carriles);
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

// A tanda opens no more connections than its lanes, keeps them for the next tanda, and uses them
// at once.
TEST(TransporteCurl, ATandaKeepsAtMostItsLanesConnectionsOpen) {
    AutoridadPrivada autoridad;
    ASSERT_EQ(autoridad.error(), "");
    for (const auto& tls : {std::optional<prueba::Tls>(), std::optional<prueba::Tls>(autoridad.tls(false))}) {
        SCOPED_TRACE(tls ? "https" : "http");
        prueba::ServicioPrueba servicio(prueba::escuelaMuestra(), tls);
        servicio.permitirPersistentes();
        ASSERT_GT(servicio.iniciar(), 0);
        servicio.fallar("/lenta", {.demora = 20ms, .cuerpo = "una respuesta que tarda"});
        TransporteCurl t({}, {.adicionales = autoridad.raiz()});
        std::vector<Pedido> pedidos(24, Pedido{servicio.origen() + "/lenta", {}, {}});
        for (int vez = 0; vez < 2; ++vez) {
            TandaDePrueba tanda(pedidos);
            t.ejecutarTanda(tanda, 3);
            for (const auto& d : tanda.desenlaces) {
                ASSERT_TRUE(d && d->ok()) << (d ? d->error().motivo : "sin desenlace");
                EXPECT_EQ(d->valor().cuerpo, "una respuesta que tarda");
            }
        }
        std::set<long> conexiones;
        for (const auto& p : servicio.registro()) conexiones.insert(p.conexion);
        // Both tandas over the same three connections, and they were used side by side.
        EXPECT_EQ(conexiones.size(), 3u);
        EXPECT_EQ(prueba::conexionesALaVez(servicio.registro()), 3);
        if (tls) {
            EXPECT_GE(servicio.apretones().completos, 3);
        }
    }
}

// A tanda that runs `dentro` as its first transfer ends, as work between two items does.
class TandaConOtraDentro final : public Tanda {
  public:
    TandaConOtraDentro(std::vector<Pedido> pedidos, std::function<void()> dentro)
        : tanda_(std::move(pedidos)), dentro_(std::move(dentro)) {}

    std::optional<Pedido> siguiente(int carril) override { return tanda_.siguiente(carril); }
    void terminado(int carril, Resultado<RespuestaHttp> desenlace) override {
        tanda_.terminado(carril, std::move(desenlace));
        if (auto d = std::exchange(dentro_, {})) d();
    }
    bool acabado() const override { return tanda_.acabado(); }
    void esperar() override {}

  private:
    TandaDePrueba tanda_;
    std::function<void()> dentro_;
};

// A tanda started while another runs keeps none of the other's connections nor any of its own
// past its end: a transfer asking a connection of its own gets one, the others share one.
TEST(TransporteCurl, ATandaStartedWhileAnotherRunsClosesTheConnectionsItOpened) {
    Entorno e;
    e.servicio.permitirPersistentes();
    e.servicio.fallar("/p", {.cuerpo = "una respuesta cualquiera"});
    auto pedidos = [&](const std::string& que, bool propia) {
        std::vector<Pedido> p;
        for (int k = 0; k < 3; ++k)
            p.push_back({e.servicio.origen() + "/p?" + que + std::to_string(k), {}, {}, {}, propia});
        return p;
    };
    TandaConOtraDentro fuera(pedidos("fuera", false), [&] {
        for (const char* que : {"propia", "guardada", "otra"}) {
            TandaDePrueba dentro(pedidos(que, std::string(que) == "propia"));
            e.transporte.ejecutarTanda(dentro, 1);
            for (const auto& d : dentro.desenlaces) {
                ASSERT_TRUE(d && d->ok()) << que;
                EXPECT_EQ(d->valor().cuerpo, "una respuesta cualquiera") << que;
            }
        }
    });
    e.transporte.ejecutarTanda(fuera, 1);
    std::map<std::string, std::set<long>> conexiones;
    for (const auto& p : e.servicio.registro())
        conexiones[p.objetivo.substr(3, p.objetivo.size() - 4)].insert(p.conexion);
    ASSERT_EQ(conexiones.size(), 4u);
    EXPECT_EQ(conexiones["propia"].size(), 3u);
    EXPECT_EQ(conexiones["guardada"].size(), 1u);
    EXPECT_EQ(conexiones["otra"].size(), 1u);
    EXPECT_EQ(conexiones["fuera"].size(), 1u);
    std::set<long> todas;
    for (const auto& [que, cuales] : conexiones) todas.insert(cuales.begin(), cuales.end());
    EXPECT_EQ(todas.size(), 6u);
}

}  // namespace
}  // namespace orvendal
