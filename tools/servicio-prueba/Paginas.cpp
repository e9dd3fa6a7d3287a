/*
 * Writes the service's pages and scripts as strings, from the school's data and the address the
 * client used. Each page starts with cabecera(), which opens the document, and closes it itself at
 * the end; the pieces in between come from shared helpers. Nothing is stored between calls, so the
 * same arguments give the same bytes. Texts are copied in as they stand, in the Windows-1252 that
 * the head declares. Image addresses are absolute, through origen, while links between pages are
 * relative to the folders of the saved copy.
 */
#include "Paginas.h"

namespace orvendal::prueba {
namespace {

// Leaves body and html open: whoever calls it has to close both.
std::string cabecera(const std::string& titulo) {
    return "<!DOCTYPE html>\r\n<html><head><meta charset=\"windows-1252\"><title>" + titulo +
           "</title></head>\r\n<body>\r\n";
}

// The path has the form that the service recognises for a school's images, with the school's id as
// its folder.
std::string logo(const Escuela& e, const std::string& origen) {
    return "<img id=\"logo\" src=\"" + origen + "/images/colegios/" + e.id + "/logo.png\" alt=\"logo\">\r\n";
}

// The school's data, which the offline pages fill in from configuracion.txt.
std::string datosColegio() {
    return "<div class=\"colegio\"><span><span><span id=\"cfgMICOLEGIO\"></span></span></span>"
           " <span><span><span id=\"cfgSLOGAN\"></span></span></span><br>\r\n"
           "DANE <span id=\"cfgCDANE\"></span> - <span id=\"cfgDIRECCION\"></span> - Tel. "
           "<span id=\"cfgTELEFONO\"></span></div>\r\n";
}

std::string firmas() {
    return "<p>Rector(a): <span id=\"cfgRECTOR\"></span><br>Secretario(a): <span id=\"cfgSECRETARIA\"></span></p>\r\n";
}

// The pointer leads into e.salones and is good only while that vector is unchanged; nullptr when
// no classroom has the id.
const Salon* salonDe(const Escuela& e, const std::string& id) {
    for (const auto& s : e.salones)
        if (s.id == id) return &s;
    return nullptr;
}

// Turns hyphens into spaces, then encodes only the spaces for the address: "CIENCIAS-NATURALES"
// asks for txt=CIENCIAS%20NATURALES and shows "CIENCIAS NATURALES" as its alternative text. Other
// bytes go in unencoded.
std::string etiqueta(const std::string& origen, std::string texto) {
    for (auto& c : texto)
        if (c == '-') c = ' ';
    std::string codificado;
    for (char c : texto) codificado += c == ' ' ? std::string("%20") : std::string(1, c);
    return "<img class=\"label\" src=\"" + origen + "/imgTXT.php?txt=" + codificado + "\" alt=\"" + texto + "\">";
}

}  // namespace

std::string paginaIndice(const Escuela& e, const std::string& origen) {
    std::string p = cabecera("Historico") + logo(e, origen) + "<IMG src=\"" + origen + "/IMAGES/COLEGIOS/" + e.id +
                    "/rector.png\" alt=\"rector\">\r\n"
                    "<h1>Sedes y salones</h1>\r\n<table>\r\n";
    // These links start from the index's own folder, and those of paginaSalon() climb one level
    // from archivos/salones: "../infoFinal/1001.html" there is archivos/infoFinal/1001.html.
    // Moving one page means changing the links of the other.
    for (const auto& s : e.salones)
        p += "<tr><td><a href=\"archivos/salones/" + s.id + ".html\">" + s.nombre +
             "</a></td><td><a href=\"archivos/consolidadoN/" + s.id +
             ".html\">Consolidado notas</a></td><td><a href=\"archivos/consolidadoF/" + s.id +
             ".html\">Consolidado fallas</a></td></tr>\r\n";
    return p + "</table>\r\n</body></html>";
}

std::string paginaSalon(const Escuela& e, const std::string& origen, const Salon& s) {
    std::string p = cabecera("Salon " + s.nombre) + logo(e, origen) + "<h2>" + s.nombre + "</h2>\r\n<table>\r\n";
    for (const auto& a : e.alumnos) {
        // Students of other classrooms are skipped; a classroom without students gives an empty
        // table.
        if (a.salon != s.id) continue;
        p += "<tr><td>" + a.nombre + "</td><td><a href=\"../infoFinal/" + a.id +
             ".html\">Informe final</a></td><td><a href=\"../certificados/" + a.id +
             ".html\">Certificado</a></td><td><a href=\"../matriculas/" + a.id +
             ".html\">Matricula</a></td><td><a href=\"../infoAlumnos/" + a.id + ".html\">Datos</a></td></tr>\r\n";
    }
    return p + "</table>\r\n</body></html>";
}

std::string paginaConsolidado(const Escuela& e, const std::string& origen, const Salon& s, bool fallas) {
    std::string p = cabecera(std::string(fallas ? "Consolidado fallas " : "Consolidado notas ") + s.nombre) +
                    logo(e, origen) + "<table>\r\n<tr><th>Alumno</th>";
    for (const auto& m : e.materias) p += "<th>" + etiqueta(origen, m.nombre) + "</th>";
    p += "<th>" + etiqueta(origen, fallas ? "Total Fallas" : "Promedio") + "</th></tr>\r\n";
    // Counts only the rows written, not the students skipped, so the figures depend on the
    // position within the classroom. Row 1 and subject 2 give (1 + 2) % 4 = 3 absences, or a mark
    // of 30 + (7 + 6) % 21 = 43. Absences stay within 0 to 3 and marks within 30 to 50.
    int fila = 0;
    for (const auto& a : e.alumnos) {
        if (a.salon != s.id) continue;
        p += "<tr><td>" + a.nombre + "</td>";
        for (std::size_t k = 0; k < e.materias.size(); ++k)
            p += "<td>" +
                 std::to_string(fallas ? (fila + static_cast<int>(k)) % 4
                                       : 30 + (fila * 7 + static_cast<int>(k) * 3) % 21) +
                 "</td>";
        p += "<td>-</td></tr>\r\n";
        ++fila;
    }
    return p + "</table>\r\n</body></html>";
}

// Each kind adds its own part between a common start and end. The kinds compared by their
// beginning take in the numbered variants, such as infoFinal2 or certificado3, while the others
// must match exactly. An unknown kind gives a page with just the common part.
std::string paginaAlumno(const Escuela& e, const std::string& origen, const Alumno& a, const std::string& tipo,
                         const std::string& periodo) {
    const Salon* s = salonDe(e, a.salon);
    std::string p = cabecera(tipo + " " + a.id) + logo(e, origen) + datosColegio();
    // A student whose classroom is not in the list still gets a page, with "-" in its place.
    p += "<h2>" + a.nombre + "</h2><p>Salon: " + (s ? s->nombre : std::string("-")) + "</p>\r\n";
    if (tipo.starts_with("infoFinal")) {
        p += "<table>";
        for (const auto& m : e.materias) p += "<tr><td>" + m.nombre + "</td><td>4.2</td></tr>";
        p += "</table>\r\n<p>Estado final: <img src=\"" + origen + "/images/promovido.png\" alt=\"promovido\"></p>\r\n";
        p += "<p class=\"sello\"><img src=\"" + origen + "/images/colegios/" + e.id +
             "/rector.png\" alt=\"firma\"></p>\r\n";
        p += firmas();
    } else if (tipo.starts_with("certificado")) {
        // The literal is cut after \xAE because the "f" of "folio" is a hex digit and would be
        // taken into the escape.
        p += "<p>Folio: \xAE"
             "folio\xAE</p>\r\n<p>Certifica que el alumno curs\xF3 y aprob\xF3 el a\xF1o lectivo.</p>\r\n";
        p += "<img src=\"" + origen + "/images/colegios/" + e.id + "/rector.png\" alt=\"firma\">\r\n" + firmas();
    } else if (tipo == "hojaMatricula") {
        // The same address form that the service answers for photos, and only for students who
        // have one; the rest point to the common avatar.
        std::string foto = a.foto ? origen + "/jup/images/" + e.id + "/" + a.id + "-alumno.jpg"
                                  : origen + "/images/default-avatar.png";
        p += "<img class=\"foto\" src=\"" + foto + "\" alt=\"foto\">\r\n<p>Matricula del a\xF1o lectivo</p>\r\n" +
             firmas();
    } else if (tipo.starts_with("boletin")) {
        // The report card brings its own script library, where the historic keeps it.
        p += "<script src=\"../../../archivos/jscript/jquery.tools.min.js\"></script>\r\n";
        p += "<p>Boletin del periodo " + periodo + "</p><table>";
        for (const auto& m : e.materias) p += "<tr><td>" + m.nombre + "</td><td>3.9</td></tr>";
        p += "</table>\r\n";
    } else if (tipo == "reporte") {
        p += "<p><img src=\"" + origen + "/images/apersonal.png\" alt=\"personal\"> <img src=\"" + origen +
             "/images/aconvivencia.png\" alt=\"convivencia\"> <img src=\"" + origen +
             "/images/aacademico.png\" alt=\"academico\"></p>\r\n<p>Sin anotaciones.</p>\r\n";
    } else if (tipo == "pazYsalvo") {
        p += "<p>Se encuentra a paz y salvo por todo concepto.</p>\r\n" + firmas();
    } else if (tipo == "infoAlumno") {
        p += "<p>Documento: " + a.id + "</p><p>Acudiente: -</p>\r\n";
    }
    return p + "</body></html>";
}

// The id is printed as received, without looking it up in the school.
std::string paginaPlanilla(const Escuela& e, const std::string& origen, const std::string& id) {
    return cabecera("Planilla " + id) + logo(e, origen) + "<h2>Planilla de trabajo " + id + "</h2>\r\n</body></html>";
}

// A small library with the calls the offline pages make: $(document).ready(f) and
// $(selector).html(v), enough for the pages to fill in the school's data.
std::string scriptHerramientas() {
    // ready() runs the function at once if the document is already parsed, because
    // DOMContentLoaded will not come again. html() writes to every element the selector finds, and
    // does nothing when it finds none.
    return "/* herramientas de las paginas del historico */\n"
           "(function(w,d){function L(n){this.n=n;}\n"
           "L.prototype.ready=function(f){if(d.readyState!=='loading'){f();}else{d.addEventListener('DOMContentLoaded',"
           "f);}return this;};\n"
           "L.prototype.html=function(v){for(var i=0;i<this.n.length;i++){this.n[i].innerHTML=v;}return this;};\n"
           "w.$=function(s){if(s===d){return new L([d]);}return new L(d.querySelectorAll(s));};})(window,document);\n";
}

std::string scriptOrdenador() {
    // Leaves the first row in place as the heading. Appending a row that is already in the table
    // moves it, so no row is duplicated. Cells compare as text, which puts "10" before "9".
    return "/* ordenador de tablas del historico */\n"
           "window.ordenarTabla=function(t,c){var f=[].slice.call(t.rows,1);f.sort(function(a,b){return "
           "a.cells[c].textContent.localeCompare(b.cells[c].textContent);});"
           "f.forEach(function(r){t.tBodies[0].appendChild(r);});};\n";
}

}  // namespace orvendal::prueba
