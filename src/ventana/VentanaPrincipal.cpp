/*
 * Runs the main window: four stacked panels over one model, with the slow work done on two
 * workers, red_ for the service and disco_ for searches and checks. A panel's signal starts a
 * routine, which sets its flag, refreshes the buttons and hands a task to a worker; the task posts
 * its result back with enHilo, and a terminar method clears the flag, changes the model and calls
 * sincronizar. The model, the flags and the widgets belong to the window's thread, the contents of
 * Rutinas to the workers'. Closing cancels, then waits until nothing is running.
 */
#include "ventana/VentanaPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "descarga/Descarga.h"
#include "descarga/Tarea.h"
#include "historico/CarpetaHistorico.h"
#include "historico/Historicos.h"
#include "historico/IndiceAlumnos.h"
#include "historico/Verificacion.h"
#include "impresion/ColaImpresion.h"
#include "impresion/Lotes.h"
#include "plataforma/Archivos.h"
#include "plataforma/Rutas.h"
#include "servicio/Alumnos.h"
#include "servicio/ClienteServicio.h"
#include "servicio/Contexto.h"
#include "servicio/InicioSesion.h"
#include "servicio/Materias.h"
#include "servicio/Salones.h"
#include "ventana/CajasMensaje.h"
#include "ventana/ColasVentana.h"
#include "ventana/Controles.h"
#include "ventana/PanelDescarga.h"
#include "ventana/PanelHistoricos.h"
#include "ventana/PanelImpresion.h"
#include "ventana/PanelLogin.h"
#include "ventana/SeguimientoVentana.h"
#include "ventana/Teclado.h"

// The banner lives in this library's resources, which a static library must register itself.
static void registrarRecursos() { Q_INIT_RESOURCE(recursos); }

