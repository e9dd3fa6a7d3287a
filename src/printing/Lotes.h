#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Resultado.h"
#include "service/Recuento.h"

namespace orvendal {

class Escritorio;
class Tarea;

// The seven kinds of batch, in the order the kind list shows them.
enum class TipoLote {
    boletines,
    informeFinal,
    certificadoFinal,
    pazYSalvos,
    observador,
    hojaMatricula,
    planillaTrabajo
};
inline constexpr const char* kTipos[] = {"Boletines",  "Informe Final",  "Certificado Final", "Paz Y Salvos",
                                         "Observador", "Hoja Matricula", "Planilla Trabajo"};

// The kind whose name is exactly `nombre`; nothing for any other text.
std::optional<TipoLote> tipoPorNombre(std::string_view nombre);

// What the print panel shows for a kind picked from the list: the heading of its second step and
// whether the period is asked for.
struct EncabezadoLote {
    const char* titulo;
    bool conPeriodo;
};
EncabezadoLote encabezadoLote(std::string_view nombre);

// What the user chose for a batch.
struct EleccionLote {
    TipoLote tipo = TipoLote::boletines;
    long long salon = 0;   // the classroom id; 0 or less: none chosen
    int periodo = 0;       // 1 to 4; 0: none chosen
    bool imprimir = true;  // "Descargar e Imprimir"; false: "Solo Descargar"
};

// Why a batch did not start; nothing was requested.
enum class RechazoLote { sinSalon, sinPeriodo, historicoOcupado };
inline constexpr const char* kSeleccioneSalon = "Seleccione un Salon";
inline constexpr const char* kSeleccionePeriodo = "Seleccione el Periodo";
inline constexpr const char* kHistoricoOcupado =
    "Otra ejecuci\u00f3n est\u00e1 escribiendo este hist\u00f3rico; espere a que termine e int\u00e9ntelo de nuevo";
const char* mensajeRechazo(RechazoLote rechazo);

// A batch: stores one offline page per record of the chosen classroom in the historic and, when
// printing was chosen, hands each stored page to the desktop's "print". The enrolment sheets are
// the pages the download stored, printed whatever the choice. Gives what the batch tried to
// store (or print) and what failed, or why it did not start.
Resultado<Recuento, RechazoLote> ejecutarLote(Tarea& tarea, Escritorio& escritorio, const EleccionLote& eleccion);

// The line a batch with failures ends with; empty when none failed.
std::string lineaFallosLote(int fallidas, int paginas);

}  // namespace orvendal
