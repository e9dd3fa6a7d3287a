#include "plataforma/Azar.h"

#include <chrono>
#include <cmath>
#include <random>

namespace orvendal::azar {

double uniforme() {
    static std::mt19937_64 generador(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return std::uniform_real_distribution<double>(0.0, 1.0)(generador);
}

long numeroAzar(double r) {
    // std::nearbyint follows the default rounding mode, to nearest with halves to even.
    return static_cast<long>(std::nearbyint(1000000.0 - 999000.0 * r));
}

}  // namespace orvendal::azar