namespace orvendal {
namespace {

constexpr int kAncho = 623;
constexpr int kAlto = 484;
constexpr int kBanner = 140;
// A panel's number is its place in botonesPanel_, its id in the button group and its place in
// sincronizar's array, with the login as 0; a new order has to change in all of them.
constexpr int kPanelDescarga = 1;
constexpr int kPanelImpresion = 2;
constexpr int kPanelHistoricos = 3;
// Students a search shows: a list a person reads, not the whole archive.
constexpr std::size_t kHallazgosMaximos = 100;
// The model is shown again at most this often while a routine reports.
constexpr int kSincroniaMs = 30;
// While the window closes, how often it looks whether what it waits for has ended.
constexpr int kEsperaCierreMs = 50;

// A box's details: each failure with its reason, a line each.
std::string detallesFallos(const std::vector<Fallo>& fallos) {
    std::string detalles;
    for (const auto& f : fallos) detalles.append(f.que).append(": ").append(f.motivo).append("\n");
    return detalles;
}

}  // namespace

// What the routines work with, touched only on the workers' threads: the transport and the
// settings they read, the session, and the collections a download loads.
struct VentanaPrincipal::Rutinas {
    // The context is built on *transporte, so the transport has to stay declared before it:
    // members are built in that order and destroyed in the reverse one.
    Rutinas(Ajustes ajustes, std::unique_ptr<Transporte> t)
        : transporte(std::move(t)), contexto(std::move(ajustes), *transporte) {}
    std::unique_ptr<Transporte> transporte;
    Contexto contexto;
    Sesion sesion;
    Salones salones;
    Alumnos alumnos;
    Materias materias;
};

// One routine of each kind at a time. A login excludes everything, and a download cannot start
// during a batch, but a batch may start during a download: with only enDescarga_ set, login and
// descarga give false and lote gives true.
bool VentanaPrincipal::puedeEmpezar(Accion a) const {
    if (cerrando_) return false;
    switch (a) {
        case Accion::login:
            return !enLogin_ && !enDescarga_ && !enLote_;
        case Accion::descarga:
            return !enLogin_ && !enDescarga_ && !enLote_;
        case Accion::lote:
            return !enLogin_ && !enLote_;
    }
    return false;
}

// Derives the buttons' state from the flags, so it has to be called after each change of enLogin_,
// enDescarga_, enLote_ or conectado_. It writes only to the model; the widgets follow at the next
// sincronizar.
void VentanaPrincipal::ajustarBotones() {
    // Once logged in, "Conectar" stays disabled for good (the login panel is locked).
    if (!conectado_) {
        modelo_.botonConectar.habilitado = puedeEmpezar(Accion::login);
        modelo_.botonConectar.visible = !enLogin_;
        modelo_.cancelarLogin.visible = enLogin_;
        modelo_.progresoLogin.visible = enLogin_;
        modelo_.usuario.habilitado = modelo_.clave.habilitado = !enLogin_;
    }
    modelo_.botonDescargar.habilitado = modelo_.botonReintentar.habilitado = puedeEmpezar(Accion::descarga);
    modelo_.botonImprimir.habilitado = puedeEmpezar(Accion::lote);
}

// The three questions build on each other: this one covers the routines and the disk searches,
// trabajando adds the reading of the printer list, and ocupada adds the print queues still active.
bool VentanaPrincipal::rutinasEnCurso() const { return enLogin_ || enDescarga_ || enLote_ || busquedas_ > 0; }

bool VentanaPrincipal::trabajando() const { return rutinasEnCurso() || modelo_.leyendoImpresoras; }

bool VentanaPrincipal::ocupada() const { return rutinasEnCurso() || colas_->activas() > 0; }

// The settings are kept twice, a copy in ajustes_ for the window and another in Rutinas for the
// workers, so that neither thread reads what the other writes. A null `sistema` or `cajas` is
// replaced by the CUPS system or the real message boxes.
VentanaPrincipal::VentanaPrincipal(Ajustes ajustes, std::unique_ptr<Transporte> transporte,
                                   std::unique_ptr<Escritorio> escritorio, std::unique_ptr<SistemaImpresion> sistema,
                                   std::unique_ptr<Cajas> cajas, std::string trabajoImpresion)
    : escritorio_(std::move(escritorio)),
      cajas_(cajas ? std::move(cajas) : std::make_unique<CajasMensaje>(*this)),
      trabajoImpresion_(std::move(trabajoImpresion)),
      modelo_(ModeloVentana::inicial()),
      ajustes_(ajustes),
      colas_(std::make_unique<ColasVentana>(sistema ? std::move(sistema) : crearSistemaCups())),
      seguimiento_(std::make_unique<SeguimientoVentana>(*this, modelo_, [this] { programarSincronia(); })),
      rutinas_(std::make_unique<Rutinas>(std::move(ajustes), std::move(transporte))),
      red_(std::make_unique<Trabajador>()),
      disco_(std::make_unique<Trabajador>()) {
    // A batch asked for during a download runs between two of its items, on the same worker.
    rutinas_->contexto.intercalado = red_.get();
    disponer();
    prepararModelo();
    conectarPaneles();
    auto* enter = new TeclaEnter(this);
    // Reaches only the buttons that exist by now, so this has to come after disponer; one created
    // later would not answer to Enter.
    for (auto* boton : findChildren<QAbstractButton*>()) boton->installEventFilter(enter);
    login_->enfocarUsuario();
    // Shows the model for the first time, which gives the widgets their texts; abrirATamano comes
    // after it because the size it measures depends on them.
    elegirPanel(0);
    abrirATamano();
}

void VentanaPrincipal::disponer() {
    registrarRecursos();
    setObjectName("ventanaPrincipal");
    setWindowTitle("Historicos Orvendal Version 4.0");
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);

    auto* ventana = new QVBoxLayout(this);
    ventana->setContentsMargins(0, 0, 0, 0);
    ventana->setSpacing(0);
    banner_ = crear<QLabel>(this, "banner");
    imagenBanner_ = QPixmap(":/banner.png");
    banner_->setPixmap(imagenBanner_);
    // As wide as the window, the picture at its own proportions in the middle of it.
    banner_->setAlignment(Qt::AlignCenter);
    // Ignored lets the window be narrower than the picture; otherwise the pixmap's width would set
    // the window's minimum.
    banner_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    banner_->setFixedHeight(kBanner);
    ventana->addWidget(banner_);

    grupoPaneles_ = new QButtonGroup(this);
    filaBotones_ = new QHBoxLayout;
    filaBotones_->setContentsMargins(6, 2, 6, 2);
    filaBotones_->setSpacing(2);
    ventana->addLayout(filaBotones_);
    for (int k = 0; k < 4; ++k) {
        auto* b = crear<QPushButton>(this, QString("botonesPanel_%1").arg(k));
        filaBotones_->addWidget(b, 1);
        b->setCheckable(true);
        // The id is what idClicked passes on to elegirPanel.
        grupoPaneles_->addButton(b, k);
        botonesPanel_[static_cast<std::size_t>(k)] = b;
    }
    login_ = new PanelLogin(modelo_, this);
    descarga_ = new PanelDescarga(modelo_, ajustes_.conexiones, this);
    impresion_ = new PanelImpresion(modelo_, this);
    historicos_ = new PanelHistoricos(modelo_, this);
    // The panels lie exactly on top of each other, in the window's colour; each keeps its room
    // when hidden, so the window fits the largest and keeps its size from panel to panel.
    paneles_ = new QGridLayout;
    ventana->addLayout(paneles_, 1);
    for (QFrame* f : std::initializer_list<QFrame*>{login_, descarga_, impresion_, historicos_}) {
        QSizePolicy politica = f->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        f->setSizePolicy(politica);
        paneles_->addWidget(f, 0, 0);
        f->setAutoFillBackground(true);
        f->setPalette(QApplication::palette());
    }
}

