#include "app/PanelDescarga.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/Controles.h"

namespace orvendal {

void mostrarBarra(QProgressBar* barra, const Barra& b) {
    barra->setRange(b.minimo(), b.maximo());
    barra->setValue(b.valor());
    barra->setVisible(b.visible);
}

PanelDescarga::PanelDescarga(QWidget* padre) : QFrame(padre) {
    setObjectName("Frame2");
    auto etiqueta = [this](const QString& nombre, int x, int y, int ancho, int alto = 20) {
        auto* l = crear<QLabel>(this, nombre, x, y, ancho, alto);
        l->setWordWrap(true);
        return l;
    };
    Label4 = etiqueta("Label4", 12, 6, 590, 36);
    Label4->setText(
        "Con esta opcion usted descarga los archivos historicos de su colegio para que los revise sin necesidad de "
        "estar conectado al Internet.");
    Label7_0 = etiqueta("Label7_0", 12, 46, 400);
    Label7_0->setStyleSheet("font-weight: bold;");
    // The six items, in two columns, each with its marker.
    const int items[] = {0, 1, 4, 5, 6, 7};
    for (int k = 0; k < 6; ++k) {
        int x = k < 3 ? 30 : 320, y = 70 + (k % 3) * 22;
        crear<QFrame>(this, QString("Shape1_%1").arg(k), x - 14, y + 6, 8, 8)->setStyleSheet("background: #1d6fa5;");
        Label6[static_cast<std::size_t>(items[k])] = etiqueta(QString("Label6_%1").arg(items[k]), x, y, 270);
    }
    auto* linea = crear<QFrame>(this, "Line1", 12, 138, 590, 2);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet("color: grey;");
    Label6[10] = etiqueta("Label6_10", 12, 146, 120);
    Label6[10]->setStyleSheet("color: red; font-weight: bold;");
    Label6[3] = etiqueta("Label6_3", 12, 166, 590);
    Label6[8] = etiqueta("Label6_8", 12, 186, 590);
    Label6[9] = etiqueta("Label6_9", 12, 206, 590);
    Command3 = crear<QPushButton>(this, "Command3", 450, 268, 150, 30);
    barra2 = crear<QProgressBar>(this, "barra2", 12, 150, 590, 18);
    barra1 = crear<QProgressBar>(this, "barra1", 12, 176, 590, 18);
    estadoTS = etiqueta("estadoTS", 12, 232, 590);
    estadoHS = etiqueta("estadoHS", 12, 254, 430, 40);
}

void PanelDescarga::mostrar(const ModeloVentana& v) {
    for (std::size_t i = 0; i < Label6.size(); ++i) {
        if (!Label6[i]) continue;
        Label6[i]->setText(qtexto(v.Label6[i].texto));
        aplicar(Label6[i], v.Label6[i]);
    }
    Label7_0->setText(qtexto(v.Label7[0].texto));
    Command3->setText(qtexto(v.Command3.texto));
    aplicar(Command3, v.Command3);
    mostrarBarra(barra1, v.barra1);
    mostrarBarra(barra2, v.barra2);
    estadoTS->setText(qtexto(v.estadoTS.texto));
    estadoHS->setText(qtexto(v.estadoHS.texto));
}

}  // namespace orvendal
