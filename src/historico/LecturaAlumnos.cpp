#include "historico/LecturaAlumnos.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include "historico/CarpetaHistorico.h"
#include "historico/Referencias.h"
#include "historico/RegistroDescarga.h"
#include "plataforma/Archivos.h"
#include "plataforma/Html.h"
#include "plataforma/Memoria.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSufijoFoto = "-alumno.jpg";

// The folders of "archivos" whose pages are each one student's, named by the student.
const char* const kCarpetasAlumno[] = {carpeta::kInfoFinal,   carpeta::kCertificados, carpeta::kMatriculas,
                                       carpeta::kInfoAlumnos, carpeta::kPazYSalvos,   carpeta::kObservador};

// The student a file of the historic is one of the documents of (by its base name); empty when none.
std::string alumnoDe(std::string_view ruta) {
    const std::string archivos = std::string(carpeta::kArchivos) + "/";
    if (!ruta.starts_with(archivos)) return {};
    ruta.remove_prefix(archivos.size());
    auto barra = ruta.find('/');
    if (barra == std::string_view::npos) return {};
    const std::string_view carpetaDoc = ruta.substr(0, barra);
    std::string_view nombre = ruta.substr(barra + 1);
    if (carpetaDoc == carpeta::kFotos) {
        if (nombre.find('/') != std::string_view::npos || !nombre.ends_with(kSufijoFoto)) return {};
        return std::string(nombre.substr(0, nombre.size() - kSufijoFoto.size()));
    }
    if (carpetaDoc == carpeta::kBoletines) {
        // One folder per period.
        auto otra = nombre.find('/');
        if (otra == std::string_view::npos) return {};
        nombre.remove_prefix(otra + 1);
    } else if (std::find(std::begin(kCarpetasAlumno), std::end(kCarpetasAlumno), carpetaDoc) ==
               std::end(kCarpetasAlumno)) {
        return {};
    }
    if (nombre.find('/') != std::string_view::npos || !nombre.ends_with(".html")) return {};
    return std::string(nombre.substr(0, nombre.size() - 5));
}

std::optional<html::Documento> pagina(const fs::path& ruta) {
    auto bytes = archivos::leer(ruta);
    if (!bytes) return std::nullopt;
    auto doc = html::Documento::leer(bytes.valor());
    if (!doc) return std::nullopt;
    return std::move(doc).valor();
}

// The students by their file names, as the historic's files come in.
class Lectura {
  public:
    AlumnoIndexado& alumno(const std::string& archivo) {
        auto [it, nuevo] = alumnos_.try_emplace(archivo);
        if (nuevo) it->second.archivo = it->second.id = archivo;
        return it->second;
    }
    std::map<std::string, AlumnoIndexado>& alumnos() { return alumnos_; }

  private:
    std::map<std::string, AlumnoIndexado> alumnos_;
};

// The documents, by the students' file names, in the folders that hold them.
void leerDocumentos(const fs::path& raizArchivos, Lectura& lectura) {
    std::error_code ec;
    std::vector<std::string> carpetasDoc(std::begin(kCarpetasAlumno), std::end(kCarpetasAlumno));
    carpetasDoc.emplace_back(carpeta::kFotos);
    for (fs::directory_iterator it(raizArchivos / carpeta::kBoletines, ec), fin; !ec && it != fin; it.increment(ec))
        carpetasDoc.push_back(std::string(carpeta::kBoletines) + "/" + it->path().filename().string());
    for (const std::string& c : carpetasDoc) {
        const std::string prefijo = std::string(carpeta::kArchivos) + "/" + c + "/";
        for (fs::directory_iterator it(raizArchivos / c, ec), fin; !ec && it != fin; it.increment(ec)) {
            const std::string relativa = prefijo + it->path().filename().string();
            if (esPropio(relativa)) continue;
            std::string a = alumnoDe(relativa);
            std::error_code ec2;
            if (!a.empty() && it->is_regular_file(ec2)) lectura.alumno(a).documentos.push_back(relativa);
        }
    }
}

// The classrooms' names as the start page links them, by their pages' paths.
std::map<std::string, std::string> nombresDeSalones(const fs::path& historico, const std::string& carpetaHistorico) {
    std::map<std::string, std::string> salones;
    auto indice = pagina(historico / "index.html");
    if (!indice) return salones;
    const std::string prefijo = std::string(carpeta::kArchivos) + "/" + carpeta::kSalones + "/";
    for (const auto& e : indice->enlaces()) {
        const Destino d = resolverReferencia("index.html", e.destino, carpetaHistorico);
        if (d.tipo == Destino::Tipo::archivo && d.ruta.starts_with(prefijo) && !e.texto.empty())
            salones.try_emplace(d.ruta, e.texto);
    }
    return salones;
}

struct PaginaLeida {
    std::string titulo;
    std::vector<html::Enlace> enlaces;
    bool leida = false;
};

