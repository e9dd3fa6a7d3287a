/*
 * Ties an open descriptor to one owner: a move leaves -1 behind, so the same descriptor is not
 * closed twice.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace orvendal::pruebas {

// A file descriptor, closed with its owner.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { cerrar(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& otro) noexcept : fd_(std::exchange(otro.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& otro) noexcept {
        // Moving onto itself would otherwise close the descriptor and keep its number.
        if (this != &otro) {
            cerrar();
            fd_ = std::exchange(otro.fd_, -1);
        }
        return *this;
    }
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    void cerrar() {
        // fd_ keeps its old number here, so callers must replace it or be ending.
        if (fd_ >= 0) ::close(fd_);
    }

    int fd_ = -1;
};

}  // namespace orvendal::pruebas
