#include "app/VentanaPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "app/ColasVentana.h"
#include "app/Controles.h"
#include "app/PanelDescarga.h"
#include "app/PanelHistoricos.h"
#include "app/PanelImpresion.h"
#include "app/PanelLogin.h"
#include "app/Teclado.h"
#include "archivo/IndiceAlumnos.h"
#include "archivo/Verificacion.h"
#include "download/Descarga.h"
#include "platform/Archivos.h"
#include "platform/Rutas.h"
#include "printing/ColaImpresion.h"
#include "printing/LineaSalon.h"
#include "printing/Lotes.h"
#include "service/CarpetaHistorico.h"
#include "service/ClienteServicio.h"
#include "service/Historicos.h"
#include "service/InicioSesion.h"
#include "service/Tarea.h"

// The banner lives in this library's resources, which a static library must register itself.
static void registrarRecursos() { Q_INIT_RESOURCE(recursos); }

namespace orvendal {
namespace {

constexpr int kAncho = 623;
constexpr int kAlto = 484;
constexpr int kBanner = 140;
constexpr int kPanelDescarga = 1;
constexpr int kPanelImpresion = 2;
constexpr int kPanelHistoricos = 3;
// Students a search shows: a list a person reads, not the whole archive.
constexpr std::size_t kHallazgosMaximos = 100;

SalidaLote salidaDe(OpcionImpresion opcion) {
    switch (opcion) {
        case OpcionImpresion::soloDescargar:
            return SalidaLote::soloDescargar;
        case OpcionImpresion::guardarPdf:
            return SalidaLote::guardarPdf;
        case OpcionImpresion::imprimir:
            break;
    }
    return SalidaLote::imprimir;
}

// A box's details: each failure with its reason, a line each.
std::string detallesFallos(const std::vector<Fallo>& fallos) {
    std::string detalles;
    for (const auto& f : fallos) detalles.append(f.que).append(": ").append(f.motivo).append("\n");
    return detalles;
}

// A box shows its title whole: Qt sizes a message box by its text alone.
void anchoParaTitulo(QMessageBox& caja) {
    if (auto* rejilla = qobject_cast<QGridLayout*>(caja.layout())) {
        const int ancho = caja.fontMetrics().horizontalAdvance(caja.windowTitle()) + 160;
        rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), rejilla->rowCount(),
                         0, 1, rejilla->columnCount());
    }
}

}  // namespace

// Marks an action as running for its whole length, the buttons that would start it again or
// start a conflicting one disabled from its first step.
class VentanaPrincipal::EnCurso {
  public:
    EnCurso(VentanaPrincipal& v, Accion a) : v_(v), bandera_(bandera(v, a)) {
        bandera_ = true;
        v_.ajustarBotones();
        v_.sincronizar();
    }
    ~EnCurso() {
        bandera_ = false;
        v_.ajustarBotones();
        v_.sincronizar();
    }
    EnCurso(const EnCurso&) = delete;
    EnCurso& operator=(const EnCurso&) = delete;

  private:
    static bool& bandera(VentanaPrincipal& v, Accion a) {
        return a == Accion::login ? v.enLogin_ : a == Accion::descarga ? v.enDescarga_ : v.enLote_;
    }
    VentanaPrincipal& v_;
    bool& bandera_;
};

