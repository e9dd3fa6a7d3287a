/*
 * Builds the download panel once and repaints it from the model each time mostrar() is called. The
 * constructor lays the texts and the items on a four-column grid, disponerRutina() adds the
 * controls of a run to the same grid, and enlazar() comes last because it connects controls that
 * must already exist. The model is held by const reference, so it must outlive the panel; what the
 * user asks for leaves as signals.
 */
#include "ventana/PanelDescarga.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "ventana/Controles.h"

namespace orvendal {
namespace {

void mostrarEtiqueta(QLabel* etiqueta, const Control& c) {
    etiqueta->setText(qtexto(c.texto));
    aplicar(etiqueta, c);
}

}  // namespace

// The range goes first: QProgressBar ignores a value outside its current range, so a value set
// before its new range could be lost.
void mostrarBarra(QProgressBar* barra, const Barra& b) {
    barra->setRange(b.minimo(), b.maximo());
    barra->setValue(b.valor());
    barra->setVisible(b.visible);
}

// Takes one row and `columnas` columns. Wrapping is set here for every label; disponerRutina()
// turns it off again for the two texts of a run.
QLabel* PanelDescarga::etiquetaEn(QGridLayout& rejilla, const QString& nombre, int fila, int columna, int columnas) {
    auto* l = crear<QLabel>(this, nombre);
    l->setWordWrap(true);
    rejilla.addWidget(l, fila, columna, 1, columnas);
    return l;
}

PanelDescarga::PanelDescarga(const ModeloVentana& modelo, int conexiones, QWidget* padre)
    : QFrame(padre), modelo_(modelo) {
    setObjectName("panelDescarga");
    // Columns: a marker and an item, twice. The notes and the bars of a run share their rows:
    // the model shows one or the other.
    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(12, 6, 12, 6);
    rejilla->setVerticalSpacing(6);
    rejilla->setHorizontalSpacing(6);
    // The spare width goes to the two text columns in equal shares; the marker columns keep at
    // least 12 pixels for a marker of 8.
    rejilla->setColumnStretch(1, 1);
    rejilla->setColumnStretch(3, 1);
    rejilla->setColumnMinimumWidth(0, 12);
    rejilla->setColumnMinimumWidth(2, 12);
    auto etiqueta = [this, rejilla](const QString& nombre, int fila, int columna = 0, int columnas = 4) {
        return etiquetaEn(*rejilla, nombre, fila, columna, columnas);
    };
    explicacion_ = etiqueta("explicacion", 0);
    explicacion_->setText(
        "Con esta opcion usted descarga los archivos historicos de su colegio para que los revise sin necesidad de "
        "estar conectado al Internet.");
    tituloContenido_ = etiqueta("tituloContenido", 1);
    tituloContenido_->setStyleSheet("font-weight: bold;");
    // The six items, in two columns, each with its marker.
    const char* nombres[] = {"itemSalones",     "itemAlumnos",     "itemInformeFinal",
                             "itemCertificado", "itemConsolidado", "itemMatricula"};
    for (std::size_t k = 0; k < items_.size(); ++k) {
        // Fills the left column downwards, then the right: k = 1 gives row 3, column 0, and k = 4
        // gives row 3, column 2. The text goes one column to the right of its marker.
        const int fila = 2 + static_cast<int>(k % 3), columna = k < 3 ? 0 : 2;
        auto* marca = crear<QFrame>(this, QString("marca_%1").arg(k));
        marca->setFixedSize(8, 8);
        marca->setStyleSheet("background: #1d6fa5;");
        rejilla->addWidget(marca, fila, columna, Qt::AlignRight | Qt::AlignVCenter);
        items_[k] = etiqueta(nombres[k], fila, columna + 1, 1);
    }
    auto* linea = crear<QFrame>(this, "linea");
    rejilla->addWidget(linea, 5, 0, 1, 4);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet("color: grey;");
    avisoImportante_ = etiqueta("avisoImportante", 6);
    avisoImportante_->setStyleSheet("color: red; font-weight: bold;");
    notaCarpeta_ = etiqueta("notaCarpeta", 7);
    notaDuracion_ = etiqueta("notaDuracion", 8);
    // Three columns wide, because disponerRutina() puts the connections in the fourth column of
    // this row.
    notaSobrescribe_ = etiqueta("notaSobrescribe", 9, 0, 3);
    disponerRutina(*rejilla, conexiones);
    // Row 13 holds nothing and takes the spare height, which keeps the rows above together at the
    // top.
    rejilla->setRowStretch(13, 1);
    enlazar();
}

void PanelDescarga::disponerRutina(QGridLayout& rejilla, int conexiones) {
    // Beside the last note, where it leaves room: the choice is the download's, so it goes with
    // "Descargar".
    auto* filaConexiones = new QHBoxLayout;
    filaConexiones->setSpacing(6);
    etiquetaConexiones_ = crear<QLabel>(this, "etiquetaConexiones");
    etiquetaConexiones_->setText("Conexiones:");
    conexiones_ = crear<QSpinBox>(this, "conexiones");
    conexiones_->setRange(1, 8);
    // QSpinBox brings a value into its range, so a `conexiones` of 0 shows as 1 and one of 20
    // shows as 8. The range must therefore be set before the value.
    conexiones_->setValue(conexiones);
    const char* ayuda =
        "1: una conexi\u00f3n por petici\u00f3n, como siempre.\nM\u00e1s: varias conexiones a la vez, "
        "que se mantienen abiertas; el hist\u00f3rico es el mismo y se descarga antes.";
    etiquetaConexiones_->setToolTip(QString::fromUtf8(ayuda));
    conexiones_->setToolTip(QString::fromUtf8(ayuda));
    etiquetaConexiones_->setBuddy(conexiones_);
    filaConexiones->addWidget(etiquetaConexiones_);
    filaConexiones->addWidget(conexiones_);
    rejilla.addLayout(filaConexiones, 9, 3, Qt::AlignRight | Qt::AlignVCenter);
    // Under the run's texts, at the right: "Reintentar fallidos" and "Descargar", which a run
    // hides, or its "Cancelar".
    botonReintentar_ = crear<QPushButton>(this, "botonReintentar");
    botonDescargar_ = crear<QPushButton>(this, "botonDescargar");
    cancelarDescarga_ = crear<QPushButton>(this, "cancelarDescarga");
    auto* botones = new QHBoxLayout;
    botones->setSpacing(6);
    botones->addStretch(1);
    for (QPushButton* b : {botonReintentar_, botonDescargar_, cancelarDescarga_}) {
        b->setMinimumSize(150, 30);
        // crear() made the button keep its room when hidden; this undoes it, so the buttons on
        // show stay against the right edge, pushed there by the stretch before them.
        turnarse(b);
        botones->addWidget(b);
    }
    rejilla.addLayout(botones, 12, 0, 1, 4);
    barraEtapas_ = crear<QProgressBar>(this, "barraEtapas");
    // The stage bar lies over avisoImportante_ in row 6 and the element bar over notaCarpeta_ in
    // row 7. As hidden controls keep their room here, each row stays tall enough for both of its
    // occupants.
    rejilla.addWidget(barraEtapas_, 6, 0, 1, 4);
    barraElementos_ = crear<QProgressBar>(this, "barraElementos");
    rejilla.addWidget(barraElementos_, 7, 0, 1, 4);
    // The whole width, a line each: a long name (a student's photo, at a large font) shows whole
    // where it fits and is cut at its end where it does not, never moving what is below.
    textoEtapa_ = etiquetaEn(rejilla, "textoEtapa", 10, 0, 4);
    textoElemento_ = etiquetaEn(rejilla, "textoElemento", 11, 0, 4);
    for (QLabel* l : {textoEtapa_, textoElemento_}) {
        l->setWordWrap(false);
        // Ignored takes the text's own width out of the layout's reckoning, so a long name cannot
        // widen the panel.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
}

// valueChanged also fires when code sets the box, so the connections are made after the
// constructor has given it its first value; no signal goes out while the panel is being built.
void PanelDescarga::enlazar() {
    connect(botonDescargar_, &QPushButton::clicked, this, &PanelDescarga::descargaPedida);
    connect(botonReintentar_, &QPushButton::clicked, this, &PanelDescarga::reparacionPedida);
    connect(cancelarDescarga_, &QPushButton::clicked, this, &PanelDescarga::cancelacionPedida);
    connect(conexiones_, &QSpinBox::valueChanged, this, &PanelDescarga::conexionesElegidas);
}

void PanelDescarga::mostrar() {
    const ModeloVentana& v = modelo_;
    // Must keep the order of the names in the constructor: items_[k] is paired with modelos[k] by
    // position alone.
    const Control* modelos[] = {&v.itemSalones,     &v.itemAlumnos,     &v.itemInformeFinal,
                                &v.itemCertificado, &v.itemConsolidado, &v.itemMatricula};
    for (std::size_t k = 0; k < items_.size(); ++k) mostrarEtiqueta(items_[k], *modelos[k]);
    mostrarEtiqueta(avisoImportante_, v.avisoImportante);
    mostrarEtiqueta(notaCarpeta_, v.notaCarpeta);
    mostrarEtiqueta(notaDuracion_, v.notaDuracion);
    mostrarEtiqueta(notaSobrescribe_, v.notaSobrescribe);
    tituloContenido_->setText(qtexto(v.tituloContenido.texto));
    botonDescargar_->setText(qtexto(v.botonDescargar.texto));
    aplicar(botonDescargar_, v.botonDescargar);
    // A run keeps the connections it started with.
    etiquetaConexiones_->setVisible(v.botonDescargar.visible);
    // The box and its label have no control of their own in the model here: they are shown with
    // "Descargar", and the box is enabled with it.
    conexiones_->setVisible(v.botonDescargar.visible);
    conexiones_->setEnabled(v.botonDescargar.habilitado);
    botonReintentar_->setText(qtexto(v.botonReintentar.texto));
    aplicar(botonReintentar_, v.botonReintentar);
    cancelarDescarga_->setText(qtexto(v.cancelarDescarga.texto));
    aplicar(cancelarDescarga_, v.cancelarDescarga);
    mostrarBarra(barraElementos_, v.barraElementos);
    mostrarBarra(barraEtapas_, v.barraEtapas);
    // Only the text changes: the label stays in place, so an empty text leaves its row blank and
    // moves nothing.
    textoEtapa_->setText(qtexto(v.textoEtapa.texto));
    textoElemento_->setText(qtexto(v.textoElemento.texto));
}

}  // namespace orvendal