void VentanaPrincipal::prepararModelo() {
    // The widgets are brought up to date before the box appears, so that what is seen behind it
    // agrees with what it says.
    modelo_.mostrarMensaje = [this](const Aviso& aviso) {
        sincronizar();
        cajas_->mostrar(aviso);
    };
    modelo_.fijarArchivo(ajustes_.archivo);
    modelo_.alTerminarDescarga = [this] { listarHistoricos(); };
    // A print command replaces the whole print path: there is no printer to choose then.
    if (!ajustes_.comandoImprimir.empty()) modelo_.etiquetaImpresora.visible = modelo_.impresora.visible = false;
}

void VentanaPrincipal::conectarPaneles() {
    connect(grupoPaneles_, &QButtonGroup::idClicked, this, [this](int k) { elegirPanel(k); });
    connect(login_, &PanelLogin::loginPedido, this, &VentanaPrincipal::conectar);
    // The lambda reads the order's number at the click, not now, so it cancels the latest login;
    // the download and the batch below do the same.
    connect(login_, &PanelLogin::cancelacionPedida, this, [this] { red_->cancelar(ordenLogin_); });
    connect(descarga_, &PanelDescarga::descargaPedida, this, [this] { descargar(false); });
    connect(descarga_, &PanelDescarga::reparacionPedida, this, [this] { descargar(true); });
    connect(descarga_, &PanelDescarga::cancelacionPedida, this, [this] { red_->cancelar(ordenDescarga_); });
    // Counts from the next download on: descargar copies the number when it starts.
    connect(descarga_, &PanelDescarga::conexionesElegidas, this, [this](int n) { ajustes_.conexiones = n; });
    connect(impresion_, &PanelImpresion::lotePedido, this, &VentanaPrincipal::imprimir);
    connect(impresion_, &PanelImpresion::cancelacionPedida, this, [this] { red_->cancelar(ordenLote_); });
    connect(historicos_, &PanelHistoricos::aperturaPedida, this, &VentanaPrincipal::verHistorico);
    connect(historicos_, &PanelHistoricos::verificacionPedida, this, &VentanaPrincipal::verProblemas);
    connect(historicos_, &PanelHistoricos::busquedaPedida, this, &VentanaPrincipal::buscar);
    connect(historicos_, &PanelHistoricos::documentoPedido, this, &VentanaPrincipal::abrirDocumento);
    // Esc stops what the panel shown runs.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { cancelarVisible(); });
    // Ticks only between conectar and terminarLogin, to keep the seconds waited up to date.
    relojLogin_ = new QTimer(this);
    relojLogin_->setInterval(1000);
    connect(relojLogin_, &QTimer::timeout, this, [this] { mostrarEspera(); });
    // What the print queues say, on this thread.
    colas_->alAvanzar = [this](ModoCola modo, int hechas, int total, bool ultima) {
        colaAvanzada(modo, hechas, total, ultima);
    };
    colas_->alTerminar = [this](const ResumenCola& resumen) { colaTerminada(resumen); };
}

void VentanaPrincipal::abrirATamano() {
    // It opens at its designed size, or larger where the font's texts need it (a wrapped note needs
    // more lines when narrower), and the panels' place never gets smaller than that.
    const int ancho = std::max(kAncho, minimumSizeHint().width());
    // heightForWidth gives -1 when the layout's height does not depend on its width, and the
    // maximum then ignores it.
    const int alto = std::max({kAlto, minimumSizeHint().height(), heightForWidth(ancho)});
    paneles_->setColumnMinimumWidth(0, ancho);
    // What is left under the banner and the row of buttons: with a height of 484 and a row of 30,
    // the panels get 484 - 140 - 30 = 314.
    paneles_->setRowMinimumHeight(0, alto - kBanner - filaBotones_->sizeHint().height());
    resize(ancho, alto);
    if (screen()) move(screen()->availableGeometry().center() - rect().center());
}

