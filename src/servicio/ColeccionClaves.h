#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plataforma/Texto.h"

namespace orvendal {

// Records of N text fields in insertion order, under unique keys (the first field) compared
// without regard to letter case; the record stored first under a key stays.
//
// The fields are kept in one block of text with their ends beside it, and the keys in an
// open-addressed table of record numbers: a list costs about its own bytes plus 4 bytes a field
// and 8 a record, so a service's list cannot make the program hold many times its size. A record
// is handed out as a value of R, made when it is asked for.
template <class R, std::size_t N>
class ColeccionClaves {
    static_assert(N >= 1);

  public:
    using Campos = std::array<std::string_view, N>;

    class const_iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = R;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = R;

        const_iterator() = default;
        R operator*() const { return (*coleccion_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            auto antes = *this;
            ++i_;
            return antes;
        }
        bool operator==(const const_iterator& otro) const { return i_ == otro.i_; }

      private:
        friend class ColeccionClaves;
        const_iterator(const ColeccionClaves* c, std::size_t i) : coleccion_(c), i_(i) {}
        const ColeccionClaves* coleccion_ = nullptr;
        std::size_t i_ = 0;
    };

    // Stores a record under its first field unless the key is taken (or the collection is full);
    // true when it was stored.
    bool agregar(const Campos& campos) {
        if (buscarIndice(campos[0])) return false;
        std::size_t largo = 0;
        for (auto c : campos) largo += c.size();
        if (texto_.size() + largo > kMaximo || size() + 1 > kMaximo / 2) return false;
        for (auto c : campos) {
            texto_.append(c);
            fines_.push_back(static_cast<std::uint32_t>(texto_.size()));
        }
        if (size() * 2 > tabla_.size()) agrandar();
        ubicar(static_cast<std::uint32_t>(size() - 1));
        return true;
    }

    // The record under `clave`, if any.
    std::optional<R> buscar(std::string_view clave) const {
        if (auto i = buscarIndice(clave)) return (*this)[*i];
        return std::nullopt;
    }

    std::size_t size() const { return fines_.size() / N; }
    bool empty() const { return fines_.empty(); }
    R operator[](std::size_t i) const { return hacer(i, std::make_index_sequence<N>{}); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    static constexpr std::size_t kMaximo = std::numeric_limits<std::uint32_t>::max();

    std::string_view campo(std::size_t registro, std::size_t k) const {
        const std::size_t n = registro * N + k;
        const std::size_t desde = n == 0 ? 0 : fines_[n - 1];
        return std::string_view(texto_).substr(desde, fines_[n] - desde);
    }

    template <std::size_t... K>
    R hacer(std::size_t i, std::index_sequence<K...>) const {
        return R{std::string(campo(i, K))...};
    }

    static std::size_t dispersion(std::string_view clave) {
        std::uint64_t h = 14695981039346656037ull;
        for (char c : clave) h = (h ^ static_cast<unsigned char>(texto::mayuscula1252(c))) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }

    static bool iguales(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (texto::mayuscula1252(a[i]) != texto::mayuscula1252(b[i])) return false;
        return true;
    }

    std::optional<std::size_t> buscarIndice(std::string_view clave) const {
        if (tabla_.empty()) return std::nullopt;
        const std::size_t mascara = tabla_.size() - 1;
        for (std::size_t p = dispersion(clave) & mascara;; p = (p + 1) & mascara) {
            if (tabla_[p] == 0) return std::nullopt;
            if (iguales(campo(tabla_[p] - 1, 0), clave)) return tabla_[p] - 1;
        }
    }

    // Puts record `i` in the table, whose size is a power of two and never more than half full.
    void ubicar(std::uint32_t i) {
        const std::size_t mascara = tabla_.size() - 1;
        std::size_t p = dispersion(campo(i, 0)) & mascara;
        while (tabla_[p] != 0) p = (p + 1) & mascara;
        tabla_[p] = i + 1;
    }

    void agrandar() {
        tabla_.assign(tabla_.empty() ? 16 : tabla_.size() * 2, 0);
        // The record being added is already in the fields; it is placed by the caller.
        for (std::uint32_t i = 0; i + 1 < size(); ++i) ubicar(i);
    }

    std::string texto_;
    std::vector<std::uint32_t> fines_;  // where each field ends in texto_, N a record
    std::vector<std::uint32_t> tabla_;  // record number + 1; 0: free
};

}  // namespace orvendal
