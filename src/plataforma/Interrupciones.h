#pragma once

#include <atomic>
#include <memory>
#include <stop_token>

namespace orvendal {

// While one lives, the terminal's interruption (Ctrl-C, SIGINT) and a request to end (SIGTERM;
// on Windows Ctrl-C, Ctrl-Break and the console closing) stop the routine through parada()
// instead of killing the program: it cleans up and ends with the status salida() gives, 128 and
// the signal's number (130, 143). A second one while it cleans up ends the program at once. Make
// it before any thread is started: on POSIX the signals are taken by a thread of its own.
class Interrupciones {
  public:
    Interrupciones();
    ~Interrupciones();
    Interrupciones(const Interrupciones&) = delete;
    Interrupciones& operator=(const Interrupciones&) = delete;

    std::stop_token parada() const { return fuente_.get_token(); }
    // The signal that came (SIGINT, SIGTERM), or 0.
    int senal() const { return senal_.load(); }
    // `normal`, or 128 and the signal's number when one came.
    int salida(int normal) const;

  private:
    struct Sistema;
    // What the system's side does as a signal comes: the first asks the stop; false for a second
    // one, which the system's side lets end the program as the signal would.
    bool recibir(int senal);

    std::stop_source fuente_;
    std::atomic<int> senal_{0};
    std::unique_ptr<Sistema> sistema_;  // last: it stops taking signals before the rest goes
};

}  // namespace orvendal
