#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plataforma/Resultado.h"
#include "servicio/Recuento.h"

namespace orvendal {

class ColaImpresion;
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

// What a batch does with the pages it stores: "Solo Descargar", "Descargar e Imprimir", "Guardar PDF".
enum class SalidaLote { soloDescargar, imprimir, guardarPdf };

// What the user chose for a batch.
struct EleccionLote {
    TipoLote tipo = TipoLote::boletines;
    long long salon = 0;  // the classroom, numeroSalon(); 0 or less: none chosen
    int periodo = 0;      // 1 to 4; 0: none chosen
    SalidaLote salida = SalidaLote::imprimir;
};

// Why a batch did not start; nothing was requested.
enum class RechazoLote { sinSalon, sinPeriodo, historicoOcupado, hojasSinDescargar };
inline constexpr const char* kSeleccioneSalon = "Seleccione un Salon";
inline constexpr const char* kSeleccionePeriodo = "Seleccione el Periodo";
inline constexpr const char* kHistoricoOcupado =
    "Otra ejecuci\u00f3n est\u00e1 escribiendo este hist\u00f3rico; espere a que termine e int\u00e9ntelo de nuevo";
inline constexpr const char* kHojasSinDescargar =
    "Las hojas de matricula todavia no estan en el historico: descargue primero el historico";
const char* mensajeRechazo(RechazoLote rechazo);
inline constexpr const char* kLoteCancelado = "Lote cancelado; se conservan las versiones anteriores";

// A batch: stores one offline page per record of the chosen classroom in the historic and, unless
// "Solo Descargar" was chosen, hands each stored page on in class order. The enrolment sheets are
// the pages the download stored, handed on whatever the choice; before the historic holds them
// the batch does not start. Before the first page it asks whether pages can be handed on at all,
// and says at once (Seguimiento::advertencia) when not; the pages are stored all the same. A page
// is handed on only once the images it shows (the logo and the kind's own) are stored: as it is
// stored when the historic already holds them all, else with the others right after the batch
// fetched them, whether or not they arrived. Gives what the batch tried to store and what failed,
// or why it did not start.
//
// The pages go to the print queue, and this returns once they are stored; the queue goes on in
// its own thread and is closed (no more pages) when this returns, whatever the outcome. A batch
// asked to stop (Tarea::cancelada) asks for no record more and stops its queue: the pages already
// in a print job are handed on, the others are not.
Resultado<Recuento, RechazoLote> ejecutarLote(Tarea& tarea, ColaImpresion& cola, const EleccionLote& eleccion);

// The line a batch with failures ends with; empty when none failed.
std::string lineaFallosLote(int fallidas, int paginas);

}  // namespace orvendal
