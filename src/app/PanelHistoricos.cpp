#include "app/PanelHistoricos.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include "app/Controles.h"

namespace orvendal {

PanelHistoricos::PanelHistoricos(QWidget* padre) : QFrame(padre) {
    setObjectName("Frame4");
    auto* titulo = new QLabel(QString::fromUtf8("Seleccione el historico del a\u00f1o que desea consultar"), this);
    titulo->setObjectName("Label10");
    titulo->setGeometry(12, 6, 590, 22);
    titulo->setStyleSheet("font-weight: bold;");
    lstHistoricos = new QListWidget(this);
    lstHistoricos->setObjectName("lstHistoricos");
    lstHistoricos->setGeometry(12, 32, 590, 200);
    Command4 = new QPushButton(this);
    Command4->setObjectName("Command4");
    Command4->setGeometry(362, 242, 240, 32);
    // Its subfolders are read from disk directly; the directory list only stands in for the form.
    auto* dir = new QListWidget(this);
    dir->setObjectName("Dir1");
    dir->hide();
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
