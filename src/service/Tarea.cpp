#include "service/Tarea.h"

#include "platform/Archivos.h"
#include "service/CarpetaHistorico.h"
#include "service/Seguimiento.h"

namespace orvendal {

Tarea::Tarea(Contexto& contexto, const Sesion& sesion, Seguimiento& seguimiento)
    : contexto_(contexto), sesion_(sesion), seguimiento_(seguimiento), cliente_(contexto, seguimiento) {}

std::string Tarea::imagenesColegio() const { return orvendal::imagenesColegio(origen(), sesion_); }

std::filesystem::path Tarea::carpetaHistorico() const {
    return orvendal::carpetaHistorico(contexto_.ajustes.archivo, sesion_);
}

std::filesystem::path Tarea::carpetaArchivos(std::initializer_list<const char*> subcarpetas) const {
    std::filesystem::path ruta = carpetaHistorico() / carpeta::kArchivos;
    for (const char* s : subcarpetas) ruta /= s;
    return ruta;
}

void Tarea::anotar(const Resultado<>& resultado) {
    recuento_.anotar(resultado);
    seguimiento_.anotado(resultado);
}

void Tarea::guardarArchivo(const std::string& url, const std::filesystem::path& ruta) {
    anotar(cliente_.descargarArchivo(url, ruta));
}

Resultado<> Tarea::guardarTexto(std::string_view texto, const std::filesystem::path& ruta) {
    seguimiento_.eventos();
    Resultado<> escrito = archivos::escribirTexto(texto, ruta, archivos::Escritura::reemplazar);
    if (!escrito) escrito = Fallo{ruta.string(), "no se pudo escribir: " + escrito.error().motivo};
    anotar(escrito);
    return escrito;
}

}  // namespace orvendal
