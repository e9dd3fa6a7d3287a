#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "cli/Terminal.h"
#include "servicio/Seguimiento.h"

namespace orvendal {

// How much of a run is done, how fast it goes and how long it still takes, as a line says it:
// "42% 3,1/s quedan 1:20"; "≈" in front while some total is still a guess.
class Ritmo {
  public:
    using Reloj = std::function<std::chrono::steady_clock::time_point()>;
    explicit Ritmo(Reloj reloj = std::chrono::steady_clock::now);
    void empezar();
    std::string texto(int hechos, int total, bool aproximado = false) const;

  private:
    Reloj reloj_;
    std::chrono::steady_clock::time_point inicio_;
};

// "1:02:05", "3:05", "0:12".
std::string duracion(std::chrono::seconds tiempo);

// A routine's progress on standard error. On a terminal that takes escape sequences, one line
// redrawn in place: stage k of all, the share of the whole run done with its rate and time left
// (from the items each stage is said to count), the stage's caption and the item. Otherwise a
// plain line whenever the caption or the item changes. Silent, nothing of it. Messages go to
// `salida`. Service text is escaped on whichever is a terminal. Safe to call from two threads.
class ProgresoCli : public Seguimiento {
  public:
    ProgresoCli(Flujo salida, Flujo progreso, bool silencioso = false, Ritmo ritmo = Ritmo());

    void comenzar(Rutina rutina, int etapas) override;
    void previsto(int numero, int elementos) override;
    void etapa(int numero, std::string_view titulo, int elementos) override;
    void parte(int numero, std::string_view titulo) override;
    void elemento(int n, int total, std::string_view nombre) override;
    void mensaje(std::string_view texto) override;
    void terminar(Rutina rutina, const Recuento& recuento) override;

  protected:
    // A line of its own on `destino`, after the progress line is cleared.
    void escribir(const Flujo& destino, std::string_view texto);
    // The redrawn line on a terminal, or `plana` as a line of its own elsewhere.
    void mostrar(const std::string& linea, const std::string& plana);
    void borrar();
    void dibujar();

    std::mutex mutex_;
    Flujo salida_;
    Flujo progreso_;
    bool silencioso_;
    std::string cola_;  // what the print queue says, at the line's end

  private:
    void cambiarTitulo(std::string_view titulo);
    // The items of the whole run, done and all, and whether the total is still partly a guess.
    int hechos() const;
    int total(bool& aproximado) const;
    int deEtapa(int numero) const;

    Ritmo ritmo_;
    int etapas_ = 0;
    int etapa_ = 0;
    std::map<int, int> previstos_;
    int elementosEtapa_ = 0;  // what etapa() said the stage's bar counts
    int hechosAntes_ = 0;     // the items of the stages before this one
    int hechosEtapa_ = 0;     // the items of this stage begun before the current one
    int pasadas_ = 0;         // the items of this stage's earlier passes
    int pasada_ = 0;          // the items of this pass
    bool enPasada_ = false;
    std::string titulo_;
    std::string elemento_;
    bool dibujado_ = false;
};

}  // namespace orvendal
