#pragma once

namespace orvendal::prueba {

// What ends the service: SIGTERM or SIGINT; on Windows Ctrl+C, Ctrl+Break or the console
// closing. retenerFin() comes before the server's threads start, so that only esperarFin()
// takes them; esperarFin() returns once one came.
void retenerFin();
void esperarFin();

}  // namespace orvendal::prueba
