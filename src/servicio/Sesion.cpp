#include "servicio/Sesion.h"

namespace orvendal {

const char* paginaBoletin(const Sesion& s) { return s.usaBoleta2 == "SI" ? "boletin2" : "boletin"; }

const char* paginaInfoFinal(const Sesion& s) { return s.usaInfoFin2 == "SI" ? "infoFinal2" : "infoFinal"; }

const char* paginaCertificado(const Sesion& s) {
    if (s.usaCertiFin2 == "3") return "certificado3";
    if (s.usaCertiFin2 == "2") return "certificado2";
    return "certificado";
}

std::string imagenesColegio(const std::string& origen, const Sesion& s) {
    return origen + "/images/colegios/" + s.idColegio + "/";
}

}  // namespace orvendal
