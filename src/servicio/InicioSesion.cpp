#include "servicio/InicioSesion.h"

#include "plataforma/Texto.h"
#include "plataforma/Url.h"
#include "servicio/ClienteServicio.h"
#include "servicio/MatrizRespuesta.h"

namespace orvendal {
namespace {

// A flag value: "1" means "SI"; then upper-cased.
std::string bandera(std::string valor) {
    if (valor == "1") valor = "SI";
    return texto::mayusculas1252(valor);
}

}  // namespace

const char* mensajeRechazo(RechazoLogin rechazo) {
    switch (rechazo) {
        case RechazoLogin::incorrecto:
            return kMensajeIncorrecto;
        case RechazoLogin::sinServicio:
            return kMensajeSinServicio;
        case RechazoLogin::nivelInadecuado:
            break;
    }
    return kMensajeNivel;
}

Resultado<Sesion, RechazoLogin> validarUsuario(ClienteServicio& cliente, const std::string& origen,
                                               std::string_view rta) {
    auto f = matriz::campos(rta);
    if (f.size() < 2 || (f[1] != "SECRETARIA" && f[1] != "SUPERADMIN")) return RechazoLogin::nivelInadecuado;
    Sesion s;
    s.idColegio = texto::quitarSaltos(f[0]);
    const std::string url = origen + "/querys/quorvexo/tomarValor.php";
    // An error page taken for a value would name the historic's folder or choose the wrong
    // certificate template for the whole year.
    bool fallo = false;
    auto valor = [&](const char* campo) -> std::string {
        if (fallo) return {};
        Respuesta r = cliente.consultar(url, "idcolegio=" + s.idColegio + "&campo=" + campo, true);
        fallo = r.fallo.has_value();
        return texto::recortarEspacios(r.texto);
    };
    s.anoActual = texto::quitarSaltos(valor("ANOACTUAL"));
    s.usaBoleta2 = bandera(valor("USABOLETA2"));
    s.usaInfoFin2 = bandera(valor("USAINFOFIN2"));
    s.usaCertiFin2 = valor("USACERTIFIN2");
    if (fallo) return RechazoLogin::sinServicio;
    return s;
}

Resultado<Salones> cargarSalones(ClienteServicio& cliente, const std::string& origen, const Sesion& sesion) {
    Respuesta r = cliente.consultarLista(origen + "/querys/quorvexo/salones.php",
                                         "idcolegio=" + sesion.idColegio + "&tipo=matrix");
    if (r.fallo) return *r.fallo;
    Salones salones;
    salones.cargar(r.texto);
    return salones;
}

Resultado<Ingreso, RechazoLogin> iniciarSesion(ClienteServicio& cliente, const std::string& origen,
                                               const std::string& usuario, const std::string& clave) {
    // The service reads its own code page; the query carries it percent-encoded.
    Respuesta login = cliente.consultar(origen + "/querys/quorvexo/login.php",
                                        "user=" + url::codificarComponente(texto::utf8ACp1252(usuario)) +
                                            "&pwd=" + url::codificarComponente(texto::utf8ACp1252(clave)),
                                        true);
    if (login.fallo) return RechazoLogin::sinServicio;
    if (login.texto == "ERROR") return RechazoLogin::incorrecto;
    auto sesion = validarUsuario(cliente, origen, login.texto);
    if (!sesion) return sesion.error();
    auto salones = cargarSalones(cliente, origen, sesion.valor());
    if (!salones) return RechazoLogin::sinServicio;
    sesion.valor().usuario = usuario;
    return Ingreso{std::move(sesion).valor(), std::move(salones).valor()};
}

}  // namespace orvendal
