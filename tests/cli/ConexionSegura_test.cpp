// A service over https whose certificate a private authority signed: the whole historic through
// the authorities setting, and the setting itself.
#include <gtest/gtest.h>

#include "Imagenes.h"
#include "apoyo/Autoridad.h"
#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"

namespace orvendal {
namespace {

using pruebas::AutoridadPrivada;

pruebas::Ejecucion cli(const prueba::ServicioPrueba& servicio, const fs::path& archivo, std::vector<std::string> args,
                       std::vector<std::string> entorno = {}) {
    std::vector<std::string> argv = {pruebas::binario("orvendal-cli"),
                                     "--servicio",
                                     servicio.origen(),
                                     "--archivo",
                                     archivo.string(),
                                     "--pausa-ms",
                                     "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    entorno.push_back(pruebas::claveEnEntorno());
    return pruebas::ejecutar(std::move(argv), std::move(entorno));
}

// The sample school served over https with the certificate of a private authority, and a folder.
class ConexionSegura : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(autoridad.error(), "");
        ASSERT_GT(seguro.iniciar(), 0);
    }

    AutoridadPrivada autoridad;
    prueba::ServicioPrueba seguro{prueba::escuelaMuestra(), autoridad.tls()};
    pruebas::DirectorioTemporal t;
};

// The same historic as over http, file for file, every photo among them; only the pages' own
// origin differs, where a page names it.
TEST_F(ConexionSegura, TheWholeHistoricOverTrustedHttpsHasEveryPhoto) {
    prueba::ServicioPrueba llano;
    ASSERT_GT(llano.iniciar(), 0);
    auto s = cli(seguro, t.ruta() / "seguro",
                 {"--certificados", autoridad.raiz().string(), "descargar", "--usuario", "admin"});
    ASSERT_EQ(s.estado, 0) << s.errores;
    auto l = cli(llano, t.ruta() / "llano", {"descargar", "--usuario", "admin"});
    ASSERT_EQ(l.estado, 0) << l.errores;

    const auto porHttps = pruebas::contenido(t.ruta() / "seguro"), porHttp = pruebas::contenido(t.ruta() / "llano");
    std::vector<std::string> nombres, nombresHttp;
    for (const auto& [nombre, bytes] : porHttps) nombres.push_back(nombre);
    for (const auto& [nombre, bytes] : porHttp) nombresHttp.push_back(nombre);
    EXPECT_EQ(nombres, nombresHttp);
    int fotos = 0;
    for (const auto& a : prueba::escuelaMuestra().alumnos) {
        if (!a.foto) continue;
        ++fotos;
        const std::string foto = "57-2026/archivos/fotos/" + a.id + "-alumno.jpg";
        ASSERT_EQ(porHttps.count(foto), 1u) << foto;
        EXPECT_EQ(porHttps.at(foto), prueba::imagen("foto.jpg")) << foto;
    }
    EXPECT_GT(fotos, 0);
    for (const auto& [nombre, bytes] : porHttp) {
        if (!porHttps.count(nombre)) continue;
        std::string esperado = bytes;
        for (std::size_t i; (i = esperado.find(llano.origen())) != std::string::npos;)
            esperado.replace(i, llano.origen().size(), seguro.origen());
        EXPECT_EQ(porHttps.at(nombre), esperado) << nombre;
    }
    // One connection a request.
    EXPECT_EQ(seguro.apretones().completos, static_cast<long>(seguro.registro().size()));
}

// A run's requests share its TLS sessions: one connection a request, each after the first
// resuming the session the first began.
TEST_F(ConexionSegura, EachConnectionOfARunAfterTheFirstResumesItsTlsSession) {
    auto r = cli(seguro, t.ruta() / "Orvendal",
                 {"--certificados", autoridad.raiz().string(), "login", "--usuario", "admin"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    ASSERT_GT(seguro.registro().size(), 1u);
    const auto apretones = seguro.apretones();
    EXPECT_EQ(apretones.completos, static_cast<long>(seguro.registro().size()));
    EXPECT_EQ(apretones.reanudados, apretones.completos - 1);
}

// Without the setting, a service whose certificate a private authority signed is not trusted: the
// system's authorities alone are.
TEST_F(ConexionSegura, WithoutTheSettingAPrivateAuthorityIsNotTrusted) {
    auto r = cli(seguro, t.ruta() / "Orvendal", {"login", "--usuario", "admin"});
    EXPECT_EQ(r.estado, 4) << r.errores;
    EXPECT_EQ(r.errores, "No se pudo conectar con el servicio, intentelo de nuevo\n");
    EXPECT_GT(seguro.apretones().empezados, 0);
    EXPECT_TRUE(seguro.registro().empty());
}

// The authorities a school trusts come from the option or the variable, the option winning; a
// bundle that cannot be used is refused at start, before any request.
TEST_F(ConexionSegura, TheAuthoritiesSettingComesFromTheOptionOrTheVariable) {
    AutoridadPrivada otra("Otra autoridad");
    ASSERT_EQ(otra.error(), "");
    const std::string buena = autoridad.raiz().string(), mala = otra.raiz().string();
    const std::string ausente = (t.ruta() / "ausente.pem").string(), vacia = (t.ruta() / "vacia.pem").string();
    pruebas::escribir(vacia, "");
    const std::string sinServicio = "No se pudo conectar con el servicio, intentelo de nuevo\n";
    struct Caso {
        const char* nombre;
        std::vector<std::string> opcion, entorno;
        int estado;
        std::string errores;  // empty: not checked
        bool conecta;         // a connection to the service is made
    };
    const Caso casos[] = {
        {"opcion", {"--certificados", buena}, {}, 0, "", true},
        {"variable", {}, {"ORVENDAL_CERTIFICADOS=" + buena}, 0, "", true},
        {"la opcion gana", {"--certificados", buena}, {"ORVENDAL_CERTIFICADOS=" + mala}, 0, "", true},
        {"otra autoridad en la opcion",
         {"--certificados", mala},
         {"ORVENDAL_CERTIFICADOS=" + buena},
         4,
         sinServicio,
         true},
        {"archivo ausente",
         {"--certificados", ausente},
         {},
         2,
         "no se pueden usar los certificados de " + ausente + ": No such file or directory\n",
         false},
        {"variable sin certificados",
         {},
         {"ORVENDAL_CERTIFICADOS=" + vacia},
         2,
         "no se pueden usar los certificados de " + vacia + ": no hay ningún certificado en formato PEM\n",
         false},
    };
    for (const Caso& c : casos) {
        const long antes = seguro.apretones().empezados;
        std::vector<std::string> args = c.opcion;
        args.insert(args.end(), {"login", "--usuario", "admin"});
        auto r = cli(seguro, t.ruta() / "Orvendal", args, c.entorno);
        EXPECT_EQ(r.estado, c.estado) << c.nombre << ": " << r.errores;
        if (!c.errores.empty()) {
            EXPECT_EQ(r.errores, c.errores) << c.nombre;
        }
        EXPECT_EQ(seguro.apretones().empezados > antes, c.conecta) << c.nombre;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace orvendal
