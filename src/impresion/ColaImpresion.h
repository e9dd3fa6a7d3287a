#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "impresion/Papel.h"
#include "plataforma/Resultado.h"

namespace orvendal {

struct Ajustes;
class SistemaImpresion;

// Where a queue's pages go: to a CUPS destination, to PDF files, or to the user's print command.
enum class ModoCola { impresora, pdf, comando };

// One stored page of a batch, in class order.
struct PaginaCola {
    std::filesystem::path pagina;
    std::string nombre{};  // its PDF's name without ".pdf": "<id> <name>", fit to be a file name
};

// What a batch tells its queue before its first page.
struct InfoLote {
    std::string titulo{};                // the whole batch's PDF is named after it
    std::filesystem::path carpetaPdf{};  // where its PDFs go unless the settings name a folder
    std::filesystem::path raiz{};        // the archive root: what its pages may load lies below it
    int previstas = 0;                   // the records of its list: the pages it expects to store
};

// How a queue ended.
struct ResumenCola {
    ModoCola modo = ModoCola::impresora;
    std::string destino;               // the printer's name, the PDF folder, or the command's program
    std::filesystem::path carpetaPdf;  // "Guardar PDF": the folder holding the files
    std::filesystem::path pdfLote;     // "Guardar PDF": the whole batch in one file; empty when not made
    int paginas = 0;                   // pages the queue was given
    int entregadas = 0;                // handed to CUPS, saved, or taken by the command
    std::vector<Fallo> fallos;         // each page (or the batch PDF) that failed, and why
    std::optional<Fallo> rechazo;      // why nothing could be handed on at all (no printer)
    bool cancelada = false;
};

// The summary's line: how many pages went where.
std::string lineaResumen(const ResumenCola& resumen);
// The progress line: "Imprimiendo 5 de 40", "Guardando PDF 5 de 40".
std::string textoAvance(ModoCola modo, int hechas, int total);

// What a queue tells its front end. Both are called from the queue's own thread: a window must
// take them over to its own thread before it touches a widget.
class AvisosCola {
  public:
    virtual ~AvisosCola() = default;
    // `hechas` pages of `total` are done (handed on or failed); total grows while the batch stores.
    virtual void avance(int /*hechas*/, int /*total*/) {}
    // The queue has ended; called once.
    virtual void terminada(const ResumenCola& /*resumen*/) {}
};

struct OpcionesCola {
    ModoCola modo = ModoCola::impresora;
    std::string impresora{};             // empty: the default destination
    std::optional<Papel> papel{};        // empty: the destination's default, else carta
    std::filesystem::path carpetaPdf{};  // empty: the batch's own pdf/ folder
    std::vector<std::string> comando{};  // ModoCola::comando: the program and its arguments
    int simultaneas = 2;                 // pages rendering (or in the command) at once
    std::chrono::seconds limite{120};    // one page's job
    std::string programaTrabajo{};       // the rendering job; empty: orvendal-imprimir beside this program

    // The options the settings give for a batch that prints (`pdf` false) or saves PDFs.
    static OpcionesCola desde(const Ajustes& ajustes, bool pdf);
};

// A batch's print queue. The batch hands it each stored page in class order; a thread of its own
// renders at most `simultaneas` at a time, each in an orvendal-imprimir job (a sandboxed browser
// that ends when the job ends or this queue goes), and hands the results on in class order: to
// CUPS, as PDF files plus one PDF of the whole batch, or to the print command, waited for.
class ColaImpresion {
  public:
    ColaImpresion(OpcionesCola opciones, SistemaImpresion& sistema, AvisosCola& avisos);
    // Cancels what is left and waits for its thread: no job of it outlives it.
    ~ColaImpresion();
    ColaImpresion(const ColaImpresion&) = delete;
    ColaImpresion& operator=(const ColaImpresion&) = delete;

    // Whether pages can be handed on at all (a destination exists, the programs are there); asked
    // once, before the first page. When not, the pages given later are only counted as not handed.
    Resultado<> revisar();
    void comenzar(InfoLote info);
    void agregar(PaginaCola pagina);
    // No more pages: the queue ends once it has handed on those it has.
    void cerrar();
    // Starts no job more: those under way end, are handed on in order, and the queue ends; the
    // pages never started are counted as not handed on. Nothing is killed.
    void detener();
    // Ends every job now; what was not handed on is left.
    void cancelar();
    // Waits until the queue ends, and gives its summary.
    ResumenCola esperar();
    // The pages of the whole batch, as far as they are known (those expected until it is closed),
    // and of them those not yet handed on (or failed): what would be lost if the queue stopped now.
    int pendientes() const;
    int paginas() const;
    const OpcionesCola& opciones() const { return opciones_; }

  private:
    struct Trabajo;
    void trabajar();
    // A cancelled queue's jobs under way are told to end, and ended if they have not in 5 s; their
    // pages count as not handed on.
    void cortarTrabajos();
    void lanzar(std::size_t indice);
    void atender();
    void entregarEnOrden();
    void unirPdf();
    void acabar(std::unique_lock<std::mutex>& cerrojo);
    int paginasConocidas() const;  // with the mutex held

    OpcionesCola opciones_;
    SistemaImpresion& sistema_;
    AvisosCola& avisos_;

    mutable std::mutex mutex_;
    std::condition_variable cambio_;
    InfoLote info_;
    std::vector<PaginaCola> paginas_;
    bool cerrada_ = false;
    bool cancelada_ = false;
    bool detenida_ = false;
    bool acabada_ = false;
    int hechas_ = 0;  // handed on or failed, as avance() told them
    std::optional<Fallo> rechazo_;
    bool revisada_ = false;

    // Only the queue's thread touches these.
    std::vector<std::unique_ptr<Trabajo>> trabajos_;
    std::size_t siguienteLanzar_ = 0;
    std::size_t siguienteEntregar_ = 0;
    std::string destino_;
    Papel papel_ = kCarta;
    bool papelElegido_ = false;
    std::filesystem::path temporal_;
    std::vector<std::filesystem::path> pdfs_;
    ResumenCola resumen_;
    std::thread hilo_;
};

}  // namespace orvendal
