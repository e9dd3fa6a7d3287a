#pragma once

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orvendal {

class ModeloVentana;
struct Aviso;
struct Busqueda;
struct Verificacion;

// The historics on disk with their state, "Ver problemas", "Ver Historico Año Seleccionado", and
// the search for a student across the years, whose documents open from the results.
class PanelHistoricos : public QFrame {
  public:
    explicit PanelHistoricos(QWidget* padre);
    void mostrar(const ModeloVentana& v);
    // One line per stored document of each student found (a student without any, one line of
    // their own); a line's document path is its data.
    void mostrarBusqueda(const Busqueda& busqueda);
    void vaciarBusqueda();
    // The years the historics are of, for the year box: what follows the last '-' of each name.
    void mostrarAnios(const ModeloVentana& v);

    // Column 0 the historic's path (also its tooltip), column 1 its state.
    QTreeWidget* historicos;
    QPushButton* botonProblemas;
    QPushButton* botonVerHistorico;
    QLabel* tituloBusqueda;
    QLineEdit* textoBusqueda;
    QComboBox* anioBusqueda;  // "Todos" first
    QPushButton* botonBuscar;
    QTreeWidget* resultadosBusqueda;  // year, classroom, name, id document, stored file
    QLabel* notaBusqueda;
};

// The box of a historic's problems: its state, and what the check found as the details; a
// warning unless it is complete.
Aviso avisoProblemas(const Verificacion& verificacion);

// The data role holding a result line's document path.
inline constexpr int kRolRuta = 0x0100;  // Qt::UserRole

}  // namespace orvendal