bool VentanaPrincipal::puedeEmpezar(Accion a) const {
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

void VentanaPrincipal::ajustarBotones() {
    // Once logged in, "Conectar" stays disabled for good (the login panel is locked).
    if (!conectado_) {
        modelo_.botonConectar.habilitado = puedeEmpezar(Accion::login);
        modelo_.usuario.habilitado = modelo_.clave.habilitado = !enLogin_;
    }
    modelo_.botonDescargar.habilitado = modelo_.botonReintentar.habilitado = puedeEmpezar(Accion::descarga);
    modelo_.botonImprimir.habilitado = puedeEmpezar(Accion::lote);
}

VentanaPrincipal::VentanaPrincipal(Ajustes ajustes, std::unique_ptr<Transporte> transporte,
                                   std::unique_ptr<Escritorio> escritorio, std::unique_ptr<SistemaImpresion> sistema)
    : transporte_(std::move(transporte)),
      escritorio_(std::move(escritorio)),
      modelo_(ModeloVentana::inicial()),
      contexto_(std::move(ajustes), *transporte_),
      colas_(std::make_unique<ColasVentana>(sistema ? std::move(sistema) : crearSistemaCups())) {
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
    banner_->setPixmap(QPixmap(":/banner.png"));
    banner_->setScaledContents(true);
    // As wide as the window, whatever the picture's own width.
    banner_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    banner_->setFixedHeight(kBanner);
    ventana->addWidget(banner_);

    grupoPaneles_ = new QButtonGroup(this);
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(6, 2, 6, 2);
    fila->setSpacing(2);
    ventana->addLayout(fila);
    for (int k = 0; k < 4; ++k) {
        auto* b = crear<QPushButton>(this, QString("botonesPanel_%1").arg(k));
        fila->addWidget(b, 1);
        b->setCheckable(true);
        grupoPaneles_->addButton(b, k);
        botonesPanel_[static_cast<std::size_t>(k)] = b;
    }
    login_ = new PanelLogin(this);
    descarga_ = new PanelDescarga(this);
    impresion_ = new PanelImpresion(this);
    historicos_ = new PanelHistoricos(this);
    // The panels lie exactly on top of each other, in the window's colour; each keeps its room
    // when hidden, so the window fits the largest and keeps its size from panel to panel.
    auto* paneles = new QGridLayout;
    ventana->addLayout(paneles, 1);
    for (QFrame* f : std::initializer_list<QFrame*>{login_, descarga_, impresion_, historicos_}) {
        QSizePolicy politica = f->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        f->setSizePolicy(politica);
        paneles->addWidget(f, 0, 0);
        f->setAutoFillBackground(true);
        f->setPalette(QApplication::palette());
    }

    mostrarMensaje = [this](const Aviso& aviso) {
        // Messages can carry the service's text: shown as written, never as markup.
        QMessageBox caja(aviso.tipo == TipoAviso::advertencia ? QMessageBox::Warning : QMessageBox::Information,
                         kTituloPrograma, qtexto(aviso.texto), QMessageBox::Ok, this);
        caja.setTextFormat(Qt::PlainText);
        if (!aviso.detalles.empty()) caja.setDetailedText(qtexto(aviso.detalles));
        anchoParaTitulo(caja);
        caja.exec();
    };
    preguntar = [this](const Aviso& aviso) {
        QMessageBox caja(QMessageBox::Question, kTituloPrograma, qtexto(aviso.texto),
                         QMessageBox::Yes | QMessageBox::No, this);
        caja.setTextFormat(Qt::PlainText);
        caja.setDefaultButton(QMessageBox::Yes);
        caja.button(QMessageBox::Yes)->setText(QString::fromUtf8("S\u00ed"));
        caja.button(QMessageBox::No)->setText("No");
        if (!aviso.detalles.empty()) caja.setDetailedText(qtexto(aviso.detalles));
        anchoParaTitulo(caja);
        return caja.exec() == QMessageBox::Yes;
    };
    terminar = [] {
        // Whatever is running is abandoned; a file being written is its temporary one, gone too.
        archivos::descartarTemporalesAbiertos();
        std::_Exit(0);
    };
    modelo_.hacerEventos = [this] {
        sincronizar();
        QCoreApplication::processEvents();
    };
    modelo_.mostrarMensaje = [this](const Aviso& aviso) {
        sincronizar();
        mostrarMensaje(aviso);
    };
    modelo_.fijarArchivo(contexto_.ajustes.archivo);
    modelo_.alTerminarDescarga = [this] { listarHistoricos(); };
    // A print command replaces the whole print path: there is no printer to choose then.
    if (!contexto_.ajustes.comandoImprimir.empty())
        modelo_.etiquetaImpresora.visible = modelo_.impresora.visible = false;
    colas_->alAvanzar = [this](ModoCola modo, int hechas, int total, bool ultima) {
        colaAvanzada(modo, hechas, total, ultima);
    };
    colas_->alTerminar = [this](const ResumenCola& resumen) { colaTerminada(resumen); };

    connect(grupoPaneles_, &QButtonGroup::idClicked, this, [this](int k) { elegirPanel(k); });
    connect(login_->botonConectar, &QPushButton::clicked, this, [this] { conectar(); });
    connect(login_->usuario, &QLineEdit::returnPressed, login_->clave, [this] { login_->clave->setFocus(); });
    connect(login_->clave, &QLineEdit::returnPressed, this, [this] { conectar(); });
    connect(descarga_->botonDescargar, &QPushButton::clicked, this, [this] { descargar(); });
    connect(descarga_->botonReintentar, &QPushButton::clicked, this, [this] { descargar(true); });
    descarga_->conexiones->setValue(contexto_.ajustes.conexiones);
    connect(descarga_->conexiones, &QSpinBox::valueChanged, this, [this](int n) { contexto_.ajustes.conexiones = n; });
    connect(impresion_->botonImprimir, &QPushButton::clicked, this, [this] { imprimir(); });

    // Every choice reaches the model as it is made, so that no refresh can undo it.
    connect(impresion_->grupoImpresion, &QButtonGroup::idClicked, this, [this](int id) {
        modelo_.opcionImpresion = static_cast<OpcionImpresion>(id);
        ajustarImpresora();
        sincronizar();
    });
    connect(impresion_->impresora, &QComboBox::currentIndexChanged, this,
            [this](int fila) { modelo_.impresoraElegida = fila; });
    connect(impresion_->salones, &QListWidget::itemSelectionChanged, this, [this] {
        // A row cleared with Ctrl+click is no choice, though it keeps the focus.
        const auto elegidos = impresion_->salones->selectedItems();
        modelo_.salonElegido = elegidos.isEmpty() ? -1 : impresion_->salones->row(elegidos.front());
    });
    connect(impresion_->tipoDocumento, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { modelo_.tipoDocumento.texto = t.toStdString(); });
    connect(impresion_->periodo, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { modelo_.periodo.texto = t.toStdString(); });
    // A kind picked from the list (typing does not count).
    connect(impresion_->tipoDocumento, &QComboBox::activated, this, [this] { elegirTipo(); });
    connect(historicos_->historicos, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        modelo_.elegirHistorico(historicos_->historicos->indexOfTopLevelItem(item));
        sincronizar();
    });
    // Enter or a double click on a historic opens it.
    connect(historicos_->historicos, &QTreeWidget::itemActivated, this, [this] { verHistorico(); });
    connect(historicos_->botonVerHistorico, &QPushButton::clicked, this, [this] { verHistorico(); });
    connect(historicos_->botonProblemas, &QPushButton::clicked, this, [this] { verProblemas(); });
    connect(historicos_->botonBuscar, &QPushButton::clicked, this, [this] { buscar(); });
    connect(historicos_->textoBusqueda, &QLineEdit::returnPressed, this, [this] { buscar(); });
    connect(historicos_->resultadosBusqueda, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { abrirDocumento(item->data(4, kRolRuta).toString().toStdString()); });

    auto* enter = new TeclaEnter(this);
    for (auto* boton : findChildren<QAbstractButton*>()) boton->installEventFilter(enter);
    login_->usuario->setFocus();

    elegirPanel(0);
    // It opens at its designed size, or larger where the font's texts need it (a wrapped note needs
    // more lines when narrower), and the panels' place never gets smaller than that.
    const int ancho = std::max(kAncho, minimumSizeHint().width());
    const int alto = std::max({kAlto, minimumSizeHint().height(), heightForWidth(ancho)});
    paneles->setColumnMinimumWidth(0, ancho);
    paneles->setRowMinimumHeight(0, alto - kBanner - fila->sizeHint().height());
    resize(ancho, alto);
    if (screen()) move(screen()->availableGeometry().center() - rect().center());
}

