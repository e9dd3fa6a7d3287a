/*
 * Shows a routine's progress as one line redrawn in place on a terminal, or as plain lines
 * elsewhere. The routine's calls (comenzar, previsto, etapa, parte, elemento, mensaje, terminar)
 * take the lock and update the counters; the helpers they use, from deEtapa to escribir, expect it
 * to be held already. dibujar() builds the line from the counters, the caption, the item and
 * cola_, with the percentage and time left from Ritmo. A routine begins with comenzar, which
 * resets the counts and forecasts.
 */
#include "cli/Progreso.h"

#include <algorithm>
#include <cstdio>

#include "plataforma/Consola.h"
#include "servicio/Seguimiento.h"

namespace orvendal {
namespace {

std::size_t anchoTerminal() {
    const auto ancho = consola::anchoTerminal(2);
    // An unknown width, or one of 10 or less, is taken as 100, so the cut in mostrar() always has
    // room.
    return ancho && *ancho > 10 ? *ancho : 100;
}

// Cuts a UTF-8 text to `ancho` characters.
std::string recortar(const std::string& texto, std::size_t ancho) {
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        // Only bytes that begin a character count, so a cut never splits one: "año" cut to 2 stops
        // before the "o" and keeps the three bytes of "añ".
        if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80 && ++caracteres > ancho) return texto.substr(0, i);
    }
    return texto;
}

std::size_t caracteres(const std::string& texto) {
    std::size_t n = 0;
    for (char c : texto) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// One decimal, with the decimal comma.
std::string decimal(double valor) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.1f", valor);
    std::string r = texto;
    std::replace(r.begin(), r.end(), '.', ',');
    return r;
}

std::string dosCifras(long n) { return std::string(n < 10 ? "0" : "").append(std::to_string(n)); }

}  // namespace

std::string duracion(std::chrono::seconds tiempo) {
    // A negative time shows as 0:00. 3725 seconds give 1:02:05 and 65 give 1:05.
    const long s = std::max<long>(0, static_cast<long>(tiempo.count()));
    if (s >= 3600) return std::to_string(s / 3600) + ":" + dosCifras(s % 3600 / 60) + ":" + dosCifras(s % 60);
    return std::to_string(s / 60) + ":" + dosCifras(s % 60);
}

// inicio_ is read through reloj_, so the class must declare reloj_ first.
Ritmo::Ritmo(Reloj reloj) : reloj_(std::move(reloj)), inicio_(reloj_()) {}

void Ritmo::empezar() { inicio_ = reloj_(); }

std::string Ritmo::texto(int hechos, int total, bool aproximado) const {
    // More done than foreseen raises the total, which keeps the percentage within 100 and the time
    // left from going negative.
    total = std::max(total, hechos);
    const int porcentaje = total > 0 ? static_cast<int>(100LL * hechos / total) : 0;
    std::string linea = std::string(aproximado ? "\u2248" : "").append(std::to_string(porcentaje)).append("%");
    const double segundos = std::chrono::duration<double>(reloj_() - inicio_).count();
    // With nothing done or no time elapsed there is no rate to divide by.
    if (hechos == 0 || segundos <= 0) return linea + " quedan --:--";
    const double porSegundo = hechos / segundos;
    // With 30 of 120 done in 12 seconds the rate is 2.5, the 90 left take 36 seconds, and the text
    // is "25% 2,5/s quedan 0:36".
    const auto resta = std::chrono::seconds(static_cast<long>((total - hechos) / porSegundo + 0.5));
    const std::string ritmo =
        porSegundo >= 10 ? std::to_string(static_cast<long>(porSegundo + 0.5)) : decimal(porSegundo);
    return linea + " " + ritmo + "/s quedan " + duracion(resta);
}

ProgresoCli::ProgresoCli(Flujo salida, Flujo progreso, bool silencioso, Ritmo ritmo)
    : salida_(salida), progreso_(progreso), silencioso_(silencioso), ritmo_(std::move(ritmo)) {}

void ProgresoCli::comenzar(Rutina, int etapas) {
    std::lock_guard cerrojo(mutex_);
    etapas_ = etapas;
    etapa_ = 0;
    previstos_.clear();
    hechosAntes_ = hechosEtapa_ = pasadas_ = pasada_ = 0;
    enPasada_ = false;
    ritmo_.empezar();
}

void ProgresoCli::previsto(int numero, int elementos) {
    std::lock_guard cerrojo(mutex_);
    // A later forecast for the same stage replaces the earlier one; comenzar() clears them all, so
    // forecasts come after it.
    previstos_[numero] = elementos;
}

int ProgresoCli::deEtapa(int numero) const {
    if (numero == etapa_) {
        // The current stage is never smaller than what was already seen of it, even when its
        // forecast was too low. Any other stage without a forecast gives -1.
        int propios = std::max(pasadas_ + pasada_, hechosEtapa_);
        auto p = previstos_.find(numero);
        return std::max(propios, p != previstos_.end() ? p->second : elementosEtapa_);
    }
    auto p = previstos_.find(numero);
    return p != previstos_.end() ? p->second : -1;
}

int ProgresoCli::hechos() const { return hechosAntes_ + hechosEtapa_; }

