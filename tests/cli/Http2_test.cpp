// A service offering HTTP/2 (nghttpx in front of the substitute service over https): the fast mode
// speaks it, the faithful mode keeps to HTTP/1.1, a connection a request, and both build the same
// historic.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "apoyo/Autoridad.h"
#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "plataforma/PuertoCerrado.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;

const fs::path kNghttpx = "/usr/sbin/nghttpx";

// Whether the front listens on `puerto` within five seconds.
bool escucha(int puerto) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(puerto));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 200; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        const bool conecta = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        if (conecta) return true;
        std::this_thread::sleep_for(25ms);
    }
    return false;
}

std::vector<std::string> lineas(const fs::path& archivo) {
    std::ifstream in(archivo);
    std::vector<std::string> todas;
    for (std::string l; std::getline(in, l);) todas.push_back(l);
    return todas;
}

TEST(Http2, TheFastModeSpeaksItWhereOfferedAndTheFaithfulModeKeepsToHttp11) {
    if (!fs::exists(kNghttpx)) GTEST_SKIP() << "nghttpx (nghttp2-proxy) is not installed";
    pruebas::AutoridadPrivada autoridad;
    ASSERT_EQ(autoridad.error(), "");
    const prueba::Tls tls = autoridad.tls();
    prueba::ServicioPrueba servicio(prueba::escuelaMuestra(), tls);
    const int trasero = servicio.iniciar();
    ASSERT_GT(trasero, 0);

    pruebas::DirectorioTemporal t;
    const fs::path accesos = t.ruta() / "accesos.log";
    // A port nothing listens on, let go for the front to take.
    const int puerto = PuertoCerrado().puerto;
    ASSERT_GT(puerto, 0);
    // Each request the front received: its protocol and its Connection header ("-" when none).
    pruebas::Proceso frente({{kNghttpx.string(), "--conf=/dev/null", "--no-ocsp", "--workers=1",
                              "--frontend=127.0.0.1," + std::to_string(puerto),
                              "--backend=127.0.0.1," + std::to_string(trasero) + ";;tls;sni=localhost;proto=http/1.1",
                              "--cacert=" + autoridad.raiz().string(), "--accesslog-file=" + accesos.string(),
                              "--accesslog-format=$alpn $http_connection $request",
                              "--errorlog-file=" + (t.ruta() / "errores.log").string(), tls.clave, tls.certificado}});
    ASSERT_EQ(frente.fallo(), "");
    ASSERT_TRUE(escucha(puerto)) << pruebas::leer(t.ruta() / "errores.log");
    const std::string origen = "https://127.0.0.1:" + std::to_string(puerto);

    std::map<int, std::vector<std::string>> vistas;
    for (int conexiones : {1, 4}) {
        SCOPED_TRACE(conexiones);
        const std::size_t antes = lineas(accesos).size();
        auto r = pruebas::ejecutar(
            {pruebas::binario("orvendal-cli"), "--servicio", origen, "--certificados", autoridad.raiz().string(),
             "--archivo", (t.ruta() / std::to_string(conexiones)).string(), "--pausa-ms", "0", "--conexiones",
             std::to_string(conexiones), "descargar", "--usuario", "admin"},
            {pruebas::claveEnEntorno()});
        ASSERT_EQ(r.estado, 0) << r.errores;
        // The front writes its log as each request ends; the last one may still be on its way.
        std::vector<std::string> log;
        for (int i = 0; i < 100 && (log = lineas(accesos)).size() == antes; ++i) std::this_thread::sleep_for(20ms);
        vistas[conexiones].assign(log.begin() + static_cast<std::ptrdiff_t>(antes), log.end());
        ASSERT_FALSE(vistas[conexiones].empty());
    }
    // The service's scripts are asked with "Connection: close"; file downloads go without it.
    for (const std::string& l : vistas[1]) EXPECT_TRUE(l.starts_with("http/1.1 ")) << l;
    EXPECT_TRUE(vistas[1].front().starts_with("http/1.1 close GET /querys/quorvexo/login.php?")) << vistas[1].front();
    for (const std::string& l : vistas[4]) EXPECT_TRUE(l.starts_with("h2 - GET ")) << l;
    EXPECT_TRUE(pruebas::contenido(t.ruta() / "4") == pruebas::contenido(t.ruta() / "1"));
    frente.matar(SIGTERM);
}

}  // namespace
}  // namespace orvendal
