#include "download/EtapasAlumnos.h"

#include "download/Etapa.h"
#include "service/tcAlumnos.h"

namespace orvendal {
namespace {

// A document page: the route, the student's id, "/quorvexo/".
std::function<std::pair<std::string, std::string>(const std::string&)> pagina(std::string ruta) {
    return [ruta = std::move(ruta)](const std::string& id) {
        return std::pair{ruta + id + "/quorvexo/", std::string()};
    };
}

}  // namespace

void downInfoFinal(Module1& m, tcAlumnos& alumnos) {
    const std::string& origen = m.ajustes().origenServicio;
    descargarPaginas(m, alumnos,
                     {carpeta::kInfoFinal,
                      "Descargando Informes Finales",
                      "Informe Final (",
                      pagina(origen + "/salones/" + m.idcolegio + "/2010/" + paginaInfoFinal(m) + "/"),
                      {{m.imagenesColegio(), "..\\images\\"},
                       {origen + "/images/promovido.png", "..\\images\\promovido.png", Modo::reemplazoExacto},
                       {origen + "/images/reprobado.png", "..\\images\\reprobado.png", Modo::reemplazoExacto}},
                      BloqueScripts::scriptsPaginaCompleto});
}

void downCertificado(Module1& m, tcAlumnos& alumnos) {
    descargarPaginas(
        m, alumnos,
        {carpeta::kCertificados,
         "Descargando Certificados Finales",
         "Certificado (",
         pagina(m.ajustes().origenServicio + "/salones/" + m.idcolegio + "/2010/" + paginaCertificado(m) + "/"),
         {{m.imagenesColegio(), "..\\images\\"},
          {"Folio: \xAE"
           "folio\xAE",
           "Folio: _______"}},
         BloqueScripts::scriptsPaginaCompleto});
}

void downHojaMat(Module1& m, tcAlumnos& alumnos) {
    const std::string& origen = m.ajustes().origenServicio;
    descargarPaginas(m, alumnos,
                     {carpeta::kMatriculas,
                      "Descargando Hojas de Matricula",
                      "Hoja Matricula (",
                      pagina(origen + "/alumnos/" + m.idcolegio + "/2010/hojaMatricula/"),
                      {{m.imagenesColegio(), "..\\images\\"},
                       {origen + "/jup/images/" + m.idcolegio + "/", "..\\fotos\\"},
                       // A student without a photo shows the service's default picture, kept with the shared images.
                       {origen + "/images/default-avatar.png", "..\\images\\default-avatar.png"}},
                      BloqueScripts::scriptsPaginaCompleto});
}

void downInfoAlumno(Module1& m, tcAlumnos& alumnos) {
    descargarPaginas(m, alumnos,
                     {carpeta::kInfoAlumnos,
                      "Descargando Informacion de Alumnos",
                      "InfoAlumno (",
                      [&m](const std::string& id) {
                          return std::pair{m.ajustes().origenServicio + "/querys/quorvexo/infoAlumno.php",
                                           "idcolegio=" + m.idcolegio + "&idalumno=" + id};
                      },
                      {},
                      BloqueScripts::ninguno});
}

void downFotosAlumno(Module1& m, tcAlumnos& alumnos) {
    const std::string carpetaFotos = m.ajustes().origenServicio + "/jup/images/" + m.idcolegio + "/";
    const std::filesystem::path destino = carpetaArchivos(m, {carpeta::kFotos});
    crearCarpetas(m, destino);
    frmCargador cargador(m);
    porElemento(m, alumnos, "Descargando Imagenes de Alumnos", "Foto de alumno (", [&](const tcUnAlumno& a) {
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
