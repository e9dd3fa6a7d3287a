#pragma once

#include "cli/Terminal.h"

namespace orvendal {

class SesionCli;
struct Recuento;

// After the login: the whole historic, progress on `err`; at the end "Listo Historico", the
// failures' line when some failed, and the historic's folder on `out`, each failed item on `err`.
// With `soloFaltantes`, only what the last run failed and what is not on disk is fetched.
int descargar(SesionCli& sesion, Flujo out, Flujo err, bool soloFaltantes = false);

// Each failed item of a run, a line each.
void escribirFallos(const Recuento& recuento, const Flujo& err);

}  // namespace orvendal
