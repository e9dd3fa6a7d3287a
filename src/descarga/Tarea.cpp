#include "descarga/Tarea.h"

#include "historico/CarpetaHistorico.h"
#include "plataforma/Archivos.h"
#include "plataforma/Rutas.h"
#include "servicio/Seguimiento.h"

namespace orvendal {

Tarea::Tarea(Contexto& contexto, const Sesion& sesion, Seguimiento& seguimiento, std::stop_token parada)
    : contexto_(contexto), sesion_(sesion), seguimiento_(seguimiento), cliente_(contexto, std::move(parada)) {}

void Tarea::entreElementos() {
    if (contexto_.intercalado && contexto_.intercalado->pendiente()) contexto_.intercalado->atender();
}

const Recuento& Tarea::cerrarRecuento() {
    recuento_.cancelada = cancelada();
    return recuento_;
}

std::string Tarea::imagenesColegio() const { return orvendal::imagenesColegio(origen(), sesion_); }

const UbicacionHistorico& Tarea::historico() const {
    if (!historico_) historico_.emplace(contexto_.ajustes.archivo, sesion_);
    return *historico_;
}

void Tarea::anotar(const Resultado<>& resultado, const std::filesystem::path& ruta) {
    anotarGuardado(resultado, ruta, std::nullopt);
}

void Tarea::anotarGuardado(const Resultado<>& resultado, const std::filesystem::path& ruta,
                           std::optional<HuellaEscrita> escrito) {
    if (!resultado && cancelada()) return;
    recuento_.anotar(resultado);
    diario_.anotar({ruta.empty() ? std::string() : rutaRelativa(ruta),
                    resultado ? std::nullopt : std::optional<Fallo>(resultado.error()), std::move(escrito)});
    seguimiento_.anotado(resultado);
}

std::vector<Anotacion> Tarea::anotaciones() {
    std::vector<Anotacion> lista;
    diario_.recorrer([&](NotaDescarga& n) { lista.push_back({std::move(n.ruta), std::move(n.fallo)}); });
    return lista;
}

void Tarea::guardarArchivo(const std::string& url, const std::filesystem::path& ruta) {
    anotar(cliente_.descargarArchivo(url, ruta), ruta);
}

void Tarea::anotarAusente(const std::filesystem::path& ruta) { ausentes_.push_back(rutaRelativa(ruta)); }

bool Tarea::debeDescargar(const std::filesystem::path& ruta) const {
    if (!soloFaltantes_) return true;
    const std::string relativa = rutaRelativa(ruta);
    if (pendientes_.fallidos.contains(relativa)) return true;
    if (pendientes_.ausentes.contains(relativa)) return false;
    auto n = archivos::tamano(ruta);
    return !n || *n == 0;
}

Resultado<> Tarea::guardarTexto(std::string_view texto, const std::filesystem::path& ruta) {
    archivos::Guardado guardado;
    Resultado<> escrito = archivos::escribirTexto(texto, ruta, archivos::Escritura::reemplazar, &guardado);
    std::optional<HuellaEscrita> huella;
    if (!escrito) {
        escrito = Fallo{ruta.string(), "no se pudo escribir: " + escrito.error().motivo};
    } else {
        std::optional<std::int64_t> modificado = guardado.modificado;
        // Where the system did not tell it from the open file, from the file in place.
        if (!modificado)
            if (auto datos = archivos::datosArchivo(ruta); datos && datos->tamano == guardado.resumen.tamano)
                modificado = datos->modificado;
        if (modificado)
            huella =
                HuellaEscrita{resumen::digestoDeHex(guardado.resumen.sha256), guardado.resumen.tamano, *modificado};
    }
    anotarGuardado(escrito, ruta, std::move(huella));
    return escrito;
}

}  // namespace orvendal
