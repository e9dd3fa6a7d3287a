/*
 * Runs the HTTP transport against local servers to check what it sends and how it reports results.
 * A raw one-shot server records the request's exact bytes, while the shared test environment
 * supplies a service that can be told to fail, stall or cut off. Two outcomes are kept apart
 * throughout: whether an exchange took place, and which status it brought. Downloads are also
 * checked for what they leave on disk.
 */
#include "platform/TransporteCurl.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "support/Descriptor.h"
#include "support/Entorno.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;
using pruebas::Descriptor;
using pruebas::DirectorioTemporal;
using pruebas::Entorno;

// Takes one connection, keeps the request's bytes and answers a fixed reply.
class ServidorCrudo {
  public:
    // Port 0, from the zeroed address, lets the system pick a free port, which getsockname then
    // reads back. Listening starts before the thread does, so a client that connects early waits
    // in the queue instead of being refused.
    ServidorCrudo() {
        fd_ = Descriptor(::socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_.fd(), reinterpret_cast<sockaddr*>(&dir), sizeof dir);
        ::listen(fd_.fd(), 1);
        socklen_t largo = sizeof dir;
        ::getsockname(fd_.fd(), reinterpret_cast<sockaddr*>(&dir), &largo);
        puerto_ = ntohs(dir.sin_port);
        hilo_ = std::thread([this] {
            Descriptor c(::accept(fd_.fd(), nullptr, nullptr));
            char buf[4096];
            // A request may arrive in several pieces, so reading goes on until the blank line that
            // ends the headers, or until the client closes or an error occurs.
            while (peticion_.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::read(c.fd(), buf, sizeof buf);
                if (n <= 0) break;
                peticion_.append(buf, static_cast<std::size_t>(n));
            }
            const char respuesta[] = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\nrespuesta";
            // The size drops the literal's final null, so that exactly the nine body bytes
            // announced by Content-Length are sent.
            [[maybe_unused]] auto n = ::write(c.fd(), respuesta, sizeof respuesta - 1);
        });
    }
    ~ServidorCrudo() {
        // A test that never connected leaves the thread in accept(); this wakes it.
        ::shutdown(fd_.fd(), SHUT_RDWR);
        // The thread is no longer joinable if peticion() already joined it; destroying a joinable
        // std::thread would end the program.
        if (hilo_.joinable()) hilo_.join();
    }
    // The thread holds this object's address, so the object must stay where it was built.
    ServidorCrudo(const ServidorCrudo&) = delete;
    ServidorCrudo& operator=(const ServidorCrudo&) = delete;
    std::string origen() const { return "http://127.0.0.1:" + std::to_string(puerto_); }
    // Joining first makes it certain that the thread has finished writing the text. Call it once,
    // after a request was made: without a connection it would block, and a second join throws.
    std::string peticion() {
        hilo_.join();
        return peticion_;
    }

  private:
    Descriptor fd_;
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
    // The doubled slash and the ".." must reach the server unresolved; only the space and the F1
    // byte are escaped.
    EXPECT_TRUE(p.starts_with("GET /a//b/../c?x=1%202&f=http://h/p%F1.jpg HTTP/1.1\r\n")) << p;
    // Each search includes the line break before the name, so it matches a whole header line with
    // its exact capitals.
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
    // A 500 is still a completed exchange, so the result is ok while the response inside it is
    // not.
    ASSERT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_EQ(r->estado, 500);
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->cuerpo, "pagina de error \xAE");
    EXPECT_EQ(motivoEstado(r->estado), "estado HTTP 500");
}

TEST(TransporteCurl, TransportFailuresAreReported) {
    TransporteCurl t;
    auto r = t.pedir("http://127.0.0.1:1/", {}, {}, {});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().que, "http://127.0.0.1:1/");
    EXPECT_FALSE(r.error().motivo.empty());
}

TEST(TransporteCurl, SilentServiceIsAbandoned) {
    // Both limits are one second against a five-second delay, so giving up before four seconds can
    // only come from a limit, not from the late answer.
    Entorno e(prueba::escuelaMuestra(), {.conexion = 1000ms, .silencio = 1000ms});
    e.servicio.fallar("/lento", {.demora = 5000ms});
    int esperas = 0;
    auto inicio = std::chrono::steady_clock::now();
    auto r = e.transporte.pedir(e.servicio.origen() + "/lento", {}, [&] { ++esperas; }, {});
    EXPECT_FALSE(r.ok());
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 4000ms);
    EXPECT_GT(esperas, 10);  // the front end kept running its events meanwhile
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
        // Clears the previous case's failure, since several cases use the same path.
        e.servicio.limpiarFallas();
        e.servicio.fallar(c.ruta, c.falla);
        const std::string url = e.servicio.origen() + c.ruta;
        auto r = e.transporte.descargar(url, destino, {}, {});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().que, url);
        if (c.motivo) {
            EXPECT_EQ(r.error().motivo, c.motivo);
        } else {
            // A cut transfer must be told as a transport error, not as an HTTP status.
            EXPECT_FALSE(r.error().motivo.empty() || r.error().motivo.starts_with("estado")) << r.error().motivo;
        }
        // Whatever the failure, the earlier file must survive byte for byte.
        EXPECT_EQ(pruebas::leer(destino), "logo anterior");
    }
    e.servicio.limpiarFallas();
    auto r = e.transporte.descargar(e.servicio.origen() + "/images/bg.gif", destino, {}, {});
    EXPECT_TRUE(r.ok()) << r.error().motivo;
    // Both GIF signatures, GIF87a and GIF89a, begin with these four characters.
    EXPECT_TRUE(pruebas::leer(destino).starts_with("GIF8"));
    // The target is the only entry, so neither the failures nor the success left a partial file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(t.ruta()), fs::directory_iterator()), 1);
}

TEST(TransporteCurl, DownloadIntoMissingFolderFails) {
    Entorno e;
    DirectorioTemporal t;
    const fs::path destino = t.ruta() / "no" / "bg.gif";
    auto r = e.transporte.descargar(e.servicio.origen() + "/images/bg.gif", destino, {}, {});
    ASSERT_FALSE(r.ok());
    // The reason names the target path and ends with the system's own text for a missing folder.
    EXPECT_EQ(r.error().motivo, "no se puede escribir " + destino.string() + ": No such file or directory");
    EXPECT_TRUE(e.servicio.registro().empty());  // nothing is asked for a file that cannot be written
}

}  // namespace
}  // namespace orvendal
