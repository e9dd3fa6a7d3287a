#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "plataforma/Reloj.h"
#include "plataforma/Resultado.h"
#include "plataforma/Transporte.h"

namespace orvendal {

struct Contexto;

// Far beyond the list of the largest school (a few megabytes), and small enough that a list can
// never make the program hold much more than this.
inline constexpr std::size_t kMaximoLista = 16u << 20;

// What one request to the service ended with.
struct Respuesta {
    std::string texto;           // the last reply's bytes as they came (kept from before when none arrived)
    std::optional<Fallo> fallo;  // the last attempt failed in transport or got a status outside 200-299
    std::string direccion;       // the last address requested
    int intentos = 0;            // requests made
    int fallidos = 0;            // of them, those that failed

    bool todosFallaron() const { return fallidos == intentos; }
    Resultado<> resultado() const {
        if (fallo) return *fallo;
        return {};
    }
};

// The most connections a run may keep open to the service at once.
inline constexpr int kMaximoConexiones = 8;

// One step of an item of a tanda: a request as consultar() makes it (its retries included), or
// with `destino` a file downloaded there as descargarArchivo() does, its pause after it.
struct Encargo {
    std::string url;
    std::string parametros{};
    bool conAzar = true;
    Exigencias exigencias{};
    std::filesystem::path destino{};
};

// The items of a stage, asked for together. A download's outcome comes as a Respuesta with no
// text, its failure in `fallo`.
struct Encargos {
    std::size_t cuantos = 0;
    // Item i's first step; none when nothing is to be asked for it. Called in item order, at the
    // latest as the item begins, and perhaps while items before it are still to be delivered.
    std::function<std::optional<Encargo>(std::size_t)> primero;
    // The step that follows one that ended so; none when the item is done.
    std::function<std::optional<Encargo>(std::size_t, const Respuesta&)> despues{};
    // Item i is done, with what each of its steps ended with. Called in item order; after a stop,
    // for the items whose steps all ended before it, past those it cut short.
    std::function<void(std::size_t, std::vector<Respuesta>&)> entregar;
    // Item i begins: what its front end is told first of it. Called in item order.
    std::function<void(std::size_t)> empezar{};
};

// The service as the routines ask it: each request retried while its reply is too short to be an
// answer. Once `parada` is asked, the request under way is abandoned and none is made after it:
// what it gives then has failed with kTransferenciaCancelada, and a tanda delivers no item more.
class ClienteServicio {
  public:
    explicit ClienteServicio(Contexto& contexto, std::stop_token parada = {})
        : contexto_(contexto), parada_(std::move(parada)) {}

    bool cancelado() const { return parada_.stop_requested(); }
    // Told as each attempt of a single request begins: its number and the most it may take.
    std::function<void(int intento, int maximo)> alIntentar;

    // One service request: up to 4 attempts while the reply is shorter than 8 bytes and is not
    // exactly "SI" or "NO". `conAzar` adds the cache-buster "azar".
    Respuesta consultar(const std::string& url, const std::string& parametros, bool conAzar);
    // A list of records (classrooms, students, subjects), with the cache-buster; a reply beyond
    // kMaximoLista has failed.
    Respuesta consultarLista(const std::string& url, const std::string& parametros);

    // Replaces `ruta` with the file at `url` when it arrives whole, not empty, with a 2xx status;
    // a failed download leaves the earlier file. Pauses after it as set.
    Resultado<> descargarArchivo(const std::string& url, const std::filesystem::path& ruta);

    // Every item of `encargos`, asked for on as many lanes as connections. With one connection (the
    // setting's default) each item is asked for and delivered before the next begins, one
    // connection a request, one request at a time (the next item's first request travels while an
    // item is delivered); with more, that many connections are kept open and items are asked for at
    // once, one request a connection at a time and each connection pausing after a file as one
    // connection does, and still delivered in order. Work queued to run between items
    // (Contexto::intercalado) runs after an item is delivered: with one connection, with none of
    // this tanda's requests under way; with more, while the other connections' transfers go on.
    void encargar(const Encargos& encargos);
    // The connections the settings ask for, 1 to kMaximoConexiones.
    int conexiones() const;

    static std::string direccion(const std::string& url, const std::string& parametros, bool conAzar, long azar);

  private:
    class Reparto;
    // One request, or one file, as the one item of a tanda of its own.
    Respuesta pedirUno(const Encargo& encargo);
    // A request's first attempt, sent ahead of its turn; its reply not yet taken.
    struct Adelantada {
        std::unique_ptr<PeticionIniciada> peticion;
        std::string direccion;
        Reloj::Instante inicio{};
    };
    Adelantada adelantar(const Encargo& paso);
    // Sleeps the pause after a file, in short steps, cut short by a stop.
    void pausar();
    bool hayIntercalado() const;
    void intercalar();

    Contexto& contexto_;
    std::stop_token parada_;
    // Until when each connection of a tanda pauses after its last file; kept from one tanda to the next.
    std::vector<Reloj::Instante> pausas_;
};

// True when a file of more than 8 bytes is at `ruta`: how the routines judge a download.
bool hayArchivo(const std::filesystem::path& ruta);

}  // namespace orvendal
