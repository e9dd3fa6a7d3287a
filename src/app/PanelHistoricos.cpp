/*
 * Lays out the list of historics with its open button and redraws both from the window's model,
 * which holds the chosen row; a refresh touches the list only where it differs from the model.
 */
#include "app/PanelHistoricos.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "app/Controles.h"

namespace orvendal {

PanelHistoricos::PanelHistoricos(QWidget* padre) : QFrame(padre) {
    setObjectName("panelHistoricos");
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(12, 6, 12, 6);
    auto* titulo = crear<QLabel>(this, "titulo");
    panel->addWidget(titulo);
    titulo->setText(QString::fromUtf8("Seleccione el historico del a\u00f1o que desea consultar"));
    titulo->setStyleSheet("font-weight: bold;");
    historicos = crear<QListWidget>(this, "historicos");
    // The stretch of 1 gives the list all the spare height, while the button below keeps its own.
    panel->addWidget(historicos, 1);
    panel->addSpacing(6);
    botonVerHistorico = crear<QPushButton>(this, "botonVerHistorico");
    botonVerHistorico->setMinimumSize(240, 32);
    panel->addWidget(botonVerHistorico, 0, Qt::AlignRight);
    panel->addSpacing(30);
}

void PanelHistoricos::mostrar(const ModeloVentana& v) {
    QStringList items;
    for (const auto& h : v.historicos) items << qtexto(h);
    QStringList actuales;
    for (int i = 0; i < historicos->count(); ++i) actuales << historicos->item(i)->text();
    // Texts are compared in order, so an unchanged list keeps its items, selection and scroll
    // position through a refresh.
    if (items != actuales) {
        historicos->clear();
        historicos->addItems(items);
    }
    // Must follow the refill, since clear() drops the current row. Setting it only when it differs
    // avoids needless change signals; -1 leaves no row current.
    if (historicos->currentRow() != v.historicoElegido) historicos->setCurrentRow(v.historicoElegido);
    botonVerHistorico->setText(qtexto(v.botonVerHistorico.texto));
    aplicar(botonVerHistorico, v.botonVerHistorico);
}

}  // namespace orvendal
