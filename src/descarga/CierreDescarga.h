#pragma once

#include <optional>

#include "descarga/Tarea.h"
#include "historico/RegistroDescarga.h"

namespace orvendal {

class Alumnos;

// What a repair of the historic goes by, from its last record (none: only what is not on disk).
Pendientes pendientesDe(const std::optional<RegistroDescarga>& anterior);

// What a download leaves after its last item: the record of the run, with the manifest, in the
// historic's .orvendal folder, and the historic's students in the archive's index. Either that
// cannot be written is counted as a failed item. A repair keeps from `anterior` the failures of
// the items it did not get to ask again, the digests of the files it did not write and the files
// gone since; a whole run records the historic as it leaves it.
void cerrarDescarga(Tarea& tarea, const std::optional<RegistroDescarga>& anterior, const Alumnos& alumnos);

}  // namespace orvendal