VentanaPrincipal::~VentanaPrincipal() = default;

void VentanaPrincipal::sincronizar() {
    for (std::size_t k = 0; k < botonesPanel_.size(); ++k) {
        botonesPanel_[k]->setText(qtexto(modelo_.botonesPanel[k].texto));
        aplicar(botonesPanel_[k], modelo_.botonesPanel[k]);
    }
    botonesPanel_[static_cast<std::size_t>(modelo_.panel)]->setChecked(true);
    const std::array<QFrame*, 4> paneles = {login_, descarga_, impresion_, historicos_};
    for (std::size_t k = 0; k < paneles.size(); ++k) paneles[k]->setVisible(static_cast<int>(k) == modelo_.panel);
    login_->mostrar(modelo_);
    descarga_->mostrar(modelo_);
    impresion_->mostrar(modelo_);
    historicos_->mostrar(modelo_);
}

void VentanaPrincipal::elegirPanel(int k) {
    modelo_.panel = k;
    // The list is read as the panel opens, so that a root that cannot be read is told then.
    if (k == kPanelHistoricos) listarHistoricos();
    if (k == kPanelDescarga) ajustarReintentar();
    if (k == kPanelImpresion) listarImpresoras();
    sincronizar();
}

void VentanaPrincipal::listarHistoricos() {
    modelo_.mostrarHistoricos(orvendal::listarHistoricos(contexto_.ajustes.archivo));
    // From the record and the files' sizes and times: quick enough for every historic.
    for (const auto& h : modelo_.historicos)
        modelo_.estadosHistoricos.push_back(estadoRapido(rutaDesdeUtf8(h)).texto());
    ajustarReintentar();
}

