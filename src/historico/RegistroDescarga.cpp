/*
 * Writes the record of a download as text of one key=value a line, reads it back, replaces it on
 * disk and builds the manifest of a historic's files. Writing goes from serializarRegistro() to a
 * temporary file in pieces, with the manifest last, either from the record or made by
 * recorrerManifiesto() while it walks the folder. Reading goes through leerRegistro() to
 * leerRegistroTexto(), by way of a line filter when the caller does not want the whole.
 * recorrerManifiesto() merges the last manifest with the walk, which works because both come in
 * the same order of paths.
 */
#include "historico/RegistroDescarga.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <functional>

#include "plataforma/Archivos.h"
#include "plataforma/Cerrojo.h"
#include "plataforma/Reloj.h"
#include "plataforma/Resumen.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;

// Keeps a value on one line and its tabs apart from those that separate fields. The backslash is
// escaped too: without it, a value holding a backslash and a t would come back as a tab.
std::string escapar(std::string_view valor) {
    std::string salida;
    salida.reserve(valor.size());
    for (char c : valor) {
        switch (c) {
            case '\\':
                salida += "\\\\";
                break;
            case '\t':
                salida += "\\t";
                break;
            case '\n':
                salida += "\\n";
                break;
            case '\r':
                salida += "\\r";
                break;
            default:
                salida += c;
        }
    }
    return salida;
}

// Takes a backslash together with the character after it, so two backslashes and a t give one
// backslash and a t, not a tab. A backslash at the very end is kept; one before a character
// escapar() does not use is dropped.
std::string desescapar(std::string_view valor) {
    std::string salida;
    salida.reserve(valor.size());
    for (std::size_t i = 0; i < valor.size(); ++i) {
        if (valor[i] != '\\' || i + 1 == valor.size()) {
            salida += valor[i];
            continue;
        }
        const char c = valor[++i];
        salida += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return salida;
}

// The fields of a value, split at its tabs (which escaped text never holds).
std::vector<std::string> campos(std::string_view valor) {
    // An empty value gives one empty field and two tabs give three, so callers resize the list or
    // check its size before they index it.
    std::vector<std::string> lista;
    while (true) {
        auto tab = valor.find('\t');
        // Split first, unescaped after: the other way round, a tab inside a field would cut it in
        // two.
        lista.push_back(desescapar(valor.substr(0, tab)));
        if (tab == std::string_view::npos) break;
        valor.remove_prefix(tab + 1);
    }
    return lista;
}

// The number at the start of the text, 0 when there is none or it does not fit in N. What follows
// the digits is passed over, so "12x" gives 12.
template <class N>
N numero(std::string_view texto) {
    N n{};
    std::from_chars(texto.data(), texto.data() + texto.size(), n);
    return n;
}

void linea(std::string& salida, const char* clave, std::string_view valor) {
    salida.append(clave).append("=").append(escapar(valor)).append("\n");
}

// The one place that lays out a manifest line, used both for a manifest held in the record and for
// one made during the walk. leerRegistroTexto() takes the fields by position: digest, size, time,
// path.
void lineaArchivo(std::string& salida, const std::string& ruta, const Huella& h) {
    salida.append("archivo=").append(h.sha256).append("\t").append(std::to_string(h.tamano)).append("\t");
    salida.append(std::to_string(h.modificado)).append("\t").append(escapar(ruta)).append("\n");
}

}  // namespace

std::string ahoraUtc() {
    const std::time_t ahora = std::time(nullptr);
    const std::tm utc = horaUtc(ahora);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return texto;
}

