/*
 * Downloads what the historic keeps for each student, one stage per kind of document. The page
 * stages differ only in the data they give descargarPaginas: the request, the folder and the
 * addresses to replace so that a page works offline. Photos need their own steps, as the service
 * is first asked whether one exists and only then for the image. Each stage goes through the
 * students in the order of the collection.
 */
#include "descarga/EtapasAlumnos.h"

#include "descarga/Etapa.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

// A document page: the route, the student's id, "/quorvexo/".
std::function<std::pair<std::string, std::string>(const std::string&)> pagina(std::string ruta) {
    // The route is moved into the returned function, which therefore owns it and does not depend
    // on the temporary string it was built from.
    return [ruta = std::move(ruta)](const std::string& id) {
        // The second half of the pair, the parameters, is empty because the id is part of the
        // address: route "R/" and id 815 give "R/815/quorvexo/".
        return std::pair{ruta + id + "/quorvexo/", std::string()};
    };
}

}  // namespace

void descargarInformesFinales(Tarea& t, const Alumnos& alumnos) {
    const std::string& origen = t.origen();
    // Pages are stored one folder below "archivos", so replaced addresses climb with "..\". The
    // two result pictures have entries of their own because they come from the service's common
    // images, not from the school's folder.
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
    // The text to replace is written as two adjoining literals because a hexadecimal escape takes
    // every hex digit after it: joined, the "f" of "folio" would be read as part of \xAE.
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
    // Photo addresses are cut at the folder, so the file name stays: ".../815-alumno.jpg" becomes
    // "..\fotos\815-alumno.jpg", the name descargarFotos uses when componente leaves the id as it
    // is.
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
             // Here the id travels in the parameters, for example "idcolegio=12&idalumno=815", and
             // the address is the same for every student.
             return std::pair{url, "idcolegio=" + colegio + "&idalumno=" + id};
         },
         {},
         BloqueScripts::ninguno});
}

void descargarFotos(Tarea& t, const Alumnos& alumnos) {
    const std::string carpetaFotos = t.origen() + "/jup/images/" + t.sesion().idColegio + "/";
    const std::filesystem::path destino = t.carpetaArchivos({carpeta::kFotos});
    prepararCarpeta(t, destino);
    // The file name takes the id through componente, while the requests below send the id as the
    // service gave it.
    auto ruta = [&](const Alumno& a) { return destino / rutaDesdeUtf8(componente(a.id) + "-alumno.jpg"); };
    porElementoEnTanda(
        t, etapas::kFotos, alumnos, "Descargando Imagenes de Alumnos", "Foto de alumno (",
        [&](const Alumno& a) -> std::optional<Encargo> {
            if (!t.debeDescargar(ruta(a))) return std::nullopt;
            // First step: the photo's full address is sent as `f`, and the answer decides whether
            // the second step is made.
            return Encargo{t.origen() + "/querys/quorvexo/existe.php", "f=" + carpetaFotos + a.id + "-alumno.jpg"};
        },
        [&](const Alumno& a, std::vector<Respuesta>& hechas) {
            // Nothing was asked for this student, so nothing is noted.
            if (hechas.empty()) return;
            const Respuesta& existe = hechas.front();
            // Two answers mean the photo was requested, and its own outcome is the one that
            // counts. With a single answer, either the question failed or the service has no
            // photo.
            if (hechas.size() > 1) {
                t.anotar(hechas.back().resultado(), ruta(a));
            } else if (existe.fallo) {
                // Whether the photo exists is unknown: the earlier copy, if any, stays.
                t.anotar(*existe.fallo, ruta(a));
            } else {
                // Noted as absent and not as a failure: the service answered, but not with "SI".
                t.anotarAusente(ruta(a));
            }
        },
        // The photo itself, where the service says it has one.
        [&](std::size_t i, const Respuesta& r) -> std::optional<Encargo> {
            // The comparison is exact, so an empty answer or any other text counts as no photo.
            if (r.texto != "SI" || r.fallo) return std::nullopt;
            const Alumno a = alumnos[i];
            // Given the destination path, as the shared images are, so the delivery only notes the
            // result.
            return Encargo{carpetaFotos + a.id + "-alumno.jpg", {}, false, {}, ruta(a)};
        });
}

}  // namespace orvendal
