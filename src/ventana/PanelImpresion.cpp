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

#include "impresion/Lotes.h"
#include "ventana/Controles.h"
#include "ventana/PanelDescarga.h"
#include "ventana/Teclado.h"

namespace orvendal {

PanelImpresion::PanelImpresion(QWidget* padre) : QFrame(padre) {
    setObjectName("panelImpresion");
    // The classroom list on the left, the steps of a batch on the right, the note under both.
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(12, 6, 12, 6);
    auto* columnas = new QHBoxLayout;
    columnas->setSpacing(18);
    panel->addLayout(columnas, 4);
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(2);
    columnas->addLayout(izquierda, 25);
    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(2);
    columnas->addLayout(derecha, 32);
    auto etiqueta = [this](const char* nombre) { return crear<QLabel>(this, nombre); };
    pasoSalon = etiqueta("pasoSalon");
    izquierda->addWidget(pasoSalon);
    pasoSalon->setStyleSheet("font-weight: bold;");
    salones = crear<QListWidget>(this, "salones");
    izquierda->addWidget(salones, 1);
    pasoTipo = etiqueta("pasoTipo");
    derecha->addWidget(pasoTipo);
    pasoTipo->setStyleSheet("font-weight: bold;");
    tipoDocumento = crear<QComboBox>(this, "tipoDocumento");
    tipoDocumento->setEditable(true);
    for (const char* tipo : kTipos) tipoDocumento->addItem(tipo);
    periodo = crear<QComboBox>(this, "periodo");
    periodo->setEditable(true);
    for (const char* p : kPeriodos) periodo->addItem(p);
    auto* combos = new QHBoxLayout;
    combos->setSpacing(10);
    combos->addWidget(tipoDocumento, 2);
    combos->addWidget(periodo, 1);
    derecha->addLayout(combos);
    derecha->addSpacing(14);
    // Both show their text until an item is chosen; the user can also type into them, but a
    // typed text is never added, completed or taken for an item: it is read as typed.
    auto* enter = new TeclaEnter(this);
    for (auto* c : {tipoDocumento, periodo}) {
        c->setCurrentIndex(-1);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        c->lineEdit()->installEventFilter(enter);
    }
    tipoDocumento->setEditText("Seleccione que Imprimir");
    periodo->setEditText("Seleccione...");
    // Each is wide enough for the text it shows until a choice is made.
    for (auto* c : {tipoDocumento, periodo}) c->setMinimumContentsLength(static_cast<int>(c->currentText().size()));
    grupoImpresion = new QButtonGroup(this);
    auto* opciones = new QHBoxLayout;
    opciones->setSpacing(6);
    derecha->addLayout(opciones);
    for (int i = 0; i < 3; ++i) {
        auto* b = crear<QPushButton>(this, QString("opcionesImpresion_%1").arg(i));
        opciones->addWidget(b, 1);
        b->setCheckable(true);
        grupoImpresion->addButton(b, i);
        opcionesImpresion[static_cast<std::size_t>(i)] = b;
    }
    derecha->addSpacing(6);
    auto* destino = new QHBoxLayout;
    destino->setSpacing(6);
    derecha->addLayout(destino);
    etiquetaImpresora = etiqueta("etiquetaImpresora");
    destino->addWidget(etiquetaImpresora);
    impresora = crear<QComboBox>(this, "impresora");
    destino->addWidget(impresora, 1);
    derecha->addSpacing(6);
    // "Imprimir", or while its batch stores its pages, that batch's "Cancelar".
    botonImprimir = crear<QPushButton>(this, "botonImprimir");
    cancelarLote = crear<QPushButton>(this, "cancelarLote");
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {botonImprimir, cancelarLote}) {
        b->setMinimumHeight(34);
        turnarse(b);
        botones->addWidget(b);
    }
    derecha->addLayout(botones);
    derecha->addSpacing(10);
    barraLote = crear<QProgressBar>(this, "barraLote");
    derecha->addWidget(barraLote);
    textoCola = etiqueta("textoCola");
    derecha->addWidget(textoCola);
    derecha->addSpacing(4);
    notaBoletines = etiqueta("notaBoletines");
    auto* usuario = etiqueta("etiquetaUsuario");
    derecha->addWidget(usuario);
    derecha->addStretch(1);
    usuario->setText("Usuario");
    auto* linea = crear<QFrame>(this, "linea");
    linea->setFrameShape(QFrame::HLine);
    panel->addWidget(linea);
    panel->addWidget(notaBoletines);
    panel->addStretch(1);
}

void PanelImpresion::mostrar(const ModeloVentana& v) {
    pasoSalon->setText(qtexto(v.pasoSalon.texto));
    pasoTipo->setText(qtexto(v.pasoTipo.texto));
    notaBoletines->setText(qtexto(v.notaBoletines.texto));
    if (salones->count() != static_cast<int>(v.salones.size())) {
        salones->clear();
        for (const auto& salon : v.salones) salones->addItem(qtexto(lineaVisible(salon)));
    }
    aplicar(periodo, v.periodo);
    for (std::size_t i = 0; i < opcionesImpresion.size(); ++i) {
        opcionesImpresion[i]->setText(qtexto(v.opcionesImpresion[i].texto));
        aplicar(opcionesImpresion[i], v.opcionesImpresion[i]);
    }
    opcionesImpresion[static_cast<std::size_t>(v.opcionImpresion)]->setChecked(true);
    etiquetaImpresora->setText(qtexto(v.etiquetaImpresora.texto));
    aplicar(etiquetaImpresora, v.etiquetaImpresora);
    QStringList lineas;
    for (const auto& l : v.impresoras) lineas << qtexto(l);
    QStringList actuales;
    for (int i = 0; i < impresora->count(); ++i) actuales << impresora->itemText(i);
    // Only the user's choices reach the model: refilling the box is none.
    const QSignalBlocker sinSenales(impresora);
    if (lineas != actuales) {
        impresora->clear();
        impresora->addItems(lineas);
    }
    if (impresora->currentIndex() != v.impresoraElegida) impresora->setCurrentIndex(v.impresoraElegida);
    aplicar(impresora, v.impresora);
    textoCola->setText(qtexto(v.textoCola.texto));
    botonImprimir->setText(qtexto(v.botonImprimir.texto));
    aplicar(botonImprimir, v.botonImprimir);
    cancelarLote->setText(qtexto(v.cancelarLote.texto));
    aplicar(cancelarLote, v.cancelarLote);
    mostrarBarra(barraLote, v.barraLote);
}

}  // namespace orvendal
