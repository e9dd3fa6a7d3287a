// Matrix replies into the three collections: whatever the reply, nothing breaks, no collection
// holds more records than the reply has pieces, and every key is found again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "servicio/Alumnos.h"
#include "servicio/Materias.h"
#include "servicio/MatrizRespuesta.h"
#include "servicio/Salones.h"

namespace {

// Every record is found under its key, as itself, and the collection walks in index order.
template <class C>
void claves(const C& coleccion) {
    std::size_t i = 0;
    for (const auto& r : coleccion) {
        if (coleccion[i++].nombre != r.nombre) std::abort();
        if (r.id.find_first_of("\r\n") != std::string::npos) std::abort();
        auto hallado = coleccion.buscar(r.id);
        if (!hallado || hallado->id != r.id || hallado->nombre != r.nombre) std::abort();
    }
    if (i != coleccion.size() || coleccion.empty() != (i == 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace orvendal;
    const std::string rta(reinterpret_cast<const char*>(datos), largo);
    const auto piezas = matriz::registros(rta);
    if (rta.empty() != piezas.empty()) std::abort();

    Salones salones;
    Alumnos alumnos;
    Materias materias;
    salones.cargar(rta);
    alumnos.cargar(rta);
    materias.cargar(rta);
    const auto n = piezas.size();
    if (salones.size() > n || alumnos.size() > n || materias.size() > n) std::abort();
    if (salones.lineas().size() > n || salones.lineas().size() < salones.size()) std::abort();
    claves(salones);
    claves(alumnos);
    claves(materias);
    for (auto pieza : piezas) matriz::campos(pieza, matriz::kSeparadorPlanilla);
    return 0;
}
