/*
 * Lists the stored historics and searches them for a student, turning the user's actions into a
 * choice in the model and into signals. Selecting a row writes the choice to the model and then
 * repaints from it; mostrar() moves the current row only when it differs from the model's, so a
 * repaint with nothing new starts no further round. Opening and checking ask the model for the
 * chosen historic and emit nothing without one. Search results come back through
 * mostrarBusqueda(), and each document's row keeps the full path that activating it emits.
 */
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
    // The height is for the whole widget, header and frame included, so fewer than four rows show
    // at the least; the width stays QTreeWidget's own.
    QSize sizeHint() const override { return {QTreeWidget::sizeHint().width(), 4 * fontMetrics().height()}; }
    // The same size is the minimum: the layout may stretch the list but not press it below this.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QTreeWidget* lista(QWidget* padre, const char* nombre, const QStringList& columnas) {
    auto* t = crear<ListaBaja>(padre, nombre);
    t->setColumnCount(static_cast<int>(columnas.size()));
    t->setHeaderLabels(columnas);
    t->setRootIsDecorated(false);
    // Lets Qt measure one row and use its height for all, which holds only while every row is
    // equally tall.
    t->setUniformRowHeights(true);
    t->setAllColumnsShowFocus(true);
    return t;
}

void mostrarBoton(QPushButton* b, const Control& c) {
    b->setText(qtexto(c.texto));
    aplicar(b, c);
}

}  // namespace

// The first line of the report becomes the message and the others the details, each ended by a
// line break: three lines give one message and two lines of details. The report must have at least
// one line, since front() is undefined on an empty one.
Aviso avisoProblemas(const Verificacion& v) {
    const auto lineas = informeVerificacion(v);
    Aviso aviso{v.estado().completo() ? TipoAviso::informacion : TipoAviso::advertencia, lineas.front(), {}};
    for (std::size_t i = 1; i < lineas.size(); ++i) aviso.detalles.append(lineas[i]).append("\n");
    return aviso;
}

PanelHistoricos::PanelHistoricos(ModeloVentana& modelo, QWidget* padre) : QFrame(padre), modelo_(modelo) {
    // The header writes the role as a plain number; the build stops here if that differs from
    // Qt's.
    static_assert(kRolRuta == Qt::UserRole);
    setObjectName("panelHistoricos");
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(12, 6, 12, 6);
    panel->setSpacing(4);
    auto* titulo = crear<QLabel>(this, "titulo");
    panel->addWidget(titulo);
    titulo->setText(QString::fromUtf8("Seleccione el historico del a\u00f1o que desea consultar"));
    titulo->setStyleSheet("font-weight: bold;");
    historicos_ = lista(this, "historicos", {QString::fromUtf8("Hist\u00f3rico"), "Estado"});
    // The name column takes the spare width and the state column just what its text needs. Left
    // on, the stretching of the last section would widen the state column instead.
    historicos_->header()->setStretchLastSection(false);
    historicos_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    historicos_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    panel->addWidget(historicos_, 1);
    auto* botones = new QHBoxLayout;
    panel->addLayout(botones);
    botones->addStretch(1);
    botonProblemas_ = crear<QPushButton>(this, "botonProblemas");
    botonProblemas_->setMinimumHeight(28);
    botones->addWidget(botonProblemas_);
    botonVerHistorico_ = crear<QPushButton>(this, "botonVerHistorico");
    botonVerHistorico_->setMinimumSize(240, 28);
    botones->addWidget(botonVerHistorico_);

    tituloBusqueda_ = crear<QLabel>(this, "tituloBusqueda");
    tituloBusqueda_->setStyleSheet("font-weight: bold;");
    panel->addWidget(tituloBusqueda_);
    auto* busqueda = new QHBoxLayout;
    panel->addLayout(busqueda);
    textoBusqueda_ = crear<QLineEdit>(this, "textoBusqueda");
    textoBusqueda_->setPlaceholderText(QString::fromUtf8("Nombre o n\u00famero de documento"));
    busqueda->addWidget(textoBusqueda_, 1);
    anioBusqueda_ = crear<QComboBox>(this, "anioBusqueda");
    // Index 0 means "no year filter": pedirBusqueda() and mostrarAnios() both count on it, and
    // refilling the box leaves this entry in place.
    anioBusqueda_->addItem(QString::fromUtf8("Todos los a\u00f1os"));
    busqueda->addWidget(anioBusqueda_);
    botonBuscar_ = crear<QPushButton>(this, "botonBuscar");
    busqueda->addWidget(botonBuscar_);
    resultadosBusqueda_ =
        lista(this, "resultadosBusqueda",
              {QString::fromUtf8("A\u00f1o"), QString::fromUtf8("Sal\u00f3n"), "Nombre", "Documento", "Archivo"});
    panel->addWidget(resultadosBusqueda_, 1);
    notaBusqueda_ = crear<QLabel>(this, "notaBusqueda");
    notaBusqueda_->setWordWrap(true);
    panel->addWidget(notaBusqueda_);
    enlazar();
}