void VentanaPrincipal::ajustarReintentar() {
    if (!conectado_ || enDescarga_) return;
    const auto historico = carpetaHistorico(contexto_.ajustes.archivo, sesion_);
    std::error_code ec;
    const bool faltan = std::filesystem::exists(historico, ec) && estadoRapido(historico).faltan > 0;
    modelo_.botonReintentar.visible = modelo_.descargaConFallos || faltan;
}

void VentanaPrincipal::listarImpresoras() {
    if (!modelo_.impresora.visible || leyendoImpresoras_) return;
    // The print system may be a network server a while away: its list is read off this thread,
    // the box disabled until it comes.
    leyendoImpresoras_ = true;
    ajustarImpresora();
    SistemaImpresion& sistema = colas_->sistema();
    lecturaImpresoras_ = std::jthread([this, &sistema] {
        auto leidos = std::make_shared<Resultado<std::vector<DestinoImpresion>>>(sistema.destinos());
        // Dropped unread if the window is gone by then.
        QMetaObject::invokeMethod(
            this, [this, leidos] { mostrarImpresoras(std::move(*leidos)); }, Qt::QueuedConnection);
    });
}

void VentanaPrincipal::mostrarImpresoras(Resultado<std::vector<DestinoImpresion>> destinos) {
    leyendoImpresoras_ = false;
    const std::string elegida =
        modelo_.impresoraElegida >= 0 && modelo_.impresoraElegida < static_cast<int>(destinos_.size())
            ? destinos_[static_cast<std::size_t>(modelo_.impresoraElegida)].nombre
            : std::string();
    destinos_ = destinos ? std::move(destinos).valor() : std::vector<DestinoImpresion>{};
    modelo_.impresoras.clear();
    for (const auto& d : destinos_)
        modelo_.impresoras.push_back(
            d.descripcion.empty() || d.descripcion == d.nombre ? d.nombre : d.nombre + " (" + d.descripcion + ")");
    // The user's choice stays; else the setting's printer, else the default one.
    std::string nombre = elegida;
    if (nombre.empty()) {
        auto destino = elegirDestino(destinos_, contexto_.ajustes.impresora);
        if (!destino) destino = elegirDestino(destinos_, "");
        if (destino) nombre = destino.valor();
    }
    modelo_.impresoraElegida = -1;
    for (std::size_t i = 0; i < destinos_.size(); ++i)
        if (destinos_[i].nombre == nombre) modelo_.impresoraElegida = static_cast<int>(i);
    ajustarImpresora();
    sincronizar();
}

