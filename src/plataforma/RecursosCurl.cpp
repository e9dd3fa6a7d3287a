/*
 * Lends canales to attempts and takes them back, so that a run reuses its handles instead of
 * creating them each time.
 */
#include "plataforma/RecursosCurl.h"

#include <utility>

namespace orvendal {

RecursosCurl::RecursosCurl(const Autoridades& a) : confianza(a.sistema, a.adicionales) {
    curl_share_setopt(compartido.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(compartido.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

Prestamo::Prestamo(RecursosCurl& recursos) : recursos_(recursos) {
    if (recursos.libres.empty()) {
        canal_ = std::make_unique<Canal>();
    } else {
        canal_ = std::move(recursos.libres.back());
        recursos.libres.pop_back();
    }
}

Prestamo::~Prestamo() {
    // A canal that was discarded, or whose handles could not be created, does not return to
    // `libres`.
    if (!valido()) return;
    curl_easy_reset(canal_->easy.get());
    recursos_.libres.push_back(std::move(canal_));
}

}  // namespace orvendal
