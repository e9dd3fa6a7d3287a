#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "impresion/Papel.h"
#include "plataforma/Resultado.h"

namespace orvendal {

// A printer (a CUPS destination) as the printer box lists it.
struct DestinoImpresion {
    std::string nombre;
    std::string descripcion;  // what the system calls it for people; may be empty
    bool predeterminado = false;
};

// The system's printing: its destinations and the jobs handed to it. A seam, so that what does not
// need a scheduler is tested without one.
class SistemaImpresion {
  public:
    virtual ~SistemaImpresion() = default;
    // Every destination, the default one marked; an empty list when none is configured.
    virtual Resultado<std::vector<DestinoImpresion>> destinos() = 0;
    // The paper the destination takes by default, when it says.
    virtual std::optional<Papel> papelPredeterminado(const std::string& destino) = 0;
    // Hands a PDF to the destination as one job titled `titulo`, on `papel` when it has a media
    // name; gives the job's number, or the system's reason for refusing it.
    virtual Resultado<int> enviar(const std::string& destino, const std::filesystem::path& pdf,
                                  const std::string& titulo, const Papel& papel) = 0;
    // Whether the system prints a stored page itself (Windows' shell "print" verb): the queue then
    // hands enviar() each page as it is stored, in class order, instead of its PDF.
    virtual bool imprimePaginas() const { return false; }
};

// The system's CUPS through libcups, at the scheduler CUPS_SERVER (or the client configuration)
// names. On Windows the system's printers, a page printed by the shell's verb on it.
std::unique_ptr<SistemaImpresion> crearSistemaCups();
// How a person adds a printer on this system, for the message that says there is none.
const char* comoAgregarImpresora();

// The destination a batch prints on: `pedido` when given (and it exists), else the default one.
// Fails, saying how to add one, when there is none; or when `pedido` is not among them.
Resultado<std::string> elegirDestino(const std::vector<DestinoImpresion>& destinos, const std::string& pedido);

}  // namespace orvendal
