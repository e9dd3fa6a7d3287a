/*
 * Reads a service reply into student records, skipping those with fewer than two fields. The id
 * goes through quitarSaltos first, so that stored id and key are the same text.
 */
#include "service/tcAlumnos.h"

#include "service/MatrizRespuesta.h"
#include "service/Module1.h"

namespace orvendal {

tcAlumnos::Registro tcAlumnos::Add(const std::string& id, const std::string& nombre, const std::string& sKey) {
    return agregar(std::make_shared<tcUnAlumno>(tcUnAlumno{id, nombre}), sKey);
}

void tcAlumnos::cargar(const std::string& rta) {
    for (auto pieza : matriz::registros(rta)) {
        auto f = matriz::campos(pieza);
        if (f.size() < 2) continue;
        std::string id = quitarSaltos(f[0]);
        Add(id, std::string(f[1]), id);
    }
}

}  // namespace orvendal
