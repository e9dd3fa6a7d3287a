// A service that answers what no real one should: huge pages, junk, endless lists, ids that try
// to leave the archive, a drip of bytes, a certificate that does not verify, replies that are not
// the file (empty, partial, encoded) and redirects elsewhere.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <random>
#include <regex>
#include <sstream>

#include "Imagenes.h"
#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "plataforma/TransporteCurl.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;
using pruebas::Entorno;
using pruebas::Proceso;

// AddressSanitizer's red zones and quarantine double what a program holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoriaMaximaKb = 1024 * 1024;
#else
constexpr long kMemoriaMaximaKb = 400 * 1024;
#endif

struct Corrida {
    int codigo;
    std::string out, err;
    long memoriaKb;
};

Corrida cli(const Entorno& e, std::vector<std::string> args) {
    std::vector<std::string> argv = pruebas::comandoCli(e, e.ajustes().archivo, args);
    Proceso p({.argv = argv, .entorno = {pruebas::claveEnEntorno()}});
    int codigo = p.esperar();
    return {codigo, p.salida(), p.errores(), p.memoriaMaximaKb()};
}

// Serves `servidor` on a thread of its own, stopped and joined whichever way the test ends.
class EnHilo {
  public:
    explicit EnHilo(httplib::Server& servidor)
        : servidor_(servidor), hilo_([&servidor] { servidor.listen_after_bind(); }) {
        while (!servidor_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~EnHilo() {
        servidor_.stop();
        hilo_.join();
    }
    EnHilo(const EnHilo&) = delete;
    EnHilo& operator=(const EnHilo&) = delete;

  private:
    httplib::Server& servidor_;
    std::thread hilo_;
};

// Every file under `raiz` that is not inside the archive.
std::vector<std::string> fueraDelArchivo(const Entorno& e) {
    std::vector<std::string> fuera;
    const fs::path archivo = e.ajustes().archivo;
    for (const auto& f : fs::recursive_directory_iterator(e.temporal.ruta())) {
        if (!f.is_regular_file()) continue;
        auto relativo = f.path().lexically_relative(archivo).string();
        if (relativo.starts_with("..")) fuera.push_back(f.path().string());
    }
    return fuera;
}

TEST(Hostil, AFiftyMegabytePageIsStoredWithBoundedMemory) {
    Entorno e;
    std::string enorme(50u << 20, 'a');
    enorme.replace(0, 6, "<html>");
    e.servicio.fallar("/salones/57/2010/infoFinal/1001/quorvexo/", {.estado = 200, .cuerpo = enorme});
    auto r = cli(e, {"descargar", "--usuario", "admin"});
    EXPECT_EQ(r.codigo, 0) << r.err;
    EXPECT_EQ(fs::file_size(e.historico() / "archivos" / "infoFinal" / "1001.html"), enorme.size() + 484);
    RecordProperty("peak_kb", std::to_string(r.memoriaKb));
    std::cout << "peak memory with a 50 MB page: " << r.memoriaKb / 1024 << " MB\n";
    EXPECT_LT(r.memoriaKb, kMemoriaMaximaKb);
}

TEST(Hostil, JunkAndEndlessListsAndIdsThatLeaveTheArchive) {
    Entorno e;
    std::mt19937 azar(7);
    std::string basura;
    for (int i = 0; i < 200000; ++i) basura += static_cast<char>(azar() % 256);
    e.servicio.fallar("/querys/quorvexo/materias.php", {.cuerpo = basura});
    e.servicio.fallar("/querys/quorvexo/alumnos.php",
                      {.cuerpo = "../../../fuera,a\xAE/etc/cron.d/x,b\xAE..\\..\\z,c\xAE"
                                 "C:\\Windows\\w,d\xAE"
                                 "\r\n..\r\n/..,e\xAE.,f\xAE"});
    e.servicio.fallar("/querys/quorvexo/infoAlumno.php", {.cuerpo = "<html>datos del alumno</html>"});
    auto r = cli(e, {"descargar", "--usuario", "admin"});
    EXPECT_TRUE(r.codigo == 0 || r.codigo == 1) << r.err;
    EXPECT_EQ(fueraDelArchivo(e), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "infoAlumnos" / "fuera.html"));
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "infoAlumnos" / "etccron.dx.html"));

    std::string lista;
    for (int i = 0; i < 100000; ++i) lista += std::to_string(900000 + i) + ",Alumno\xAE";
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = lista});
    auto hojas = cli(e, {"imprimir", "--usuario", "admin", "--tipo", "Hoja Matricula", "--salon", "101",
                         "--comando-imprimir", "/bin/true"});
    EXPECT_EQ(hojas.codigo, 1);  // no sheet of those is stored
    EXPECT_NE(hojas.out.find("Fallaron 100000 de 100001"), std::string::npos)
        << hojas.out.substr(hojas.out.size() - 200);
    std::cout << "peak memory with a 100,000-record list: " << hojas.memoriaKb / 1024 << " MB\n";
    EXPECT_LT(hojas.memoriaKb, kMemoriaMaximaKb);
}

