/*
 * Builds the window and ties its widgets to the routines that do the work. A click reaches a
 * handler here, which passes on what the user entered, runs a routine on `modulo_` and then calls
 * `sincronizar` to copy the model, `ventana_`, back into the widgets. The routines reach the
 * window through two hooks on that model, one to let events run and one to show a message, and
 * both refresh the widgets first. The hooks are set before `modulo_` is built over the model, and
 * the signals are connected after it.
 */
#include "app/Form1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>

#include "app/Controles.h"
#include "app/PanelDescarga.h"
#include "app/PanelHistoricos.h"
#include "app/PanelImpresion.h"
#include "app/PanelLogin.h"
#include "download/Descarga.h"
#include "download/Etapa.h"
#include "platform/Archivos.h"
#include "printing/Lotes.h"
#include "service/Historicos.h"
#include "service/Login.h"

// The banner lives in this library's resources, which a static library must register itself.
static void registrarRecursos() { Q_INIT_RESOURCE(recursos); }

namespace orvendal {
namespace {

// At 15 twips to the pixel (96 dpi), 9350 / 15 = 623.3, cut to 623, and 7260 / 15 = 484.
constexpr int kAncho = 623;  // 9350 twips
constexpr int kAlto = 484;   // 7260 twips
constexpr int kBanner = 140;
constexpr int kBotones = 30;

}  // namespace

Form1::Form1(Ajustes ajustes, std::unique_ptr<Transporte> transporte, std::unique_ptr<Shell> shell)
    : transporte_(std::move(transporte)),
      shell_(std::move(shell)),
      ventana_(ModeloVentana::inicial()),
      Salones(&ventana_) {
    // Must come before the pixmap is loaded: until the resources are registered, ":/banner.png" is
    // not found and the banner would be blank.
    registrarRecursos();
    setObjectName("Form1");
    setWindowTitle("Historicos Orvendal Version 4.0");
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    setFixedSize(kAncho, kAlto);

    Image1 = crear<QLabel>(this, "Image1", 0, 0, kAncho, kBanner);
    Image1->setPixmap(QPixmap(":/banner.png"));
    Image1->setScaledContents(true);

    grupoOption1 = new QButtonGroup(this);
    // (623 - 12) / 4 = 152, so the buttons start at 6, 158, 310 and 462, each 150 wide with 2
    // pixels to the next.
    const int anchoBoton = (kAncho - 12) / 4;
    for (int k = 0; k < 4; ++k) {
        auto* b = crear<QPushButton>(this, QString("Option1_%1").arg(k), 6 + k * anchoBoton, kBanner + 2,
                                     anchoBoton - 2, kBotones - 4);
        b->setCheckable(true);
        // The id in the group is the panel's index, which `idClicked` hands to `elegirPanel`.
        grupoOption1->addButton(b, k);
        Option1[static_cast<std::size_t>(k)] = b;
    }
    login_ = new PanelLogin(this);
    descarga_ = new PanelDescarga(this);
    impresion_ = new PanelImpresion(this);
    historicos_ = new PanelHistoricos(this);
    // The panels lie exactly on top of each other, in the window's colour.
    for (QFrame* f : std::initializer_list<QFrame*>{login_, descarga_, impresion_, historicos_}) {
        // What the banner and the buttons leave: 484 - 140 - 30 = 314 pixels of height.
        f->setGeometry(0, kBanner + kBotones, kAncho, kAlto - kBanner - kBotones);
        f->setAutoFillBackground(true);
        f->setPalette(QApplication::palette());
    }

    mostrarMensaje = [this](const QString& texto) { QMessageBox::information(this, kTituloPrograma, texto); };
    terminar = [] {
        // Whatever is running is abandoned; a file being written is its temporary one, gone too.
        archivos::descartarTemporalesAbiertos();
        // Ends the process without running destructors or exit handlers, which is why the
        // temporary files have to be discarded explicitly before it.
        std::_Exit(0);
    };
    // Refreshes first so that the repaint shows the model as it is now. Processing events also
    // delivers clicks and a close, so another handler of this window can run in the middle of a
    // routine.
    ventana_.hacerEventos = [this] {
        sincronizar();
        QCoreApplication::processEvents();
    };
    // Calls `mostrarMensaje` through the window each time, so one assigned after construction is
    // used too.
    ventana_.mensaje = [this](const std::string& texto) {
        sincronizar();
        mostrarMensaje(qtexto(texto));
    };

    // Start-up: the collections and their progress handlers, the school id, the historic list.
    modulo_ = std::make_unique<Module1>(std::move(ajustes), *transporte_, ventana_);
    enlazarProgreso(*modulo_, Salones, Alumnos);
    modulo_->idcolegio = "ERROR";
    cargaListaHistoricos(*modulo_);

    connect(grupoOption1, &QButtonGroup::idClicked, this, [this](int k) { elegirPanel(k); });
    connect(login_->Command1, &QPushButton::clicked, this, [this] { conectar(); });
    connect(login_->txtPwd, &QLineEdit::returnPressed, this, [this] { conectar(); });
    connect(descarga_->Command3, &QPushButton::clicked, this, [this] { descargar(); });
    connect(impresion_->Command2, &QPushButton::clicked, this, [this] { imprimir(); });
    // A kind picked from the list (typing does not count).
    connect(impresion_->ComboTipo, &QComboBox::activated, this, [this] {
        // The panel's entries go into the model first, because the routine is handed only the
        // module.
        impresion_->leer(ventana_);
        ComboTipo_Click(*modulo_);
        sincronizar();
    });
    connect(historicos_->lstHistoricos, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        elegirHistorico(*modulo_, historicos_->lstHistoricos->row(item));
        sincronizar();
    });
    connect(historicos_->Command4, &QPushButton::clicked, this, [this] {
        verHistorico(*modulo_, *shell_);
        sincronizar();
    });

