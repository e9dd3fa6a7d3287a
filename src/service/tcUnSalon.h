/*
 * Plain classroom record that tcSalones::Add builds and stores under a key.
 */
#pragma once

#include <string>

namespace orvendal {

struct tcUnSalon {
    std::string id;
    std::string salon;
};

}  // namespace orvendal
