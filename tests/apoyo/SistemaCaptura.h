#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "impresion/SistemaImpresion.h"

namespace orvendal::pruebas {

// A print system that prints the stored pages itself, as Windows' does: the queue hands enviar()
// each page in class order, nothing is rendered and no scheduler is asked. It keeps what it was
// handed; read it once the queue has ended (ColaImpresion::esperar).
class SistemaCaptura final : public SistemaImpresion {
  public:
    Resultado<std::vector<DestinoImpresion>> destinos() override {
        ++consultas;
        if (caido) return Fallo{"CUPS", *caido};
        return lista;
    }
    std::optional<Papel> papelPredeterminado(const std::string&) override { return std::nullopt; }
    Resultado<int> enviar(const std::string&, const std::filesystem::path& pagina, const std::string&,
                          const Papel&) override {
        std::lock_guard cerrojo(mutex_);
        if (alEnviar) alEnviar();
        enviadas_.push_back(pagina.string());
        ++hechas;
        return static_cast<int>(enviadas_.size());
    }
    bool imprimePaginas() const override { return true; }

    std::vector<std::string> enviadas() const {
        std::lock_guard cerrojo(mutex_);
        return enviadas_;
    }
    void olvidar() {
        std::lock_guard cerrojo(mutex_);
        enviadas_.clear();
        hechas = 0;
    }

    std::vector<DestinoImpresion> lista = {{"captura", "", true}};
    std::optional<std::string> caido;  // why the destinations cannot be asked for
    std::function<void()> alEnviar;    // run on the queue's thread as each page is handed to it
    std::atomic<int> consultas = 0;    // how many times the destinations were asked for
    std::atomic<int> hechas = 0;       // pages handed to it so far

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> enviadas_;
};

}  // namespace orvendal::pruebas