void VentanaPrincipal::ajustarImpresora() {
    // With none, the batch says why when it starts; only "Descargar e Imprimir" prints on one.
    modelo_.impresora.habilitado =
        !leyendoImpresoras_ && !destinos_.empty() && modelo_.opcionImpresion == OpcionImpresion::imprimir;
}

void VentanaPrincipal::conectar() {
    if (!puedeEmpezar(Accion::login) || !modelo_.botonConectar.habilitado) return;
    EnCurso enCurso(*this, Accion::login);
    ClienteServicio cliente(contexto_, modelo_);
    const std::string& origen = contexto_.ajustes.origenServicio;
    auto login =
        iniciarSesion(cliente, origen, login_->usuario->text().toStdString(), login_->clave->text().toStdString());
    if (!login) {
        modelo_.advertir(mensajeRechazo(login.error()));
    } else {
        sesion_ = std::move(login->sesion);
        salones_ = std::move(login->salones);
        conectado_ = true;
        modelo_.aceptarLogin(sesion_);
        modelo_.agregarSalones(salones_);
    }
    sincronizar();
}

void VentanaPrincipal::descargar(bool soloFaltantes) {
    if (!puedeEmpezar(Accion::descarga)) return;
    {
        EnCurso enCurso(*this, Accion::descarga);
        Tarea tarea(contexto_, sesion_, modelo_);
        tarea.repararSoloFaltantes(soloFaltantes);
        modelo_.historicoEnCurso = tarea.carpetaHistorico();
        if (auto descarga = descargarHistorico(tarea, salones_, alumnos_, materias_); !descarga)
            modelo_.advertir(mensajeNoEmpezada(descarga.error()));
        modelo_.historicoEnCurso.clear();
    }
    ajustarReintentar();
    sincronizar();
}

void VentanaPrincipal::elegirTipo() {
    const EncabezadoLote encabezado = encabezadoLote(modelo_.tipoDocumento.texto);
    modelo_.pasoTipo.texto = encabezado.titulo;
    modelo_.periodo.visible = encabezado.conPeriodo;
    sincronizar();
}

void VentanaPrincipal::imprimir() {
    if (!puedeEmpezar(Accion::lote)) return;
    // Any text that is not one of the kinds, typed into the box, does nothing.
    if (auto tipo = tipoPorNombre(modelo_.tipoDocumento.texto)) {
        EnCurso enCurso(*this, Accion::lote);
        EleccionLote eleccion{
            .tipo = *tipo, .periodo = modelo_.periodoElegido(), .salida = salidaDe(modelo_.opcionImpresion)};
        const int fila = modelo_.salonElegido;
        if (fila >= 0 && fila < static_cast<int>(modelo_.salones.size()))
            eleccion.salon = leerSalon(modelo_.salones[static_cast<std::size_t>(fila)]);
        OpcionesCola opciones = OpcionesCola::desde(contexto_.ajustes, eleccion.salida == SalidaLote::guardarPdf);
        const int impresora = modelo_.impresoraElegida;
        if (impresora >= 0 && impresora < static_cast<int>(destinos_.size()))
            opciones.impresora = destinos_[static_cast<std::size_t>(impresora)].nombre;
        if (!trabajoImpresion.empty()) opciones.programaTrabajo = trabajoImpresion;
        modelo_.textoCola.texto.clear();
        // The queue outlives the batch: the panel comes back once the pages are stored, and the
        // queue goes on handing them on.
        ColaImpresion& cola = colas_->nueva(std::move(opciones));
        Tarea tarea(contexto_, sesion_, modelo_);
        auto lote = ejecutarLote(tarea, cola, eleccion);
        colas_->devolver(cola);
        if (!lote) modelo_.advertir(mensajeRechazo(lote.error()));
    }
    sincronizar();
}

void VentanaPrincipal::colaAvanzada(ModoCola modo, int hechas, int total, bool ultima) {
    if (!ultima) return;
    modelo_.textoCola.texto = textoAvance(modo, hechas, total);
    sincronizar();
}

