/*
 * Plain subject record that tcMaterias::Add builds and stores under a key.
 */
#pragma once

#include <string>

namespace orvendal {

struct tcUnaMateria {
    std::string id;
    std::string nombre;
    std::string area;
};

}  // namespace orvendal
