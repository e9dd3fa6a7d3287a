#pragma once

#include <string>

#include "service/Module1.h"

namespace orvendal {

class Shell;

inline constexpr const char* kSeleccioneSalon = "Seleccione un Salon";
inline constexpr const char* kSeleccionePeriodo = "Seleccione el Periodo";

// The seven kinds, as ComboTipo lists them.
inline constexpr const char* kTipos[] = {"Boletines",  "Informe Final",  "Certificado Final", "Paz Y Salvos",
                                         "Observador", "Hoja Matricula", "Planilla Trabajo"};

// A kind picked from ComboTipo's list: the heading Label7 item 2 and whether Combo1 shows.
void ComboTipo_Click(Module1& m);

// "Imprimir": the batch whose kind is ComboTipo's text exactly; any other text does nothing.
// Gives what the batch tried to store (or print) and what failed.
Cuenta Command2_Click(Module1& m, Shell& shell);

// The batches. Each reads the chosen classroom (and, for report cards, the period) from the
// window, stores one offline page per record in the historic and, with "Descargar e Imprimir",
// hands each stored page to the shell's "print".
Cuenta imprimirBoletines(Module1& m, Shell& shell);
Cuenta imprimirInformes(Module1& m, Shell& shell);
Cuenta imprimirCertificados(Module1& m, Shell& shell);
Cuenta imprimirPazYSalvos(Module1& m, Shell& shell);
Cuenta imprimirObservador(Module1& m, Shell& shell);
Cuenta imprimirPlanillas(Module1& m, Shell& shell);
// Prints the enrolment sheets the download stored; requests no page.
Cuenta imprimirMatriculas(Module1& m, Shell& shell);

// The line a batch with failures ends with; empty when none failed.
std::string lineaFallosLote(int fallidas, int paginas);

}  // namespace orvendal