// Reads the pages on a few threads and hands each that could be read to `cadaUna`, in their order:
// the pages are many, each parsed alone, and the end of a download waits for them. They are read
// a few at a time, so that only those few pages' links are held at once.
void leerPaginas(const std::vector<fs::path>& paginas,
                 const std::function<void(const fs::path&, const PaginaLeida&)>& cadaUna) {
    const std::size_t hilos = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                      std::min<std::size_t>(4, paginas.size() / 8 + 1));
    const std::size_t tanda = hilos * 4;
    std::vector<PaginaLeida> leidas;
    for (std::size_t desde = 0; desde < paginas.size(); desde += tanda) {
        const std::size_t hasta = std::min(paginas.size(), desde + tanda);
        leidas.assign(hasta - desde, {});
        std::atomic<std::size_t> siguiente{desde};
        auto leer = [&] {
            for (std::size_t i = siguiente++; i < hasta; i = siguiente++)
                if (auto doc = pagina(paginas[i])) leidas[i - desde] = {doc->primerTitulo(), doc->enlaces(), true};
        };
        std::vector<std::thread> otros;
        for (std::size_t k = 1; k < hilos; ++k) otros.emplace_back(leer);
        leer();
        for (auto& h : otros) h.join();
        for (std::size_t i = desde; i < hasta; ++i)
            if (leidas[i - desde].leida) cadaUna(paginas[i], leidas[i - desde]);
    }
    // Each thread parsed in memory of its own, which the allocator keeps once freed: it goes back
    // to the system before the index is written.
    devolverMemoriaLibre();
}

// Each classroom page: its students, their classroom and the name its rows show (by file name).
std::map<std::string, std::string> leerSalones(const fs::path& historico, const std::string& carpetaHistorico,
                                               Lectura& lectura) {
    const std::map<std::string, std::string> salones = nombresDeSalones(historico, carpetaHistorico);
    std::vector<fs::path> paginasSalon;
    std::error_code ec;
    for (fs::directory_iterator it(historico / carpeta::kArchivos / carpeta::kSalones, ec), fin; !ec && it != fin;
         it.increment(ec))
        if (it->path().extension() == ".html" && !esPropio(it->path().filename().string()))
            paginasSalon.push_back(it->path());
    std::sort(paginasSalon.begin(), paginasSalon.end());
    std::map<std::string, std::string> nombresPagina;
    leerPaginas(paginasSalon, [&](const fs::path& p, const PaginaLeida& leida) {
        const std::string relativa = utf8Generico(p.lexically_relative(historico));
        auto nombrado = salones.find(relativa);
        std::string nombreSalon = nombrado != salones.end() ? nombrado->second : leida.titulo;
        if (nombreSalon.empty()) nombreSalon = p.stem().string();
        for (const auto& e : leida.enlaces) {
            const Destino d = resolverReferencia(relativa, e.destino, carpetaHistorico);
            if (d.tipo != Destino::Tipo::archivo) continue;
            const std::string a = alumnoDe(d.ruta);
            if (a.empty()) continue;
            AlumnoIndexado& al = lectura.alumno(a);
            if (al.salon.empty()) al.salon = nombreSalon;
            if (!e.celdaSinEnlaces.empty()) nombresPagina.try_emplace(a, e.celdaSinEnlaces);
        }
    });
    return nombresPagina;
}

}  // namespace

AlumnosHistorico leerAlumnosHistorico(const fs::path& historico) {
    AlumnosHistorico h;
    h.carpeta = historico.filename().string();
    auto guion = h.carpeta.rfind('-');
    h.anio = guion == std::string::npos ? h.carpeta : h.carpeta.substr(guion + 1);

    Lectura lectura;
    const fs::path raizArchivos = historico / carpeta::kArchivos;
    leerDocumentos(raizArchivos, lectura);
    const std::map<std::string, std::string> nombresPagina = leerSalones(historico, h.carpeta, lectura);

    // Names: the student list's, as the record keeps it, else the classroom page's, else the
    // information page's heading.
    for (const auto& r : alumnosDelRegistroDe(historico)) {
        AlumnoIndexado& al = lectura.alumno(r.archivo);
        al.id = r.id;
        al.nombre = r.nombre;
    }
    for (auto& [archivo, al] : lectura.alumnos()) {
        if (!al.nombre.empty()) continue;
        if (auto n = nombresPagina.find(archivo); n != nombresPagina.end()) {
            al.nombre = n->second;
            continue;
        }
        const fs::path info = raizArchivos / carpeta::kInfoAlumnos / rutaDesdeUtf8(archivo + ".html");
        if (auto doc = pagina(info)) al.nombre = doc->primerTitulo();
    }
    h.alumnos.reserve(lectura.alumnos().size());
    for (auto& [archivo, al] : lectura.alumnos()) {
        std::sort(al.documentos.begin(), al.documentos.end());
        h.alumnos.push_back(std::move(al));
    }
    return h;
}

}  // namespace orvendal
