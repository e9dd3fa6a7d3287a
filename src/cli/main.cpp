#include "cli/Programa.h"

int main(int argc, char** argv) { return orvendal::ejecutarCli(argc, argv); }
