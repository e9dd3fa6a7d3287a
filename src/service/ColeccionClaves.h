#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Texto.h"

namespace orvendal {

// Records in insertion order under unique keys compared without regard to letter case; the
// record stored first under a key stays.
template <class R>
class ColeccionClaves {
  public:
    using const_iterator = typename std::vector<R>::const_iterator;

    // Stores `registro` under `clave` unless the key is taken; true when it was stored.
    bool agregar(R registro, std::string_view clave) {
        if (!claves_.try_emplace(texto::mayusculas1252(clave), registros_.size()).second) return false;
        registros_.push_back(std::move(registro));
        return true;
    }

    // The record under `clave`, or null.
    const R* buscar(std::string_view clave) const {
        auto it = claves_.find(texto::mayusculas1252(clave));
        return it == claves_.end() ? nullptr : &registros_[it->second];
    }

    std::size_t size() const { return registros_.size(); }
    bool empty() const { return registros_.empty(); }
    const R& operator[](std::size_t i) const { return registros_[i]; }
    const_iterator begin() const { return registros_.begin(); }
    const_iterator end() const { return registros_.end(); }

  private:
    std::vector<R> registros_;
    std::unordered_map<std::string, std::size_t> claves_;
};

}  // namespace orvendal
