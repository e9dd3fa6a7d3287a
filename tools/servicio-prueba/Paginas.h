#pragma once

#include <string>

#include "Escuela.h"

// The HTML pages and scripts of the substitute service. `origen` is the address the client used
// ("http://127.0.0.1:PORT"); pages refer to the service's images through it, as the real one does.
namespace orvendal::prueba {

std::string paginaIndice(const Escuela& e, const std::string& origen);
std::string paginaSalon(const Escuela& e, const std::string& origen, const Salon& s);
std::string paginaConsolidado(const Escuela& e, const std::string& origen, const Salon& s, bool fallas);
// kind: infoFinal, infoFinal2, certificado, certificado2, certificado3, hojaMatricula, pazYsalvo,
// boletin, boletin2, reporte (observer), infoAlumno. `periodo` only for report cards.
std::string paginaAlumno(const Escuela& e, const std::string& origen, const Alumno& a, const std::string& tipo,
                         const std::string& periodo = {});
std::string paginaPlanilla(const Escuela& e, const std::string& origen, const std::string& id);

// The two script libraries the offline pages load.
std::string scriptHerramientas();
std::string scriptOrdenador();

}  // namespace orvendal::prueba