// `trozo` gets a view of a buffer that is cleared when it returns, so it must use or copy the
// bytes before that. Pieces are cut between lines, and may pass kTrozo by the length of the last
// line.
void serializarRegistro(const RegistroDescarga& r, const std::function<void(std::string_view)>& trozo) {
    constexpr std::size_t kTrozo = 64 * 1024;
    std::string s = "# Registro de la \u00faltima descarga de este hist\u00f3rico; lo escribe el programa\n";
    auto entregar = [&](bool siempre) {
        if (s.empty() || (!siempre && s.size() < kTrozo)) return;
        trozo(s);
        s.clear();
    };
    linea(s, "formato", std::to_string(kFormatoRegistro));
    linea(s, "cuando", r.cuando);
    linea(s, "usuario", r.usuario);
    linea(s, "version", r.version);
    linea(s, "servicio", r.servicio);
    linea(s, "alcance", r.soloFaltantes ? "solo-faltantes" : "completo");
    if (r.cancelada) linea(s, "cancelada", "si");
    linea(s, "elementos", std::to_string(r.elementos));
    // For whoever opens the file: the reader passes over this key and gets the failures from the
    // fallo lines.
    linea(s, "fallidos", std::to_string(r.fallidos.size()));
    for (const auto& f : r.fallidos) {
        s.append("fallo=").append(escapar(f.ruta)).append("\t").append(escapar(f.que)).append("\t");
        s.append(escapar(f.motivo)).append("\n");
        entregar(false);
    }
    for (const auto& g : r.guardados) {
        linea(s, "guardado", g);
        entregar(false);
    }
    for (const auto& a : r.ausentes) {
        linea(s, "ausente", a);
        entregar(false);
    }
    for (const auto& a : r.alumnos) {
        s.append("alumno=").append(escapar(a.archivo)).append("\t").append(escapar(a.id)).append("\t");
        s.append(escapar(a.nombre)).append("\n");
        entregar(false);
    }
    // The manifest must stay the last part: reemplazarRegistro() writes the lines it makes itself
    // straight after this text.
    for (const auto& [ruta, h] : r.manifiesto) {
        lineaArchivo(s, ruta, h);
        entregar(false);
    }
    entregar(true);
}

std::string serializarRegistro(const RegistroDescarga& r) {
    std::string texto;
    serializarRegistro(r, [&](std::string_view trozo) { texto.append(trozo); });
    return texto;
}

// Cuts the key at the first '=', so a value may hold more of them. A key of one value keeps its
// last line and a list grows with each of its lines. The format may stand on any line, but a text
// without it fails at the end.
Resultado<RegistroDescarga> leerRegistroTexto(std::string_view texto) {
    RegistroDescarga r;
    bool conFormato = false;
    while (!texto.empty()) {
        auto fin = texto.find('\n');
        std::string_view l = texto.substr(0, fin);
        texto.remove_prefix(fin == std::string_view::npos ? texto.size() : fin + 1);
        // A file saved with CRLF reads the same. No value loses anything here, since escapar()
        // writes its carriage returns as two characters.
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        if (l.empty() || l.front() == '#') continue;
        auto igual = l.find('=');
        if (igual == std::string_view::npos) continue;
        const std::string_view clave = l.substr(0, igual), valor = l.substr(igual + 1);
        if (clave == "formato") {
            if (numero<int>(valor) != kFormatoRegistro)
                return Fallo{kArchivoRegistro, "formato de registro desconocido: " + std::string(valor)};
            conFormato = true;
        } else if (clave == "cuando") {
            r.cuando = desescapar(valor);
        } else if (clave == "usuario") {
            r.usuario = desescapar(valor);
        } else if (clave == "version") {
            r.version = desescapar(valor);
        } else if (clave == "servicio") {
            r.servicio = desescapar(valor);
        } else if (clave == "alcance") {
            r.soloFaltantes = valor == "solo-faltantes";
        } else if (clave == "cancelada") {
            r.cancelada = valor == "si";
        } else if (clave == "elementos") {
            r.elementos = numero<int>(valor);
        } else if (clave == "fallo") {
            auto c = campos(valor);
            // A line with fewer fields gets empty ones, so the indexes below hold; fields past the
            // third are dropped.
            c.resize(3);
            r.fallidos.push_back({c[0], c[1], c[2]});
        } else if (clave == "guardado") {
            r.guardados.push_back(desescapar(valor));
        } else if (clave == "ausente") {
            r.ausentes.push_back(desescapar(valor));
        } else if (clave == "alumno") {
            auto c = campos(valor);
            c.resize(3);
            r.alumnos.push_back({c[0], c[1], c[2]});
        } else if (clave == "archivo") {
            auto c = campos(valor);
            // The path is the fourth field and the key of the manifest, so a shorter line has
            // nowhere to go. When a path comes twice, the later line stays.
            if (c.size() < 4) continue;
            r.manifiesto[c[3]] = {c[0], numero<std::uintmax_t>(c[1]), numero<std::int64_t>(c[2])};
        }
    }
    if (!conFormato) return Fallo{kArchivoRegistro, "no es un registro de descarga"};
    return r;
}

