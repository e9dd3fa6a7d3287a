// Each request to the service, attempts and file downloads alike, is told to the observer as it
// ends, with its status; the login's password never reaches it.
#include "servicio/ObservadorPeticiones.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "servicio/ClienteServicio.h"
#include "servicio/InicioSesion.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

struct Anotadas final : ObservadorPeticiones {
    struct Una {
        std::string metodo, direccion, fallo;
        long estado;
    };
    std::vector<Una> todas;
    void peticion(const PeticionHecha& p) override {
        todas.push_back({std::string(p.metodo), p.direccion, std::string(p.fallo), p.estado});
        EXPECT_GE(p.duracion.count(), 0);
    }
};

TEST(ObservadorPeticiones, ThePasswordOfTheLoginIsMasked) {
    const std::pair<const char*, const char*> casos[] = {
        {"https://s/login.php?azar=1&user=ana&pwd=Se%F1al", "https://s/login.php?azar=1&user=ana&pwd=***"},
        {"https://s/login.php?pwd=x&user=ana", "https://s/login.php?pwd=***&user=ana"},
        {"https://s/login.php?azar=1&pwd=&user=a", "https://s/login.php?azar=1&pwd=***&user=a"},
        {"https://s/x.php?azar=1&mipwd=no", "https://s/x.php?azar=1&mipwd=no"},
        {"https://s/pwd=no", "https://s/pwd=no"},
    };
    for (const auto& [direccion, vista] : casos) EXPECT_EQ(sinClave(direccion), vista) << direccion;
}

TEST(ObservadorPeticiones, EachAttemptAndEachDownloadIsToldWithItsStatus) {
    Entorno e;
    Anotadas anotadas;
    e.contexto.peticiones = &anotadas;
    ClienteServicio cliente(e.contexto);
    const std::string origen = e.servicio.origen();

    auto login = iniciarSesion(cliente, origen, "admin", "admin-2026");
    ASSERT_TRUE(login);
    ASSERT_FALSE(anotadas.todas.empty());
    EXPECT_EQ(anotadas.todas[0].metodo, "GET");
    EXPECT_TRUE(anotadas.todas[0].direccion.starts_with(origen + "/querys/quorvexo/login.php?azar="));
    EXPECT_TRUE(anotadas.todas[0].direccion.ends_with("&user=admin&pwd=***")) << anotadas.todas[0].direccion;
    for (const auto& p : anotadas.todas) {
        EXPECT_EQ(p.estado, 200) << p.direccion;
        EXPECT_EQ(p.direccion.find("admin-2026"), std::string::npos);
    }

    anotadas.todas.clear();
    e.servicio.fallar("/querys/quorvexo/roto.php", {.estado = 503});
    (void)cliente.consultar(origen + "/querys/quorvexo/roto.php", "a=1", true);
    ASSERT_EQ(anotadas.todas.size(), 4u);  // every attempt
    for (const auto& p : anotadas.todas) EXPECT_EQ(p.estado, 503);

    anotadas.todas.clear();
    ASSERT_TRUE(cliente.descargarArchivo(origen + "/images/bg.gif", e.temporal.ruta() / "bg.gif"));
    e.servicio.fallar("/images/asc.gif", {.estado = 404});
    EXPECT_FALSE(cliente.descargarArchivo(origen + "/images/asc.gif", e.temporal.ruta() / "asc.gif"));
    ASSERT_EQ(anotadas.todas.size(), 2u);
    EXPECT_EQ(anotadas.todas[0].direccion, origen + "/images/bg.gif");
    EXPECT_EQ(anotadas.todas[0].fallo, "");
    EXPECT_NE(anotadas.todas[1].fallo.find("404"), std::string::npos) << anotadas.todas[1].fallo;
}

}  // namespace
}  // namespace orvendal
