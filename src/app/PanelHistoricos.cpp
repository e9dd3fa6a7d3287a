#include "app/PanelHistoricos.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include "app/Controles.h"

namespace orvendal {

PanelHistoricos::PanelHistoricos(QWidget* padre) : QFrame(padre) {
    setObjectName("panelHistoricos");
    auto* titulo = crear<QLabel>(this, "titulo", 12, 6, 590, 22);
    titulo->setText(QString::fromUtf8("Seleccione el historico del a\u00f1o que desea consultar"));
    titulo->setStyleSheet("font-weight: bold;");
    historicos = crear<QListWidget>(this, "historicos", 12, 32, 590, 200);
    botonVerHistorico = crear<QPushButton>(this, "botonVerHistorico", 362, 242, 240, 32);
}

void PanelHistoricos::mostrar(const ModeloVentana& v) {
    QStringList items;
    for (const auto& h : v.historicos) items << qtexto(h);
    QStringList actuales;
    for (int i = 0; i < historicos->count(); ++i) actuales << historicos->item(i)->text();
    if (items != actuales) {
        historicos->clear();
        historicos->addItems(items);
    }
    if (historicos->currentRow() != v.historicoElegido) historicos->setCurrentRow(v.historicoElegido);
    botonVerHistorico->setText(qtexto(v.botonVerHistorico.texto));
    aplicar(botonVerHistorico, v.botonVerHistorico);
}

}  // namespace orvendal
