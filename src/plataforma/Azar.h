#pragma once

#include <functional>

namespace orvendal::azar {

// A uniform number in [0, 1) from a generator seeded once from the clock.
double uniforme();

// 1000000 - 999000 * r, rounded to the nearest whole number with halves to even: 1000 to 1000000.
long numeroAzar(double r);

}  // namespace orvendal::azar
