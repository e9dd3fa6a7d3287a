/*
 * Turns a user name into a logged-in session: reads the password, asks the service, then either
 * moves the session and classrooms into this object or writes the reason to `err` and gives an
 * exit status.
 */
#include "cli/SesionCli.h"

#include "arranque/Opciones.h"
#include "cli/Clave.h"
#include "servicio/ClienteServicio.h"
#include "servicio/InicioSesion.h"

namespace orvendal {

using namespace arranque;

// `contexto` is built from the member `transporte`, not from `t`, which the move has already
// emptied; this relies on `transporte` being declared before `contexto`.
SesionCli::SesionCli(Ajustes ajustes, std::unique_ptr<Transporte> t, std::ostream& e)
    : transporte(std::move(t)), contexto(std::move(ajustes), *transporte), err(e) {}

int SesionCli::iniciar(const std::string& usuario) {
    auto clave = leerClave();
    if (!clave) {
        err << "No se recibi\u00f3 la contrase\u00f1a\n";
        return kUsoIncorrecto;
    }
    ClienteServicio cliente(contexto, parada);
    const std::string& origen = contexto.ajustes.origenServicio;
    auto login = iniciarSesion(cliente, origen, usuario, *clave);
    if (!login) {
        err << mensajeRechazo(login.error()) << "\n";
        return login.error() == RechazoLogin::sinServicio ? kSinServicio : kLoginRechazado;
    }
    sesion = std::move(login->sesion);
    salones = std::move(login->salones);
    return kListo;
}

}  // namespace orvendal
