#pragma once

namespace orvendal {

class Tarea;
class Alumnos;

// Per student: the final report, the final certificate, the enrolment sheet, the information
// page and, where the service has one, the photo.
void descargarInformesFinales(Tarea& tarea, const Alumnos& alumnos);
void descargarCertificados(Tarea& tarea, const Alumnos& alumnos);
void descargarMatriculas(Tarea& tarea, const Alumnos& alumnos);
void descargarInfoAlumnos(Tarea& tarea, const Alumnos& alumnos);
void descargarFotos(Tarea& tarea, const Alumnos& alumnos);

}  // namespace orvendal
