/*
 * Drives the real Form1 window with simulated clicks and keys and checks its texts, visibility and
 * requests. The Ventana fixture gives each test its own Entorno and window; message boxes, program
 * end and shell requests are diverted into mensajes, terminado and pedidos, which the tests then
 * compare. Results are checked right after a click, with no waiting, so the work must be done when
 * the click returns. Tests that need the download or print panel log in through entrar first,
 * since those buttons are hidden until then.
 */
#include "app/Form1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/Entorno.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// Records what the window asks the shell to open or print.
class ShellCaptura : public Shell {
  public:
    // Keeps a reference to the fixture's list, because the window owns this object and the test
    // still has to read the requests.
    explicit ShellCaptura(std::vector<std::string>& pedidos) : pedidos_(pedidos) {}
    std::optional<std::string> abrir(const std::string& ruta) override {
        pedidos_.push_back("abrir " + ruta);
        return std::nullopt;
    }
    std::optional<std::string> imprimir(const std::string& ruta) override {
        pedidos_.push_back("imprimir " + ruta);
        return std::nullopt;
    }

  private:
    std::vector<std::string>& pedidos_;
};

// The real window against the substitute service, with its message boxes collected.
struct Ventana : ::testing::Test {
    Ventana() { crear(); }
    // Can be called again within a test to replace the window with a new one on the same settings;
    // pedidos and mensajes carry over.
    void crear() {
        Ajustes a = e.modulo->ajustes();
        form = std::make_unique<Form1>(a, std::make_unique<TransporteCurl>(), std::make_unique<ShellCaptura>(pedidos));
        // Both handlers are set before the window is shown, so a message is collected as text
        // instead of waiting for someone to close a box.
        form->mostrarMensaje = [this](const QString& m) { mensajes.push_back(m.toStdString()); };
        form->terminar = [this] { terminado = true; };
        form->show();
    }
    template <class W>
    W* control(const char* nombre) {
        W* w = form->findChild<W*>(nombre);
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    bool visible(const char* nombre) { return control<QWidget>(nombre)->isVisible(); }
    void clic(const char* nombre) { QTest::mouseClick(control<QPushButton>(nombre), Qt::LeftButton); }
    // Both fields receive text on top of what they already hold, so a second login in the same
    // test has to clear them first.
    void entrar(const char* usuario, const char* clave) {
        // QTest types ASCII keys only; the password may hold an "ñ".
        QTest::keyClicks(control<QLineEdit>("txtUser"), QString::fromUtf8(usuario));
        control<QLineEdit>("txtPwd")->insert(QString::fromUtf8(clave));
        clic("Command1");
    }

    Entorno e;
    std::vector<std::string> pedidos;
    std::vector<std::string> mensajes;
    bool terminado = false;
    // Declared last so that it is destroyed first: the window's callbacks and its shell still
    // refer to the members above.
    std::unique_ptr<Form1> form;
};

// Pins the state before login: only the login and historic buttons show, the login panel is open,
// and nothing can be opened yet.
TEST_F(Ventana, OpensAsTheFormDescribesIt) {
    EXPECT_EQ(form->windowTitle(), "Historicos Orvendal Version 4.0");
    EXPECT_EQ(form->size(), QSize(623, 484));
    EXPECT_EQ(control<QLabel>("Image1")->pixmap().size(), QSize(638, 140));
    struct Caso {
        const char* nombre;
        const char* texto;
        bool visible;
    };
    for (const Caso& c : {Caso{"Option1_0", "Login", true}, Caso{"Option1_1", "Descargar Historicos", false},
                          Caso{"Option1_2", "Imprimir en Lote", false}, Caso{"Option1_3", "Ver mis Historicos", true},
                          Caso{"Command1", "Conectar", true}}) {
        EXPECT_EQ(control<QPushButton>(c.nombre)->text().toStdString(), c.texto);
        EXPECT_EQ(visible(c.nombre), c.visible) << c.nombre;
    }
    EXPECT_TRUE(control<QPushButton>("Option1_0")->isChecked());
    EXPECT_TRUE(visible("Frame1"));
    for (const char* f : {"Frame2", "Frame3", "Frame4"}) EXPECT_FALSE(visible(f)) << f;
    // isVisibleTo asks whether the widget would show if the window did, so the answer does not
    // hang on the window itself being on screen.
    EXPECT_FALSE(control<QLabel>("Label5")->isVisibleTo(form.get()));
    EXPECT_EQ(control<QLabel>("Label5")->text(), "Conectado OK:");
    EXPECT_EQ(control<QLineEdit>("txtPwd")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(control<QPushButton>("Command4")->isEnabled());
    EXPECT_EQ(control<QPushButton>("Command4")->text(), QString::fromUtf8("Ver Historico A\u00f1o Seleccionado"));
    EXPECT_FALSE(control<QProgressBar>("barra1")->isVisibleTo(form.get()));
    EXPECT_FALSE(control<QProgressBar>("barra2")->isVisibleTo(form.get()));
    EXPECT_EQ(control<QLabel>("estadoTS")->text(), "..");
    EXPECT_EQ(control<QLabel>("Label6_3")->text(), "El historico sera almacenado en la carpeta: C:\\Orvendal");
    EXPECT_EQ(control<QComboBox>("ComboTipo")->currentText(), "Seleccione que Imprimir");
    // Seven entries, so the valid indices run from 0 to 6; the print test uses both ends.
    EXPECT_EQ(control<QComboBox>("ComboTipo")->count(), 7);
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), "Seleccione...");
    EXPECT_TRUE(control<QPushButton>("Option2_0")->isChecked());
    EXPECT_EQ(control<QPushButton>("Option2_1")->text(), "Solo Descargar");
    EXPECT_FALSE(control<QWidget>("Dir1")->isVisibleTo(form.get()));
    EXPECT_EQ(form->modulo().idcolegio, "ERROR");
}