void PanelHistoricos::enlazar() {
    connect(historicos_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto elegidos = historicos_->selectedItems();
        // An emptied selection leaves the model's choice as it was.
        if (elegidos.isEmpty()) return;
        modelo_.elegirHistorico(historicos_->indexOfTopLevelItem(elegidos.front()));
        mostrar();
    });
    connect(historicos_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // The activated row is the one with the focus, which need not be selected. The path that
        // opens comes from the model, not from this item.
        if (item && item->isSelected()) pedirApertura();
    });
    connect(botonVerHistorico_, &QPushButton::clicked, this, [this] { pedirApertura(); });
    connect(botonProblemas_, &QPushButton::clicked, this, [this] {
        if (const auto historico = modelo_.historicoParaVer())
            emit verificacionPedida(*historico, modelo_.historicoElegido);
    });
    connect(botonBuscar_, &QPushButton::clicked, this, [this] { pedirBusqueda(); });
    connect(textoBusqueda_, &QLineEdit::returnPressed, this, [this] { pedirBusqueda(); });
    // A year picked narrows what is shown at once.
    connect(anioBusqueda_, &QComboBox::activated, this, [this] {
        // activated fires for the user's picks alone, so mostrarAnios() can refill the box without
        // starting a search. With no text typed, a picked year waits for the next search.
        if (!textoBusqueda_->text().trimmed().isEmpty()) pedirBusqueda();
    });
    // A "(sin archivos)" row holds no path, so activating it emits an empty string.
    connect(resultadosBusqueda_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { emit documentoPedido(item->data(4, kRolRuta).toString().toStdString()); });
}

void PanelHistoricos::pedirApertura() {
    // With nothing chosen it does nothing.
    if (const auto historico = modelo_.historicoParaVer()) emit aperturaPedida(*historico);
}

void PanelHistoricos::pedirBusqueda() {
    std::optional<std::string> anio;
    // Index 0 is the entry for all years and -1 is no entry; both leave the year unset.
    if (anioBusqueda_->currentIndex() > 0) anio = anioBusqueda_->currentText().toStdString();
    emit busquedaPedida(textoBusqueda_->text().trimmed().toStdString(), anio);
}

