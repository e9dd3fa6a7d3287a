/*
 * Builds the download panel at fixed positions and copies the window's model into it. The
 * constructor creates each widget once as a child of the panel, which therefore deletes it;
 * mostrar can then run as often as the model changes, overwriting texts, visibility and progress.
 * Data goes one way, from model to widgets, and no click is handled here. The progress bars lie
 * over the notes, so the model's visible flags decide which of them is seen.
 */
#include "app/PanelDescarga.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/Controles.h"

namespace orvendal {
namespace {

// The text is set even when the control is hidden, so it is already right when the label appears.
void mostrarEtiqueta(QLabel* etiqueta, const Control& c) {
    etiqueta->setText(qtexto(c.texto));
    aplicar(etiqueta, c);
}

}  // namespace

// The range goes before the value because QProgressBar ignores a value outside its current range:
// with 0 to 10 still set, a 40 meant for 0 to 100 would be lost.
void mostrarBarra(QProgressBar* barra, const Barra& b) {
    barra->setRange(b.minimo(), b.maximo());
    barra->setValue(b.valor());
    barra->setVisible(b.visible);
}

PanelDescarga::PanelDescarga(QWidget* padre) : QFrame(padre) {
    setObjectName("panelDescarga");
    // Labels wrap, but their height is fixed: a text that may need two lines must ask for more
    // than the default 20, as explicacion does with 36.
    auto etiqueta = [this](const QString& nombre, int x, int y, int ancho, int alto = 20) {
        auto* l = crear<QLabel>(this, nombre, x, y, ancho, alto);
        l->setWordWrap(true);
        return l;
    };
    // This text is set once here; mostrar does not touch it.
    explicacion = etiqueta("explicacion", 12, 6, 590, 36);
    explicacion->setText(
        "Con esta opcion usted descarga los archivos historicos de su colegio para que los revise sin necesidad de "
        "estar conectado al Internet.");
    tituloContenido = etiqueta("tituloContenido", 12, 46, 400);
    tituloContenido->setStyleSheet("font-weight: bold;");
    // The six items, in two columns, each with its marker.
    const char* nombres[] = {"itemSalones",     "itemAlumnos",     "itemInformeFinal",
                             "itemCertificado", "itemConsolidado", "itemMatricula"};
    // The first three items go in the left column and the rest in the right, 22 pixels apart: k =
    // 4 gives x = 320 and y = 92, with its marker at 306, 98.
    for (std::size_t k = 0; k < items.size(); ++k) {
        int x = k < 3 ? 30 : 320, y = 70 + static_cast<int>(k % 3) * 22;
        crear<QFrame>(this, QString("marca_%1").arg(k), x - 14, y + 6, 8, 8)->setStyleSheet("background: #1d6fa5;");
        items[k] = etiqueta(nombres[k], x, y, 270);
    }
    auto* linea = crear<QFrame>(this, "linea", 12, 138, 590, 2);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet("color: grey;");
    avisoImportante = etiqueta("avisoImportante", 12, 146, 120);
    avisoImportante->setStyleSheet("color: red; font-weight: bold;");
    notaCarpeta = etiqueta("notaCarpeta", 12, 166, 590);
    notaDuracion = etiqueta("notaDuracion", 12, 186, 590);
    notaSobrescribe = etiqueta("notaSobrescribe", 12, 206, 590);
    botonDescargar = crear<QPushButton>(this, "botonDescargar", 450, 268, 150, 30);
    // These two bars share the area of avisoImportante, notaCarpeta and notaDuracion, between y =
    // 146 and 206.
    barraEtapas = crear<QProgressBar>(this, "barraEtapas", 12, 150, 590, 18);
    barraElementos = crear<QProgressBar>(this, "barraElementos", 12, 176, 590, 18);
    textoEtapa = etiqueta("textoEtapa", 12, 232, 590);
    textoElemento = etiqueta("textoElemento", 12, 254, 430, 40);
}

void PanelDescarga::mostrar(const ModeloVentana& v) {
    // Must keep the order of the names in the constructor, since items are matched by position
    // alone; a swap would show one item's text and state in another's place.
    const Control* modelos[] = {&v.itemSalones,     &v.itemAlumnos,     &v.itemInformeFinal,
                                &v.itemCertificado, &v.itemConsolidado, &v.itemMatricula};
    for (std::size_t k = 0; k < items.size(); ++k) mostrarEtiqueta(items[k], *modelos[k]);
    mostrarEtiqueta(avisoImportante, v.avisoImportante);
    mostrarEtiqueta(notaCarpeta, v.notaCarpeta);
    mostrarEtiqueta(notaDuracion, v.notaDuracion);
    mostrarEtiqueta(notaSobrescribe, v.notaSobrescribe);
    // Only the title's text is taken from the model, not its visibility or enabled state; the same
    // goes for textoEtapa and textoElemento below.
    tituloContenido->setText(qtexto(v.tituloContenido.texto));
    botonDescargar->setText(qtexto(v.botonDescargar.texto));
    aplicar(botonDescargar, v.botonDescargar);
    mostrarBarra(barraElementos, v.barraElementos);
    mostrarBarra(barraEtapas, v.barraEtapas);
    textoEtapa->setText(qtexto(v.textoEtapa.texto));
    textoElemento->setText(qtexto(v.textoElemento.texto));
}

}  // namespace orvendal
