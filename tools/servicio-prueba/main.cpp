/*
 * Runs the test service as a standalone program: command-line options choose the address, the
 * port, the school it serves and whether it speaks https. Options are parsed and checked before
 * anything is built or bound, so a refused value ends the program without opening a port. The
 * service then answers on its own thread while the main thread waits for the end. A parent process
 * learns the port from standard output, and a failed start gives a message on standard error and
 * exit status 1.
 */
#if defined(_WIN32)
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include <CLI/CLI.hpp>
#include <iostream>

#include "Fin.h"
#include "ServicioPrueba.h"
#include "arranque/Convenciones.h"
#include "plataforma/Consola.h"
#include "plataforma/Version.h"

namespace {

// This machine's loopback, or the benchmarking range (198.18.0.0/15) a test network of its own
// uses: never an address of a network the service was not made for.
bool direccionAdmitida(const std::string& direccion) {
    in_addr a{};
    // inet_pton takes only a dotted IPv4 address, so a host name such as "localhost", an IPv6
    // address or an empty text is refused here.
    if (inet_pton(AF_INET, direccion.c_str(), &a) != 1) return false;
    const uint32_t ip = ntohl(a.s_addr);
    return (ip >> 24) == 127 || (ip >> 17) == (0xC612'0000u >> 17);
}

}  // namespace

int main(int argc, char** argv) {
    namespace arranque = orvendal::arranque;
    // Its help and refusals as the other programs write them: UTF-8, "\n" untranslated.
    auto argumentos = orvendal::consola::prepararProceso(argc, argv);
    argc = argumentos.argc();
    argv = argumentos.argv();
    CLI::App app{"Servicio de prueba de Historicos Orvendal (solo en este equipo o en una red de prueba)"};
    arranque::enEspanol(app);
    app.set_version_flag("--version", std::string("orvendal-servicio-prueba ").append(orvendal::versionPrograma()),
                         "Muestra la versi\u00f3n y termina");
    app.footer(arranque::textoSalidas({{0, "terminado por SIGTERM o SIGINT"},
                                       {1, "no se pudo escuchar en la direcci\u00f3n y el puerto dados"},
                                       {arranque::kUsoIncorrecto, "uso incorrecto"}}));
    int puerto = 0, alumnos = 0, salones = 40, materias = 30;
    std::string direccion = "127.0.0.1";
    orvendal::prueba::Tls tls;
    bool soloTls12 = false, persistentes = false;
    app.add_option("--puerto", puerto, "Puerto (0: uno libre, que se escribe en la primera l\u00ednea)")
        ->check(arranque::enteroEntre(0, 65535));
    app.add_option("--direccion", direccion, "Direcci\u00f3n IPv4 en la que escucha: 127.0.0.0/8 o 198.18.0.0/15")
        ->check([](const std::string& d) {
            // To CLI11 an empty text means the value is accepted; any other text is the error
            // shown.
            return direccionAdmitida(d) ? std::string()
                                        : "debe estar en 127.0.0.0/8 o 198.18.0.0/15 (no \u00ab" + d + "\u00bb)";
        });
    app.add_option("--alumnos", alumnos, "Genera un colegio grande con este n\u00famero de alumnos (hasta 1000000)")
        ->check(arranque::enteroEntre(0, 1000000));
    app.add_option("--salones", salones, "Salones del colegio generado (de 1 a 10000)")
        ->check(arranque::enteroEntre(1, 10000));
    app.add_option("--materias", materias, "Materias del colegio generado (de 0 a 1000)")
        ->check(arranque::enteroEntre(0, 1000));
    auto* certificado =
        app.add_option("--certificado", tls.certificado, "Sirve https con este certificado (PEM, con su cadena)")
            ->check(arranque::archivoExistente());
    auto* clave =
        app.add_option("--clave", tls.clave, "La clave del certificado (PEM)")->check(arranque::archivoExistente());
    // Each needs the other, so giving just one of the two is a usage error.
    certificado->needs(clave);
    clave->needs(certificado);
    app.add_flag("--solo-tls12", soloTls12, "Como un servicio antiguo: sin TLS 1.3")->needs(certificado);
    app.add_flag("--persistentes", persistentes, "Deja al cliente mantener la conexi\u00f3n para m\u00e1s peticiones");
    if (auto salida = arranque::analizar(app, argc, argv)) return *salida;
    // Copied after parsing, since the flag writes to the local variable only then.
    tls.soloTls12 = soloTls12;

    orvendal::prueba::retenerFin();

    using namespace orvendal::prueba;
    // Without --alumnos, or with 0, the sample school is served and --salones and --materias have
    // no effect.
    ServicioPrueba servicio(alumnos > 0 ? escuelaGrande(alumnos, salones, materias) : escuelaMuestra(),
                            certificado->count() ? std::optional<Tls>(tls) : std::nullopt);
    if (persistentes) servicio.permitirPersistentes();
    int p = servicio.iniciar(puerto, direccion);
    if (p < 0) {
        std::cerr << "no se pudo escuchar en " << direccion << ":" << puerto
                  << (certificado->count() ? " (o el certificado y la clave no sirven)" : "") << "\n";
        return 1;
    }
    // The port actually bound goes alone on the first line, which matters with --puerto 0. The
    // flush is needed because output to a pipe is buffered and the program now blocks, leaving a
    // reader waiting.
    std::cout << p << "\n"
              << "origen " << servicio.origen() << "\n"
              << std::flush;
    esperarFin();
    servicio.detener();
    return 0;
}
