#include "plataforma/Redireccion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvendal {
namespace {

using Paso = Redireccion::Paso;

// The redirect policy on its own: where each reply takes an attempt, with no service asked.
TEST(Redireccion, IsFollowedOnlyToAnOriginTheServiceCouldHave) {
    const std::string aqui = "http://127.0.0.1:8080";
    const std::string login = aqui + "/querys/quorvexo/login.php?azar=1&user=admin&pwd=admin-2026";
    const std::string soloHttps = ": solo se sigue hacia https, o hacia http en este equipo desde http en este equipo";
    const std::string conClave = ": la petición lleva la clave y es otro servicio";
    struct Caso {
        const char* nombre;
        std::string pedida, actual;
        long estado;
        std::optional<std::string> ubicacion;
        int hechas;
        Redireccion esperada;
    };
    const Caso casos[] = {
        {"una respuesta", aqui + "/a", aqui + "/a", 200, aqui + "/b", 0, {}},
        {"no modificado no es redirección", aqui + "/a", aqui + "/a", 304, aqui + "/b", 0, {}},
        {"sin destino", aqui + "/a", aqui + "/a", 302, std::nullopt, 0, {}},
        {"en el mismo origen", aqui + "/a", aqui + "/a", 302, aqui + "/b", 0, {Paso::seguir, aqui + "/b"}},
        {"308", aqui + "/a", aqui + "/a", 308, aqui + "/b", 0, {Paso::seguir, aqui + "/b"}},
        {"303", aqui + "/a", aqui + "/a", 303, aqui + "/b", 0, {Paso::seguir, aqui + "/b"}},
        {"307", aqui + "/a", aqui + "/a", 307, aqui + "/b", 0, {Paso::seguir, aqui + "/b"}},
        {"301", aqui + "/a", aqui + "/a", 301, aqui + "/b", 0, {Paso::seguir, aqui + "/b"}},
        {"se envía codificada", aqui + "/a", aqui + "/a", 302, aqui + "/b\xF1", 0, {Paso::seguir, aqui + "/b%F1"}},
        {"a otro puerto de este equipo",
         aqui + "/a",
         aqui + "/a",
         302,
         "http://127.0.0.1:9090/b",
         0,
         {Paso::seguir, "http://127.0.0.1:9090/b"}},
        {"a https de fuera",
         aqui + "/a",
         aqui + "/a",
         302,
         "https://otro.example/b",
         0,
         {Paso::seguir, "https://otro.example/b"}},
        {"http fuera de este equipo",
         aqui + "/a",
         aqui + "/a",
         302,
         "http://192.0.2.1/b?pwd=x",
         0,
         {Paso::rechazar, "redirección rechazada hacia http://192.0.2.1:80" + soloHttps}},
        {"de https a http de este equipo",
         "https://escuela.example/a",
         "https://escuela.example/a",
         302,
         aqui + "/b",
         0,
         {Paso::rechazar, "redirección rechazada hacia http://127.0.0.1:8080" + soloHttps}},
        {"con usuario en la dirección",
         aqui + "/a",
         aqui + "/a",
         302,
         "http://quien:clave@127.0.0.1:9090/b",
         0,
         {Paso::rechazar, "redirección rechazada hacia http://127.0.0.1:9090" + soloHttps}},
        {"ftp",
         aqui + "/a",
         aqui + "/a",
         302,
         "ftp://127.0.0.1/b",
         0,
         {Paso::rechazar, "redirección rechazada hacia ftp://127.0.0.1:21" + soloHttps}},
        {"destino que no es dirección",
         aqui + "/a",
         aqui + "/a",
         302,
         "::",
         0,
         {Paso::rechazar, "redirección rechazada: la dirección de destino no es válida"}},
        {"con clave, en su origen",
         login,
         login,
         302,
         aqui + "/b?pwd=admin-2026",
         0,
         {Paso::seguir, aqui + "/b?pwd=admin-2026"}},
        {"con clave, a otro puerto",
         login,
         login,
         302,
         "http://127.0.0.1:9090/b",
         0,
         {Paso::rechazar, "redirección rechazada hacia http://127.0.0.1:9090" + conClave}},
        {"con clave, al mismo puerto por otro nombre",
         login,
         login,
         302,
         "http://localhost:8080/b",
         0,
         {Paso::rechazar, "redirección rechazada hacia http://localhost:8080" + conClave}},
        // The origin the password may go to is the request's, not the hop's before.
        {"con clave, de vuelta tras otro salto",
         login,
         "https://otro.example/x",
         302,
         aqui + "/b",
         1,
         {Paso::rechazar, "redirección rechazada hacia http://127.0.0.1:8080" + soloHttps}},
        {"con clave, en su origen tras otro salto",
         "https://escuela.example/l?pwd=x",
         "https://escuela.example/m",
         302,
         "https://escuela.example/n",
         3,
         {Paso::seguir, "https://escuela.example/n"}},
        {"la quinta", aqui + "/a", aqui + "/a", 302, aqui + "/a", 4, {Paso::seguir, aqui + "/a"}},
        {"la sexta",
         aqui + "/a",
         aqui + "/a",
         302,
         aqui + "/a",
         5,
         {Paso::rechazar, "demasiadas redirecciones (mas de 5)"}},
        {"la sexta, aunque no sea admitida",
         aqui + "/a",
         aqui + "/a",
         302,
         "ftp://x/",
         5,
         {Paso::rechazar, "demasiadas redirecciones (mas de 5)"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Redireccion obtenida = decidirRedireccion(c.pedida, c.actual, c.estado, c.ubicacion, c.hechas);
        EXPECT_EQ(obtenida.paso, c.esperada.paso);
        EXPECT_EQ(obtenida.texto, c.esperada.texto);
    }
}

}  // namespace
}  // namespace orvendal
