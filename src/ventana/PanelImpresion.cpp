/*
 * Gathers a classroom, a kind of document, a period and an output, and sends them on as one batch
 * request. The controls write their values into the model as they change, and mostrar() paints the
 * model's state back; the print button asks the model for the whole choice and emits only if there
 * is one. enlazar() runs last in the constructor, so filling the boxes with items and prompts does
 * not reach the model.
 */
#include "ventana/PanelImpresion.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

#include "impresion/LineaSalon.h"
#include "impresion/Lotes.h"
#include "ventana/Controles.h"
#include "ventana/PanelDescarga.h"
#include "ventana/Teclado.h"

namespace orvendal {

// The model is held by reference and written to by the handlers, so it must outlive the panel.
PanelImpresion::PanelImpresion(ModeloVentana& modelo, QWidget* padre) : QFrame(padre), modelo_(modelo) {
    setObjectName("panelImpresion");
    // The classroom list on the left, the steps of a batch on the right, the note under both.
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(12, 6, 12, 6);
    auto* columnas = new QHBoxLayout;
    columnas->setSpacing(18);
    // The columns take four parts of the spare height and the stretch at the bottom one; between
    // them, left and right share the width 25 to 32.
    panel->addLayout(columnas, 4);
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(2);
    columnas->addLayout(izquierda, 25);
    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(2);
    columnas->addLayout(derecha, 32);
    pasoSalon_ = crear<QLabel>(this, "pasoSalon");
    izquierda->addWidget(pasoSalon_);
    pasoSalon_->setStyleSheet("font-weight: bold;");
    salones_ = crear<QListWidget>(this, "salones");
    izquierda->addWidget(salones_, 1);
    // Both calls append to the right column, so their order is the order on screen.
    disponerTipo(*derecha);
    disponerSalida(*derecha);
    notaBoletines_ = crear<QLabel>(this, "notaBoletines");
    auto* usuario = crear<QLabel>(this, "etiquetaUsuario");
    derecha->addWidget(usuario);
    derecha->addStretch(1);
    usuario->setText("Usuario");
    auto* linea = crear<QFrame>(this, "linea");
    linea->setFrameShape(QFrame::HLine);
    panel->addWidget(linea);
    panel->addWidget(notaBoletines_);
    panel->addStretch(1);
    enlazar();
}

void PanelImpresion::disponerTipo(QVBoxLayout& derecha) {
    pasoTipo_ = crear<QLabel>(this, "pasoTipo");
    derecha.addWidget(pasoTipo_);
    pasoTipo_->setStyleSheet("font-weight: bold;");
    tipoDocumento_ = crear<QComboBox>(this, "tipoDocumento");
    tipoDocumento_->setEditable(true);
    for (const char* tipo : kTipos) tipoDocumento_->addItem(tipo);
    periodo_ = crear<QComboBox>(this, "periodo");
    periodo_->setEditable(true);
    for (const char* p : kPeriodos) periodo_->addItem(p);
    auto* combos = new QHBoxLayout;
    combos->setSpacing(10);
    combos->addWidget(tipoDocumento_, 2);
    combos->addWidget(periodo_, 1);
    derecha.addLayout(combos);
    derecha.addSpacing(14);
    // Both show their text until an item is chosen; the user can also type into them, but a
    // typed text is never added, completed or taken for an item: it is read as typed.
    auto* enter = new TeclaEnter(this);
    for (auto* c : {tipoDocumento_, periodo_}) {
        // Adding items to an empty box makes the first one current; -1 undoes that. It has to come
        // before setEditText(), because a change of index replaces the text in the edit.
        c->setCurrentIndex(-1);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        // The line edit exists only in an editable box, so setEditable(true) must come first. One
        // filter, owned by the panel, serves both boxes.
        c->lineEdit()->installEventFilter(enter);
    }
    tipoDocumento_->setEditText("Seleccione que Imprimir");
    periodo_->setEditText("Seleccione...");
    // Each is wide enough for the text it shows until a choice is made.
    for (auto* c : {tipoDocumento_, periodo_}) c->setMinimumContentsLength(static_cast<int>(c->currentText().size()));
}

void PanelImpresion::disponerSalida(QVBoxLayout& derecha) {
    grupoImpresion_ = new QButtonGroup(this);
    auto* opciones = new QHBoxLayout;
    opciones->setSpacing(6);
    derecha.addLayout(opciones);
    for (int i = 0; i < 3; ++i) {
        auto* b = crear<QPushButton>(this, QString("opcionesImpresion_%1").arg(i));
        opciones->addWidget(b, 1);
        b->setCheckable(true);
        // The id is the button's index, 0 to 2, which enlazar() casts to OpcionImpresion and
        // mostrar() casts back, so the buttons must follow the order of that enum's values. The
        // group is exclusive by default: checking one button unchecks the others.
        grupoImpresion_->addButton(b, i);
        opcionesImpresion_[static_cast<std::size_t>(i)] = b;
    }
    derecha.addSpacing(6);
    auto* destino = new QHBoxLayout;
    destino->setSpacing(6);
    derecha.addLayout(destino);
    etiquetaImpresora_ = crear<QLabel>(this, "etiquetaImpresora");
    destino->addWidget(etiquetaImpresora_);
    impresora_ = crear<QComboBox>(this, "impresora");
    destino->addWidget(impresora_, 1);
    derecha.addSpacing(6);
    // "Imprimir", or while its batch stores its pages, that batch's "Cancelar".
    botonImprimir_ = crear<QPushButton>(this, "botonImprimir");
    cancelarLote_ = crear<QPushButton>(this, "cancelarLote");
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {botonImprimir_, cancelarLote_}) {
        b->setMinimumHeight(34);
        turnarse(b);
        botones->addWidget(b);
    }
    derecha.addLayout(botones);
    derecha.addSpacing(10);
    barraLote_ = crear<QProgressBar>(this, "barraLote");
    derecha.addWidget(barraLote_);
    textoCola_ = crear<QLabel>(this, "textoCola");
    derecha.addWidget(textoCola_);
    derecha.addSpacing(4);
}

