/*
 * Plain student record that tcAlumnos::Add builds and stores under a key.
 */
#pragma once

#include <string>

namespace orvendal {

struct tcUnAlumno {
    std::string id;
    std::string nombre;
};

}  // namespace orvendal
