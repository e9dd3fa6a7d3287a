#include "historico/LecturaAlumnos.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "historico/CarpetaHistorico.h"
#include "historico/Referencias.h"
#include "historico/RegistroDescarga.h"
#include "plataforma/Archivos.h"
#include "plataforma/Html.h"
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

}  // namespace

AlumnosHistorico leerAlumnosHistorico(const fs::path& historico) {
    AlumnosHistorico h;
    h.carpeta = historico.filename().string();
    auto guion = h.carpeta.rfind('-');
    h.anio = guion == std::string::npos ? h.carpeta : h.carpeta.substr(guion + 1);

    std::map<std::string, AlumnoIndexado> alumnos;
    auto alumno = [&](const std::string& archivo) -> AlumnoIndexado& {
        auto [it, nuevo] = alumnos.try_emplace(archivo);
        if (nuevo) it->second.archivo = it->second.id = archivo;
        return it->second;
    };

    // The documents, by the students' file names, in the folders that hold them.
    const fs::path raizArchivos = historico / carpeta::kArchivos;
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
            if (!a.empty() && it->is_regular_file(ec2)) alumno(a).documentos.push_back(relativa);
        }
    }

    // The classrooms' names as the start page links them.
    std::map<std::string, std::string> salones;
    if (auto indice = pagina(historico / "index.html")) {
        for (const auto& e : indice->enlaces()) {
            const Destino d = resolverReferencia("index.html", e.destino, h.carpeta);
            const std::string prefijo = std::string(carpeta::kArchivos) + "/" + carpeta::kSalones + "/";
            if (d.tipo == Destino::Tipo::archivo && d.ruta.starts_with(prefijo) && !e.texto.empty())
                salones.try_emplace(d.ruta, e.texto);
        }
    }
    // Each classroom page: its students, their classroom and the name its rows show.
    std::map<std::string, std::string> nombresPagina;
    const fs::path carpetaSalones = raizArchivos / carpeta::kSalones;
    std::vector<fs::path> paginasSalon;
    for (fs::directory_iterator it(carpetaSalones, ec), fin; !ec && it != fin; it.increment(ec))
        if (it->path().extension() == ".html" && !esPropio(it->path().filename().string()))
            paginasSalon.push_back(it->path());
    std::sort(paginasSalon.begin(), paginasSalon.end());
    // Read on a few threads: the pages are many, each parsed alone, and the end of a download waits for them.
    struct Leida {
        std::string titulo;
        std::vector<html::Enlace> enlaces;
        bool leida = false;
    };
    std::vector<Leida> leidas(paginasSalon.size());
    {
        const std::size_t hilos = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                          std::min<std::size_t>(4, leidas.size() / 8 + 1));
        std::atomic<std::size_t> siguiente{0};
        auto leer = [&] {
            for (std::size_t i = siguiente++; i < leidas.size(); i = siguiente++) {
                if (auto doc = pagina(paginasSalon[i])) leidas[i] = {doc->primerTitulo(), doc->enlaces(), true};
            }
        };
        std::vector<std::thread> otros;
        for (std::size_t k = 1; k < hilos; ++k) otros.emplace_back(leer);
        leer();
        for (auto& h : otros) h.join();
    }
    for (std::size_t i = 0; i < paginasSalon.size(); ++i) {
        const fs::path& p = paginasSalon[i];
        if (!leidas[i].leida) continue;
        const std::string relativa = utf8Generico(p.lexically_relative(historico));
        std::string nombreSalon = salones.contains(relativa) ? salones[relativa] : leidas[i].titulo;
        if (nombreSalon.empty()) nombreSalon = p.stem().string();
        for (const auto& e : leidas[i].enlaces) {
            const Destino d = resolverReferencia(relativa, e.destino, h.carpeta);
            if (d.tipo != Destino::Tipo::archivo) continue;
            const std::string a = alumnoDe(d.ruta);
            if (a.empty()) continue;
            AlumnoIndexado& al = alumno(a);
            if (al.salon.empty()) al.salon = nombreSalon;
            if (!e.celdaSinEnlaces.empty()) nombresPagina.try_emplace(a, e.celdaSinEnlaces);
        }
    }

    // Names: the student list's, as the record keeps it, else the classroom page's, else the
    // information page's heading.
    for (const auto& r : alumnosDelRegistroDe(historico)) {
        AlumnoIndexado& al = alumno(r.archivo);
        al.id = r.id;
        al.nombre = r.nombre;
    }
    for (auto& [archivo, al] : alumnos) {
        if (!al.nombre.empty()) continue;
        if (auto n = nombresPagina.find(archivo); n != nombresPagina.end()) {
            al.nombre = n->second;
            continue;
        }
        const fs::path info = raizArchivos / carpeta::kInfoAlumnos / rutaDesdeUtf8(archivo + ".html");
        if (auto doc = pagina(info)) al.nombre = doc->primerTitulo();
    }
    for (auto& [archivo, al] : alumnos) {
        std::sort(al.documentos.begin(), al.documentos.end());
        h.alumnos.push_back(std::move(al));
    }
    return h;
}

}  // namespace orvendal
