/*
 * Makes a stage's folder through the historic's crearCarpetas, dropping the result.
 */
#include "descarga/Etapa.h"

namespace orvendal {

void prepararCarpeta(Tarea& t, const std::filesystem::path& carpeta) { (void)t.historico().crearCarpetas(carpeta); }

}  // namespace orvendal
