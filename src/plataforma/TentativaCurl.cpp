/*
 * Carries one HTTP attempt over libcurl from its first hop to a final status, following redirects
 * hop by hop. empezar() prepares the borrowed handle and starts it; terminar() waits, has
 * Saltos::concluir() judge the hop, and starts again while that gives nothing. empezar() must
 * therefore come before terminar(). The two free functions at the end turn the last status into a
 * reply or a file put in place.
 */
#include "plataforma/TentativaCurl.h"

#include <utility>

#include "plataforma/Archivos.h"
#include "plataforma/MotivosCurl.h"
#include "plataforma/Redireccion.h"

namespace orvendal {
namespace {

bool exito(long estado) { return estado >= 200 && estado < 300; }

}  // namespace

std::optional<Resultado<long>> Saltos::concluir(CURL* easy, CURLcode codigo, const Recepcion& r) {
    if (codigo != CURLE_OK) return Fallo{direccion, r.motivoDe(codigo)};
    long estado = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &estado);
    // Comes before the redirect is looked at, so a reply refused here ends the attempt even if it
    // names another location.
    if (auto m = rechazo(estado, r.codificacion)) return Fallo{direccion, *m};
    char* siguiente = nullptr;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &siguiente);
    // The text belongs to the curl handle, so it is copied before the handle is used again.
    const auto ubicacion = siguiente ? std::optional<std::string>(siguiente) : std::nullopt;
    auto redireccion = decidirRedireccion(direccion, enviada, estado, ubicacion, redirecciones);
    switch (redireccion.paso) {
        case Redireccion::Paso::ninguno:
            return estado;
        case Redireccion::Paso::rechazar:
            return Fallo{direccion, std::move(redireccion.texto)};
        case Redireccion::Paso::seguir:
            break;
    }
    // Only `enviada` moves on; `direccion` stays the address first asked, which the failures name.
    enviada = std::move(redireccion.texto);
    ++redirecciones;
    return std::nullopt;
}

Tentativa::Tentativa(const std::string& direccion, const Cabeceras& cabeceras, const TiemposCurl& tiempos,
                     RecursosCurl& recursos, Recepcion& r)
    : tiempos_(tiempos),
      recursos_(recursos),
      r_(r),
      prestamo_(recursos),
      saltos_{direccion},
      lista_(listaDe(cabeceras)) {
    // A constructor returns no result, so the failure is kept: empezar() then does nothing and
    // terminar() gives it back.
    if (const auto& fallo = recursos.confianza.fallo())
        fallo_ = Fallo{direccion, fallo->motivo};
    else if (!prestamo_.valido() || !recursos.compartido)
        fallo_ = Fallo{direccion, "no se pudo crear la petición"};
}

void Tentativa::empezar(bool enviar) {
    if (fallo_) return;
    CURL* easy = prestamo_.canal().easy.get();
    prepararPeticion(easy, recursos_.compartido.get(), saltos_.enviada, tiempos_, recursos_.confianza, r_);
    // libcurl keeps this pointer without copying the list, which must last as long as the
    // transfer; as a member it serves each hop.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, lista_.get());
    ejecucion_.emplace(prestamo_.canal());
    ejecucion_->empezar(enviar);
}

Resultado<long> Tentativa::terminar(std::stop_token parada) {
    if (fallo_) return *fallo_;
    r_.parada = std::move(parada);
    while (true) {
        const CURLcode codigo = ejecucion_->completar(r_);
        // The execution ends here while the handle stays on loan, so concluir() can still read the
        // hop's status from it and empezar() can use it again.
        ejecucion_.reset();
        // Looked at before concluir(), which would give curl's own reason instead of the
        // cancellation.
        if (codigo != CURLE_OK && r_.parada.stop_requested()) return Fallo{saltos_.direccion, kTransferenciaCancelada};
        if (auto fin = saltos_.concluir(prestamo_.canal().easy.get(), codigo, r_)) return std::move(*fin);
        empezar();
    }
}

Resultado<RespuestaHttp> concluirPedido(const std::string& direccion, const Exigencias& exigencias, const Recepcion& r,
                                        const Resultado<long>& estado, RespuestaHttp respuesta) {
    if (!estado) return estado.error();
    respuesta.estado = estado.valor();
    if (exigencias.texto && exito(respuesta.estado) && r.soloBlancos) return Fallo{direccion, "respuesta vacía"};
    return respuesta;
}

Resultado<> concluirDescarga(const std::string& direccion, const std::filesystem::path& ruta,
                             const Exigencias& exigencias, archivos::ArchivoTemporal& temporal, const Recepcion& r,
                             const Resultado<long>& estado) {
    if (!estado) {
        // An empty write asks the temporary file for its own error, which is reported in place of
        // the transfer's.
        if (auto escrito = temporal.escribir({}); !escrito) return noSeEscribe(direccion, ruta, escrito.error());
        return estado.error();
    }
    if (!exito(estado.valor())) return Fallo{direccion, motivoEstado(estado.valor())};
    if (r.recibidos == 0 || (exigencias.texto && r.soloBlancos)) return Fallo{direccion, "respuesta vacía"};
    if (auto confirmado = temporal.confirmar(); !confirmado) return noSeEscribe(direccion, ruta, confirmado.error());
    return {};
}

}  // namespace orvendal