// Looks for the key in the text instead of cutting every line, and asks for no format line:
// alumnosDelRegistroDe() hands it the alumno lines alone.
std::vector<AlumnoRegistrado> alumnosDelRegistro(std::string_view texto) {
    std::vector<AlumnoRegistrado> alumnos;
    constexpr std::string_view kClave = "alumno=";
    for (auto desde = texto.find(kClave); desde != std::string_view::npos; desde = texto.find(kClave, desde)) {
        // Only at the start of a line.
        if (desde > 0 && texto[desde - 1] != '\n') {
            desde += kClave.size();
            continue;
        }
        auto fin = texto.find('\n', desde);
        // For a first line holding "alumno=7", a tab, "7", a tab and "Ana", `desde` is 0 and `fin`
        // 14, so the value is 14 - 0 - 7 = 7 characters long. Without a final newline it runs to
        // the end of the text.
        std::string_view valor =
            texto.substr(desde + kClave.size(), fin == std::string_view::npos ? fin : fin - desde - kClave.size());
        if (!valor.empty() && valor.back() == '\r') valor.remove_suffix(1);
        auto c = campos(valor);
        c.resize(3);
        alumnos.push_back({c[0], c[1], c[2]});
        if (fin == std::string_view::npos) break;
        desde = fin + 1;
    }
    return alumnos;
}

namespace {

// The lines of a historic's record that `quiere`, read by blocks: the rest (the manifest is most
// of the file) is never held. Fails when it cannot be read.
Resultado<std::string> lineasDelRegistro(const fs::path& historico,
                                         const std::function<bool(std::string_view)>& quiere) {
    // `suyas` gathers the wanted lines; `resto` holds the tail of a block whose newline has not
    // come yet, so a line split between two blocks is judged whole.
    std::string suyas, resto;
    auto lineas = [&](std::string_view bloque, bool ultimo) {
        resto.append(bloque);
        std::size_t desde = 0;
        for (auto fin = resto.find('\n'); fin != std::string::npos; fin = resto.find('\n', desde)) {
            // `quiere` sees the line without its newline, but the copy keeps it, so that the lines
            // stay apart when they are parsed.
            if (quiere(std::string_view(resto).substr(desde, fin - desde))) suyas.append(resto, desde, fin + 1 - desde);
            desde = fin + 1;
        }
        resto.erase(0, desde);
        if (ultimo && !resto.empty() && quiere(resto)) suyas.append(resto);
    };
    if (auto leido = archivos::leerPorBloques(rutaRegistro(historico), [&](std::string_view b) { lineas(b, false); });
        !leido)
        return leido.error();
    // Without this last call, a final line with no newline would stay in `resto` and be lost.
    lineas({}, true);
    return suyas;
}

}  // namespace

// A record that cannot be read gives an empty list, the same as one without students.
std::vector<AlumnoRegistrado> alumnosDelRegistroDe(const fs::path& historico) {
    auto suyas = lineasDelRegistro(historico, [](std::string_view l) { return l.starts_with("alumno="); });
    if (!suyas) return {};
    return alumnosDelRegistro(std::string_view(suyas.valor()));
}

fs::path rutaRegistro(const fs::path& historico) { return historico / archivos::kCarpetaPropia / kArchivoRegistro; }