int ProgresoCli::total(bool& aproximado) const {
    aproximado = false;
    int suma = hechosAntes_ + deEtapa(etapa_);
    // A stage whose count is not known yet is taken as large as the largest known one.
    int mayor = 0;
    // In stage 1 of 3, with forecasts of 10 and 40 for the first two, the third counts as 40 too:
    // 90 in all, marked approximate.
    for (const auto& [numero, elementos] : previstos_) mayor = std::max(mayor, elementos);
    for (int e = etapa_ + 1; e <= etapas_; ++e) {
        int n = deEtapa(e);
        if (n < 0) {
            aproximado = true;
            n = mayor;
        }
        suma += n;
    }
    return suma;
}

void ProgresoCli::etapa(int numero, std::string_view titulo, int elementos) {
    std::lock_guard cerrojo(mutex_);
    // The stage left behind counts in full, even if its last items were never reported. This must
    // precede the resets below, which deEtapa() reads.
    if (etapa_ > 0) hechosAntes_ += deEtapa(etapa_);
    etapa_ = numero;
    elementosEtapa_ = elementos;
    hechosEtapa_ = pasadas_ = pasada_ = 0;
    enPasada_ = false;
    elemento_.clear();
    cambiarTitulo(titulo);
}

void ProgresoCli::parte(int numero, std::string_view titulo) {
    std::lock_guard cerrojo(mutex_);
    // The part announced is only starting: part 3 means 2 are done.
    hechosEtapa_ = numero - 1;
    cambiarTitulo(titulo);
}

void ProgresoCli::cambiarTitulo(std::string_view titulo) {
    if (titulo == titulo_) {
        // The same caption again still redraws a terminal, since the counts may have moved, but is
        // not repeated as a plain line.
        if (progreso_.escapes && !silencioso_) dibujar();
        return;
    }
    titulo_ = titulo;
    if (progreso_.escapes)
        dibujar();
    else if (!silencioso_)
        progreso_.flujo << titulo_ + "\n";
}

void ProgresoCli::elemento(int n, int total, std::string_view nombre) {
    std::lock_guard cerrojo(mutex_);
    // A batch's list ends with the empty piece after its last separator: no item to show.
    if (n > total && nombre.empty()) return;
    // A stage may go over its items twice (the subjects' labels, then their areas).
    if (n == 1 && enPasada_) pasadas_ += pasada_;
    enPasada_ = true;
    pasada_ = total;
    hechosEtapa_ = pasadas_ + n - 1;
    std::string texto = std::string(nombre) + sufijoProgreso(n, total);
    if (texto == elemento_) return;
    elemento_ = std::move(texto);
    if (progreso_.escapes)
        dibujar();
    else if (!silencioso_)
        // A line in one write: a download tells thousands of items.
        progreso_.flujo << "  " + paraMostrar(progreso_, elemento_) + "\n";
}

void ProgresoCli::dibujar() {
    if (silencioso_) return;
    bool aproximado = false;
    const int todos = total(aproximado);
    std::string linea = "[";
    linea.append(std::to_string(etapa_)).append("/").append(std::to_string(etapas_)).append(" ");
    linea += ritmo_.texto(hechos(), todos, aproximado) + "]";
    std::string resto = titulo_;
    if (!elemento_.empty()) resto += " | " + elemento_;
    if (!cola_.empty()) resto += " | " + cola_;
    // Too long for the terminal: the item mostly names its stage, so the caption goes first.
    if (!elemento_.empty() && caracteres(paraMostrar(progreso_, linea + " " + resto)) >= anchoTerminal())
        resto = resto.substr(titulo_.size() + 3);
    mostrar(linea + " " + resto, {});
}

void ProgresoCli::mostrar(const std::string& linea, const std::string& plana) {
    if (silencioso_) return;
    if (!progreso_.escapes) {
        progreso_.flujo << paraMostrar(progreso_, plana) + "\n";
        return;
    }
    // Returns to the line's start and erases it before writing. Staying one character short of the
    // width keeps the text on one row, the only one this erases.
    progreso_.flujo << "\r\033[K" << recortar(paraMostrar(progreso_, linea), anchoTerminal() - 1) << std::flush;
    dibujado_ = true;
}

void ProgresoCli::borrar() {
    // Nothing drawn means nothing to erase, so a file or pipe receives no escape codes.
    if (dibujado_) progreso_.flujo << "\r\033[K" << std::flush;
    dibujado_ = false;
}

void ProgresoCli::terminar(Rutina, const Recuento&) {
    std::lock_guard cerrojo(mutex_);
    borrar();
}

void ProgresoCli::escribir(const Flujo& destino, std::string_view texto) {
    // The progress line goes first, or the message would be written onto its end; the next redraw
    // brings it back. Messages are shown even when silencioso_ is set.
    borrar();
    destino.flujo << paraMostrar(destino, texto) + "\n";
}

void ProgresoCli::mensaje(std::string_view texto) {
    std::lock_guard cerrojo(mutex_);
    // A message's line breaks are the routine's own: each of its lines is shown as a line, and
    // only what stands within a line is escaped on a terminal.
    std::size_t desde = 0;
    for (std::size_t salto; (salto = texto.find('\n', desde)) != std::string_view::npos; desde = salto + 1)
        escribir(salida_, texto.substr(desde, salto - desde));
    escribir(salida_, texto.substr(desde));
}

}  // namespace orvendal
