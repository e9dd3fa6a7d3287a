#pragma once

#include <string>

namespace orvendal {

// What a login leaves: the school and its year, and the flags that choose the page variants.
// Service text, Windows-1252 bytes, as the service gave it.
struct Sesion {
    std::string idColegio = "ERROR";
    std::string anoActual;
    std::string usaBoleta2;
    std::string usaInfoFin2;
    std::string usaCertiFin2;
    // The user name as typed at login (UTF-8), for the record of each run; never the password.
    std::string usuario;
};

// The page variants the session's flags choose, for the download and the batches alike.
const char* paginaBoletin(const Sesion& s);
const char* paginaInfoFinal(const Sesion& s);
const char* paginaCertificado(const Sesion& s);

// The service's folder of this school's images: origin, "/images/colegios/", idcolegio, "/".
std::string imagenesColegio(const std::string& origen, const Sesion& s);

}  // namespace orvendal