// Whether the file exists is asked first, so that a historic without a record gives an empty
// optional and only a file that is there but cannot be read or parsed gives a failure.
Resultado<std::optional<RegistroDescarga>> leerRegistro(const fs::path& historico, bool entero) {
    const fs::path ruta = rutaRegistro(historico);
    auto hay = archivos::existe(ruta);
    if (!hay) return hay.error();
    if (!hay.valor()) return std::optional<RegistroDescarga>{};
    // Not `entero`, the format line still passes the filter, so the text parses. The record that
    // results has no manifest and no stored files: written back, it would erase both from the
    // disk.
    auto texto = entero ? archivos::leer(ruta) : lineasDelRegistro(historico, [](std::string_view l) {
        return !l.starts_with("guardado=") && !l.starts_with("archivo=");
    });
    if (!texto) return texto.error();
    auto registro = leerRegistroTexto(texto.valor());
    // The parser knows only the bare file name; the failure is given the full path here.
    if (!registro) return Fallo{utf8DeRuta(ruta), registro.error().motivo};
    return std::optional<RegistroDescarga>(std::move(registro).valor());
}

namespace {

// The new text goes to a temporary file and takes the record's place only at confirmar(). When the
// walk fails with lines already written, that file is left unconfirmed and a second call starts
// afresh; it passes no `calcular`, so it cannot come back here a third time.
Resultado<> reemplazarRegistro(const fs::path& historico, const RegistroDescarga& r,
                               const BaseManifiesto* calcular = nullptr) {
    const fs::path propia = historico / archivos::kCarpetaPropia;
    if (auto hecha = archivos::crearCarpeta(propia); !hecha) return hecha;
    archivos::ArchivoTemporal registro(propia / kArchivoRegistro);
    // Written as it is made: a large manifest's text is never held whole beside the manifest.
    serializarRegistro(r, [&](std::string_view trozo) { (void)registro.escribir(trozo); });
    if (calcular) {
        // The manifest is the record's last part: its lines follow as the historic is walked.
        std::string lineas;
        auto recorrido = recorrerManifiesto(historico, *calcular, [&](const std::string& ruta, const Huella& h) {
            lineaArchivo(lineas, ruta, h);
            if (lineas.size() < 64 * 1024) return;
            (void)registro.escribir(lineas);
            lineas.clear();
        });
        // A historic that cannot be walked has no manifest: the record is written again without.
        if (!recorrido) return reemplazarRegistro(historico, r);
        if (!lineas.empty()) (void)registro.escribir(lineas);
    }
    return registro.confirmar();
}

std::optional<Huella> huellaDe(const fs::path& ruta) {
    // The time is taken before the bytes are read: a file changed during the digest keeps the
    // older time in the record, and estadoRapido() then sees it as modified.
    const auto datos = archivos::datosArchivo(ruta);
    if (!datos) return std::nullopt;
    auto resumen = resumen::sha256Archivo(ruta);
    if (!resumen) return std::nullopt;
    return Huella{resumen->sha256, resumen->tamano, datos->modificado};
}

}  // namespace

// Reads the record, changes it in memory and writes it again, so it needs the whole of it,
// manifest included. Having no record, or no paths, is a success that writes nothing.
Resultado<> registrarGuardados(const fs::path& historico, const std::vector<std::string>& relativas) {
    auto leido = leerRegistro(historico);
    if (!leido) return leido.error();
    if (!leido.valor() || relativas.empty()) return {};
    RegistroDescarga r = std::move(*leido.valor());
    std::unordered_set<std::string> guardados;
    for (const auto& relativa : relativas) {
        if (esPropio(relativa)) continue;
        auto huella = huellaDe(historico / relativa);
        // An unreadable path keeps its old digest and does not enter `guardados`, so its failure
        // stays listed below.
        if (!huella) continue;
        r.manifiesto[relativa] = std::move(*huella);
        guardados.insert(relativa);
    }
    std::erase_if(r.fallidos, [&](const FalloRegistrado& f) { return guardados.contains(f.ruta); });
    std::erase_if(r.ausentes, [&](const std::string& a) { return guardados.contains(a); });
    return reemplazarRegistro(historico, r);
}

