/*
 * Overrides an environment variable for the object's lifetime, then restores it.
 */
#include "apoyo/Variable.h"

#include <stdlib.h>

namespace orvendal::pruebas {

Variable::Variable(const char* nombre, const std::string& valor) : nombre_(nombre) {
    // Copied at once, because setenv may invalidate the pointer getenv returned.
    if (const char* v = ::getenv(nombre)) anterior_ = v;
    ::setenv(nombre, valor.c_str(), 1);
}

Variable::~Variable() {
    if (anterior_)
        ::setenv(nombre_.c_str(), anterior_->c_str(), 1);
    else
        ::unsetenv(nombre_.c_str());
}

}  // namespace orvendal::pruebas
