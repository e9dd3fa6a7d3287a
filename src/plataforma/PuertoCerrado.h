#pragma once

#include <cstdint>

namespace orvendal {

// A loopback port bound and never listened on: a connection to it is refused for as long as this
// holds it, whatever else runs on the machine. `puerto` is 0 when none could be had.
class PuertoCerrado {
  public:
    PuertoCerrado();
    ~PuertoCerrado();
    PuertoCerrado(const PuertoCerrado&) = delete;
    PuertoCerrado& operator=(const PuertoCerrado&) = delete;
    int puerto = 0;

  private:
    std::intptr_t socket_ = -1;
};

}  // namespace orvendal