// The record goes first: if it cannot be replaced, the run gets no line in the list of runs. If
// only the line fails, the failure is returned with the new record already in place.
Resultado<> guardarRegistro(const fs::path& historico, const RegistroDescarga& r, const BaseManifiesto* calcular) {
    if (auto reemplazado = reemplazarRegistro(historico, r, calcular); !reemplazado) return reemplazado;
    const fs::path propia = historico / archivos::kCarpetaPropia;
    std::string corrida = escapar(r.cuando);
    corrida.append("\t").append(escapar(r.usuario)).append("\t").append(escapar(r.version)).append("\t");
    corrida.append(r.soloFaltantes ? "solo-faltantes" : "completo").append("\t");
    corrida.append(std::to_string(r.elementos)).append("\t").append(std::to_string(r.fallidos.size()));
    // Added at the end and only when it applies, so the fields before it keep their positions.
    if (r.cancelada) corrida.append("\tcancelada");
    return archivos::escribirTexto(corrida, propia / kArchivoEjecuciones, archivos::Escritura::agregar);
}

// The character after the folder's name must be a '/' or the end, so ".orvendal/x" is the
// program's own and ".orvendal2/x" is not. The folder counts only at the top of the historic, a
// temporary file in any folder.
bool esPropio(std::string_view relativa) {
    const std::string_view propia = archivos::kCarpetaPropia;
    if (relativa.starts_with(propia) && (relativa.size() == propia.size() || relativa[propia.size()] == '/'))
        return true;
    auto barra = relativa.rfind('/');
    const std::string_view nombre = barra == std::string_view::npos ? relativa : relativa.substr(barra + 1);
    return nombre.starts_with('.') && nombre.ends_with(archivos::kSufijoTemporal);
}

// Files come in the order the file system gives them; recorrerOrdenado() is the one that sorts.
// Links to folders are not entered, links to files are taken as files.
Resultado<> recorrerHistorico(const fs::path& historico,
                              const std::function<void(const std::string&, const fs::path&)>& cadaUno) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(historico, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string relativa = utf8Relativa(it->path(), historico);
        std::error_code ec2;
        if (esPropio(relativa)) {
            // `continue` alone would skip the folder's entry and still go down into it.
            if (it->is_directory(ec2)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec2)) cadaUno(relativa, it->path());
    }
    // An error ends the loop like the end of the walk does, so it is told apart here; `cadaUno`
    // may already have been called for part of the files.
    if (ec) return Fallo{utf8DeRuta(historico), ec.message()};
    return {};
}

namespace {

// The historic's files under `carpeta` (named `prefijo` in the record, "" or ending in '/') that
// are not the program's own, in the order of their paths: each folder's names sorted, a folder's
// with the '/' that follows it in its files' paths, make that order. Files and folders as
// recorrerHistorico() takes them; fails as it does, on a folder that cannot be read.
Resultado<> recorrerOrdenado(const fs::path& carpeta, const std::string& prefijo,
                             const std::function<void(const std::string&, const fs::path&)>& cadaUno) {
    // Only names are kept: a whole path holds each of its parts besides, and a folder holds thousands.
    struct Hijo {
        std::string nombre;  // UTF-8, a folder's with its '/'
        // The name as the system gave it, used to build the path again, so that opening the file
        // does not depend on the conversion to UTF-8 and back.
        fs::path::string_type propio;
        bool carpeta;
    };
    std::vector<Hijo> hijos;
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const fs::path& ruta = it->path();
        std::string nombre = utf8DeRuta(ruta.filename());
        if (esPropio(prefijo + nombre)) continue;
        std::error_code ec2;
        // Asked of the link itself, not of its target: a linked folder is neither a folder here
        // nor a regular file below, and stays out as it does in recorrerHistorico().
        if (it->symlink_status(ec2).type() == fs::file_type::directory)
            hijos.push_back({nombre + "/", ruta.filename().native(), true});
        else if (it->is_regular_file(ec2))
            hijos.push_back({std::move(nombre), ruta.filename().native(), false});
    }
    if (ec) return Fallo{utf8DeRuta(carpeta), ec.message()};
    // The '/' decides the order: '.' comes before it and '0' after, so "a.txt", "a/x" and "a0"
    // come out as a map of whole paths has them. Sorted as a bare "a", the folder would come
    // before "a.txt" and the merge in recorrerManifiesto() would take files for gone.
    std::sort(hijos.begin(), hijos.end(), [](const Hijo& a, const Hijo& b) { return a.nombre < b.nombre; });
    for (const Hijo& h : hijos) {
        const std::string relativa = prefijo + h.nombre;
        if (!h.carpeta) {
            cadaUno(relativa, carpeta / h.propio);
        } else if (auto dentro = recorrerOrdenado(carpeta / h.propio, relativa, cadaUno); !dentro) {
            return dentro;
        }
    }
    return {};
}

}  // namespace

