#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace orvendal {

// A progress bar as the Windows control behaves: a maximum not above the minimum and a value
// outside [minimo, maximo] are refused, and the bar keeps what it had.
class Barra {
  public:
    bool fijarMaximo(int maximo);
    bool fijarValor(int valor);
    bool avanzar() { return fijarValor(valor_ + 1); }
    int minimo() const { return minimo_; }
    int maximo() const { return maximo_; }
    int valor() const { return valor_; }
    bool visible = false;

  private:
    int minimo_ = 0;
    int maximo_ = 100;
    int valor_ = 0;
};

struct Control {
    std::string texto;
    bool visible = true;
    bool habilitado = true;
};

// The state of the main window's controls that the routines change. Texts are UTF-8. The window
// shows it; the CLI reads it; tests look at it without a display.
struct ModeloVentana {
    std::array<Control, 4> Option1;
    int panel = 0;  // the chosen Option1
    Control Label5, txtUser, txtPwd, Command1;
    std::array<Control, 11> Label6;
    std::array<Control, 3> Label7;
    Control Command2, Command3, Command4, estadoTS, estadoHS, ComboTipo, Combo1;
    std::array<Control, 2> Option2;
    int Option2Elegido = 0;
    Barra barra1, barra2, Barra3;
    std::vector<std::string> List1;
    int List1Elegido = -1;
    int Combo1Elegido = -1;
    std::vector<std::string> lstHistoricos;
    int lstHistoricosElegido = -1;

    // Lets the front end run its pending events (and show this model).
    std::function<void()> hacerEventos;
    // A modal box with an OK button; returns when it is closed.
    std::function<void(const std::string&)> mensaje;

    void eventos() const {
        if (hacerEventos) hacerEventos();
    }
    void mostrar(const std::string& texto) const {
        if (mensaje) mensaje(texto);
    }

    // The controls as the window opens.
    static ModeloVentana inicial();
};

}  // namespace orvendal
