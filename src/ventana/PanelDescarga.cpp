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

void mostrarBarra(QProgressBar* barra, const Barra& b) {
    barra->setRange(b.minimo(), b.maximo());
    barra->setValue(b.valor());
    barra->setVisible(b.visible);
}

PanelDescarga::PanelDescarga(QWidget* padre) : QFrame(padre) {
    setObjectName("panelDescarga");
    // Columns: a marker and an item, twice. The notes and the bars of a run share their rows:
    // the model shows one or the other.
    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(12, 6, 12, 6);
    rejilla->setVerticalSpacing(6);
    rejilla->setHorizontalSpacing(6);
    rejilla->setColumnStretch(1, 1);
    rejilla->setColumnStretch(3, 1);
    rejilla->setColumnMinimumWidth(0, 12);
    rejilla->setColumnMinimumWidth(2, 12);
    auto etiqueta = [this, rejilla](const QString& nombre, int fila, int columna = 0, int columnas = 4) {
        auto* l = crear<QLabel>(this, nombre);
        l->setWordWrap(true);
        rejilla->addWidget(l, fila, columna, 1, columnas);
        return l;
    };
    explicacion = etiqueta("explicacion", 0);
    explicacion->setText(
        "Con esta opcion usted descarga los archivos historicos de su colegio para que los revise sin necesidad de "
        "estar conectado al Internet.");
    tituloContenido = etiqueta("tituloContenido", 1);
    tituloContenido->setStyleSheet("font-weight: bold;");
    // The six items, in two columns, each with its marker.
    const char* nombres[] = {"itemSalones",     "itemAlumnos",     "itemInformeFinal",
                             "itemCertificado", "itemConsolidado", "itemMatricula"};
    for (std::size_t k = 0; k < items.size(); ++k) {
        const int fila = 2 + static_cast<int>(k % 3), columna = k < 3 ? 0 : 2;
        auto* marca = crear<QFrame>(this, QString("marca_%1").arg(k));
        marca->setFixedSize(8, 8);
        marca->setStyleSheet("background: #1d6fa5;");
        rejilla->addWidget(marca, fila, columna, Qt::AlignRight | Qt::AlignVCenter);
        items[k] = etiqueta(nombres[k], fila, columna + 1, 1);
    }
    auto* linea = crear<QFrame>(this, "linea");
    rejilla->addWidget(linea, 5, 0, 1, 4);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet("color: grey;");
    avisoImportante = etiqueta("avisoImportante", 6);
    avisoImportante->setStyleSheet("color: red; font-weight: bold;");
    notaCarpeta = etiqueta("notaCarpeta", 7);
    notaDuracion = etiqueta("notaDuracion", 8);
    notaSobrescribe = etiqueta("notaSobrescribe", 9, 0, 3);
    // Beside the last note, where it leaves room: the choice is the download's, so it goes with
    // "Descargar".
    auto* filaConexiones = new QHBoxLayout;
    filaConexiones->setSpacing(6);
    etiquetaConexiones = crear<QLabel>(this, "etiquetaConexiones");
    etiquetaConexiones->setText("Conexiones:");
    conexiones = crear<QSpinBox>(this, "conexiones");
    conexiones->setRange(1, 8);
    const char* ayuda =
        "1: una conexi\u00f3n por petici\u00f3n, como siempre.\nM\u00e1s: varias conexiones a la vez, "
        "que se mantienen abiertas; el hist\u00f3rico es el mismo y se descarga antes.";
    etiquetaConexiones->setToolTip(QString::fromUtf8(ayuda));
    conexiones->setToolTip(QString::fromUtf8(ayuda));
    etiquetaConexiones->setBuddy(conexiones);
    filaConexiones->addWidget(etiquetaConexiones);
    filaConexiones->addWidget(conexiones);
    rejilla->addLayout(filaConexiones, 9, 3, Qt::AlignRight | Qt::AlignVCenter);
    // Under the run's texts, at the right: "Reintentar fallidos" and "Descargar", which a run
    // hides, or its "Cancelar".
    botonReintentar = crear<QPushButton>(this, "botonReintentar");
    botonDescargar = crear<QPushButton>(this, "botonDescargar");
    cancelarDescarga = crear<QPushButton>(this, "cancelarDescarga");
    auto* botones = new QHBoxLayout;
    botones->setSpacing(6);
    botones->addStretch(1);
    for (QPushButton* b : {botonReintentar, botonDescargar, cancelarDescarga}) {
        b->setMinimumSize(150, 30);
        turnarse(b);
        botones->addWidget(b);
    }
    rejilla->addLayout(botones, 12, 0, 1, 4);
    barraEtapas = crear<QProgressBar>(this, "barraEtapas");
    rejilla->addWidget(barraEtapas, 6, 0, 1, 4);
    barraElementos = crear<QProgressBar>(this, "barraElementos");
    rejilla->addWidget(barraElementos, 7, 0, 1, 4);
    // The whole width, a line each: a long name (a student's photo, at a large font) shows whole
    // where it fits and is cut at its end where it does not, never moving what is below.
    textoEtapa = etiqueta("textoEtapa", 10, 0, 4);
    textoElemento = etiqueta("textoElemento", 11, 0, 4);
    for (QLabel* l : {textoEtapa, textoElemento}) {
        l->setWordWrap(false);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    rejilla->setRowStretch(13, 1);
}

void PanelDescarga::mostrar(const ModeloVentana& v) {
    const Control* modelos[] = {&v.itemSalones,     &v.itemAlumnos,     &v.itemInformeFinal,
                                &v.itemCertificado, &v.itemConsolidado, &v.itemMatricula};
    for (std::size_t k = 0; k < items.size(); ++k) mostrarEtiqueta(items[k], *modelos[k]);
    mostrarEtiqueta(avisoImportante, v.avisoImportante);
    mostrarEtiqueta(notaCarpeta, v.notaCarpeta);
    mostrarEtiqueta(notaDuracion, v.notaDuracion);
    mostrarEtiqueta(notaSobrescribe, v.notaSobrescribe);
    tituloContenido->setText(qtexto(v.tituloContenido.texto));
    botonDescargar->setText(qtexto(v.botonDescargar.texto));
    aplicar(botonDescargar, v.botonDescargar);
    // A run keeps the connections it started with.
    etiquetaConexiones->setVisible(v.botonDescargar.visible);
    conexiones->setVisible(v.botonDescargar.visible);
    conexiones->setEnabled(v.botonDescargar.habilitado);
    botonReintentar->setText(qtexto(v.botonReintentar.texto));
    aplicar(botonReintentar, v.botonReintentar);
    cancelarDescarga->setText(qtexto(v.cancelarDescarga.texto));
    aplicar(cancelarDescarga, v.cancelarDescarga);
    mostrarBarra(barraElementos, v.barraElementos);
    mostrarBarra(barraEtapas, v.barraEtapas);
    textoEtapa->setText(qtexto(v.textoEtapa.texto));
    textoElemento->setText(qtexto(v.textoElemento.texto));
}

}  // namespace orvendal