TEST_F(Ventana, PanelButtonsShowOnePanelAtATime) {
    clic("Option1_3");
    EXPECT_TRUE(visible("Frame4"));
    EXPECT_FALSE(visible("Frame1"));
    clic("Option1_0");
    EXPECT_TRUE(visible("Frame1"));
    EXPECT_FALSE(visible("Frame4"));
}

// The school id is appended to the label, giving "Conectado OK:57", and the login controls are
// locked so that the session cannot be changed by a second login.
TEST_F(Ventana, LoginUnlocksThePanelsAndFillsTheClassroomList) {
    entrar("secretaria", "Se\u00f1al2026");
    EXPECT_TRUE(mensajes.empty());
    EXPECT_EQ(control<QLabel>("Label5")->text(), "Conectado OK:57");
    EXPECT_TRUE(visible("Label5"));
    EXPECT_FALSE(control<QPushButton>("Command1")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("txtUser")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("txtPwd")->isEnabled());
    for (const char* o : {"Option1_1", "Option1_2", "Option1_3"}) EXPECT_TRUE(visible(o)) << o;
    clic("Option1_2");
    EXPECT_TRUE(visible("Frame3"));
    auto* lista = control<QListWidget>("List1");
    ASSERT_EQ(lista->count(), 4);
    // The same layout tcSalones::cargar builds: first field, three spaces, a colon and the second
    // field.
    EXPECT_EQ(lista->item(0)->text(), "101   : Primero A");
    clic("Option1_1");
    EXPECT_TRUE(visible("Frame2"));
    EXPECT_TRUE(visible("Command3"));
}

TEST_F(Ventana, RefusedLoginsShowTheirMessage) {
    entrar("secretaria", "mala");
    // Comparing the whole list also proves that just one message appeared.
    EXPECT_EQ(mensajes, std::vector<std::string>{"Usuario y/o Contrase\u00f1a incorrectas, intentelo de nuevo"});
    EXPECT_TRUE(control<QPushButton>("Command1")->isEnabled());
    EXPECT_FALSE(visible("Option1_1"));

    mensajes.clear();
    // Without clearing, the second name would be typed after the first, as "secretariadocente".
    control<QLineEdit>("txtUser")->clear();
    control<QLineEdit>("txtPwd")->clear();
    entrar("docente", "docente-2026");
    EXPECT_EQ(mensajes,
              std::vector<std::string>{"Nivel de acceso inadecuado, se requiere Usuario y Pasword de Secretaria"});
}

TEST_F(Ventana, UnreachableServiceSaysSo) {
    // The login page is made to fail rather than to refuse, so the message must differ from the
    // one for wrong credentials.
    e.servicio.fallar("/querys/quorvexo/login.php", {.cortar = true});
    entrar("secretaria", "x");
    EXPECT_EQ(mensajes, std::vector<std::string>{"No se pudo conectar con el servicio, intentelo de nuevo"});
}

TEST_F(Ventana, HistoricListShowsFoldersAndOpensTheChosenOne) {
    fs::path raiz = e.modulo->ajustes().archivo;
    fs::create_directories(raiz / "57-2025");
    fs::create_directories(raiz / "123-2023");
    pruebas::escribir(raiz / "leame.txt", "x");
    // The fixture's first window was built before these folders existed; a new one starts with
    // them on disk.
    crear();
    clic("Option1_3");
    auto* lista = control<QListWidget>("lstHistoricos");
    // Three entries were made under the root, but the text file is not a folder and must not be
    // listed.
    ASSERT_EQ(lista->count(), 2);
    // The order is by text, not by number: "123-2023" comes before "57-2025" because '1' sorts
    // before '5'.
    EXPECT_EQ(lista->item(0)->text().toStdString(), (raiz / "123-2023").string());
    clic("Command4");
    EXPECT_TRUE(pedidos.empty());  // nothing chosen, nothing opened
    // Item views take mouse events on their viewport, so the click goes there, at the centre of
    // the second row.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(1)).center());
    EXPECT_TRUE(control<QPushButton>("Command4")->isEnabled());
    clic("Command4");
    // The folder is empty, so the request for index.html is made without the page having to exist.
    EXPECT_EQ(pedidos, std::vector<std::string>{"abrir " + (raiz / "57-2025").string() + "/index.html"});
}

