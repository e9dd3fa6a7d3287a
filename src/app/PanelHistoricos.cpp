#include "app/PanelHistoricos.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include "app/Controles.h"

namespace orvendal {

PanelHistoricos::PanelHistoricos(QWidget* padre) : QFrame(padre) {
    setObjectName("Frame4");
    auto* titulo = crear<QLabel>(this, "Label10", 12, 6, 590, 22);
    titulo->setText(QString::fromUtf8("Seleccione el historico del a\u00f1o que desea consultar"));
    titulo->setStyleSheet("font-weight: bold;");
    lstHistoricos = crear<QListWidget>(this, "lstHistoricos", 12, 32, 590, 200);
    Command4 = crear<QPushButton>(this, "Command4", 362, 242, 240, 32);
    // Its subfolders are read from disk directly; the directory list only stands in for the form.
    crear<QListWidget>(this, "Dir1", 0, 0, 0, 0)->hide();
}

void PanelHistoricos::mostrar(const ModeloVentana& v) {
    QStringList items;
    for (const auto& h : v.lstHistoricos) items << qtexto(h);
    QStringList actuales;
    for (int i = 0; i < lstHistoricos->count(); ++i) actuales << lstHistoricos->item(i)->text();
    if (items != actuales) {
        lstHistoricos->clear();
        lstHistoricos->addItems(items);
    }
    if (lstHistoricos->currentRow() != v.lstHistoricosElegido) lstHistoricos->setCurrentRow(v.lstHistoricosElegido);
    Command4->setText(qtexto(v.Command4.texto));
    aplicar(Command4, v.Command4);
}

}  // namespace orvendal
