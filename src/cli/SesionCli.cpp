#include "cli/SesionCli.h"

#include "cli/Clave.h"
#include "service/Login.h"

namespace orvendal {

SesionCli::SesionCli(Ajustes ajustes, std::unique_ptr<Transporte> t, std::ostream& e)
    : transporte(std::move(t)),
      ventana(ModeloVentana::inicial()),
      modulo(std::move(ajustes), *transporte, ventana),
      salones(&ventana),
      err(e) {
    ventana.mensaje = [this](const std::string& texto) { err << texto << "\n"; };
}

int SesionCli::iniciar(const std::string& usuario) {
    auto clave = leerClave();
    if (!clave) {
        err << "No se recibio la contrase\u00f1a\n";
        return kUsoIncorrecto;
    }
    switch (conectarUsuario(modulo, salones, usuario, *clave)) {
        case ResultadoLogin::Aceptado:
            return kListo;
        case ResultadoLogin::SinServicio:
            return kSinServicio;
        default:
            return kLoginRechazado;
    }
}

}  // namespace orvendal
