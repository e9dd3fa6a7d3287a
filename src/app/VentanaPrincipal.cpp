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
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "app/Controles.h"
#include "app/PanelDescarga.h"
#include "app/PanelHistoricos.h"
#include "app/PanelImpresion.h"
#include "app/PanelLogin.h"
#include "app/Teclado.h"
#include "download/Descarga.h"
#include "platform/Archivos.h"
#include "printing/LineaSalon.h"
#include "printing/Lotes.h"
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
constexpr int kPanelHistoricos = 3;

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
    modelo_.botonDescargar.habilitado = puedeEmpezar(Accion::descarga);
    modelo_.botonImprimir.habilitado = puedeEmpezar(Accion::lote);
}

VentanaPrincipal::VentanaPrincipal(Ajustes ajustes, std::unique_ptr<Transporte> transporte,
                                   std::unique_ptr<Escritorio> escritorio)
    : transporte_(std::move(transporte)),
      escritorio_(std::move(escritorio)),
      modelo_(ModeloVentana::inicial()),
      contexto_(std::move(ajustes), *transporte_) {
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

    connect(grupoPaneles_, &QButtonGroup::idClicked, this, [this](int k) { elegirPanel(k); });
    connect(login_->botonConectar, &QPushButton::clicked, this, [this] { conectar(); });
    connect(login_->usuario, &QLineEdit::returnPressed, login_->clave, [this] { login_->clave->setFocus(); });
    connect(login_->clave, &QLineEdit::returnPressed, this, [this] { conectar(); });
    connect(descarga_->botonDescargar, &QPushButton::clicked, this, [this] { descargar(); });
    connect(impresion_->botonImprimir, &QPushButton::clicked, this, [this] { imprimir(); });

    // Every choice reaches the model as it is made, so that no refresh can undo it.
    connect(impresion_->grupoImpresion, &QButtonGroup::idClicked, this,
            [this](int id) { modelo_.soloDescargar = id == 1; });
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
    connect(historicos_->historicos, &QListWidget::currentRowChanged, this, [this](int fila) {
        modelo_.elegirHistorico(fila);
        sincronizar();
    });
    // Enter or a double click on a historic opens it.
    connect(historicos_->historicos, &QListWidget::itemActivated, this, [this] { verHistorico(); });
    connect(historicos_->botonVerHistorico, &QPushButton::clicked, this, [this] { verHistorico(); });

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
    sincronizar();
}

void VentanaPrincipal::listarHistoricos() {
    modelo_.mostrarHistoricos(orvendal::listarHistoricos(contexto_.ajustes.archivo));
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

void VentanaPrincipal::descargar() {
    if (!puedeEmpezar(Accion::descarga)) return;
    EnCurso enCurso(*this, Accion::descarga);
    Tarea tarea(contexto_, sesion_, modelo_);
    modelo_.historicoEnCurso = tarea.carpetaHistorico();
    if (auto descarga = descargarHistorico(tarea, salones_, alumnos_, materias_); !descarga)
        modelo_.advertir(mensajeNoEmpezada(descarga.error()));
    modelo_.historicoEnCurso.clear();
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
        EleccionLote eleccion{.tipo = *tipo,
                              .periodo = modelo_.periodoElegido(),
                              .salida = modelo_.soloDescargar ? SalidaLote::soloDescargar : SalidaLote::imprimir};
        const int fila = modelo_.salonElegido;
        if (fila >= 0 && fila < static_cast<int>(modelo_.salones.size()))
            eleccion.salon = leerSalon(modelo_.salones[static_cast<std::size_t>(fila)]);
        Tarea tarea(contexto_, sesion_, modelo_);
        if (auto lote = ejecutarLote(tarea, *escritorio_, eleccion); !lote)
            modelo_.advertir(mensajeRechazo(lote.error()));
    }
    sincronizar();
}

void VentanaPrincipal::verHistorico() {
    if (auto historico = modelo_.historicoParaVer()) {
        if (auto abierto = orvendal::verHistorico(*escritorio_, *historico); !abierto)
            modelo_.advertir("No se pudo abrir el historico: " + abierto.error().motivo);
    }
    sincronizar();
}

void VentanaPrincipal::closeEvent(QCloseEvent* evento) {
    evento->accept();
    terminar();
}

}  // namespace orvendal
