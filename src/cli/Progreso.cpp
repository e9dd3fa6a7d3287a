#include "cli/Progreso.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "service/ModeloVentana.h"

namespace orvendal {
namespace {

std::size_t anchoTerminal() {
    winsize w{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 10) return w.ws_col;
    return 100;
}

// Cuts a UTF-8 text to `ancho` characters.
std::string recortar(const std::string& texto, std::size_t ancho) {
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80 && ++caracteres > ancho) return texto.substr(0, i);
    }
    return texto;
}

}  // namespace

Progreso::Progreso(std::ostream& salida, bool terminal, const ModeloVentana& v)
    : salida_(salida), terminal_(terminal), etapa_(v.estadoTS.texto), elemento_(v.estadoHS.texto) {}

void Progreso::mostrar(const ModeloVentana& v) {
    const bool nuevaEtapa = v.estadoTS.texto != etapa_;
    const bool nuevoElemento = v.estadoHS.texto != elemento_;
    if (!nuevaEtapa && !nuevoElemento) return;
    etapa_ = v.estadoTS.texto;
    elemento_ = v.estadoHS.texto;
    if (!terminal_) {
        if (nuevaEtapa) salida_ << etapa_ << "\n";
        if (nuevoElemento) salida_ << "  " << elemento_ << "\n";
        return;
    }
    std::string linea = "[" + std::to_string(v.barra2.valor()) + "/" + std::to_string(v.barra2.maximo()) + "] " +
                        etapa_ + " | " + elemento_ + " (" + std::to_string(v.barra1.valor()) + "/" +
                        std::to_string(v.barra1.maximo()) + ")";
    salida_ << "\r\033[K" << recortar(linea, anchoTerminal() - 1) << std::flush;
    dibujado_ = true;
}

void Progreso::terminar() {
    if (dibujado_) salida_ << "\r\033[K" << std::flush;
    dibujado_ = false;
}

}  // namespace orvendal