void PanelHistoricos::mostrar() {
    const ModeloVentana& v = modelo_;
    QStringList items;
    for (const auto& h : v.historicos) items << qtexto(h);
    QStringList actuales;
    for (int i = 0; i < historicos_->topLevelItemCount(); ++i) actuales << historicos_->topLevelItem(i)->text(0);
    // The rows are rebuilt only when the names differ, so a repaint that brings new states keeps
    // the user's selection and scroll position.
    if (items != actuales) {
        historicos_->clear();
        for (const QString& h : items) {
            // Giving the list as parent both appends the item and hands over its ownership.
            auto* item = new QTreeWidgetItem(historicos_, {h});
            item->setToolTip(0, h);
        }
        // The years are drawn from these same names, so they can change only when the names do.
        mostrarAnios();
    }
    for (int i = 0; i < historicos_->topLevelItemCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The states are a separate list that may be shorter than the historics; a row without one
        // shows a blank.
        historicos_->topLevelItem(i)->setText(1, k < v.estadosHistoricos.size() ? qtexto(v.estadosHistoricos[k]) : "");
    }
    // No current row counts as -1, so a model with nothing chosen, also -1, leaves the list alone.
    // Otherwise setCurrentItem() selects the row as well, which runs the selection handler with
    // the index the model already holds.
    const int elegido = historicos_->currentItem() ? historicos_->indexOfTopLevelItem(historicos_->currentItem()) : -1;
    if (elegido != v.historicoElegido) historicos_->setCurrentItem(historicos_->topLevelItem(v.historicoElegido));
    mostrarBoton(botonVerHistorico_, v.botonVerHistorico);
    mostrarBoton(botonProblemas_, v.botonProblemas);
    tituloBusqueda_->setText(qtexto(v.tituloBusqueda.texto));
    mostrarBoton(botonBuscar_, v.botonBuscar);
    notaBusqueda_->setText(qtexto(v.notaBusqueda.texto));
}

void PanelHistoricos::mostrarAnios() {
    const ModeloVentana& v = modelo_;
    const QString elegido = anioBusqueda_->currentIndex() > 0 ? anioBusqueda_->currentText() : QString();
    QStringList anios;
    for (const auto& h : v.historicos) {
        const std::string nombre = utf8DeRuta(rutaDesdeUtf8(h).filename());
        const auto guion = nombre.rfind('-');
        // "colegio-sur-2019" gives 2019, as the search runs from the end. A name with no '-', or
        // with nothing after the last one, adds no year.
        if (guion == std::string::npos || guion + 1 == nombre.size()) continue;
        const QString anio = qtexto(nombre.substr(guion + 1));
        if (!anios.contains(anio)) anios << anio;
    }
    // This is text order, which matches year order while the years have the same number of digits.
    anios.sort();
    while (anioBusqueda_->count() > 1) anioBusqueda_->removeItem(1);
    anioBusqueda_->addItems(anios);
    // The earlier pick is found again by its text, since its index may have moved. If it is gone,
    // findText() gives -1, which becomes 0, all the years.
    anioBusqueda_->setCurrentIndex(std::max(0, anioBusqueda_->findText(elegido)));
}

void PanelHistoricos::vaciarBusqueda() { resultadosBusqueda_->clear(); }

void PanelHistoricos::mostrarBusqueda(const Busqueda& busqueda) {
    resultadosBusqueda_->clear();
    for (const Hallazgo& h : busqueda.hallazgos) {
        const QStringList alumno = {qtexto(h.anio), qtexto(h.salon), qtexto(h.nombre), qtexto(h.id)};
        if (h.documentos.empty()) {
            new QTreeWidgetItem(resultadosBusqueda_, alumno + QStringList{"(sin archivos)"});
            continue;
        }
        for (const auto& d : h.documentos) {
            // By its folder too: a student's pages of every kind share one name.
            const auto relativa = d.lexically_relative(h.historico / carpeta::kArchivos);
            // A file below the kArchivos folder shows its path from there, such as "a/b.pdf". One
            // outside it gives a relative path that starts with "..", and one that cannot be
            // related gives an empty path; both show the bare file name.
            const std::string nombre =
                relativa.empty() || *relativa.begin() == ".." ? utf8DeRuta(d.filename()) : utf8Generico(relativa);
            auto* item = new QTreeWidgetItem(resultadosBusqueda_, alumno + QStringList{qtexto(nombre)});
            // The shown name may be shortened, so the full path travels as data; the handler in
            // enlazar() reads it from this same column and role.
            item->setData(4, kRolRuta, qtexto(utf8DeRuta(d)));
            item->setToolTip(4, qtexto(utf8DeRuta(d)));
        }
    }
    // Column 4 is left out: as the last one, it stretches over the width that remains.
    for (int c = 0; c < 4; ++c) resultadosBusqueda_->resizeColumnToContents(c);
}

}  // namespace orvendal
