#include "app/VentanaPrincipal.h"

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

}  // namespace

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

    mostrarMensaje = [this](const QString& texto) {
        // Messages can carry the service's text: shown as written, never as markup.
        QMessageBox caja(QMessageBox::Information, kTituloPrograma, texto, QMessageBox::Ok, this);
        caja.setTextFormat(Qt::PlainText);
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
    modelo_.mostrarMensaje = [this](const std::string& texto) {
        sincronizar();
        mostrarMensaje(qtexto(texto));
    };
    modelo_.alTerminarDescarga = [this] { listarHistoricos(); };

    connect(grupoPaneles_, &QButtonGroup::idClicked, this, [this](int k) { elegirPanel(k); });
    connect(login_->botonConectar, &QPushButton::clicked, this, [this] { conectar(); });
    connect(login_->clave, &QLineEdit::returnPressed, this, [this] { conectar(); });
    connect(descarga_->botonDescargar, &QPushButton::clicked, this, [this] { descargar(); });
    connect(impresion_->botonImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    // A kind picked from the list (typing does not count).
    connect(impresion_->tipoDocumento, &QComboBox::activated, this, [this] { elegirTipo(); });
    connect(historicos_->historicos, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        modelo_.elegirHistorico(historicos_->historicos->row(item));
        sincronizar();
    });
    connect(historicos_->botonVerHistorico, &QPushButton::clicked, this, [this] { verHistorico(); });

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
    ClienteServicio cliente(contexto_, modelo_);
    const std::string& origen = contexto_.ajustes.origenServicio;
    auto login =
        iniciarSesion(cliente, origen, login_->usuario->text().toStdString(), login_->clave->text().toStdString());
    if (!login) {
        modelo_.mensaje(mensajeRechazo(login.error()));
    } else {
        sesion_ = std::move(login->sesion);
        salones_ = std::move(login->salones);
        modelo_.aceptarLogin(sesion_);
        modelo_.agregarSalones(salones_);
    }
    sincronizar();
}

void VentanaPrincipal::descargar() {
    Tarea tarea(contexto_, sesion_, modelo_);
    if (auto descarga = descargarHistorico(tarea, salones_, alumnos_, materias_); !descarga)
        modelo_.mensaje(mensajeNoEmpezada(descarga.error()));
    sincronizar();
}

void VentanaPrincipal::elegirTipo() {
    impresion_->leer(modelo_);
    const EncabezadoLote encabezado = encabezadoLote(modelo_.tipoDocumento.texto);
    modelo_.pasoTipo.texto = encabezado.titulo;
    modelo_.periodo.visible = encabezado.conPeriodo;
    sincronizar();
}

void VentanaPrincipal::imprimir() {
    impresion_->leer(modelo_);
    // Any text that is not one of the kinds, typed into the box, does nothing.
    if (auto tipo = tipoPorNombre(modelo_.tipoDocumento.texto)) {
        EleccionLote eleccion{.tipo = *tipo,
                              .periodo = modelo_.periodoElegido >= 0 ? modelo_.periodoElegido + 1 : 0,
                              .imprimir = !modelo_.soloDescargar};
        const int fila = modelo_.salonElegido;
        if (fila >= 0 && fila < static_cast<int>(modelo_.salones.size()))
            eleccion.salon = leerSalon(modelo_.salones[static_cast<std::size_t>(fila)]);
        Tarea tarea(contexto_, sesion_, modelo_);
        if (auto lote = ejecutarLote(tarea, *escritorio_, eleccion); !lote)
            modelo_.mensaje(mensajeRechazo(lote.error()));
    }
    sincronizar();
}

void VentanaPrincipal::verHistorico() {
    if (auto historico = modelo_.historicoParaVer()) {
        if (auto abierto = orvendal::verHistorico(*escritorio_, *historico); !abierto)
            modelo_.mensaje("No se pudo abrir el historico: " + abierto.error().motivo);
    }
    sincronizar();
}

void VentanaPrincipal::closeEvent(QCloseEvent* evento) {
    evento->accept();
    terminar();
}

}  // namespace orvendal