void VentanaPrincipal::colaTerminada(const ResumenCola& resumen) {
    // A queue refused before its first page has said why at once; one cancelled says nothing more,
    // and one given nothing (only stored) has nothing to tell.
    if (resumen.rechazo || resumen.cancelada || (resumen.paginas == 0 && resumen.fallos.empty())) return;
    Aviso aviso{resumen.fallos.empty() ? TipoAviso::informacion : TipoAviso::advertencia, lineaResumen(resumen),
                detallesFallos(resumen.fallos)};
    if (!resumen.fallos.empty())
        aviso.texto.append("\n").append(std::to_string(resumen.fallos.size())).append(" fallaron; vea los detalles");
    sincronizar();
    if (resumen.modo != ModoCola::pdf || resumen.entregadas == 0 || resumen.carpetaPdf.empty()) {
        mostrarMensaje(aviso);
        return;
    }
    aviso.texto.append("\n\n\u00bfAbrir la carpeta de los PDF?");
    if (!preguntar(aviso)) return;
    if (auto abierta = escritorio_->abrir(utf8DeRuta(resumen.carpetaPdf)); !abierta)
        modelo_.advertir(std::string("No se pudo abrir la carpeta ")
                             .append(utf8DeRuta(resumen.carpetaPdf))
                             .append(": ")
                             .append(abierta.error().motivo));
}

void VentanaPrincipal::verHistorico() {
    if (auto historico = modelo_.historicoParaVer()) {
        if (auto abierto = orvendal::verHistorico(*escritorio_, *historico); !abierto)
            modelo_.advertir("No se pudo abrir el historico: " + abierto.error().motivo);
    }
    sincronizar();
}

void VentanaPrincipal::verProblemas() {
    const auto historico = modelo_.historicoParaVer();
    if (!historico) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Verificacion v = verificar(*historico);
    QApplication::restoreOverrideCursor();
    mostrarMensaje(avisoProblemas(v));
    // What the check found is the state from now on.
    const auto fila = static_cast<std::size_t>(modelo_.historicoElegido);
    if (fila < modelo_.estadosHistoricos.size()) modelo_.estadosHistoricos[fila] = v.estado().texto();
    sincronizar();
}

void VentanaPrincipal::buscar() {
    const std::string texto = historicos_->textoBusqueda->text().trimmed().toStdString();
    historicos_->vaciarBusqueda();
    if (texto.empty()) {
        modelo_.notaBusqueda.texto.clear();
        sincronizar();
        return;
    }
    std::optional<std::string> anio;
    if (historicos_->anioBusqueda->currentIndex() > 0) anio = historicos_->anioBusqueda->currentText().toStdString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Brings the index up to date first, and rebuilds it when it is missing or damaged.
    auto busqueda = buscarAlumnos(contexto_.ajustes.archivo, texto, anio, kHallazgosMaximos);
    QApplication::restoreOverrideCursor();
    if (!busqueda) {
        modelo_.notaBusqueda.texto.clear();
        modelo_.advertir("No se pudo buscar en el \u00edndice de alumnos " + busqueda.error().que + ": " +
                         busqueda.error().motivo);
        sincronizar();
        return;
    }
    historicos_->mostrarBusqueda(busqueda.valor());
    modelo_.anotarBusqueda(texto, busqueda->hallazgos.size(), busqueda->recortada);
    sincronizar();
}

void VentanaPrincipal::abrirDocumento(const std::string& ruta) {
    if (ruta.empty()) return;
    if (auto abierto = escritorio_->abrir(ruta); !abierto)
        modelo_.advertir("No se pudo abrir " + ruta + ": " + abierto.error().motivo);
    sincronizar();
}

void VentanaPrincipal::closeEvent(QCloseEvent* evento) {
    evento->accept();
    // The queues' jobs end now, their renderers' process groups with them; what was stored or
    // saved stays.
    colas_->cancelarTodas();
    terminar();
}

}  // namespace orvendal
