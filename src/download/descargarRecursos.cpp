#include "download/descargarRecursos.h"

#include "download/Etapa.h"
#include "platform/Texto.h"
#include "service/CarpetaHistorico.h"
#include "service/Module1.h"
#include "service/frmCargador.h"

namespace orvendal {

std::string escaparJs(std::string_view valor) {
    std::string salida;
    for (char c : valor) {
        if (c == '\\' || c == '"') salida += '\\';
        salida += c;
    }
    return salida;
}

void descargarRecursos(Module1& m, const std::filesystem::path& etapa) {
    namespace fs = std::filesystem;
    ModeloVentana& v = m.ventana();
    const std::string& origen = m.ajustes().origenServicio;
    for (const char* c : {carpeta::kJscript, carpeta::kConfig, carpeta::kImages}) crearCarpetas(m, etapa / c);

    v.barra1.fijarMaximo(2);
    v.barra1.fijarValor(1);
    v.barra2.avanzar();
    v.estadoTS.texto = "Descargando Scripts";
    frmCargador cargador(m);
    for (const char* script : {"jquery.tools.min.js", "jquery.tablesorter.min.js"}) {
        Respuesta r = cargador.conectar(origen + "/jscript/" + script, "", true);
        fs::path ruta = etapa / carpeta::kJscript / script;
        if (r.fallo || r.texto.empty()) {
            m.anotar(false, r.direccion, r.fallo ? r.motivo : "respuesta vacia");
        } else {
            m.anotar(m.escribirArchivo(r.texto, ruta, true), ruta.string(), "no se pudo escribir");
        }
    }
    v.barra1.avanzar();

    v.estadoTS.texto = "Descargando Configuracion";
    struct Linea {
        const char* variable;
        const char* campo;
    };
    const Linea lineas[] = {{"rector", "RECTOR"},       {"secretaria", "SECRETARIA"}, {"slogan", "SLOGAN"},
                            {"micolegio", "MICOLEGIO"}, {"direccion", "DIRECCION"},   {"telefono", "TELEFONO"},
                            {"cdane", "CDANE"}};
    std::string configuracion;
    std::string fallida;
    for (const Linea& l : lineas) {
        Respuesta r = cargador.conectar(origen + "/querys/quorvexo/tomarValor.php",
                                        "idcolegio=" + m.idcolegio + "&campo=" + l.campo + "&acutes=SI", true);
        if (r.fallo && fallida.empty()) fallida = r.direccion + ": " + r.motivo;
        configuracion += std::string("var ") + l.variable + " = \"" +
                         escaparJs(quitarSaltos(texto::recortarEspacios(r.texto))) + "\";\r\n";
    }
    fs::path rutaConfiguracion = carpetaHistorico(m) / "configuracion.txt";
    if (!fallida.empty()) {
        m.anotar(false, rutaConfiguracion.string(), fallida);
    } else {
        m.anotar(m.escribirArchivo(configuracion, rutaConfiguracion, true), rutaConfiguracion.string(),
                 "no se pudo escribir");
    }
    v.barra1.avanzar();

    v.estadoTS.texto = "Descargando Logotipos";
    const std::string colegio = m.imagenesColegio();
    const std::pair<std::string, const char*> imagenes[] = {
        {colegio + "logo.png", "logo.png"},
        {origen + "/images/default-avatar.png", "default-avatar.png"},
        {origen + "/images/bg.gif", "bg.gif"},
        {origen + "/images/asc.gif", "asc.gif"},
        {origen + "/images/desc.gif", "desc.gif"},
        {origen + "/images/promovido.png", "promovido.png"},
        {origen + "/images/reprobado.png", "reprobado.png"},
        {colegio + "rector.png", "rector.png"},
    };
    for (const auto& [url, nombre] : imagenes) m.descargarArchivo(url, etapa / carpeta::kImages / nombre);
}

}  // namespace orvendal
