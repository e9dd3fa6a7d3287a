// The batch files that stand in for programs in the Windows tests sleep through this: cmd.exe
// has nothing that sleeps less than a second.
//   orvendal-prueba-espera SECONDS   (a fraction allowed)
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    char* fin = nullptr;
    const double segundos = std::strtod(argv[1], &fin);
    if (fin == argv[1] || *fin != '\0' || segundos < 0) return 2;
    ::Sleep(static_cast<DWORD>(segundos * 1000));
    return 0;
}
