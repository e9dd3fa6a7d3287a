#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal {

// How a started program ended: its exit status, or the signal that ended it (POSIX only).
struct Salida {
    int codigo = 0;
    int senal = 0;
    bool bien() const { return senal == 0 && codigo == 0; }
};

// A program started in a group of its own, in an EntornoHijo: a process group; on Windows a job
// object, which the system also closes, with everything in it, when this process dies. What it
// starts stays in the group, so that ending the group ends them all.
class ProcesoGrupo {
  public:
    struct Pedido {
        std::vector<std::string> argv{};
        bool conEntrada = false;  // its standard input a pipe that cerrarEntrada() closes; else none
        bool conErrores = false;  // its standard error a pipe leerErrores() reads; else none
        bool conCanal = false;    // its descriptors 3 and 4 one channel both ways (a browser's DevTools pipe)
    };
    static Resultado<ProcesoGrupo> iniciar(const Pedido& pedido);

    ProcesoGrupo(ProcesoGrupo&& otro) noexcept;
    ProcesoGrupo& operator=(ProcesoGrupo&& otro) noexcept;
    ProcesoGrupo(const ProcesoGrupo&) = delete;
    ProcesoGrupo& operator=(const ProcesoGrupo&) = delete;
    // Kills the group and reaps the program, when that was not done yet.
    ~ProcesoGrupo();

    // Nothing while it runs. Once it has ended, what is left of its group is killed and it is
    // reaped (its group cannot be another's before), and how it ended is given, now and after.
    std::optional<Salida> terminado();
    // Kills the whole group, without waiting.
    void matar();
    // Kills the whole group and reaps the program.
    void acabar();

    void cerrarEntrada();
    bool entradaAbierta() const;
    // What it wrote on its standard error since the last call, without waiting.
    std::string leerErrores();

    // The channel, without waiting: bytes written or read; 0 when none can be now; -1 when the
    // program's end is closed.
    long escribirCanal(const char* datos, std::size_t n);
    long leerCanal(char* datos, std::size_t n);
    // Waits at most `ms` milliseconds until the channel has bytes (or, with `escribir`, room) or
    // `vigilado` (a standard stream of this process, 0 for its input; -1 for none) has news:
    // true then, false when the time ran out.
    bool esperarCanal(int ms, bool escribir, int vigilado);
    // Whether `vigilado` has ended (its writer gone); reads at most the one byte it finds.
    static bool vigiladoCerrado(int vigilado);

    struct Estado;

  private:
    explicit ProcesoGrupo(std::unique_ptr<Estado> estado);
    std::unique_ptr<Estado> estado_;
};

}  // namespace orvendal
