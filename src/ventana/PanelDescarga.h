#pragma once

#include <QFrame>
#include <array>

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace orvendal {

class ModeloVentana;
class Barra;

// What a historic holds, the notes, the connections, "Descargar", "Reintentar fallidos" and the two
// bars of a run.
class PanelDescarga : public QFrame {
    Q_OBJECT

  public:
    // `conexiones`: how many the box offers first.
    PanelDescarga(const ModeloVentana& modelo, int conexiones, QWidget* padre);
    void mostrar();

  signals:
    void descargaPedida();
    // "Reintentar fallidos": what is missing or failed, only.
    void reparacionPedida();
    void cancelacionPedida();
    // How many connections a download keeps with the service at once (1: one a request).
    void conexionesElegidas(int conexiones);

  private:
    // A wrapped label placed in the panel's grid.
    QLabel* etiquetaEn(QGridLayout& rejilla, const QString& nombre, int fila, int columna = 0, int columnas = 4);
    // The connections, the buttons, the bars and the texts of a run; then the intents.
    void disponerRutina(QGridLayout& rejilla, int conexiones);
    void enlazar();

    const ModeloVentana& modelo_;
    QLabel* explicacion_;
    QLabel* tituloContenido_;
    // Classrooms, students, final report, certificate, consolidated report, enrolment sheet.
    std::array<QLabel*, 6> items_{};
    QLabel* avisoImportante_;
    QLabel* notaCarpeta_;
    QLabel* notaDuracion_;
    QLabel* notaSobrescribe_;
    QLabel* etiquetaConexiones_;
    QSpinBox* conexiones_;
    QPushButton* botonDescargar_;
    QPushButton* botonReintentar_;
    QPushButton* cancelarDescarga_;
    QProgressBar* barraEtapas_;
    QProgressBar* barraElementos_;
    QLabel* textoEtapa_;
    QLabel* textoElemento_;
};

// A bar as the model holds it.
void mostrarBarra(QProgressBar* barra, const Barra& modelo);

}  // namespace orvendal
