/*
 * Builds the print controls at fixed coordinates and redraws them from the window's model. The
 * constructor fills the two boxes from constant lists and leaves them on a prompt text. Each
 * refresh then copies texts, states, the classroom rows and the batch's bar from the model to the
 * widgets. Nothing here writes to the model.
 */
#include "app/PanelImpresion.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "app/Controles.h"
#include "app/PanelDescarga.h"
#include "app/Teclado.h"
#include "platform/Texto.h"
#include "printing/Lotes.h"

namespace orvendal {

PanelImpresion::PanelImpresion(QWidget* padre) : QFrame(padre) {
    setObjectName("panelImpresion");
    auto etiqueta = [this](const char* nombre, int x, int y, int ancho) {
        return crear<QLabel>(this, nombre, x, y, ancho, 20);
    };
    pasoSalon = etiqueta("pasoSalon", 12, 6, 250);
    pasoSalon->setStyleSheet("font-weight: bold;");
    salones = crear<QListWidget>(this, "salones", 12, 28, 250, 196);
    pasoTipo = etiqueta("pasoTipo", 280, 6, 320);
    pasoTipo->setStyleSheet("font-weight: bold;");
    tipoDocumento = crear<QComboBox>(this, "tipoDocumento", 280, 28, 200, 26);
    tipoDocumento->setEditable(true);
    for (const char* tipo : kTipos) tipoDocumento->addItem(tipo);
    periodo = crear<QComboBox>(this, "periodo", 490, 28, 112, 26);
    periodo->setEditable(true);
    for (const char* p : kPeriodos) periodo->addItem(p);
    // Both show their text until an item is chosen; the user can also type into them, but a
    // typed text is never added, completed or taken for an item: it is read as typed.
    auto* enter = new TeclaEnter(this);
    for (auto* c : {tipoDocumento, periodo}) {
        // Adding the first item to an empty box selects it, so this has to come after the lists
        // are filled.
        c->setCurrentIndex(-1);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        // The line edit exists only once the box is editable, and it is the widget that receives
        // the keys typed there.
        c->lineEdit()->installEventFilter(enter);
    }
    // Set after the index, because moving to -1 empties the edit text.
    tipoDocumento->setEditText("Seleccione que Imprimir");
    periodo->setEditText("Seleccione...");
    grupoImpresion = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        // Button 0 spans x 280 to 436 and button 1 spans 442 to 598, a gap of 6.
        auto* b = crear<QPushButton>(this, QString("opcionesImpresion_%1").arg(i), 280 + i * 162, 70, 156, 30);
        b->setCheckable(true);
        // The id equals the array index, and mostrar relies on 1 being the download-only choice.
        grupoImpresion->addButton(b, i);
        opcionesImpresion[static_cast<std::size_t>(i)] = b;
    }
    botonImprimir = crear<QPushButton>(this, "botonImprimir", 280, 112, 322, 34);
    barraLote = crear<QProgressBar>(this, "barraLote", 280, 156, 322, 18);
    notaBoletines = etiqueta("notaBoletines", 12, 236, 590);
    auto* usuario = etiqueta("etiquetaUsuario", 280, 186, 320);
    usuario->setText("Usuario");
    // Sits between the list, which ends at y 224, and the note, which starts at 236.
    crear<QFrame>(this, "linea", 12, 230, 590, 2)->setFrameShape(QFrame::HLine);
}

void PanelImpresion::mostrar(const ModeloVentana& v) {
    pasoSalon->setText(qtexto(v.pasoSalon.texto));
    pasoTipo->setText(qtexto(v.pasoTipo.texto));
    notaBoletines->setText(qtexto(v.notaBoletines.texto));
    // clear() would take the selected row with it, so the rows are refilled only when their count
    // differs from the model's.
    if (salones->count() != static_cast<int>(v.salones.size())) {
        salones->clear();
        // The service puts a line break in front of each id; the list shows the line without it.
        for (const auto& linea : v.salones) salones->addItem(qtexto(texto::quitarSaltos(linea)));
    }
    // The document kind's box is not touched by a refresh, so what was picked or typed there
    // stays.
    aplicar(periodo, v.periodo);
    for (std::size_t i = 0; i < 2; ++i) {
        opcionesImpresion[i]->setText(qtexto(v.opcionesImpresion[i].texto));
        aplicar(opcionesImpresion[i], v.opcionesImpresion[i]);
    }
    // The group is exclusive, so checking one button unchecks the other; a check made from code
    // does not emit the group's idClicked.
    opcionesImpresion[v.soloDescargar ? 1 : 0]->setChecked(true);
    botonImprimir->setText(qtexto(v.botonImprimir.texto));
    aplicar(botonImprimir, v.botonImprimir);
    mostrarBarra(barraLote, v.barraLote);
}

}  // namespace orvendal
