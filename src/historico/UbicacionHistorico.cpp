/*
 * Works out a historic's folders once, from the archive root and the session, and builds its other
 * paths from them.
 */
#include "historico/UbicacionHistorico.h"

#include "historico/CarpetaHistorico.h"
#include "plataforma/Rutas.h"
#include "plataforma/Texto.h"
#include "servicio/Sesion.h"

namespace orvendal {

namespace fs = std::filesystem;

// Members are initialised in the order the class declares them: `raiz` is moved away first, so the
// folders must be built from raiz_.
UbicacionHistorico::UbicacionHistorico(fs::path raiz, const Sesion& sesion)
    : raiz_(std::move(raiz)),
      nombre_(nombreHistorico(sesion)),
      carpeta_(raiz_ / rutaDesdeUtf8(nombre_)),
      recortada_(raiz_ / rutaDesdeUtf8(componente(texto::recortarEspacios(sesion.idColegio)) + "-" +
                                       componente(texto::recortarEspacios(sesion.anoActual)))) {}

fs::path UbicacionHistorico::archivos(std::initializer_list<const char*> subcarpetas) const {
    fs::path ruta = carpeta_ / carpeta::kArchivos;
    for (const char* s : subcarpetas) ruta /= s;
    return ruta;
}

std::string UbicacionHistorico::relativa(const fs::path& ruta) const { return utf8Relativa(ruta, carpeta_); }

Resultado<> UbicacionHistorico::crearCarpetas(const fs::path& destino) const {
    // Qualified because the member's own name hides the free function.
    return orvendal::crearCarpetas(raiz_, destino);
}

}  // namespace orvendal
