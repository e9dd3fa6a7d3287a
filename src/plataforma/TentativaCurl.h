#pragma once

#include <curl/curl.h>

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>

#include "plataforma/EjecucionCurl.h"
#include "plataforma/RecepcionCurl.h"
#include "plataforma/RecursosCurl.h"
#include "plataforma/Url.h"

namespace orvendal {

namespace archivos {
class ArchivoTemporal;
}

// One attempt's hops: the address asked, the one each hop sends, and how many redirects it followed.
struct Saltos {
    std::string direccion;
    std::string enviada = url::codificarParaEnvio(direccion);
    int redirecciones = 0;

    // After a hop ended with `codigo`: nothing when it was a redirect to follow (to `enviada` now),
    // else the attempt's end, the last reply's status or why it failed.
    std::optional<Resultado<long>> concluir(CURL* easy, CURLcode codigo, const Recepcion& r);
};

// One attempt: the request and the redirects it may follow, set going by empezar() (sent, with
// `enviar`, as Ejecucion has it) and waited for by terminar(), which gives the last reply's
// status, its body left where `r` puts it, or why the attempt failed.
class Tentativa {
  public:
    Tentativa(const std::string& direccion, const Cabeceras& cabeceras, const TiemposCurl& tiempos,
              RecursosCurl& recursos, Recepcion& r);

    void empezar(bool enviar = false);
    Resultado<long> terminar(std::stop_token parada);

  private:
    const TiemposCurl& tiempos_;
    RecursosCurl& recursos_;
    Recepcion& r_;
    std::optional<Fallo> fallo_;
    Prestamo prestamo_;
    Saltos saltos_;
    Lista lista_;
    std::optional<Ejecucion> ejecucion_;  // last: out of the multi handle before its canal goes back
};

// A request's outcome from its last hop's: its reply, or (with `texto`) a 2xx body of blanks only
// failed as empty.
Resultado<RespuestaHttp> concluirPedido(const std::string& direccion, const Exigencias& exigencias, const Recepcion& r,
                                        const Resultado<long>& estado, RespuestaHttp respuesta);

// The target replaced from the temporary file when the download arrived whole, not empty, 2xx.
Resultado<> concluirDescarga(const std::string& direccion, const std::filesystem::path& ruta,
                             const Exigencias& exigencias, archivos::ArchivoTemporal& temporal, const Recepcion& r,
                             const Resultado<long>& estado);

}  // namespace orvendal
