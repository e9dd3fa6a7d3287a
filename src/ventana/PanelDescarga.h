#pragma once

#include <QFrame>
#include <array>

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
  public:
    explicit PanelDescarga(QWidget* padre);
    void mostrar(const ModeloVentana& v);

    QLabel* explicacion;
    QLabel* tituloContenido;
    // Classrooms, students, final report, certificate, consolidated report, enrolment sheet.
    std::array<QLabel*, 6> items{};
    QLabel* avisoImportante;
    QLabel* notaCarpeta;
    QLabel* notaDuracion;
    QLabel* notaSobrescribe;
    // How many connections a download keeps with the service at once (1: one a request).
    QLabel* etiquetaConexiones;
    QSpinBox* conexiones;
    QPushButton* botonDescargar;
    QPushButton* botonReintentar;
    QPushButton* cancelarDescarga;
    QProgressBar* barraEtapas;
    QProgressBar* barraElementos;
    QLabel* textoEtapa;
    QLabel* textoElemento;
};

// A bar as the model holds it.
void mostrarBarra(QProgressBar* barra, const Barra& modelo);

}  // namespace orvendal
