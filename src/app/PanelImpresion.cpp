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
#include "service/Module1.h"

namespace orvendal {

PanelImpresion::PanelImpresion(QWidget* padre) : QFrame(padre) {
    setObjectName("Frame3");
    auto etiqueta = [this](const char* nombre, int x, int y, int ancho) {
        return crear<QLabel>(this, nombre, x, y, ancho, 20);
    };
    Label7_1 = etiqueta("Label7_1", 12, 6, 250);
    Label7_1->setStyleSheet("font-weight: bold;");
    List1 = crear<QListWidget>(this, "List1", 12, 28, 250, 196);
    Label7_2 = etiqueta("Label7_2", 280, 6, 320);
    Label7_2->setStyleSheet("font-weight: bold;");
    ComboTipo = crear<QComboBox>(this, "ComboTipo", 280, 28, 200, 26);
    ComboTipo->setEditable(true);
    ComboTipo->addItems({"Boletines", "Informe Final", "Certificado Final", "Paz Y Salvos", "Observador",
                         "Hoja Matricula", "Planilla Trabajo"});
    Combo1 = crear<QComboBox>(this, "Combo1", 490, 28, 112, 26);
    Combo1->setEditable(true);
    Combo1->addItems({"Periodo 1", "Periodo 2", "Periodo 3", "Periodo 4"});
    // Both show their text until an item is chosen; the user can also type into them.
    for (auto* c : {ComboTipo, Combo1}) c->setCurrentIndex(-1);
    ComboTipo->setEditText("Seleccione que Imprimir");
    Combo1->setEditText("Seleccione...");
    grupoOption2 = new QButtonGroup(this);
    const char* nombres[] = {"Option2_0", "Option2_1"};
    for (int i = 0; i < 2; ++i) {
        auto* b = crear<QPushButton>(this, nombres[i], 280 + i * 162, 70, 156, 30);
        b->setCheckable(true);
        grupoOption2->addButton(b, i);
        Option2[static_cast<std::size_t>(i)] = b;
    }
    Command2 = crear<QPushButton>(this, "Command2", 280, 112, 322, 34);
    Barra3 = crear<QProgressBar>(this, "Barra3", 280, 156, 322, 18);
    Label6_2 = etiqueta("Label6_2", 12, 236, 590);
    auto* usuario = etiqueta("Label3", 280, 186, 320);
    usuario->setText("Usuario");
    crear<QFrame>(this, "Line2", 12, 230, 590, 2)->setFrameShape(QFrame::HLine);
}

void PanelImpresion::mostrar(const ModeloVentana& v) {
    Label7_1->setText(qtexto(v.Label7[1].texto));
    Label7_2->setText(qtexto(v.Label7[2].texto));
    Label6_2->setText(qtexto(v.Label6[2].texto));
    if (List1->count() != static_cast<int>(v.List1.size())) {
        List1->clear();
        // The service puts a line break in front of each id; the list shows the line without it.
        for (const auto& linea : v.List1) List1->addItem(qtexto(quitarSaltos(linea)));
    }
    aplicar(Combo1, v.Combo1);
    for (std::size_t i = 0; i < 2; ++i) {
        Option2[i]->setText(qtexto(v.Option2[i].texto));
        aplicar(Option2[i], v.Option2[i]);
    }
    Option2[static_cast<std::size_t>(v.Option2Elegido)]->setChecked(true);
    Command2->setText(qtexto(v.Command2.texto));
    aplicar(Command2, v.Command2);
    mostrarBarra(Barra3, v.Barra3);
}

void PanelImpresion::leer(ModeloVentana& v) const {
    v.List1Elegido = List1->currentRow();
    v.ComboTipo.texto = ComboTipo->currentText().toStdString();
    v.Combo1Elegido = Combo1->currentIndex();
    v.Combo1.texto = Combo1->currentText().toStdString();
    v.Option2Elegido = grupoOption2->checkedId() < 0 ? 0 : grupoOption2->checkedId();
}

}  // namespace orvendal
