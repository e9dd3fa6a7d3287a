#pragma once

#include <memory>
#include <vector>

#include "plataforma/ConfianzaTls.h"
#include "plataforma/ManejadoresCurl.h"
#include "plataforma/TransporteCurl.h"

namespace orvendal {

// A handle and the multi handle that drives it, kept for the run: the multi handle holds the parsed
// CA store, the handle its settings' memory. One request uses one canal at a time.
struct Canal {
    Easy easy{curl_easy_init()};
    Multi multi{curl_multi_init()};
};

// What a transport keeps for the run: whom it trusts, the TLS sessions and names every request
// shares, the canales no request is using, and the connections tandas keep open for the next.
struct RecursosCurl {
    explicit RecursosCurl(const Autoridades& a);

    ConfianzaTls confianza;
    Compartido compartido{curl_share_init()};
    std::vector<std::unique_ptr<Canal>> libres;
    // Closed before the share its connections' sessions are kept in.
    Multi persistente{curl_multi_init()};
    bool tandaEnCurso = false;
};

// A canal lent to one attempt and given back after it. A request made while another waits (the
// front end's events may start one) gets one of its own.
class Prestamo {
  public:
    explicit Prestamo(RecursosCurl& recursos);
    // Given back with nothing pointing into the attempt that used it.
    ~Prestamo();
    Prestamo(const Prestamo&) = delete;
    Prestamo& operator=(const Prestamo&) = delete;

    bool valido() const { return canal_ && canal_->easy && canal_->multi; }
    Canal& canal() { return *canal_; }
    // Not given back: closed now, with whatever its multi handle holds.
    void descartar() { canal_.reset(); }

  private:
    RecursosCurl& recursos_;
    std::unique_ptr<Canal> canal_;
};

}  // namespace orvendal