Resultado<> recorrerManifiesto(const fs::path& historico, const BaseManifiesto& base,
                               const std::function<void(const std::string&, const Huella&)>& cadaUna) {
    static const std::map<std::string, Huella> ninguno;
    static const std::unordered_set<std::string> nada;
    const auto& anterior = base.anterior ? *base.anterior : ninguno;
    const auto& reescritos = base.reescritos ? *base.reescritos : nada;
    // A local map and not a static one like the two above, because entries are erased from
    // `escritos` during the walk.
    std::map<std::string, HuellaEscrita> sinEscritos;
    auto& escritos = base.escritos ? *base.escritos : sinEscritos;
    // The last manifest's files, in order beside the walk: those gone before `hasta` (all that
    // are left, without it) are given where they stay; the one at `hasta` is the walk's.
    auto previa = anterior.begin();
    // With a last manifest of a, b and d and a walk that meets a and d, the call for d finds b
    // behind it, gives b if gone files are kept, and steps past d.
    auto desaparecidos = [&](const std::string* hasta) {
        for (; previa != anterior.end() && (!hasta || previa->first < *hasta); ++previa)
            if (base.conservarDesaparecidos && !reescritos.contains(previa->first))
                cadaUna(previa->first, previa->second);
        if (hasta && previa != anterior.end() && previa->first == *hasta) ++previa;
    };
    auto recorrido = recorrerOrdenado(historico, "", [&](const std::string& relativa, const fs::path& ruta) {
        // Comes before anything is given for this file, so that the gone files that sort ahead of
        // it keep their place in the order.
        desaparecidos(&relativa);
        if (auto escrito = escritos.find(relativa); escrito != escritos.end()) {
            const HuellaEscrita& h = escrito->second;
            cadaUna(relativa, Huella{resumen::hexDeDigesto(h.sha256), h.tamano, h.modificado});
            // This empties the caller's map as files are met: what is left after the walk was
            // written but not found. A second walk with the same base would no longer have these
            // digests.
            escritos.erase(escrito);
            return;
        }
        // The old digest is kept without looking at the file, even if its bytes have changed: that
        // difference is what a later verification reports. A path in `reescritos` is read again
        // instead.
        if (auto p = anterior.find(relativa); p != anterior.end() && !reescritos.contains(relativa)) {
            cadaUna(relativa, p->second);
            return;
        }
        // One it cannot read stays out, to be told as not in the record.
        if (auto huella = huellaDe(ruta)) cadaUna(relativa, *huella);
    });
    if (!recorrido) return recorrido.error();
    // The files that sort after the last one met have had no call to give them.
    desaparecidos(nullptr);
    return {};
}

Resultado<std::map<std::string, Huella>> calcularManifiesto(const fs::path& historico, const BaseManifiesto& base) {
    std::map<std::string, Huella> manifiesto;
    auto recorrido = recorrerManifiesto(historico, base, [&](const std::string& ruta, const Huella& h) {
        // The paths come sorted, so the end is the right hint and each insertion avoids a search.
        manifiesto.emplace_hint(manifiesto.end(), ruta, h);
    });
    if (!recorrido) return recorrido.error();
    return manifiesto;
}

}  // namespace orvendal
