#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "VentanaPrueba.h"
#include "apoyo/Entorno.h"
#include "impresion/SistemaImpresion.h"
#include "ventana/VentanaPrincipal.h"

namespace orvendal {
namespace {

// Nothing is opened here.
class EscritorioMudo : public Escritorio {
  public:
    Resultado<> abrir(const std::string&) override { return {}; }
};

// Two printers, the second one's name long, as an office's can be.
class SistemaDosImpresoras : public SistemaImpresion {
  public:
    Resultado<std::vector<DestinoImpresion>> destinos() override {
        return std::vector<DestinoImpresion>{{"oficina", "", true}, {"sala-profesores", "Impresora de la sala", false}};
    }
    std::optional<Papel> papelPredeterminado(const std::string&) override { return std::nullopt; }
    Resultado<int> enviar(const std::string&, const fs::path&, const std::string&, const Papel&) override { return 1; }
};

template <class W>
W* hijo(const QWidget& ventana, const char* nombre) {
    W* w = ventana.findChild<W*>(nombre);
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

std::string describir(const QWidget& w, const QString& texto, QSize necesita, QSize tiene) {
    std::string d = w.objectName().toStdString();
    d.append(" \"").append(texto.toStdString()).append("\" needs ");
    d.append(std::to_string(necesita.width())).append("x").append(std::to_string(necesita.height()));
    d.append(", has ").append(std::to_string(tiene.width())).append("x").append(std::to_string(tiene.height()));
    return d;
}

// The visible labels, buttons and editable boxes whose text does not fit in the place the layout
// gave them. A wrapped label needs its longest word across and all its lines down; a box's line
// keeps two pixels clear on each side of its text.
std::vector<std::string> cortados(const QWidget& ventana) {
    std::vector<std::string> cortes;
    for (const QLabel* l : ventana.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty()) continue;
        const QSize necesita =
            l->wordWrap() ? QSize(l->minimumSizeHint().width(), l->heightForWidth(l->width())) : l->sizeHint();
        if (necesita.width() > l->width() || necesita.height() > l->height())
            cortes.push_back(describir(*l, l->text(), necesita, l->size()));
    }
    for (const QAbstractButton* b : ventana.findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        const QSize necesita = b->sizeHint();
        if (necesita.width() > b->width() || necesita.height() > b->height())
            cortes.push_back(describir(*b, b->text(), necesita, b->size()));
    }
    for (const QComboBox* c : ventana.findChildren<QComboBox*>()) {
        const QLineEdit* linea = c->lineEdit();
        if (!c->isVisible() || !linea) continue;
        const QSize necesita(linea->fontMetrics().horizontalAdvance(linea->text()) + 4, linea->height());
        if (necesita.width() > linea->width()) cortes.push_back(describir(*c, linea->text(), necesita, linea->size()));
    }
    return cortes;
}

// The application's font for the life of a case, as a user's desktop setting would give it.
class LetraAplicacion {
  public:
    explicit LetraAplicacion(int puntos) : anterior_(QApplication::font()) {
        QFont letra = anterior_;
        if (puntos > 0) letra.setPointSize(puntos);
        QApplication::setFont(letra);
    }
    ~LetraAplicacion() { QApplication::setFont(anterior_); }
    LetraAplicacion(const LetraAplicacion&) = delete;
    LetraAplicacion& operator=(const LetraAplicacion&) = delete;

  private:
    QFont anterior_;
};

TEST(Disposicion, EveryTextShowsWholeOnEveryPanelAtTheDefaultAndALargerFont) {
    for (const int puntos : {0, 11, 12}) {  // 0: the default font
        SCOPED_TRACE("font points " + std::to_string(puntos));
        LetraAplicacion letra(puntos);
        pruebas::Entorno e;
        std::vector<std::string> mensajes;
        auto cajas = std::make_unique<pruebas::CajasPrueba>();
        cajas->alMostrar = [&](const Aviso& a) { mensajes.push_back(a.texto); };
        VentanaPrincipal ventana(e.ajustes(), std::make_unique<TransporteCurl>(), std::make_unique<EscritorioMudo>(),
                                 std::make_unique<SistemaDosImpresoras>(), std::move(cajas));
        ventana.show();
        // What a click starts runs on a worker: waited for as a user would.
        auto clic = [&](const char* nombre) {
            QTest::mouseClick(hijo<QPushButton>(ventana, nombre), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !ventana.trabajando(); }, 120000));
            QTest::qWait(50);
        };
        // Lets the layouts follow what the model just showed, then looks; each look's picture goes to
        // the case's temporary folder.
        int capturas = 0;
        auto mirar = [&](const std::string& que) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            for (const std::string& corte : cortados(ventana)) ADD_FAILURE() << que << ": " << corte;
            const fs::path captura = e.temporal.ruta() / ("ventana-" + std::to_string(capturas++) + ".png");
            EXPECT_TRUE(ventana.grab().save(QString::fromStdString(captura.string()))) << que;
        };
        mirar("before login");

