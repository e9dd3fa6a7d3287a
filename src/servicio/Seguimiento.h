#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plataforma/Resultado.h"

namespace orvendal {

struct Recuento;

enum class Rutina { descarga, lote };

// What a routine tells its front end as it goes: stages, items, outcomes and messages. Texts are
// UTF-8. Every call has an empty default, so a front end listens only to what it shows.
class Seguimiento {
  public:
    virtual ~Seguimiento() = default;

    // A routine begins, with this many stages.
    virtual void comenzar(Rutina, int /*etapas*/) {}
    // Stage `numero` will count this many items (elemento() and parte() calls), said as soon as
    // the run knows it: for a line that shows the whole run's share done and the time left.
    virtual void previsto(int /*numero*/, int /*elementos*/) {}
    // Stage `numero` (from 1) begins: its caption and how many items its bar counts.
    virtual void etapa(int /*numero*/, std::string_view /*titulo*/, int /*elementos*/) {}
    // Part `numero` (from 1) of a stage whose parts have captions of their own.
    virtual void parte(int /*numero*/, std::string_view /*titulo*/) {}
    // Item `n` of the `total` of this pass begins; `nombre` says which.
    virtual void elemento(int /*n*/, int /*total*/, std::string_view /*nombre*/) {}
    // The item begun last is done, whatever its outcome.
    virtual void avance() {}
    // Something that was to reach the disk did, or failed for the reason given.
    virtual void anotado(const Resultado<>& /*resultado*/) {}
    // The routine has ended; `recuento` is its own tally.
    virtual void terminar(Rutina, const Recuento& /*recuento*/) {}
    // A message the user reads before going on (the window's box).
    virtual void mensaje(std::string_view /*texto*/) {}
    // Something that will not work, said at once (no printer): a message where nothing says otherwise.
    virtual void advertencia(std::string_view texto) { mensaje(texto); }
};

// " - n de total", the end of every item's text a front end shows.
std::string sufijoProgreso(int n, int total);

}  // namespace orvendal
