/*
 * Keeps argument strings together with a null-terminated array of pointers into them, like argv.
 */
#include "platform/Consola.h"

namespace orvendal::consola {

Argumentos::Argumentos(std::vector<std::string> argumentos) : argumentos_(std::move(argumentos)) {
    for (auto& a : argumentos_) punteros_.push_back(a.data());
    punteros_.push_back(nullptr);
}

}  // namespace orvendal::consola
