/*
 * Runs the CLI on the arguments prepararProceso returns, not on `argv` itself.
 */
#include "cli/Programa.h"
#include "plataforma/Consola.h"

int main(int argc, char** argv) {
    auto argumentos = orvendal::consola::prepararProceso(argc, argv);
    return orvendal::ejecutarCli(argumentos.argc(), argumentos.argv());
}
