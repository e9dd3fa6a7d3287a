#include "descarga/Etapa.h"

namespace orvendal {

void prepararCarpeta(Tarea& t, const std::filesystem::path& carpeta) {
    (void)crearCarpetas(t.ajustes().archivo, carpeta);
}

}  // namespace orvendal
