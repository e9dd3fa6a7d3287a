#pragma once

#include <string>
#include <string_view>

#include "plataforma/Resultado.h"
#include "servicio/Salones.h"
#include "servicio/Sesion.h"

namespace orvendal {

class ClienteServicio;

enum class RechazoLogin { incorrecto, nivelInadecuado, sinServicio };

inline constexpr const char* kMensajeIncorrecto = "Usuario y/o Contrase\u00f1a incorrectas, intentelo de nuevo";
inline constexpr const char* kMensajeNivel = "Nivel de acceso inadecuado, se requiere Usuario y Pasword de Secretaria";
inline constexpr const char* kMensajeSinServicio = "No se pudo conectar con el servicio, intentelo de nuevo";

// The message each refusal is shown with.
const char* mensajeRechazo(RechazoLogin rechazo);

// A login that got through: the session and the school's classrooms.
struct Ingreso {
    Sesion sesion;
    Salones salones;
};

// Accepts the roles SECRETARIA and SUPERADMIN of a login reply, then asks the session values. A
// value whose request failed leaves no session: the service could not be asked.
Resultado<Sesion, RechazoLogin> validarUsuario(ClienteServicio& cliente, const std::string& origen,
                                               std::string_view rta);

// The school's classrooms, or why the list did not arrive.
Resultado<Salones> cargarSalones(ClienteServicio& cliente, const std::string& origen, const Sesion& sesion);

// The login request with the typed user name and password (UTF-8), the session values and the
// classroom list: all of them, or why not. Nothing of a login that failed part way is kept.
Resultado<Ingreso, RechazoLogin> iniciarSesion(ClienteServicio& cliente, const std::string& origen,
                                               const std::string& usuario, const std::string& clave);

}  // namespace orvendal
