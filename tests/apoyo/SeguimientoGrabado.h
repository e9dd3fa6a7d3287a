#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "servicio/Recuento.h"
#include "servicio/Seguimiento.h"

namespace orvendal::pruebas {

// A front end that keeps what a routine told it, for a test to look at afterwards.
class SeguimientoGrabado final : public Seguimiento {
  public:
    struct Etapa {
        int numero;
        std::string titulo;
        int elementos;
        bool operator==(const Etapa&) const = default;
    };

    void comenzar(Rutina rutina, int etapas) override;
    void etapa(int numero, std::string_view titulo, int elementos) override;
    void parte(int numero, std::string_view titulo) override;
    void elemento(int n, int total, std::string_view nombre) override;
    void avance() override;
    void terminar(Rutina rutina, const Recuento& recuento) override;
    void mensaje(std::string_view texto) override;
    void advertencia(std::string_view texto) override;

    std::vector<Rutina> rutinas;            // begun, in order
    std::vector<Etapa> etapas;              // begun, in order
    std::string rotulo;                     // the caption said last: a stage's or a part's title
    std::vector<std::string> elementos;     // each item's text as a front end shows it, name and " - n de total"
    int hechos = 0;                         // items done since the last stage began
    std::vector<Recuento> terminadas;       // each routine's tally as it ended
    std::vector<std::string> mensajes;      // messages and warnings, in order
    std::vector<std::string> advertencias;  // the warnings alone
    // Run as each item begins, once it is recorded: a test's way to act at a point of the routine.
    std::function<void(int n)> alElemento;
};

}  // namespace orvendal::pruebas
