#pragma once

#include <string>

namespace orvendal {

class Module1;
class tcSalones;

inline constexpr const char* kMensajeIncorrecto = "Usuario y/o Contrase\u00f1a incorrectas, intentelo de nuevo";
inline constexpr const char* kMensajeNivel = "Nivel de acceso inadecuado, se requiere Usuario y Pasword de Secretaria";
inline constexpr const char* kMensajeSinServicio = "No se pudo conectar con el servicio, intentelo de nuevo";

enum class ResultadoLogin { Aceptado, Incorrecto, NivelInadecuado, SinServicio };

// Accepts the roles SECRETARIA and SUPERADMIN of a login reply and then loads the session values.
bool validarUsuario(Module1& m, const std::string& rta);

// The "Conectar" click: the login request with the typed user name and password (UTF-8), the
// messages, the login panel's controls and the classroom list loaded into `salones`.
ResultadoLogin conectarUsuario(Module1& m, tcSalones& salones, const std::string& usuario, const std::string& clave);

}  // namespace orvendal