// The workers stop what they run and end first (their members go last-declared first); then the
// queues, which no routine hands pages to any more.
VentanaPrincipal::~VentanaPrincipal() {
    // The tasks hold `this` and use rutinas_, seguimiento_ and the queues, so both workers have to
    // be gone before the members are destroyed.
    disco_.reset();
    red_.reset();
}

void VentanaPrincipal::programarSincronia() {
    // The first request starts the wait and those that follow within it are covered by the same
    // refresh: ten reports in 30 ms cost one sincronizar.
    if (sincroniaPendiente_) return;
    sincroniaPendiente_ = true;
    QTimer::singleShot(kSincroniaMs, this, [this] {
        // Cleared before the refresh, so that a request made during it starts a new wait instead
        // of being lost.
        sincroniaPendiente_ = false;
        sincronizar();
    });
}

void VentanaPrincipal::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // Narrower than the picture, it shrinks keeping its proportions; wider, it stays as drawn.
    if (imagenBanner_.isNull()) return;
    // Each size is scaled from the picture as loaded, not from the one on display, so that
    // shrinking and widening again does not blur it.
    if (banner_->width() >= imagenBanner_.width())
        banner_->setPixmap(imagenBanner_);
    else
        banner_->setPixmap(
            imagenBanner_.scaled(banner_->width(), kBanner, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Copies the whole model onto the widgets, whatever has changed, so a caller only has to set the
// model first. It touches widgets and so has to run on the window's thread; workers come here
// through enHilo.
void VentanaPrincipal::sincronizar() {
    for (std::size_t k = 0; k < botonesPanel_.size(); ++k) {
        botonesPanel_[k]->setText(qtexto(modelo_.botonesPanel[k].texto));
        aplicar(botonesPanel_[k], modelo_.botonesPanel[k]);
    }
    // setChecked does not emit idClicked, so showing the panel does not call elegirPanel again.
    botonesPanel_[static_cast<std::size_t>(modelo_.panel)]->setChecked(true);
    const std::array<QFrame*, 4> paneles = {login_, descarga_, impresion_, historicos_};
    for (std::size_t k = 0; k < paneles.size(); ++k) paneles[k]->setVisible(static_cast<int>(k) == modelo_.panel);
    login_->mostrar();
    descarga_->mostrar();
    impresion_->mostrar();
    historicos_->mostrar();
}

// Each panel's data is refreshed before sincronizar, so that the panel appears with it. The
// printers are the exception: their list arrives later, through mostrarImpresoras.
void VentanaPrincipal::elegirPanel(int k) {
    modelo_.panel = k;
    // The list is read as the panel opens, so that a root that cannot be read is told then.
    if (k == kPanelHistoricos) listarHistoricos();
    if (k == kPanelDescarga) ajustarReintentar();
    if (k == kPanelImpresion) listarImpresoras();
    sincronizar();
}

// Only the routine of the panel in view is stopped: with the print panel open, Esc cancels the
// batch and leaves a download running.
void VentanaPrincipal::cancelarVisible() {
    if (modelo_.panel == 0 && enLogin_) red_->cancelar(ordenLogin_);
    if (modelo_.panel == kPanelDescarga && enDescarga_) red_->cancelar(ordenDescarga_);
    if (modelo_.panel == kPanelImpresion && enLote_) red_->cancelar(ordenLote_);
}

void VentanaPrincipal::listarHistoricos() {
    // Qualified because the method has the same name as the free function that reads the folder;
    // without it the call would look for the method.
    modelo_.mostrarHistoricos(orvendal::listarHistoricos(ajustes_.archivo));
    // From the record and the files' sizes and times: quick enough for every historic.
    for (const auto& h : modelo_.historicos)
        modelo_.estadosHistoricos.push_back(estadoRapido(rutaDesdeUtf8(h)).texto());
    ajustarReintentar();
}

void VentanaPrincipal::ajustarReintentar() {
    // Before the login there is no session to name the folder, and while a download runs its files
    // are still arriving, so the button is left as it is.
    if (!conectado_ || enDescarga_) return;
    const auto historico = carpetaHistorico(ajustes_.archivo, sesion_);
    // With an error code, a folder that cannot be examined counts as not there instead of
    // throwing.
    std::error_code ec;
    const bool faltan = std::filesystem::exists(historico, ec) && estadoRapido(historico).faltan > 0;
    modelo_.botonReintentar.visible = modelo_.descargaConFallos || faltan;
}

void VentanaPrincipal::listarImpresoras() {
    // Nothing to read when a print command hides the printer box; and one reading at a time, since
    // the flag falls only in mostrarImpresoras.
    if (!modelo_.impresora.visible || modelo_.leyendoImpresoras) return;
    // The print system may be a network server a while away: its list is read off this thread,
    // the box disabled until it comes.
    modelo_.leyendoImpresoras = true;
    modelo_.ajustarImpresora();
    SistemaImpresion& sistema = colas_->sistema();
    // Assigning a jthread joins the one before, but that one has already posted its list if the
    // flag was down, so the window hardly waits.
    lecturaImpresoras_ = std::jthread([this, &sistema] {
        // Shared because a std::function has to be copyable: the copies share one result, which is
        // moved out once.
        auto leidos = std::make_shared<Resultado<std::vector<DestinoImpresion>>>(sistema.destinos());
        // Dropped unread if the window is gone by then.
        enHilo(*this, [this, leidos] { mostrarImpresoras(std::move(*leidos)); });
    });
}

void VentanaPrincipal::mostrarImpresoras(Resultado<std::vector<DestinoImpresion>> destinos) {
    modelo_.leyendoImpresoras = false;
    // The choice is kept by name while the old list is still here, because its place may change: a
    // printer at 1 in the old list may be at 3 in the new one.
    const std::string elegida =
        modelo_.impresoraElegida >= 0 && modelo_.impresoraElegida < static_cast<int>(destinos_.size())
            ? destinos_[static_cast<std::size_t>(modelo_.impresoraElegida)].nombre
            : std::string();
    // A failed reading leaves an empty list, and so no printer chosen.
    destinos_ = destinos ? std::move(destinos).valor() : std::vector<DestinoImpresion>{};
    modelo_.impresoras.clear();
    // The texts keep the order of destinos_, so the index chosen in the box also finds the
    // printer. A name "a" with description "b" reads "a (b)"; an empty or equal description is
    // left out.
    for (const auto& d : destinos_)
        modelo_.impresoras.push_back(
            d.descripcion.empty() || d.descripcion == d.nombre ? d.nombre : d.nombre + " (" + d.descripcion + ")");
    // The user's choice stays; else the setting's printer, else the default one.
    std::string nombre = elegida;
    if (nombre.empty()) {
        auto destino = elegirDestino(destinos_, ajustes_.impresora);
        if (!destino) destino = elegirDestino(destinos_, "");
        if (destino) nombre = destino.valor();
    }
    // Stays at -1 when no printer has that name; imprimir then takes no name from the list.
    modelo_.impresoraElegida = -1;
    for (std::size_t i = 0; i < destinos_.size(); ++i)
        if (destinos_[i].nombre == nombre) modelo_.impresoraElegida = static_cast<int>(i);
    modelo_.ajustarImpresora();
    sincronizar();
}

void VentanaPrincipal::conectar(const std::string& usuario, const std::string& clave) {
    // The second test matters after a login: ajustarBotones no longer touches the button then, and
    // puedeEmpezar alone would let another login through.
    if (!puedeEmpezar(Accion::login) || !modelo_.botonConectar.habilitado) return;
    enLogin_ = true;
    ajustarBotones();
    // Shows the first attempt at once, before the client reports any; it needs enLogin_ already
    // set, or it returns without doing anything.
    intentoLogin(1, 4);
    relojLogin_->start();
    sincronizar();
    // User name and password are copied into the task, which runs after this call has returned.
    // The order's number is kept so that "Cancelar" and Esc can stop it.
    ordenLogin_ = red_->encargar(Trabajador::Clase::normal, [this, usuario, clave](std::stop_token parada) {
        Rutinas& r = *rutinas_;
        ClienteServicio cliente(r.contexto, parada);
        cliente.alIntentar = [this](int intento, int maximo) {
            enHilo(*this, [this, intento, maximo] { intentoLogin(intento, maximo); });
        };
        auto login = iniciarSesion(cliente, r.contexto.ajustes.origenServicio, usuario, clave);
        std::optional<Resultado<Ingreso, RechazoLogin>> visto;
        // Three outcomes travel back in one value: empty when cancelled, an error when refused,
        // the session and classrooms when accepted.
        if (!cliente.cancelado()) visto.emplace(login);
        if (login) {
            r.sesion = login->sesion;
            r.salones = login->salones;
        }
        enHilo(*this, [this, visto = std::move(visto)]() mutable { terminarLogin(std::move(visto)); });
    });
}

void VentanaPrincipal::intentoLogin(int intento, int maximo) {
    // A report still queued when the login has ended is dropped here.
    if (!enLogin_) return;
    // The seconds count from each attempt, not from the first; a steady clock is not upset by
    // changes to the system's time.
    inicioIntento_ = std::chrono::steady_clock::now();
    textoIntento_ =
        "Conectando con el servicio\u2026 intento " + std::to_string(intento) + " de " + std::to_string(maximo);
    mostrarEspera();
}

void VentanaPrincipal::mostrarEspera() {
    const auto esperado =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicioIntento_).count();
    modelo_.progresoLogin.texto = textoIntento_;
    // Whole seconds, cut and not rounded: after 0.9 s nothing is added, after 2.9 s it says "(2
    // s)".
    if (esperado > 0) modelo_.progresoLogin.texto += " (" + std::to_string(esperado) + " s)";
    sincronizar();
}

void VentanaPrincipal::terminarLogin(std::optional<Resultado<Ingreso, RechazoLogin>> login) {
    relojLogin_->stop();
    enLogin_ = false;
    modelo_.progresoLogin.texto.clear();
    // Called while conectado_ is still false, so the fields and "Conectar" come back and
    // "Cancelar" goes. After an accepted login the second call below skips that part and adjusts
    // only the download and print buttons.
    ajustarBotones();
    if (!login) {
        // Stopped: nothing was kept, and nothing needs saying.
        sincronizar();
        // Only after the refresh, because a disabled field does not take the focus.
        login_->enfocarUsuario();
        return;
    }
    if (!*login) {
        const RechazoLogin rechazo = login->error();
        modelo_.advertir(mensajeRechazo(rechazo));
        login_->enfocarRechazo(rechazo);
    } else {
        // The window keeps its own copy of the session; the one in Rutinas is for the tasks.
        sesion_ = login->valor().sesion;
        conectado_ = true;
        modelo_.aceptarLogin(sesion_);
        modelo_.agregarSalones(login->valor().salones);
    }
    ajustarBotones();
    sincronizar();
}

void VentanaPrincipal::descargar(bool soloFaltantes) {
    if (!puedeEmpezar(Accion::descarga)) return;
    enDescarga_ = true;
    ajustarBotones();
    modelo_.reparando = soloFaltantes;
    modelo_.historicoEnCurso = carpetaHistorico(ajustes_.archivo, sesion_);
    sincronizar();
    // Read here, on the window's thread, and carried into the task by value; the task then writes
    // it to the workers' own settings.
    const int conexiones = ajustes_.conexiones;
    ordenDescarga_ =
        red_->encargar(Trabajador::Clase::larga, [this, soloFaltantes, conexiones](std::stop_token parada) {
            Rutinas& r = *rutinas_;
            r.contexto.ajustes.conexiones = conexiones;
            Tarea tarea(r.contexto, r.sesion, *seguimiento_, parada);
            tarea.repararSoloFaltantes(soloFaltantes);
            auto descarga = descargarHistorico(tarea, r.salones, r.alumnos, r.materias);
            std::optional<Fallo> noEmpezada;
            // Only a download that could not start is reported this way; the progress of one that
            // did comes through seguimiento_.
            if (!descarga) noEmpezada = descarga.error();
            enHilo(*this, [this, noEmpezada] { terminarDescarga(noEmpezada); });
        });
}

// Runs after every progress report of the task: they were posted earlier, from the same thread to
// the same window, and Qt delivers them in that order.
void VentanaPrincipal::terminarDescarga(const std::optional<Fallo>& noEmpezada) {
    enDescarga_ = false;
    if (noEmpezada) modelo_.advertir(mensajeNoEmpezada(*noEmpezada));
    modelo_.historicoEnCurso.clear();
    ajustarBotones();
    // Has to follow the fall of enDescarga_, since ajustarReintentar does nothing while a download
    // runs.
    ajustarReintentar();
    sincronizar();
}

void VentanaPrincipal::imprimir(const EleccionLote& eleccion) {
    if (!puedeEmpezar(Accion::lote)) return;
    OpcionesCola opciones = OpcionesCola::desde(ajustes_, eleccion.salida == SalidaLote::guardarPdf);
    // The index is checked against destinos_ before use, because it is -1 when no printer is
    // chosen.
    const int impresora = modelo_.impresoraElegida;
    if (impresora >= 0 && impresora < static_cast<int>(destinos_.size()))
        opciones.impresora = destinos_[static_cast<std::size_t>(impresora)].nombre;
    if (!trabajoImpresion_.empty()) opciones.programaTrabajo = trabajoImpresion_;
    // Removes the progress of an earlier queue before this batch's own arrives.
    modelo_.textoCola.texto.clear();
    enLote_ = true;
    ajustarBotones();
    sincronizar();
    // The queue outlives the batch: the panel comes back once the pages are stored, and the
    // queue goes on handing them on.
    ColaImpresion& cola = colas_->nueva(std::move(opciones));
    // The task only borrows the queue: terminarLote gives it back to colas_ on the window's
    // thread, once ejecutarLote has returned.
    ordenLote_ = red_->encargar(Trabajador::Clase::intercalada, [this, eleccion, &cola](std::stop_token parada) {
        Rutinas& r = *rutinas_;
        Tarea tarea(r.contexto, r.sesion, *seguimiento_, parada);
        auto lote = ejecutarLote(tarea, cola, eleccion);
        std::optional<RechazoLote> rechazo;
        if (!lote) rechazo = lote.error();
        enHilo(*this, [this, &cola, rechazo] { terminarLote(cola, rechazo); });
    });
}

void VentanaPrincipal::terminarLote(ColaImpresion& cola, std::optional<RechazoLote> rechazo) {
    colas_->devolver(cola);
    enLote_ = false;
    ajustarBotones();
    if (rechazo) {
        modelo_.advertir(mensajeRechazo(*rechazo));
        impresion_->enfocarRechazo(*rechazo);
    }
    sincronizar();
}

void VentanaPrincipal::colaAvanzada(ModoCola modo, int hechas, int total, bool ultima) {
    if (!ultima) return;
    modelo_.textoCola.texto = textoAvance(modo, hechas, total);
    // Deferred, so that a run of quick reports costs one refresh.
    programarSincronia();
}

void VentanaPrincipal::colaTerminada(const ResumenCola& resumen) {
    // A queue refused before its first page has said why at once; one cancelled says nothing more,
    // and one given nothing (only stored) has nothing to tell; nor does any while the window closes.
    if (cerrando_ || resumen.rechazo || resumen.cancelada || (resumen.paginas == 0 && resumen.fallos.empty())) return;
    Aviso aviso{resumen.fallos.empty() ? TipoAviso::informacion : TipoAviso::advertencia, lineaResumen(resumen),
                detallesFallos(resumen.fallos)};
    // With two failures the summary gains the line "2 fallaron; vea los detalles", and the details
    // hold two lines, one for each.
    if (!resumen.fallos.empty())
        aviso.texto.append("\n").append(std::to_string(resumen.fallos.size())).append(" fallaron; vea los detalles");
    sincronizar();
    // The folder is offered only when there is something to see in it: a PDF queue that delivered
    // at least one page and has a folder. Otherwise the summary is shown without a question.
    if (resumen.modo != ModoCola::pdf || resumen.entregadas == 0 || resumen.carpetaPdf.empty()) {
        cajas_->mostrar(aviso);
        return;
    }
    aviso.texto.append("\n\n\u00bfAbrir la carpeta de los PDF?");
    if (!cajas_->preguntar(aviso)) return;
    if (auto abierta = escritorio_->abrir(utf8DeRuta(resumen.carpetaPdf)); !abierta)
        modelo_.advertir(std::string("No se pudo abrir la carpeta ")
                             .append(utf8DeRuta(resumen.carpetaPdf))
                             .append(": ")
                             .append(abierta.error().motivo));
}

void VentanaPrincipal::verHistorico(const std::filesystem::path& historico) {
    if (auto abierto = orvendal::verHistorico(*escritorio_, historico); !abierto)
        modelo_.advertir("No se pudo abrir el historico: " + abierto.error().motivo);
    sincronizar();
}

void VentanaPrincipal::verProblemas(const std::filesystem::path& historico, int filaHistorico) {
    // busquedas_ also serves as a lock shared with buscar: a second check or search is ignored
    // until the first has answered. It keeps each override cursor paired with one restore, too.
    if (busquedas_ > 0) return;
    ++busquedas_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fila = static_cast<std::size_t>(filaHistorico);
    disco_->encargar(Trabajador::Clase::normal, [this, h = historico, fila](std::stop_token) {
        auto v = std::make_shared<Verificacion>(verificar(h));
        enHilo(*this, [this, v, fila] {
            --busquedas_;
            QApplication::restoreOverrideCursor();
            cajas_->mostrar(avisoProblemas(*v));
            // What the check found is the state from now on.
            if (fila < modelo_.estadosHistoricos.size()) modelo_.estadosHistoricos[fila] = v->estado().texto();
            sincronizar();
        });
    });
}

void VentanaPrincipal::buscar(const std::string& texto, const std::optional<std::string>& anio) {
    if (busquedas_ > 0) return;
    // The results of the previous search go first, so that they are never seen next to the new
    // text; an empty text stops there and only clears the note.
    historicos_->vaciarBusqueda();
    if (texto.empty()) {
        modelo_.notaBusqueda.texto.clear();
        sincronizar();
        return;
    }
    ++busquedas_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The root is copied here because ajustes_ belongs to the window's thread.
    disco_->encargar(Trabajador::Clase::normal, [this, texto, anio, raiz = ajustes_.archivo](std::stop_token) {
        // Brings the index up to date first, and rebuilds it when it is missing or damaged.
        auto busqueda = std::make_shared<Resultado<Busqueda>>(buscarAlumnos(raiz, texto, anio, kHallazgosMaximos));
        enHilo(*this, [this, busqueda, texto] {
            --busquedas_;
            QApplication::restoreOverrideCursor();
            if (!*busqueda) {
                modelo_.notaBusqueda.texto.clear();
                modelo_.advertir("No se pudo buscar en el \u00edndice de alumnos " + busqueda->error().que + ": " +
                                 busqueda->error().motivo);
                sincronizar();
                return;
            }
            historicos_->mostrarBusqueda(busqueda->valor());
            modelo_.anotarBusqueda(texto, (*busqueda)->hallazgos.size(), (*busqueda)->recortada);
            sincronizar();
        });
    });
}

void VentanaPrincipal::abrirDocumento(const std::string& ruta) {
    // An empty path means there is no document to open, and is not reported as a failure.
    if (ruta.empty()) return;
    if (auto abierto = escritorio_->abrir(ruta); !abierto)
        modelo_.advertir("No se pudo abrir " + ruta + ": " + abierto.error().motivo);
    sincronizar();
}

// One line for each thing that closing would interrupt; an empty result lets closeEvent go on
// without asking. Reading the printer list is not mentioned, since nothing is lost with it.
std::string VentanaPrincipal::loQueSePierde() const {
    std::string lineas;
    // The line break goes before each line except the first, so the text neither begins nor ends
    // with one.
    auto linea = [&](const std::string& l) { lineas.append(lineas.empty() ? "" : "\n").append(l); };
    if (enLogin_) linea("Se est\u00e1 conectando con el servicio");
    if (enDescarga_) linea("Se est\u00e1 descargando el hist\u00f3rico " + nombreHistorico(sesion_));
    if (enLote_) linea("Se est\u00e1 guardando un lote de " + modelo_.tipoDocumento.texto);
    if (busquedas_ > 0) linea("Se est\u00e1 revisando el archivo de hist\u00f3ricos");
    if (const auto [pendientes, total] = colas_->paginasPendientes(); pendientes > 0)
        linea("Quedan " + std::to_string(pendientes) + " de " + std::to_string(total) +
              " p\u00e1ginas por enviar a la impresora");
    return lineas;
}

void VentanaPrincipal::closeEvent(QCloseEvent* evento) {
    // Qt never closes the window by itself: the event is refused every time, and the end is told
    // by cerrada once all work has stopped.
    evento->ignore();
    if (cerrando_) return;
    const std::string perdido = loQueSePierde();
    if (!perdido.empty()) {
        Aviso aviso{TipoAviso::advertencia,
                    perdido + "\n\nSi cierra ahora, se cancela lo que falta; lo ya guardado se conserva.",
                    {}};
        if (!cajas_->preguntarCierre(aviso)) return;
    }
    // From here puedeEmpezar refuses any new routine, queues end without a box, and another close
    // event changes nothing.
    cerrando_ = true;
    hide();
    // Each routine stops at once and cleans up; a page already in a print job still reaches the
    // printer, the pages not started do not.
    for (int orden : {ordenLogin_, ordenDescarga_, ordenLote_}) red_->cancelar(orden);
    colas_->detenerTodas();
    cerrarAlTerminar();
}

// Looks again every 50 ms by timer instead of blocking. The flags that ocupada reads are cleared
// by calls queued to this thread, so a wait that held up the event loop would never see them fall.
void VentanaPrincipal::cerrarAlTerminar() {
    // Both sides are asked: the flags cover results not yet delivered to the window, the workers
    // what they are still running.
    if (ocupada() || red_->ocupado() || disco_->ocupado()) {
        QTimer::singleShot(kEsperaCierreMs, this, [this] { cerrarAlTerminar(); });
        return;
    }
    emit cerrada();
}

}  // namespace orvendal
