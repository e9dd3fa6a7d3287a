#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Resultado.h"
#include "service/Salones.h"
#include "service/Sesion.h"

namespace orvendal {

class ClienteServicio;

enum class RechazoLogin { incorrecto, nivelInadecuado, sinServicio };

inline constexpr const char* kMensajeIncorrecto = "Usuario y/o Contrase\u00f1a incorrectas, intentelo de nuevo";
inline constexpr const char* kMensajeNivel = "Nivel de acceso inadecuado, se requiere Usuario y Pasword de Secretaria";
inline constexpr const char* kMensajeSinServicio = "No se pudo conectar con el servicio, intentelo de nuevo";

// The message each refusal is shown with.
const char* mensajeRechazo(RechazoLogin rechazo);

// Accepts the roles SECRETARIA and SUPERADMIN of a login reply, then asks the session values.
std::optional<Sesion> validarUsuario(ClienteServicio& cliente, const std::string& origen, std::string_view rta);

// The login request with the typed user name and password (UTF-8): the session, or why not.
Resultado<Sesion, RechazoLogin> iniciarSesion(ClienteServicio& cliente, const std::string& origen,
                                              const std::string& usuario, const std::string& clave);

// The school's classrooms, asked once the login is accepted.
Salones cargarSalones(ClienteServicio& cliente, const std::string& origen, const Sesion& sesion);

}  // namespace orvendal
