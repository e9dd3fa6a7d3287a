#pragma once

namespace orvendal {

class Module1;
class tcAlumnos;

// Per student: the final report, the final certificate, the enrolment sheet, the information
// page and, where the service has one, the photo.
void downInfoFinal(Module1& m, tcAlumnos& alumnos);
void downCertificado(Module1& m, tcAlumnos& alumnos);
void downHojaMat(Module1& m, tcAlumnos& alumnos);
void downInfoAlumno(Module1& m, tcAlumnos& alumnos);
void downFotosAlumno(Module1& m, tcAlumnos& alumnos);

}  // namespace orvendal
