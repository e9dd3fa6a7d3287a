/*
 * Holds either a value or an error text in one variant, so callers test ok() first: valor() and
 * motivo() throw std::bad_variant_access when the other side is held.
 */
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace orvendal {

// A value, or the reason there is none.
template <class T>
class Resultado {
  public:
    Resultado(T valor) : dato_(std::move(valor)) {}
    static Resultado error(std::string motivo) { return Resultado(Error{std::move(motivo)}); }

    bool ok() const { return std::holds_alternative<T>(dato_); }
    explicit operator bool() const { return ok(); }
    const T& valor() const { return std::get<T>(dato_); }
    const T* operator->() const { return &valor(); }
    const std::string& motivo() const { return std::get<Error>(dato_).motivo; }

  private:
    // A type of its own keeps the two alternatives distinct even when T is std::string.
    struct Error {
        std::string motivo;
    };
    explicit Resultado(Error e) : dato_(std::move(e)) {}
    std::variant<T, Error> dato_;
};

}  // namespace orvendal