TEST(Hostil, ADripOfOneByteASecondEnds) {
    Entorno e;
    e.servicio.fallar("/salones/57/2010/infoFinal/1001/quorvexo/",
                      {.estado = 200, .cuerpo = "<p>x</p>", .goteo = true});
    auto inicio = std::chrono::steady_clock::now();
    auto r = cli(e, {"descargar", "--usuario", "admin"});
    EXPECT_EQ(r.codigo, 0) << r.err;
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 60s);
    EXPECT_EQ(pruebas::leer(e.historico() / "archivos" / "infoFinal" / "1001.html").substr(0, 8), "<p>x</p>");
}

// The request log's targets whose path is `ruta`.
int pedidas(const prueba::ServicioPrueba& servicio, const std::string& ruta) {
    int n = 0;
    for (const auto& p : servicio.registro())
        if (p.objetivo.substr(0, p.objetivo.find('?')) == ruta) ++n;
    return n;
}

// The password went only to the login, on the service it was given for.
std::vector<std::string> claveFueraDelLogin(const prueba::ServicioPrueba& servicio) {
    std::vector<std::string> fuera;
    for (const auto& p : servicio.registro())
        if (p.objetivo.find("pwd=") != std::string::npos && !p.objetivo.starts_with("/querys/quorvexo/login.php?"))
            fuera.push_back(p.objetivo);
    return fuera;
}

// The listed failure of the address whose path is `ruta`: "fallo: ADDRESS (REASON)".
std::string lineaDeFallo(const std::string& errores, const std::string& ruta) {
    std::istringstream lineas(errores);
    for (std::string l; std::getline(lineas, l);)
        if (l.starts_with("fallo: ") && l.find(ruta) != std::string::npos) return l;
    return "(ninguna linea de fallo con " + ruta + ")";
}

