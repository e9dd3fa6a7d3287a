#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Resultado.h"
#include "platform/Texto.h"

namespace orvendal {

// A position counted from 1, or a key.
using IndiceOClave = std::variant<std::int32_t, std::string>;

// Records in insertion order under unique keys compared without regard to letter case; the
// record stored first under a key stays. Records are shared with whoever holds them.
template <class R>
class ColeccionClaves {
  public:
    using Registro = std::shared_ptr<R>;

  private:
    struct Entrada {
        std::string clave;
        Registro registro;
    };

  public:
    // Stores `registro` under `sKey` unless the key is taken; gives it back either way.
    Registro agregar(Registro registro, const std::string& sKey) {
        if (claves_.try_emplace(texto::mayusculas1252(sKey), registro).second) orden_.push_back({sKey, registro});
        return registro;
    }

    Resultado<Registro> Item(const IndiceOClave& vntIndexKey) const {
        if (auto* clave = std::get_if<std::string>(&vntIndexKey)) {
            auto it = claves_.find(texto::mayusculas1252(*clave));
            if (it == claves_.end()) return Resultado<Registro>::error(motivo(vntIndexKey));
            return it->second;
        }
        auto pos = posicion(vntIndexKey);
        if (!pos) return Resultado<Registro>::error(motivo(vntIndexKey));
        return orden_[*pos].registro;
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(orden_.size()); }

    // The reason when there is no such record; nothing when it was removed.
    std::optional<std::string> Remove(const IndiceOClave& vntIndexKey) {
        auto pos = posicion(vntIndexKey);
        if (!pos) return motivo(vntIndexKey);
        claves_.erase(texto::mayusculas1252(orden_[*pos].clave));
        orden_.erase(orden_.begin() + static_cast<std::ptrdiff_t>(*pos));
        return std::nullopt;
    }

    // Enumeration in insertion order (NewEnum).
    struct Iterador {
        typename std::vector<Entrada>::const_iterator it;
        const R& operator*() const { return *it->registro; }
        Iterador& operator++() {
            ++it;
            return *this;
        }
        bool operator==(const Iterador&) const = default;
    };
    Iterador begin() const { return {orden_.begin()}; }
    Iterador end() const { return {orden_.end()}; }

  private:
    std::optional<std::size_t> posicion(const IndiceOClave& vntIndexKey) const {
        if (auto* n = std::get_if<std::int32_t>(&vntIndexKey)) {
            if (*n < 1 || *n > Count()) return std::nullopt;
            return static_cast<std::size_t>(*n - 1);
        }
        auto it = claves_.find(texto::mayusculas1252(std::get<std::string>(vntIndexKey)));
        if (it == claves_.end()) return std::nullopt;
        for (std::size_t i = 0; i < orden_.size(); ++i)
            if (orden_[i].registro == it->second) return i;
        return std::nullopt;
    }

    static std::string motivo(const IndiceOClave& vntIndexKey) {
        if (auto* n = std::get_if<std::int32_t>(&vntIndexKey))
            return "no hay elemento en la posicion " + std::to_string(*n);
        return "no hay elemento con la clave " + std::get<std::string>(vntIndexKey);
    }

    std::vector<Entrada> orden_;
    std::unordered_map<std::string, Registro> claves_;
};

}  // namespace orvendal
