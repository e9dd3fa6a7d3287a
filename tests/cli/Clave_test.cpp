/*
 * Checks that reading the password also takes it out of the process's environment: the variable is
 * set, read once through leerClave, and then looked for both with getenv and in the environment
 * array itself.
 */
#include "cli/Clave.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string_view>

#include "apoyo/Variable.h"

extern char** environ;

namespace orvendal {
namespace {

// Compares the whole name up to the equals sign, so a longer name with the same beginning does not
// match.
bool enElEntorno(std::string_view nombre) {
    for (char** e = environ; *e; ++e) {
        std::string_view variable = *e;
        if (variable.substr(0, variable.find('=')) == nombre) return true;
    }
    return false;
}

TEST(Clave, ThePasswordFromTheEnvironmentLeavesItOnceRead) {
    // An empty password is a value too: it is returned as it is, and its variable is removed just
    // the same.
    for (const char* clave : {"S\u00e9cr\u00e9to #1&x=%41", ""}) {
        pruebas::Variable variable("ORVENDAL_CLAVE", clave);
        EXPECT_EQ(leerClave(), clave);
        EXPECT_EQ(::getenv("ORVENDAL_CLAVE"), nullptr);
        EXPECT_FALSE(enElEntorno("ORVENDAL_CLAVE"));
    }
}

}  // namespace
}  // namespace orvendal
