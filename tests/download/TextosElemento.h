/*
 * Passes progress calls on to a ModeloVentana and keeps a copy of each item caption, because the
 * window's text is overwritten by the next item. Tests hand it to a Tarea in place of the window
 * and compare vistos afterwards.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "service/ModeloVentana.h"

namespace orvendal::pruebas {

// The window's adapter, keeping each item's caption as the window showed it.
class TextosElemento final : public Seguimiento {
  public:
    // Holds a reference only, so the window must outlive this object.
    explicit TextosElemento(ModeloVentana& v) : v_(v) {}
    void comenzar(Rutina r, int n) override { v_.comenzar(r, n); }
    void etapa(int n, std::string_view t, int total) override { v_.etapa(n, t, total); }
    void parte(int n, std::string_view t) override { v_.parte(n, t); }
    void elemento(int n, int total, std::string_view nombre) override {
        // The window has to build its caption first; copied earlier, the text would be the
        // previous item's.
        v_.elemento(n, total, nombre);
        vistos.push_back(v_.textoElemento.texto);
    }
    void avance() override { v_.avance(); }
    void anotado(const Resultado<>& r) override { v_.anotado(r); }
    void terminar(Rutina r, const Recuento& c) override { v_.terminar(r, c); }
    void mensaje(std::string_view t) override { v_.mensaje(t); }
    void eventos() override { v_.eventos(); }

    std::vector<std::string> vistos;

  private:
    ModeloVentana& v_;
};

}  // namespace orvendal::pruebas
