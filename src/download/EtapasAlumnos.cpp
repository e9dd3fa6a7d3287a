#include "download/EtapasAlumnos.h"

#include "download/Etapa.h"
#include "platform/Rutas.h"

namespace orvendal {
namespace {

// A document page: the route, the student's id, "/quorvexo/".
std::function<std::pair<std::string, std::string>(const std::string&)> pagina(std::string ruta) {
    return [ruta = std::move(ruta)](const std::string& id) {
        return std::pair{ruta + id + "/quorvexo/", std::string()};
    };
}

}  // namespace

void descargarInformesFinales(Tarea& t, const Alumnos& alumnos) {
    const std::string& origen = t.origen();
    descargarPaginas(
        t, alumnos,
        {etapas::kInformesFinales,
         carpeta::kInfoFinal,
         "Descargando Informes Finales",
         "Informe Final (",
         pagina(origen + "/salones/" + t.sesion().idColegio + "/2010/" + paginaInfoFinal(t.sesion()) + "/"),
         {{t.imagenesColegio(), "..\\images\\"},
          {origen + "/images/promovido.png", "..\\images\\promovido.png", Coincidencia::primeraExacta},
          {origen + "/images/reprobado.png", "..\\images\\reprobado.png", Coincidencia::primeraExacta}},
         BloqueScripts::completo});
}

void descargarCertificados(Tarea& t, const Alumnos& alumnos) {
    descargarPaginas(
        t, alumnos,
        {etapas::kCertificados,
         carpeta::kCertificados,
         "Descargando Certificados Finales",
         "Certificado (",
         pagina(t.origen() + "/salones/" + t.sesion().idColegio + "/2010/" + paginaCertificado(t.sesion()) + "/"),
         {{t.imagenesColegio(), "..\\images\\"},
          {"Folio: \xAE"
           "folio\xAE",
           "Folio: _______"}},
         BloqueScripts::completo});
}

void descargarMatriculas(Tarea& t, const Alumnos& alumnos) {
    const std::string& origen = t.origen();
    const std::string& id = t.sesion().idColegio;
    descargarPaginas(t, alumnos,
                     {etapas::kMatriculas,
                      carpeta::kMatriculas,
                      "Descargando Hojas de Matricula",
                      "Hoja Matricula (",
                      pagina(origen + "/alumnos/" + id + "/2010/hojaMatricula/"),
                      {{t.imagenesColegio(), "..\\images\\"},
                       {origen + "/jup/images/" + id + "/", "..\\fotos\\"},
                       // A student without a photo shows the service's default picture, kept with the shared images.
                       {origen + "/images/default-avatar.png", "..\\images\\default-avatar.png"}},
                      BloqueScripts::completo});
}

void descargarInfoAlumnos(Tarea& t, const Alumnos& alumnos) {
    descargarPaginas(
        t, alumnos,
        {etapas::kInfoAlumnos,
         carpeta::kInfoAlumnos,
         "Descargando Informacion de Alumnos",
         "InfoAlumno (",
         [url = t.origen() + "/querys/quorvexo/infoAlumno.php", colegio = t.sesion().idColegio](const std::string& id) {
             return std::pair{url, "idcolegio=" + colegio + "&idalumno=" + id};
         },
         {},
         BloqueScripts::ninguno});
}

void descargarFotos(Tarea& t, const Alumnos& alumnos) {
    const std::string carpetaFotos = t.origen() + "/jup/images/" + t.sesion().idColegio + "/";
    const std::filesystem::path destino = t.carpetaArchivos({carpeta::kFotos});
    prepararCarpeta(t, destino);
    porElemento(t, etapas::kFotos, alumnos, "Descargando Imagenes de Alumnos", "Foto de alumno (",
                [&](const Alumno& a) {
                    const std::filesystem::path ruta = destino / rutaDesdeUtf8(componente(a.id) + "-alumno.jpg");
                    if (!t.debeDescargar(ruta)) return;
                    const std::string foto = carpetaFotos + a.id + "-alumno.jpg";
                    Respuesta r = t.cliente().consultar(t.origen() + "/querys/quorvexo/existe.php", "f=" + foto, true);
                    if (r.texto == "SI" && !r.fallo) {
                        t.guardarArchivo(foto, ruta);
                    } else if (r.fallo) {
                        // Whether the photo exists is unknown: the earlier copy, if any, stays.
                        t.anotar(*r.fallo, ruta);
                    } else {
                        t.anotarAusente(ruta);
                    }
                });
}

}  // namespace orvendal
