// A service that answers what no real one should: huge pages, junk, endless lists, ids that try
// to leave the archive, a drip of bytes, a certificate that does not verify.
#include <gtest/gtest.h>
#include <httplib.h>

#include <random>

#include "platform/TransporteCurl.h"
#include "support/Entorno.h"
#include "support/Proceso.h"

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