void PanelImpresion::enlazar() {
    // idClicked comes from clicks, not from setChecked(), so mostrar() can check a button without
    // returning here. The option is stored before ajustarImpresora() is called, and the repaint
    // comes last to show the result of both.
    connect(grupoImpresion_, &QButtonGroup::idClicked, this, [this](int id) {
        modelo_.opcionImpresion = static_cast<OpcionImpresion>(id);
        modelo_.ajustarImpresora();
        mostrar();
    });
    // This signal also fires when code changes the box, which is why mostrar() blocks it while
    // refilling.
    connect(impresora_, &QComboBox::currentIndexChanged, this, [this](int fila) { modelo_.impresoraElegida = fila; });
    connect(salones_, &QListWidget::itemSelectionChanged, this, [this] {
        // A row cleared with Ctrl+click is no choice, though it keeps the focus.
        const auto elegidos = salones_->selectedItems();
        modelo_.salonElegido = elegidos.isEmpty() ? -1 : salones_->row(elegidos.front());
    });
    // Runs at each keystroke as well as on a pick. mostrar() does not write to this box, so the
    // repaint neither disturbs the typing nor starts this handler again.
    connect(tipoDocumento_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        modelo_.tipoDocumento.texto = t.toStdString();
        modelo_.ajustarImpresora();
        mostrar();
    });
    connect(periodo_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { modelo_.periodo.texto = t.toStdString(); });
    // A kind picked from the list (typing does not count).
    connect(tipoDocumento_, &QComboBox::activated, this, [this] {
        // By now the handler of currentTextChanged has already stored the picked item's text in
        // the model.
        modelo_.elegirTipo();
        mostrar();
    });
    connect(botonImprimir_, &QPushButton::clicked, this, [this] {
        if (const auto eleccion = modelo_.eleccionLote()) emit lotePedido(*eleccion);
    });
    connect(cancelarLote_, &QPushButton::clicked, this, &PanelImpresion::cancelacionPedida);
}

// Moves the keyboard focus to the control the user still has to fill in; any other value of
// `rechazo` leaves the focus where it is.
void PanelImpresion::enfocarRechazo(RechazoLote rechazo) {
    if (rechazo == RechazoLote::sinSalon) salones_->setFocus();
    if (rechazo == RechazoLote::sinPeriodo) periodo_->setFocus();
}

void PanelImpresion::mostrar() {
    const ModeloVentana& v = modelo_;
    pasoSalon_->setText(qtexto(v.pasoSalon.texto));
    pasoTipo_->setText(qtexto(v.pasoTipo.texto));
    notaBoletines_->setText(qtexto(v.notaBoletines.texto));
    if (salones_->count() != static_cast<int>(v.salones.size())) {
        salones_->clear();
        for (const auto& salon : v.salones) salones_->addItem(qtexto(lineaDeSalon(salon)));
    }
    aplicar(periodo_, v.periodo);
    for (std::size_t i = 0; i < opcionesImpresion_.size(); ++i) {
        opcionesImpresion_[i]->setText(qtexto(v.opcionesImpresion[i].texto));
        aplicar(opcionesImpresion_[i], v.opcionesImpresion[i]);
    }
    // The enum value serves as an index, so it must lie within the three buttons. The group
    // unchecks the button that was checked before.
    opcionesImpresion_[static_cast<std::size_t>(v.opcionImpresion)]->setChecked(true);
    etiquetaImpresora_->setText(qtexto(v.etiquetaImpresora.texto));
    aplicar(etiquetaImpresora_, v.etiquetaImpresora);
    QStringList lineas;
    for (const auto& l : v.impresoras) lineas << qtexto(l);
    QStringList actuales;
    for (int i = 0; i < impresora_->count(); ++i) actuales << impresora_->itemText(i);
    // Only the user's choices reach the model: refilling the box is none.
    const QSignalBlocker sinSenales(impresora_);
    // Compared line by line, so an unchanged list is not rebuilt. The blocker above is needed for
    // clear(): its change of index to -1 would otherwise be written to impresoraElegida, and the
    // choice would be lost before it is read below.
    if (lineas != actuales) {
        impresora_->clear();
        impresora_->addItems(lineas);
    }
    // After a refill Qt has made the first row current, so the model's choice is put back here; -1
    // leaves no row chosen. The blocker still holds, as it lasts until the function returns.
    if (impresora_->currentIndex() != v.impresoraElegida) impresora_->setCurrentIndex(v.impresoraElegida);
    aplicar(impresora_, v.impresora);
    textoCola_->setText(qtexto(v.textoCola.texto));
    botonImprimir_->setText(qtexto(v.botonImprimir.texto));
    aplicar(botonImprimir_, v.botonImprimir);
    cancelarLote_->setText(qtexto(v.cancelarLote.texto));
    aplicar(cancelarLote_, v.cancelarLote);
    mostrarBarra(barraLote_, v.barraLote);
}

}  // namespace orvendal
