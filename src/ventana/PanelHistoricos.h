#pragma once

#include <QFrame>
#include <filesystem>
#include <optional>
#include <string>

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
// the search for a student across the years, whose documents open from the results. A historic is
// chosen by selecting it: the keyboard's focus alone (a Tab into the list) is no choice; Enter or
// a double click on the chosen one opens it.
class PanelHistoricos : public QFrame {
    Q_OBJECT

  public:
    PanelHistoricos(ModeloVentana& modelo, QWidget* padre);
    void mostrar();
    // One line per stored document of each student found (a student without any, one line of
    // their own); a line's document path is its data.
    void mostrarBusqueda(const Busqueda& busqueda);
    void vaciarBusqueda();

  signals:
    void aperturaPedida(const std::filesystem::path& historico);
    // `fila`: the historic's line, whose state the check's finding becomes.
    void verificacionPedida(const std::filesystem::path& historico, int fila);
    // The text trimmed; a year when one is picked, else every year.
    void busquedaPedida(const std::string& texto, const std::optional<std::string>& anio);
    void documentoPedido(const std::string& ruta);

  private:
    // The years the historics are of, for the year box: what follows the last '-' of each name.
    void mostrarAnios();
    // The choice bound to the model, and the intents.
    void enlazar();
    void pedirApertura();
    void pedirBusqueda();

    ModeloVentana& modelo_;
    // Column 0 the historic's path (also its tooltip), column 1 its state.
    QTreeWidget* historicos_;
    QPushButton* botonProblemas_;
    QPushButton* botonVerHistorico_;
    QLabel* tituloBusqueda_;
    QLineEdit* textoBusqueda_;
    QComboBox* anioBusqueda_;  // "Todos" first
    QPushButton* botonBuscar_;
    QTreeWidget* resultadosBusqueda_;  // year, classroom, name, id document, stored file
    QLabel* notaBusqueda_;
};

// The box of a historic's problems: its state, and what the check found as the details; a
// warning unless it is complete.
Aviso avisoProblemas(const Verificacion& verificacion);

// The data role holding a result line's document path.
inline constexpr int kRolRuta = 0x0100;  // Qt::UserRole

}  // namespace orvendal
