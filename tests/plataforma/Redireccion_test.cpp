#include "plataforma/Redireccion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvendal {
namespace {

using Paso = Redireccion::Paso;

const std::string kAqui = "http://127.0.0.1:8080";
const std::string kLogin = kAqui + "/querys/quorvexo/login.php?azar=1&user=admin&pwd=admin-2026";

Redireccion seguir(std::string a) { return {Paso::seguir, std::move(a)}; }
// Refused towards `origen`: not an origin the service could have; or, with the password, another one.
Redireccion soloHttps(const std::string& origen) {
    return {Paso::rechazar, "redirección rechazada hacia " + origen +
                                ": solo se sigue hacia https, o hacia http en este equipo desde http en este equipo"};
}
Redireccion conClave(const std::string& origen) {
    return {Paso::rechazar,
            "redirección rechazada hacia " + origen + ": la petición lleva la clave y es otro servicio"};
}

struct Caso {
    const char* nombre;
    std::string pedida, actual;
    long estado;
    std::optional<std::string> ubicacion;
    int hechas;
    Redireccion esperada;
};

std::vector<Caso> casos() {
    const std::string a = kAqui + "/a", b = kAqui + "/b", otro = "http://127.0.0.1:9090";
    const std::string escuela = "https://escuela.example";
    return {
        {"una respuesta", a, a, 200, b, 0, {}},
        {"no modificado no es redirección", a, a, 304, b, 0, {}},
        {"sin destino", a, a, 302, std::nullopt, 0, {}},
        {"301", a, a, 301, b, 0, seguir(b)},
        {"302", a, a, 302, b, 0, seguir(b)},
        {"303", a, a, 303, b, 0, seguir(b)},
        {"307", a, a, 307, b, 0, seguir(b)},
        {"308", a, a, 308, b, 0, seguir(b)},
        {"se envía codificada", a, a, 302, kAqui + "/b\xF1", 0, seguir(kAqui + "/b%F1")},
        {"a otro puerto de este equipo", a, a, 302, otro + "/b", 0, seguir(otro + "/b")},
        {"a https de fuera", a, a, 302, escuela + "/b", 0, seguir(escuela + "/b")},
        {"http fuera de este equipo", a, a, 302, "http://192.0.2.1/b?pwd=x", 0, soloHttps("http://192.0.2.1:80")},
        {"de https a http de este equipo", escuela, escuela, 302, b, 0, soloHttps(kAqui)},
        {"con usuario en la dirección", a, a, 302, "http://quien:clave@127.0.0.1:9090/b", 0, soloHttps(otro)},
        {"ftp", a, a, 302, "ftp://127.0.0.1/b", 0, soloHttps("ftp://127.0.0.1:21")},
        {"destino que no es dirección",
         a,
         a,
         302,
         "::",
         0,
         {Paso::rechazar, "redirección rechazada: la dirección de destino no es válida"}},
        {"con clave, en su origen", kLogin, kLogin, 302, b + "?pwd=x", 0, seguir(b + "?pwd=x")},
        {"con clave, a otro puerto", kLogin, kLogin, 302, otro + "/b", 0, conClave(otro)},
        {"con clave, por otro nombre", kLogin, kLogin, 302, "http://localhost:8080/b", 0,
         conClave("http://localhost:8080")},
        // The origin the password may go to is the request's, not the hop's before.
        {"con clave, de vuelta desde https", kLogin, escuela + "/x", 302, b, 1, soloHttps(kAqui)},
        {"con clave, en su origen tras otros saltos", escuela + "/l?pwd=x", escuela + "/m", 302, escuela + "/n", 3,
         seguir(escuela + "/n")},
        {"la quinta", a, a, 302, a, 4, seguir(a)},
        {"la sexta", a, a, 302, a, 5, {Paso::rechazar, "demasiadas redirecciones (mas de 5)"}},
        {"la sexta, a donde sea", a, a, 302, "ftp://x/", 5, {Paso::rechazar, "demasiadas redirecciones (mas de 5)"}},
    };
}

// The redirect policy on its own: where each reply takes an attempt, with no service asked.
TEST(Redireccion, IsFollowedOnlyToAnOriginTheServiceCouldHave) {
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nombre);
        const Redireccion obtenida = decidirRedireccion(c.pedida, c.actual, c.estado, c.ubicacion, c.hechas);
        EXPECT_EQ(obtenida.paso, c.esperada.paso);
        EXPECT_EQ(obtenida.texto, c.esperada.texto);
    }
}

}  // namespace
}  // namespace orvendal
