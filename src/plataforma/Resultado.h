#pragma once

#include <string>
#include <utility>
#include <variant>

namespace orvendal {

// What failed and why: the address or file concerned, and the reason as the system, libcurl or
// the service gave it ("Permission denied", "Timeout was reached", "estado HTTP 503").
struct Fallo {
    std::string que;
    std::string motivo;
};

// A value, or what stopped it. `E` is Fallo but where the caller must tell refusals apart.
template <class T = void, class E = Fallo>
class [[nodiscard]] Resultado {
  public:
    Resultado(T valor) : dato_(std::in_place_index<0>, std::move(valor)) {}
    Resultado(E error) : dato_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return dato_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& valor() const& { return std::get<0>(dato_); }
    T& valor() & { return std::get<0>(dato_); }
    T&& valor() && { return std::get<0>(std::move(dato_)); }
    const T* operator->() const { return &valor(); }
    T* operator->() { return &valor(); }
    const E& error() const { return std::get<1>(dato_); }

  private:
    std::variant<T, E> dato_;
};

template <class E>
class [[nodiscard]] Resultado<void, E> {
  public:
    Resultado() = default;
    Resultado(E error) : error_(std::move(error)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const E& error() const { return error_; }

  private:
    E error_{};
    bool ok_ = true;
};

}  // namespace orvendal