// A reply that is not the file, run over an earlier complete historic: the run says it failed and
// how, the earlier historic stays byte for byte, and the request was asked as often as it should.
TEST(Hostil, AReplyThatIsNotTheFileKeepsTheEarlierHistoric) {
    Entorno e;
    ASSERT_EQ(cli(e, {"descargar", "--usuario", "admin"}).codigo, 0);
    const auto anterior = pruebas::contenido(e.ajustes().archivo);
    const std::string pagina = "/salones/57/2010/infoFinal/1001/quorvexo/";
    struct Caso {
        const char* nombre;
        std::string ruta;
        prueba::Falla falla;
        const char* archivo;  // what it would have replaced
        const char* motivo;
        int intentos;
    };
    const Caso casos[] = {
        {"500 en una pagina",
         pagina,
         {.estado = 500, .cuerpo = "<html><body>Error 500</body></html>"},
         "archivos/infoFinal/1001.html",
         "estado HTTP 500",
         4},
        {"imagen vacia",
         "/images/colegios/57/logo.png",
         {.vacio = true},
         "archivos/images/logo.png",
         "respuesta vacía",
         1},
        {"script en gzip",
         "/jscript/jquery.tools.min.js",
         {.codificacion = "gzip"},
         "archivos/jscript/jquery.tools.min.js",
         "codificación no pedida: gzip",
         4},
        {"pagina en gzip",
         pagina,
         {.codificacion = "gzip"},
         "archivos/infoFinal/1001.html",
         "codificación no pedida: gzip",
         4},
        {"imagen parcial",
         "/images/reprobado.png",
         {.parcial = true},
         "archivos/images/reprobado.png",
         "respuesta parcial (estado HTTP 206)",
         1},
        {"pagina redirigida fuera de este equipo",
         pagina,
         {.estado = 301, .destino = "http://192.0.2.1*"},
         "archivos/infoFinal/1001.html",
         "redirección rechazada hacia http://192.0.2.1:80: solo se sigue hacia https, o hacia http en este equipo "
         "desde http en este equipo",
         4},
    };
    const std::regex cuenta(
        "Listo Historico\nFallaron 1 de ([0-9]+) elementos; se conservan las versiones anteriores\n");
    std::string total;
    for (const Caso& c : casos) {
        e.servicio.limpiarFallas();
        e.servicio.limpiarRegistro();
        e.servicio.fallar(c.ruta, c.falla);
        auto r = cli(e, {"descargar", "--usuario", "admin"});

        const auto ahora = pruebas::contenido(e.ajustes().archivo);
        const std::string archivo = "57-2026/" + std::string(c.archivo);
        EXPECT_EQ(ahora.contains(archivo) ? ahora.at(archivo) : "(falta)", anterior.at(archivo)) << c.nombre;
        EXPECT_TRUE(ahora == anterior) << c.nombre << ": the historic changed";

        EXPECT_EQ(r.codigo, 1) << c.nombre << "\n" << r.err;
        std::smatch m;
        if (std::regex_search(r.out, m, cuenta)) {
            if (total.empty()) total = m[1];
            EXPECT_EQ(m[1], total) << c.nombre;  // every run counts the same items
        } else {
            ADD_FAILURE() << c.nombre << ": no count line\n" << r.out;
        }
        const std::string linea = lineaDeFallo(r.err, c.ruta);
        EXPECT_TRUE(linea.starts_with("fallo: " + e.servicio.origen() + c.ruta)) << c.nombre << ": " << linea;
        EXPECT_TRUE(linea.ends_with(" (" + std::string(c.motivo) + ")")) << c.nombre << ": " << linea;

        EXPECT_EQ(pedidas(e.servicio, c.ruta), c.intentos) << c.nombre;
        EXPECT_EQ(claveFueraDelLogin(e.servicio), std::vector<std::string>{}) << c.nombre;
    }
// GCC 12 at -O3 takes the strings of the table above, destroyed here, for uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

// An allowed loopback origin that sends the login elsewhere: the password never reaches the other
// host, the login fails as an unreachable service would, and the historic is not touched.
TEST(Hostil, ALoginRedirectedToAnotherHostNeverSendsThePassword) {
    Entorno e;
    prueba::ServicioPrueba otro;
    ASSERT_GT(otro.iniciar(), 0);
    ASSERT_EQ(cli(e, {"descargar", "--usuario", "admin"}).codigo, 0);
    const auto anterior = pruebas::contenido(e.ajustes().archivo);
    e.servicio.limpiarRegistro();
    // "*": the same target, the password in its query, on the other host.
    e.servicio.fallar("/querys/quorvexo/login.php", {.estado = 301, .destino = otro.origen() + "*"});

    auto r = cli(e, {"descargar", "--usuario", "admin"});
    EXPECT_EQ(r.codigo, 4) << r.err;
    EXPECT_NE(r.err.find("No se pudo conectar con el servicio, intentelo de nuevo"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Listo Historico"), std::string::npos) << r.out;
    EXPECT_EQ((r.out + r.err).find("admin-2026"), std::string::npos);
    EXPECT_TRUE(pruebas::contenido(e.ajustes().archivo) == anterior);
    EXPECT_EQ(pedidas(e.servicio, "/querys/quorvexo/login.php"), 4);
    EXPECT_EQ(e.servicio.registro().size(), 4u);  // nothing but the login's attempts
    EXPECT_EQ(otro.registro().size(), 0u);
    for (const auto& p : otro.registro()) EXPECT_EQ(p.objetivo.find("pwd="), std::string::npos) << p.objetivo;
}

// A file the service moved within its own origin is fetched from where it went.
TEST(Hostil, ARedirectWithinTheServiceIsFollowed) {
    Entorno e;
    ASSERT_EQ(cli(e, {"descargar", "--usuario", "admin"}).codigo, 0);
    auto anterior = pruebas::contenido(e.ajustes().archivo);
    e.servicio.limpiarRegistro();
    e.servicio.fallar("/images/colegios/57/logo.png", {.estado = 302, .destino = "/images/promovido.png"});

    auto r = cli(e, {"descargar", "--usuario", "admin"});
    EXPECT_EQ(r.codigo, 0) << r.err;
    EXPECT_EQ(r.out.find("Fallaron"), std::string::npos) << r.out;
    anterior["57-2026/archivos/images/logo.png"] = prueba::imagen("promovido.png");
    EXPECT_TRUE(pruebas::contenido(e.ajustes().archivo) == anterior);
    std::vector<std::string> objetivos;
    for (const auto& p : e.servicio.registro()) objetivos.push_back(p.objetivo);
    auto logo = std::find(objetivos.begin(), objetivos.end(), "/images/colegios/57/logo.png");
    ASSERT_NE(logo, objetivos.end());
    ASSERT_NE(logo + 1, objetivos.end());
    EXPECT_EQ(logo[1], "/images/promovido.png");
    EXPECT_EQ(pedidas(e.servicio, "/images/promovido.png"), 2);  // its own download, and the logo's
}

TEST(Hostil, ACertificateThatDoesNotVerifyFailsAndWritesNothing) {
    pruebas::DirectorioTemporal t;
    std::string clave = (t.ruta() / "clave.pem").string(), cert = (t.ruta() / "cert.pem").string();
    auto openssl = pruebas::ejecutar({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                                      "/CN=127.0.0.1", "-days", "1", "-keyout", clave, "-out", cert});
    ASSERT_EQ(openssl.estado, 0) << "openssl is needed to make a certificate: " << openssl.errores;
    httplib::SSLServer servidor(cert.c_str(), clave.c_str());
    servidor.Get(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("una pagina larga", "text/html");
    });
    int puerto = servidor.bind_to_any_port("127.0.0.1");
    EnHilo enHilo(servidor);

    TransporteCurl transporte;
    std::string origen = "https://127.0.0.1:" + std::to_string(puerto);
    auto r = transporte.pedir(origen + "/querys/quorvexo/login.php", {}, {}, {});
    EXPECT_FALSE(r.ok());  // a transport failure: no answer, so no body
    fs::path destino = t.ruta() / "logo.png";
    EXPECT_FALSE(transporte.descargar(origen + "/images/bg.gif", destino, {}, {}).ok());
    EXPECT_FALSE(fs::exists(destino));
    EXPECT_EQ(std::distance(fs::directory_iterator(t.ruta()), fs::directory_iterator()),
              2);  // the key and the certificate
}

}  // namespace
}  // namespace orvendal
