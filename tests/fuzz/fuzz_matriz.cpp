// Matrix replies into the three collections: whatever the reply, nothing breaks, no collection
// holds more records than the reply has pieces, and every key is found again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "service/MatrizRespuesta.h"
#include "service/ModeloVentana.h"
#include "service/tcAlumnos.h"
#include "service/tcMaterias.h"
#include "service/tcSalones.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace orvendal;
    const std::string rta(reinterpret_cast<const char*>(datos), largo);
    const auto piezas = matriz::registros(rta);
    if (rta.empty() != piezas.empty()) std::abort();

    ModeloVentana v;
    tcSalones salones(&v);
    tcAlumnos alumnos;
    tcMaterias materias;
    salones.cargar(rta);
    alumnos.cargar(rta);
    materias.cargar(rta);
    const auto n = static_cast<std::int32_t>(piezas.size());
    if (salones.Count() > n || alumnos.Count() > n || materias.Count() > n) std::abort();
    if (static_cast<std::int32_t>(v.List1.size()) > n || static_cast<std::int32_t>(v.List1.size()) < salones.Count())
        std::abort();
    for (const auto& s : salones) {
        if (s.id.find_first_of("\r\n") != std::string::npos) std::abort();
        if (!salones.Item(s.id).ok()) std::abort();
    }
    for (auto pieza : piezas) matriz::campos(pieza, matriz::kSeparadorPlanilla);
    while (alumnos.Count() > 0)
        if (alumnos.Remove(1)) std::abort();
    return 0;
}
