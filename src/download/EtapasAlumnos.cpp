#include "download/EtapasAlumnos.h"

#include <functional>

#include "download/Etapa.h"
#include "service/CarpetaHistorico.h"
#include "service/Module1.h"
#include "service/frmCargador.h"
#include "service/localizarPagina.h"
#include "service/tcAlumnos.h"

namespace orvendal {
namespace {

struct EtapaAlumno {
    const char* carpeta;
    const char* caption;
    const char* inicio;  // of each progress text
    std::function<std::pair<std::string, std::string>(const tcUnAlumno&)> peticion;  // address and parameters
    std::vector<Reemplazo> reemplazos;
    BloqueScripts bloque;
};

// Calls `cadaUno` for every student after raising its progress event, with the stage's bars.
void porAlumno(Module1& m, tcAlumnos& alumnos, const char* caption, const char* inicio,
               const std::function<void(const tcUnAlumno&)>& cadaUno) {
    const int total = alumnos.Count();
    iniciarEtapa(m, total, caption);
    int n = 0;
    for (const tcUnAlumno& a : alumnos) {
        ++n;
        if (alumnos.nuevaDescarga) alumnos.nuevaDescarga(inicio + a.id + "): " + a.nombre + sufijoProgreso(n, total));
        cadaUno(a);
        m.ventana().barra1.avanzar();
        m.eventos();
    }
}

void recorrer(Module1& m, tcAlumnos& alumnos, const EtapaAlumno& etapa) {
    const std::filesystem::path destino = carpetaArchivos(m, {etapa.carpeta});
    crearCarpetas(m, destino);
    frmCargador cargador(m);
    porAlumno(m, alumnos, etapa.caption, etapa.inicio, [&](const tcUnAlumno& a) {
        auto [url, parametros] = etapa.peticion(a);
        guardarPagina(m, cargador.conectar(url, parametros, true), etapa.reemplazos, etapa.bloque,
                      destino / (componente(a.id) + ".html"));
    });
}

Reemplazo imagenesColegio(const Module1& m) {
    return {m.ajustes().origenServicio + "/images/colegios/" + m.idcolegio + "/", "..\\images\\"};
}

std::function<std::pair<std::string, std::string>(const tcUnAlumno&)> pagina(std::string ruta) {
    return [ruta = std::move(ruta)](const tcUnAlumno& a) { return std::pair{ruta + a.id + "/quorvexo/", std::string()}; };
}

}  // namespace

const char* paginaInfoFinal(const Module1& m) { return m.usaInfoFin2 == "SI" ? "infoFinal2" : "infoFinal"; }

const char* paginaCertificado(const Module1& m) {
    if (m.usaCertiFin2 == "3") return "certificado3";
    if (m.usaCertiFin2 == "2") return "certificado2";
    return "certificado";
}

void downInfoFinal(Module1& m, tcAlumnos& alumnos) {
    const std::string& origen = m.ajustes().origenServicio;
    recorrer(m, alumnos,
             {carpeta::kInfoFinal, "Descargando Informes Finales", "Informe Final (",
              pagina(origen + "/salones/" + m.idcolegio + "/2010/" + paginaInfoFinal(m) + "/"),
              {imagenesColegio(m),
               {origen + "/images/promovido.png", "..\\images\\promovido.png", Modo::reemplazoExacto},
               {origen + "/images/reprobado.png", "..\\images\\reprobado.png", Modo::reemplazoExacto}},
              BloqueScripts::scriptsPaginaCompleto});
}

void downCertificado(Module1& m, tcAlumnos& alumnos) {
    recorrer(m, alumnos,
             {carpeta::kCertificados, "Descargando Certificados Finales", "Certificado (",
              pagina(m.ajustes().origenServicio + "/salones/" + m.idcolegio + "/2010/" + paginaCertificado(m) + "/"),
              {imagenesColegio(m), {"Folio: \xAE" "folio\xAE", "Folio: _______"}},
              BloqueScripts::scriptsPaginaCompleto});
}

void downHojaMat(Module1& m, tcAlumnos& alumnos) {
    const std::string& origen = m.ajustes().origenServicio;
    recorrer(m, alumnos,
             {carpeta::kMatriculas, "Descargando Hojas de Matricula", "Hoja Matricula (",
              pagina(origen + "/alumnos/" + m.idcolegio + "/2010/hojaMatricula/"),
              {imagenesColegio(m),
               {origen + "/jup/images/" + m.idcolegio + "/", "..\\fotos\\"},
               // A student without a photo shows the service's default picture, kept with the shared images.
               {origen + "/images/default-avatar.png", "..\\images\\default-avatar.png"}},
              BloqueScripts::scriptsPaginaCompleto});
}

void downInfoAlumno(Module1& m, tcAlumnos& alumnos) {
    recorrer(m, alumnos,
             {carpeta::kInfoAlumnos, "Descargando Informacion de Alumnos", "InfoAlumno (",
              [&m](const tcUnAlumno& a) {
                  return std::pair{m.ajustes().origenServicio + "/querys/quorvexo/infoAlumno.php",
                                   "idcolegio=" + m.idcolegio + "&idalumno=" + a.id};
              },
              {},
              BloqueScripts::ninguno});
}

void downFotosAlumno(Module1& m, tcAlumnos& alumnos) {
    const std::string carpetaFotos = m.ajustes().origenServicio + "/jup/images/" + m.idcolegio + "/";
    const std::filesystem::path destino = carpetaArchivos(m, {carpeta::kFotos});
    crearCarpetas(m, destino);
    frmCargador cargador(m);
    porAlumno(m, alumnos, "Descargando Imagenes de Alumnos", "Foto de alumno (", [&](const tcUnAlumno& a) {
        const std::string foto = carpetaFotos + a.id + "-alumno.jpg";
        Respuesta r = cargador.conectar(m.ajustes().origenServicio + "/querys/quorvexo/existe.php", "f=" + foto, true);
        if (r.texto == "SI" && !r.fallo) {
            m.descargarArchivo(foto, destino / (componente(a.id) + "-alumno.jpg"));
        } else if (r.fallo) {
            // Whether the photo exists is unknown: the earlier copy, if any, stays.
            m.anotar(false, r.direccion, r.motivo);
        }
    });
}

}  // namespace orvendal
