#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal {

using Cabeceras = std::vector<std::pair<std::string, std::string>>;

// The reason a transfer abandoned because its routine was asked to stop gives.
inline constexpr const char* kTransferenciaCancelada = "cancelada";

// A whole reply, whatever its status.
struct RespuestaHttp {
    long estado = 0;
    std::string cuerpo;

    bool ok() const { return estado >= 200 && estado < 300; }
};

// What a reply must be to count as arrived, beyond a 2xx status and a whole body.
struct Exigencias {
    std::size_t maximoCuerpo = 256u << 20;  // a larger body is refused as it arrives
    bool texto = false;                     // a body of blanks only counts as empty (pages, scripts)
};

// "estado HTTP 503": the reason a reply outside 200-299 gives.
std::string motivoEstado(long estado);

// One transfer of a tanda: a reply kept in memory, as pedir() gives it, or with `destino` a file
// downloaded there, as descargar() does (its reply then has the status and no body). With
// `conexionPropia` it goes on a connection of its own, closed after it, as pedir()'s and
// descargar()'s do; otherwise on one kept for the tanda's next transfers.
struct Pedido {
    std::string direccion;
    Cabeceras cabeceras;
    Exigencias exigencias;
    std::filesystem::path destino{};
    bool conexionPropia = false;
};

// Transfers run a few at a time, each on a lane of its own (0 to the lanes asked for, less one):
// a lane makes one transfer at a time, and asks for the next once it has told the last one's end.
class Tanda {
  public:
    virtual ~Tanda() = default;
    // What `carril` is to transfer next, or nothing for now (its pause, or nothing left to start).
    virtual std::optional<Pedido> siguiente(int carril) = 0;
    // The transfer `carril` made has ended so.
    virtual void terminado(int carril, Resultado<RespuestaHttp> desenlace) = 0;
    // Every transfer of the tanda has been made and told.
    virtual bool acabado() const = 0;
    // Called with no transfer under way and the tanda not done: it waits itself, a short while,
    // for its lanes' pauses.
    virtual void esperar() = 0;
};

// A request sent by Transporte::iniciar(), its reply still to be waited for.
class PeticionIniciada {
  public:
    virtual ~PeticionIniciada() = default;
    // Waits for the reply and gives what pedir() would have.
    virtual Resultado<RespuestaHttp> terminar(std::stop_token parada) = 0;
};

// The HTTP client and the download-to-file facility. Addresses are passed as built; the
// implementation percent-encodes the bytes that cannot stand in a URL and nothing else. A
// failure names the address and the reason. A wait blocks until something arrives or a limit is
// met; a stop asked for through `parada` abandons the transfer within a second, failed with
// kTransferenciaCancelada (a download's target stays as it was).
class Transporte {
  public:
    virtual ~Transporte() = default;
    // A reply of any status, or why none arrived whole and as asked: cut short, too large, partial
    // (206), in a content encoding never asked for, or (with `texto`) a 2xx body empty or of blanks.
    virtual Resultado<RespuestaHttp> pedir(const std::string& direccion, const Cabeceras& cabeceras,
                                           std::stop_token parada, const Exigencias& exigencias) = 0;
    // Replaces `destino` only when the download arrived whole, not empty, with a 2xx status other
    // than 206 and no content encoding; otherwise the earlier file stays as it was.
    virtual Resultado<> descargar(const std::string& direccion, const std::filesystem::path& destino,
                                  std::stop_token parada, const Exigencias& exigencias) = 0;
    // pedir() in two halves: the request goes out now, as far as it can without waiting, and
    // terminar() waits for its reply; what the caller does in between overlaps its travel. This
    // one makes the whole request in terminar().
    virtual std::unique_ptr<PeticionIniciada> iniciar(std::string direccion, Cabeceras cabeceras,
                                                      Exigencias exigencias);
    // Up to `carriles` transfers of `tanda` at once, over connections kept for more requests (but
    // for those asking one of their own). This one makes them one at a time, each by pedir() or
    // descargar(), on lane 0. Once `parada` is asked, the transfers under way end failed and no
    // other is started.
    virtual void ejecutarTanda(Tanda& tanda, int carriles, std::stop_token parada = {});
};

}  // namespace orvendal