// Nothing here creates a historic, so the list must come out empty without an error, and the open
// button has nothing to act on.
TEST_F(Ventana, MissingArchiveRootGivesAnEmptyList) {
    clic("Option1_3");
    EXPECT_EQ(control<QListWidget>("lstHistoricos")->count(), 0);
    EXPECT_FALSE(control<QPushButton>("Command4")->isEnabled());
}

TEST_F(Ventana, DownloadRunsFromTheWindowAndRefreshesTheList) {
    entrar("admin", "admin-2026");
    clic("Option1_1");
    clic("Command3");
    EXPECT_EQ(mensajes, std::vector<std::string>{"Listo Historico"});
    EXPECT_FALSE(visible("Command3"));
    auto* barra2 = control<QProgressBar>("barra2");
    EXPECT_TRUE(barra2->isVisible());
    // The bar and the last status text stay as the run left them, so both can still be read after
    // it ends.
    EXPECT_EQ(barra2->value(), 8);
    EXPECT_FALSE(visible("Label6_3"));
    EXPECT_EQ(control<QLabel>("estadoTS")->text(), "Descargando Labels de Materias");
    // Unlike the test with ready-made folders, this one does not rebuild the window: the same one
    // must pick up the folder the download created.
    clic("Option1_3");
    EXPECT_EQ(control<QListWidget>("lstHistoricos")->count(), 1);
    EXPECT_TRUE(fs::exists(e.historico() / "index.html"));
}

TEST_F(Ventana, PrintPanelChoosesAKindAndRunsItsBatch) {
    entrar("admin", "admin-2026");
    clic("Option1_2");
    auto* tipo = control<QComboBox>("ComboTipo");
    auto elegirTipo = [&](int i) {
        tipo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted by hand.
        emit tipo->activated(i);
    };
    // Index 6 stands for no kind: the heading asks for a choice and the period box stays hidden.
    // Index 0 brings up both for report cards.
    elegirTipo(6);
    EXPECT_EQ(control<QLabel>("Label7_2")->text(), "Seleccione que Imprimir");
    EXPECT_FALSE(visible("Combo1"));
    elegirTipo(0);
    EXPECT_EQ(control<QLabel>("Label7_2")->text(), "Imprimir Boletines del Periodo");
    EXPECT_TRUE(visible("Combo1"));

    // With a kind chosen but no classroom, the batch must stop at a message.
    clic("Command2");
    EXPECT_EQ(mensajes, std::vector<std::string>{"Seleccione un Salon"});
    control<QListWidget>("List1")->setCurrentRow(1);
    // Positions count from zero, so index 2 leads to the folder P3 in the path expected below, as
    // row 1 is the second classroom, 102.
    control<QComboBox>("Combo1")->setCurrentIndex(2);
    mensajes.clear();
    clic("Command2");
    EXPECT_TRUE(mensajes.empty());
    // ASSERT rather than EXPECT, because the next line reads the first element and must not run on
    // an empty list.
    ASSERT_EQ(pedidos.size(), 7u);  // the seven students of 102
    EXPECT_EQ(pedidos[0], "imprimir " + (e.historico() / "archivos" / "boletines" / "P3" / "1009.html").string());
    EXPECT_TRUE(visible("Command2"));
    EXPECT_FALSE(visible("Barra3"));

    // A typed text that matches no kind does nothing.
    pedidos.clear();
    // setEditText changes the text without choosing an item or emitting activated, as typing into
    // the box would.
    tipo->setEditText("boletines");
    clic("Command2");
    EXPECT_TRUE(pedidos.empty());
    EXPECT_TRUE(mensajes.empty());
}

// Closing the window must reach the terminar callback, which here only sets a flag, so the test
// process goes on.
TEST_F(Ventana, ClosingEndsTheProgram) {
    form->close();
    EXPECT_TRUE(terminado);
}

}  // namespace
}  // namespace orvendal

int main(int argc, char** argv) {
    // Qt picks its platform plugin when QApplication is built, so this must come before it;
    // "offscreen" lets the tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application so that the folder is removed only after Qt has shut down. A
    // runtime folder already set in the environment is kept.
    QTemporaryDir ejecucion;  // Qt wants a private runtime folder
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", ejecucion.path().toUtf8());
    // Widgets need a living QApplication, and the fixtures create theirs inside RUN_ALL_TESTS.
    QApplication aplicacion(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
