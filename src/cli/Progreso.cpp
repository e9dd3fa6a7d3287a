#include "cli/Progreso.h"

#include "platform/Consola.h"
#include "service/ModeloVentana.h"

namespace orvendal {
namespace {

std::size_t anchoTerminal() {
    const auto ancho = consola::anchoTerminal(2);
    return ancho && *ancho > 10 ? *ancho : 100;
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

ProgresoCli::ProgresoCli(Flujo salida, Flujo progreso) : salida_(salida), progreso_(progreso) {}

void ProgresoCli::comenzar(Rutina, int etapas) {
    etapas_ = etapas;
    etapa_ = 0;
}

void ProgresoCli::etapa(int numero, std::string_view titulo, int) {
    etapa_ = numero;
    elemento_.clear();
    cambiarTitulo(titulo);
}

void ProgresoCli::parte(int, std::string_view titulo) { cambiarTitulo(titulo); }

void ProgresoCli::cambiarTitulo(std::string_view titulo) {
    if (titulo == titulo_) return;
    titulo_ = titulo;
    if (progreso_.terminal)
        dibujar();
    else
        progreso_.flujo << titulo_ << "\n";
}

void ProgresoCli::elemento(int n, int total, std::string_view nombre) {
    std::string texto = std::string(nombre) + sufijoProgreso(n, total);
    if (texto == elemento_) return;
    elemento_ = std::move(texto);
    if (progreso_.terminal)
        dibujar();
    else
        progreso_.flujo << "  " << elemento_ << "\n";
}

void ProgresoCli::dibujar() {
    std::string linea = "[";
    linea += std::to_string(etapa_) + "/" + std::to_string(etapas_) + "] " + titulo_;
    if (!elemento_.empty()) linea += " | " + elemento_;
    progreso_.flujo << "\r\033[K" << recortar(paraMostrar(progreso_, linea), anchoTerminal() - 1) << std::flush;
    dibujado_ = true;
}

void ProgresoCli::borrar() {
    if (dibujado_) progreso_.flujo << "\r\033[K" << std::flush;
    dibujado_ = false;
}

void ProgresoCli::terminar(Rutina, const Recuento&) { borrar(); }

void ProgresoCli::mensaje(std::string_view texto) {
    borrar();
    salida_.flujo << paraMostrar(salida_, texto) << "\n";
}

}  // namespace orvendal
