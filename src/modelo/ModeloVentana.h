#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "impresion/Lotes.h"
#include "plataforma/Resultado.h"
#include "servicio/Recuento.h"
#include "servicio/Salones.h"
#include "servicio/Seguimiento.h"

namespace orvendal {

struct Sesion;

// A progress bar as the Windows control behaves: a maximum not above the minimum and a value
// outside [minimo, maximo] are refused, and the bar keeps what it had.
class Barra {
  public:
    bool fijarMaximo(int maximo);
    bool fijarValor(int valor);
    bool avanzar() { return fijarValor(valor_ + 1); }
    int minimo() const { return minimo_; }
    int maximo() const { return maximo_; }
    int valor() const { return valor_; }
    bool visible = false;

  private:
    int minimo_ = 0;
    int maximo_ = 100;
    int valor_ = 0;
};

struct Control {
    std::string texto;
    bool visible = true;
    bool habilitado = true;
};

// A box with an OK button: what it says, the longer list behind it, and whether it tells a
// result or warns of something that did not happen.
enum class TipoAviso { informacion, advertencia };
struct Aviso {
    TipoAviso tipo = TipoAviso::informacion;
    std::string texto;
    std::string detalles;  // shown on request; empty: none
};

// The print choices, in the order of their buttons.
enum class OpcionImpresion { imprimir, soloDescargar, guardarPdf };

// The state of the main window's controls, and the window's side of a routine's progress: it
// turns stages, items and messages into what the window shows. Texts are UTF-8. The window shows
// it; tests look at it without a display.
class ModeloVentana final : public Seguimiento {
  public:
    // The controls as the window opens.
    static ModeloVentana inicial();

    // The four panel buttons and the panel shown.
    std::array<Control, 4> botonesPanel;
    int panel = 0;

    // Login, and while it waits what it is doing and its "Cancelar".
    Control usuario, clave, botonConectar, avisoConectado, progresoLogin, cancelarLogin;

    // Download: what a historic holds, the notes, the button, the two bars and their texts.
    Control tituloContenido, itemSalones, itemAlumnos, itemInformeFinal, itemCertificado, itemConsolidado,
        itemMatricula;
    Control avisoImportante, notaCarpeta, notaDuracion, notaSobrescribe;
    Control botonDescargar;
    // "Reintentar fallidos": shown while the historic has items missing or the last run had failures.
    Control botonReintentar;
    Control cancelarDescarga;        // while a run goes
    bool descargaConFallos = false;  // the last run's
    // Set by the front end before a run starts: whether it is a repair. Only a whole run that was
    // not stopped hides "Descargar" for good.
    bool reparando = false;
    Barra barraEtapas, barraElementos;
    Control textoEtapa, textoElemento;

    // Printing: the classroom list, the kind, the period, the print choice, the printer, the
    // button, the bar and the print queue's progress.
    Control pasoSalon, pasoTipo, notaBoletines;
    std::vector<Salon> salones;  // the list's classrooms, a line each
    int salonElegido = -1;
    Control tipoDocumento, periodo;
    std::array<Control, 3> opcionesImpresion;  // "Descargar e Imprimir", "Solo Descargar", "Guardar PDF"
    OpcionImpresion opcionImpresion = OpcionImpresion::imprimir;
    Control etiquetaImpresora, impresora;
    std::vector<std::string> impresoras;  // the printer box's lines
    int impresoraElegida = -1;
    bool leyendoImpresoras = false;  // the printers' list is being read: the box waits for it
    Control botonImprimir, cancelarLote;
    Barra barraLote;
    Control textoCola;

    // The historic browser: each historic with its state, its buttons, and the student search.
    std::vector<std::string> historicos;
    std::vector<std::string> estadosHistoricos;  // beside each historic; empty when not known
    int historicoElegido = -1;
    Control botonVerHistorico, botonProblemas;
    Control tituloBusqueda, botonBuscar, notaBusqueda;

    // The front end's side: a modal box with an OK button, and what it does once a download has ended.
    std::function<void(const Aviso&)> mostrarMensaje;
    std::function<void()> alTerminarDescarga;

    // The storage note names the archive root the historics are written under.
    void fijarArchivo(const std::filesystem::path& raiz);
    // The historic the download about to start writes; its closing box names it.
    std::filesystem::path historicoEnCurso;
    // The period the period box's text names exactly ("Periodo 1" to "Periodo 4"), 1 to 4; else 0.
    int periodoElegido() const;
    // A refusal or a failure of the window's own, in a warning box.
    void advertir(std::string_view texto);

    // An accepted login: the login panel is locked, the school shown, the other panels reachable.
    void aceptarLogin(const Sesion& sesion);
    // The classrooms of the list's lines, after those already there.
    void agregarSalones(const Salones& salones);
    // A kind picked from the list: the heading of the second step, and whether the period is asked.
    void elegirTipo();
    // The printer box is on where a batch would print on it: with "Descargar e Imprimir", or for
    // the enrolment sheets whatever the choice (they are always printed); never while the list is
    // read, nor with no printer (the batch says why when it starts).
    void ajustarImpresora();
    // The batch the print panel's choices make; nothing when the kind's text names no kind.
    std::optional<EleccionLote> eleccionLote() const;
    // Refills the list of historics; the choice is cleared, and so are their states.
    void mostrarHistoricos(const std::vector<std::filesystem::path>& carpetas);
    // The same with a listing's outcome: when it failed, an empty list and its message in a box.
    void mostrarHistoricos(const Resultado<std::vector<std::filesystem::path>>& listado);
    // A choice in the list: it becomes the chosen item and enables its buttons for good.
    void elegirHistorico(int indice);
    // The chosen historic's folder; nothing with nothing chosen.
    std::optional<std::filesystem::path> historicoParaVer() const;
    // The note under a search's results: how many students `texto` found, whether there were more.
    void anotarBusqueda(std::string_view texto, std::size_t hallados, bool recortada);

    void comenzar(Rutina rutina, int etapas) override;
    void etapa(int numero, std::string_view titulo, int elementos) override;
    void parte(int numero, std::string_view titulo) override;
    void elemento(int n, int total, std::string_view nombre) override;
    void avance() override;
    void anotado(const Resultado<>& resultado) override;
    void terminar(Rutina rutina, const Recuento& recuento) override;
    void mensaje(std::string_view texto) override;
    void advertencia(std::string_view texto) override { advertir(texto); }

  private:
    bool enLote() const { return !rutinas_.empty() && rutinas_.back().rutina == Rutina::lote; }
    bool hayLote() const;
    void mostrar(Aviso aviso);
    // A routine under way: its kind, and each failure by the item it was for as the bar named it.
    struct EnCurso {
        Rutina rutina;
        std::string etapa, elemento;
        std::vector<std::string> fallos;
    };
    std::vector<EnCurso> rutinas_;
    // The routine that has just ended, whose closing message comes next, with its failures.
    struct Terminada {
        Rutina rutina;
        Recuento recuento;
        std::vector<std::string> fallos;
    };
    std::optional<Terminada> terminada_;
    bool descargaHecha_ = false;
};

inline constexpr std::array<const char*, 4> kPeriodos = {"Periodo 1", "Periodo 2", "Periodo 3", "Periodo 4"};

}  // namespace orvendal
