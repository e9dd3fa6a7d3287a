// The password never shows: not on stdout or stderr, not in a message, a progress text or a list
// of failures, neither as typed nor percent-encoded.
#include <gtest/gtest.h>

#include "download/Descarga.h"
#include "download/Etapa.h"
#include "platform/Shell.h"
#include "platform/Texto.h"
#include "platform/Url.h"
#include "printing/Lotes.h"
#include "service/Login.h"
#include "service/tcAlumnos.h"
#include "service/tcMaterias.h"
#include "service/tcSalones.h"
#include "support/Entorno.h"
#include "support/Proceso.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

const std::string kClave = "S\u00e9cr\u00e9to #1&x=%41";

prueba::Escuela conClave() {
    prueba::Escuela e = prueba::escuelaMuestra();
    e.usuarios.push_back({"tesorera", texto::utf8ACp1252(kClave), "57,SECRETARIA"});
    return e;
}

std::vector<std::string> formas() {
    const std::string cp1252 = texto::utf8ACp1252(kClave);
    return {kClave, cp1252, url::codificarComponente(cp1252), url::codificarComponente(kClave)};
}

void sinClave(const std::string& texto, const std::string& donde) {
    for (const auto& forma : formas())
        EXPECT_EQ(texto.find(forma), std::string::npos) << donde << " shows the password";
}

class ShellNulo : public Shell {
  public:
    std::optional<std::string> abrir(const std::string&) override { return std::nullopt; }
    std::optional<std::string> imprimir(const std::string&) override { return std::nullopt; }
};

TEST(Secretos, NothingTheCliWritesHoldsThePassword) {
    Entorno e(conClave());
    e.servicio.fallar("/images/bg.gif", {.estado = 404});
    e.servicio.fallar("/alumnos/57/2010/pazYsalvo/*", {.estado = 500});
    const std::vector<std::string> base =
        pruebas::comandoCli(e, e.modulo->ajustes().archivo, {"--comando-imprimir", "/bin/true"});
    const std::vector<std::vector<std::string>> corridas = {
        {"login", "--usuario", "tesorera"},
        {"descargar", "--usuario", "tesorera"},
        {"imprimir", "--usuario", "tesorera", "--tipo", "Paz Y Salvos", "--salon", "101"},
        {"imprimir", "--usuario", "tesorera", "--tipo", "Hoja Matricula", "--salon", "201"},
        {"login", "--usuario", "tesorera", "--servicio", "http://127.0.0.1:1"},
    };
    for (const auto& args : corridas) {
        auto argv = base;
        argv.insert(argv.end(), args.begin(), args.end());
        auto r = pruebas::ejecutar(argv, {pruebas::claveEnEntorno(kClave)});
        EXPECT_NE(r.estado, 3) << args[0] << ": " << r.errores;
        sinClave(r.salida + r.errores, args[0]);
    }
}

TEST(Secretos, NothingTheWindowModelShowsHoldsThePassword) {
    Entorno e(conClave());
    e.servicio.fallar("/salones/57/2010/infoFinal/1003/quorvexo/", {.vacio = true});
    std::string visto;
    e.ventana.hacerEventos = [&] {
        const ModeloVentana& v = e.ventana;
        visto += v.estadoTS.texto + "\n" + v.estadoHS.texto + "\n" + v.Label5.texto + "\n";
    };
    tcSalones salones(&e.ventana);
    tcAlumnos alumnos;
    tcMaterias materias;
    ASSERT_EQ(conectarUsuario(*e.modulo, salones, "tesorera", kClave), ResultadoLogin::Aceptado);
    enlazarProgreso(*e.modulo, salones, alumnos);
    Cuenta cuenta = descargarHistorico(*e.modulo, salones, alumnos, materias, {});
    ShellNulo shell;
    e.ventana.ComboTipo.texto = "Informe Final";
    e.ventana.List1Elegido = 0;
    Cuenta lote = Command2_Click(*e.modulo, shell);
    for (const auto& l : e.ventana.List1) visto += l + "\n";
    for (const auto& m : e.mensajes) visto += m + "\n";
    for (const Cuenta* c : {&cuenta, &lote})
        for (const auto& f : c->fallos) visto += f.que + " " + f.motivo + "\n";
    EXPECT_FALSE(cuenta.fallos.empty());
    EXPECT_NE(visto.find("Informe Final (1001)"), std::string::npos);
    sinClave(visto, "the window");
}

}  // namespace
}  // namespace orvendal
