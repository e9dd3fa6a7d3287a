#pragma once

#include <string>
#include <vector>

namespace orvendal::pruebas {

// Makes the test process the subreaper of everything it starts: a process whose parent ends comes
// back to it instead of to init, so that what a job left behind can be found.
void adoptarHuerfanos();
// The processes that are the test's children (zombies reaped), as "pid (name)", once those
// killed a moment ago have had a little while to go.
std::vector<std::string> procesosQueQuedan();

}  // namespace orvendal::pruebas