    // Also does the first `sincronizar`, so the widgets start out showing the model.
    elegirPanel(0);
    // Puts the window's centre on that of the available area: on 1920 x 1080 from the origin,
    // (959, 539) - (311, 241) = (648, 298).
    if (screen()) move(screen()->availableGeometry().center() - rect().center());
}

Form1::~Form1() = default;

// `ventana_.panel` must be 0 to 3, since it indexes the buttons. Checking a button from code does
// not emit `idClicked`, so this does not lead back into `elegirPanel`.
void Form1::sincronizar() {
    for (std::size_t k = 0; k < Option1.size(); ++k) {
        Option1[k]->setText(qtexto(ventana_.Option1[k].texto));
        aplicar(Option1[k], ventana_.Option1[k]);
    }
    Option1[static_cast<std::size_t>(ventana_.panel)]->setChecked(true);
    const std::array<QFrame*, 4> paneles = {login_, descarga_, impresion_, historicos_};
    for (std::size_t k = 0; k < paneles.size(); ++k) paneles[k]->setVisible(static_cast<int>(k) == ventana_.panel);
    login_->mostrar(ventana_);
    descarga_->mostrar(ventana_);
    impresion_->mostrar(ventana_);
    historicos_->mostrar(ventana_);
}

void Form1::elegirPanel(int k) {
    ventana_.panel = k;
    sincronizar();
}

void Form1::conectar() {
    conectarUsuario(*modulo_, Salones, login_->txtUser->text().toStdString(), login_->txtPwd->text().toStdString());
    sincronizar();
}

void Form1::descargar() {
    // Made at the first download and kept for later ones; its callback lets events run through the
    // module.
    if (!materias_) materias_ = std::make_unique<tcMaterias>([this] { modulo_->eventos(); });
    descargarHistorico(*modulo_, Salones, Alumnos, *materias_, [this] { cargaListaHistoricos(*modulo_); });
    sincronizar();
}

void Form1::imprimir() {
    impresion_->leer(ventana_);
    Command2_Click(*modulo_, *shell_);
    sincronizar();
}

// With the default `terminar` this does not return; with a replacement that does, the accepted
// event closes the window as usual.
void Form1::closeEvent(QCloseEvent* evento) {
    evento->accept();
    terminar();
}

}  // namespace orvendal
