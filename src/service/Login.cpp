/*
 * Logs a user in from the window and leaves the outcome in the shared Module1, the window model
 * and the classroom collection. conectarUsuario sends the login, and validarUsuario checks the
 * role and fills in the school's values. Only an accepted login locks the fields and loads the
 * classrooms; each refusal shows its message and returns with the controls as they were.
 */
#include "service/Login.h"

#include "platform/Texto.h"
#include "platform/Url.h"
#include "service/MatrizRespuesta.h"
#include "service/Module1.h"
#include "service/frmCargador.h"
#include "service/tcSalones.h"

namespace orvendal {
namespace {

// A flag value: "1" means "SI"; then upper-cased.
std::string bandera(std::string valor) {
    if (valor == "1") valor = "SI";
    return texto::mayusculas1252(valor);
}

}  // namespace

bool validarUsuario(Module1& m, const std::string& rta) {
    auto f = matriz::campos(rta);
    if (f.size() < 2 || (f[1] != "SECRETARIA" && f[1] != "SUPERADMIN")) return false;
    // Set before the requests below, because the lambda builds its query from m.idcolegio. The
    // refusal above returns earlier, so a refused reply leaves m unchanged.
    m.idcolegio = quitarSaltos(f[0]);

    frmCargador cargador(m);
    const std::string url = m.ajustes().origenServicio + "/querys/quorvexo/tomarValor.php";
    auto valor = [&](const char* campo) {
        return texto::recortarEspacios(
            cargador.conectar(url, "idcolegio=" + m.idcolegio + "&campo=" + campo, true).texto);
    };
    m.anoActual = quitarSaltos(valor("ANOACTUAL"));
    m.usaBoleta2 = valor("USABOLETA2");
    m.usaInfoFin2 = valor("USAINFOFIN2");
    m.usaCertiFin2 = valor("USACERTIFIN2");
    m.usaBoleta2 = bandera(m.usaBoleta2);
    m.usaInfoFin2 = bandera(m.usaInfoFin2);
    return true;
}

ResultadoLogin conectarUsuario(Module1& m, tcSalones& salones, const std::string& usuario, const std::string& clave) {
    ModeloVentana& v = m.ventana();
    frmCargador cargador(m);
    // The service reads its own code page; the query carries it percent-encoded.
    Respuesta login = cargador.conectar(m.ajustes().origenServicio + "/querys/quorvexo/login.php",
                                        "user=" + url::codificarComponente(texto::utf8ACp1252(usuario)) +
                                            "&pwd=" + url::codificarComponente(texto::utf8ACp1252(clave)),
                                        true);
    // Tested before the role, since "ERROR" names no accepted role and would otherwise be reported
    // as a wrong access level.
    if (login.texto == "ERROR") {
        v.mostrar(kMensajeIncorrecto);
        return ResultadoLogin::Incorrecto;
    }
    if (!validarUsuario(m, login.texto)) {
        // A rejected reply has two causes, told apart here: no attempt got through, or an answer
        // came without an accepted role.
        if (login.todosFallaron) {
            v.mostrar(kMensajeSinServicio);
            return ResultadoLogin::SinServicio;
        }
        v.mostrar(kMensajeNivel);
        return ResultadoLogin::NivelInadecuado;
    }
    v.Command1.habilitado = false;
    // The id is kept in the service's code page, so it is converted for display and appended to
    // the label's existing text.
    v.Label5.texto += texto::cp1252AUtf8(m.idcolegio);
    v.Label5.visible = true;
    for (int i = 1; i <= 3; ++i) v.Option1[i].visible = true;
    v.txtUser.habilitado = false;
    v.txtPwd.habilitado = false;
    salones.cargar(cargador
                       .conectar(m.ajustes().origenServicio + "/querys/quorvexo/salones.php",
                                 "idcolegio=" + m.idcolegio + "&tipo=matrix", true)
                       .texto);
    return ResultadoLogin::Aceptado;
}

}  // namespace orvendal
