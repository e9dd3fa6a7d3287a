#include "ventana/PanelHistoricos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "historico/CarpetaHistorico.h"
#include "historico/IndiceAlumnos.h"
#include "historico/Verificacion.h"
#include "plataforma/Rutas.h"
#include "ventana/Controles.h"

namespace orvendal {
namespace {

// A list that asks for a few rows only: the panel shares its height between two of them, and the
// window fits its largest panel.
class ListaBaja final : public QTreeWidget {
  public:
    using QTreeWidget::QTreeWidget;
    QSize sizeHint() const override { return {QTreeWidget::sizeHint().width(), 4 * fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QTreeWidget* lista(QWidget* padre, const char* nombre, const QStringList& columnas) {
    auto* t = crear<ListaBaja>(padre, nombre);
    t->setColumnCount(static_cast<int>(columnas.size()));
    t->setHeaderLabels(columnas);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setAllColumnsShowFocus(true);
    return t;
}

void mostrarBoton(QPushButton* b, const Control& c) {
    b->setText(qtexto(c.texto));
    aplicar(b, c);
}

}  // namespace

Aviso avisoProblemas(const Verificacion& v) {
    const auto lineas = informeVerificacion(v);
    Aviso aviso{v.estado().completo() ? TipoAviso::informacion : TipoAviso::advertencia, lineas.front(), {}};
    for (std::size_t i = 1; i < lineas.size(); ++i) aviso.detalles.append(lineas[i]).append("\n");
    return aviso;
}

PanelHistoricos::PanelHistoricos(QWidget* padre) : QFrame(padre) {
    static_assert(kRolRuta == Qt::UserRole);
    setObjectName("panelHistoricos");
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(12, 6, 12, 6);
    panel->setSpacing(4);
    auto* titulo = crear<QLabel>(this, "titulo");
    panel->addWidget(titulo);
    titulo->setText(QString::fromUtf8("Seleccione el historico del a\u00f1o que desea consultar"));
    titulo->setStyleSheet("font-weight: bold;");
    historicos = lista(this, "historicos", {QString::fromUtf8("Hist\u00f3rico"), "Estado"});
    historicos->header()->setStretchLastSection(false);
    historicos->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    historicos->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    panel->addWidget(historicos, 1);
    auto* botones = new QHBoxLayout;
    panel->addLayout(botones);
    botones->addStretch(1);
    botonProblemas = crear<QPushButton>(this, "botonProblemas");
    botonProblemas->setMinimumHeight(28);
    botones->addWidget(botonProblemas);
    botonVerHistorico = crear<QPushButton>(this, "botonVerHistorico");
    botonVerHistorico->setMinimumSize(240, 28);
    botones->addWidget(botonVerHistorico);

    tituloBusqueda = crear<QLabel>(this, "tituloBusqueda");
    tituloBusqueda->setStyleSheet("font-weight: bold;");
    panel->addWidget(tituloBusqueda);
    auto* busqueda = new QHBoxLayout;
    panel->addLayout(busqueda);
    textoBusqueda = crear<QLineEdit>(this, "textoBusqueda");
    textoBusqueda->setPlaceholderText(QString::fromUtf8("Nombre o n\u00famero de documento"));
    busqueda->addWidget(textoBusqueda, 1);
    anioBusqueda = crear<QComboBox>(this, "anioBusqueda");
    anioBusqueda->addItem(QString::fromUtf8("Todos los a\u00f1os"));
    busqueda->addWidget(anioBusqueda);
    botonBuscar = crear<QPushButton>(this, "botonBuscar");
    busqueda->addWidget(botonBuscar);
    resultadosBusqueda =
        lista(this, "resultadosBusqueda",
              {QString::fromUtf8("A\u00f1o"), QString::fromUtf8("Sal\u00f3n"), "Nombre", "Documento", "Archivo"});
    panel->addWidget(resultadosBusqueda, 1);
    notaBusqueda = crear<QLabel>(this, "notaBusqueda");
    notaBusqueda->setWordWrap(true);
    panel->addWidget(notaBusqueda);
}

void PanelHistoricos::mostrar(const ModeloVentana& v) {
    QStringList items;
    for (const auto& h : v.historicos) items << qtexto(h);
    QStringList actuales;
    for (int i = 0; i < historicos->topLevelItemCount(); ++i) actuales << historicos->topLevelItem(i)->text(0);
    if (items != actuales) {
        historicos->clear();
        for (const QString& h : items) {
            auto* item = new QTreeWidgetItem(historicos, {h});
            item->setToolTip(0, h);
        }
        mostrarAnios(v);
    }
    for (int i = 0; i < historicos->topLevelItemCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        historicos->topLevelItem(i)->setText(1, k < v.estadosHistoricos.size() ? qtexto(v.estadosHistoricos[k]) : "");
    }
    const int elegido = historicos->currentItem() ? historicos->indexOfTopLevelItem(historicos->currentItem()) : -1;
    if (elegido != v.historicoElegido) historicos->setCurrentItem(historicos->topLevelItem(v.historicoElegido));
    mostrarBoton(botonVerHistorico, v.botonVerHistorico);
    mostrarBoton(botonProblemas, v.botonProblemas);
    tituloBusqueda->setText(qtexto(v.tituloBusqueda.texto));
    mostrarBoton(botonBuscar, v.botonBuscar);
    notaBusqueda->setText(qtexto(v.notaBusqueda.texto));
}

void PanelHistoricos::mostrarAnios(const ModeloVentana& v) {
    const QString elegido = anioBusqueda->currentIndex() > 0 ? anioBusqueda->currentText() : QString();
    QStringList anios;
    for (const auto& h : v.historicos) {
        const std::string nombre = utf8DeRuta(rutaDesdeUtf8(h).filename());
        const auto guion = nombre.rfind('-');
        if (guion == std::string::npos || guion + 1 == nombre.size()) continue;
        const QString anio = qtexto(nombre.substr(guion + 1));
        if (!anios.contains(anio)) anios << anio;
    }
    anios.sort();
    while (anioBusqueda->count() > 1) anioBusqueda->removeItem(1);
    anioBusqueda->addItems(anios);
    anioBusqueda->setCurrentIndex(std::max(0, anioBusqueda->findText(elegido)));
}

void PanelHistoricos::vaciarBusqueda() { resultadosBusqueda->clear(); }

void PanelHistoricos::mostrarBusqueda(const Busqueda& busqueda) {
    resultadosBusqueda->clear();
    for (const Hallazgo& h : busqueda.hallazgos) {
        const QStringList alumno = {qtexto(h.anio), qtexto(h.salon), qtexto(h.nombre), qtexto(h.id)};
        if (h.documentos.empty()) {
            new QTreeWidgetItem(resultadosBusqueda, alumno + QStringList{"(sin archivos)"});
            continue;
        }
        for (const auto& d : h.documentos) {
            // By its folder too: a student's pages of every kind share one name.
            const auto relativa = d.lexically_relative(h.historico / carpeta::kArchivos);
            const std::string nombre =
                relativa.empty() || *relativa.begin() == ".." ? utf8DeRuta(d.filename()) : utf8Generico(relativa);
            auto* item = new QTreeWidgetItem(resultadosBusqueda, alumno + QStringList{qtexto(nombre)});
            item->setData(4, kRolRuta, qtexto(utf8DeRuta(d)));
            item->setToolTip(4, qtexto(utf8DeRuta(d)));
        }
    }
    for (int c = 0; c < 4; ++c) resultadosBusqueda->resizeColumnToContents(c);
}

}  // namespace orvendal