        QTest::keyClicks(hijo<QLineEdit>(ventana, "usuario"), "admin");
        QTest::keyClicks(hijo<QLineEdit>(ventana, "clave"), "admin-2026");
        clic("botonConectar");
        ASSERT_TRUE(mensajes.empty()) << mensajes[0];
        mirar("after login");
        const QSize tamano = ventana.size();
        EXPECT_GE(tamano.width(), 623);
        EXPECT_GE(tamano.height(), 484);
        for (const char* panel : {"botonesPanel_1", "botonesPanel_2", "botonesPanel_3", "botonesPanel_0"}) {
            clic(panel);
            mirar(panel);
            EXPECT_EQ(ventana.size(), tamano) << panel;  // the panels share one place
        }

        // Each kind of document gives its own heading.
        clic("botonesPanel_2");
        auto* tipo = hijo<QComboBox>(ventana, "tipoDocumento");
        for (int i = 0; i < tipo->count(); ++i) {
            tipo->setCurrentIndex(i);
            emit tipo->activated(i);
            mirar(tipo->itemText(i).toStdString());
        }

        for (const char* opcion : {"opcionesImpresion_2", "opcionesImpresion_1", "opcionesImpresion_0"}) {
            clic(opcion);
            mirar(opcion);
        }

        // A run shows its bars and texts where the notes were; one with a failure, "Reintentar
        // fallidos" too.
        e.servicio.fallar("/salones/57/2010/infoFinal/1003/quorvexo/", {.estado = 500});
        clic("botonesPanel_1");
        clic("botonDescargar");
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_TRUE(mensajes[0].starts_with("Listo Historico\n")) << mensajes[0];
        EXPECT_TRUE(hijo<QPushButton>(ventana, "botonReintentar")->isVisible());
        mirar("after a download");

        // The historic browser with a state beside the historic and a search's results.
        clic("botonesPanel_3");
        QTest::keyClicks(hijo<QLineEdit>(ventana, "textoBusqueda"), "ana");
        clic("botonBuscar");
        mirar("after a search");
        EXPECT_TRUE(hijo<QLabel>(ventana, "notaBusqueda")->text().startsWith("1 alumno"));
        EXPECT_EQ(ventana.size(), tamano);
    }
}

// The real window, for the places its texts and picture get as a user acts.
struct VentanaDispuesta : pruebas::Ventana {};

// The item caption is one line across the panel: a photo's, at a large font, does not wrap nor
// push what is below.
TEST_F(VentanaDispuesta, TheItemCaptionIsOneLineAcrossThePanel) {
    LetraAplicacion letra(12);
    crear();
    entrar("admin", "admin-2026");
    // The first photo is held, so that its caption is seen.
    e.servicio.fallar("/jup/images/57/1001-alumno.jpg", {.demora = std::chrono::milliseconds(3000)});
    clic("botonesPanel_1");
    pulsar("botonDescargar");
    auto* elemento = control<QLabel>("textoElemento");
    ASSERT_TRUE(QTest::qWaitFor([&] { return elemento->text().startsWith("Foto de alumno (1001)"); }, 60000))
        << elemento->text().toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(
        elemento->text().startsWith(QString::fromUtf8("Foto de alumno (1001): Ana Mar\u00eda Pe\u00f1a - 1 de ")))
        << elemento->text().toStdString();
    EXPECT_FALSE(elemento->wordWrap());
    EXPECT_LT(elemento->height(), 2 * elemento->fontMetrics().lineSpacing());
    EXPECT_GT(elemento->width(), control<QWidget>("panelDescarga")->width() * 3 / 4);
    pulsar("cancelarDescarga");
    esperar("cancelarDescarga");
}

// Wider than the picture, the window keeps the picture as drawn, never stretched sideways.
TEST_F(VentanaDispuesta, TheBannerKeepsItsProportionsAsTheWindowGrows) {
    auto* banner = control<QLabel>("banner");
    ventana->resize(ventana->width() + 300, ventana->height());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    ASSERT_EQ(banner->width(), ventana->width());
    EXPECT_FALSE(banner->hasScaledContents());
    const QSize imagen = banner->pixmap().size();
    EXPECT_LE(imagen.width(), 638);
    EXPECT_LE(imagen.height(), 140);
    EXPECT_NEAR(imagen.height(), 140.0 * imagen.width() / 638, 1.0);
}

}  // namespace
}  // namespace orvendal
