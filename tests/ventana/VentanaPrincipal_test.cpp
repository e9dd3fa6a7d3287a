/*
 * Drives the main window through its widgets against a test service and checks what the user sees,
 * what was requested of the service and what reached the disk. The fixture holds the window, the
 * service with its request log, and the messages, openings and closing questions the window asked
 * for. Results are read right after clic, while pulsar returns with the work still running, so
 * those tests wait for a condition and can act in the middle of a run. Replies made slow or faulty
 * with fallar give the timing, and must be set before the action they affect. The box tests use
 * the product's own CajasMensaje instead, answered from a timer. main sets up Qt before any test
 * builds a window.
 */
#include "ventana/VentanaPrincipal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <mutex>
#include <sstream>

#include "VentanaPrueba.h"
#include "plataforma/Archivos.h"
#include "plataforma/Cerrojo.h"
#include "servicio/Sesion.h"
#include "ventana/CajasMensaje.h"

namespace orvendal {
namespace {

using pruebas::Entorno;
using pruebas::lineas;
using pruebas::Ventana;

// Checks the window as built, before any login: geometry, texts, what is hidden and what is
// disabled. The login test then checks what changes from here.
TEST_F(Ventana, OpensAsDesigned) {
    EXPECT_EQ(ventana->windowTitle(), "Historicos Orvendal Version 4.0");
    // Designed at 623 by 484, it grows only where the font's texts need more (each system's
    // fonts differ: wine's are wider): never smaller, and at a font small enough, exactly that.
    const QSize disenado(623, 484);
    EXPECT_GE(ventana->width(), disenado.width());
    EXPECT_GE(ventana->height(), disenado.height());
    // The picture at its own proportions, as wide as it is drawn or as the window where narrower.
    const QSize imagen = control<QLabel>("banner")->pixmap().size();
    // The width is the smaller of 638 and the window's: a window 623 wide gives a picture of 623,
    // one 700 wide leaves it at 638.
    EXPECT_EQ(imagen.width(), std::min(638, ventana->width()));
    // The height follows the width: at 623 it is 140 * 623 / 638, about 136.7, so 136 or 137
    // passes once rounded to whole pixels.
    EXPECT_NEAR(imagen.height(), 140.0 * imagen.width() / 638, 1.0);
    // The banner across the top, the row of panel buttons under it, left to right, the panel below.
    EXPECT_EQ(control<QLabel>("banner")->geometry(), QRect(0, 0, ventana->width(), 140));
    const QRect primero = control<QPushButton>("botonesPanel_0")->geometry();
    const QRect ultimo = control<QPushButton>("botonesPanel_3")->geometry();
    // The banner takes rows 0 to 139, so 140 is the first row the buttons may use.
    EXPECT_GE(primero.top(), 140);
    EXPECT_EQ(primero.top(), ultimo.top());
    EXPECT_EQ(primero.height(), ultimo.height());
    // QRect::right() is the last column inside the button, left + width - 1, so buttons that touch
    // still pass and only an overlap or another order fails.
    EXPECT_LT(primero.right(), ultimo.left());
    EXPECT_GT(control<QWidget>("panelLogin")->geometry().top(), primero.bottom());
    EXPECT_LE(control<QWidget>("panelLogin")->geometry().bottom(), ventana->height());
    struct Caso {
        const char* nombre;
        const char* texto;
        bool visible;
    };
    // Before a login only the first and last panel buttons show: the stored historics can be
    // looked at without the service, while downloading and printing wait for a session.
    for (const Caso& c :
         {Caso{"botonesPanel_0", "Login", true}, Caso{"botonesPanel_1", "Descargar Historicos", false},
          Caso{"botonesPanel_2", "Imprimir en Lote", false}, Caso{"botonesPanel_3", "Ver mis Historicos", true},
          Caso{"botonConectar", "Conectar", true}}) {
        EXPECT_EQ(control<QPushButton>(c.nombre)->text().toStdString(), c.texto);
        EXPECT_EQ(visible(c.nombre), c.visible) << c.nombre;
    }
    EXPECT_TRUE(control<QPushButton>("botonesPanel_0")->isChecked());
    EXPECT_TRUE(visible("panelLogin"));
    for (const char* f : {"panelDescarga", "panelImpresion", "panelHistoricos"}) EXPECT_FALSE(visible(f)) << f;
    // isVisibleTo asks whether the label would show if the window did, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_FALSE(control<QLabel>("avisoConectado")->isVisibleTo(ventana.get()));
    EXPECT_EQ(control<QLabel>("avisoConectado")->text(), "Conectado OK:");
    EXPECT_EQ(control<QLineEdit>("clave")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(control<QPushButton>("botonVerHistorico")->isEnabled());
    EXPECT_EQ(control<QPushButton>("botonVerHistorico")->text(),
              QString::fromUtf8("Ver Historico A\u00f1o Seleccionado"));
    EXPECT_FALSE(control<QProgressBar>("barraElementos")->isVisibleTo(ventana.get()));
    EXPECT_FALSE(control<QProgressBar>("barraEtapas")->isVisibleTo(ventana.get()));
    EXPECT_EQ(control<QLabel>("textoEtapa")->text(), "..");
    // The note names the archive the historics really go to.
    EXPECT_EQ(control<QLabel>("notaCarpeta")->text().toStdString(),
              "El historico sera almacenado en la carpeta: " + e.ajustes().archivo.string());
    // The prompt is what the box displays until something is chosen; the print test shows that it
    // counts as no kind of document.
    EXPECT_EQ(control<QComboBox>("tipoDocumento")->currentText(), "Seleccione que Imprimir");
    EXPECT_EQ(control<QComboBox>("tipoDocumento")->count(), 7);
    EXPECT_EQ(control<QComboBox>("periodo")->currentText(), "Seleccione...");
    EXPECT_TRUE(control<QPushButton>("opcionesImpresion_0")->isChecked());
    EXPECT_EQ(control<QPushButton>("opcionesImpresion_1")->text(), "Solo Descargar");
    EXPECT_EQ(control<QPushButton>("opcionesImpresion_2")->text(), "Guardar PDF");
    EXPECT_FALSE(control<QPushButton>("botonReintentar")->isVisibleTo(ventana.get()));
    EXPECT_FALSE(control<QPushButton>("botonProblemas")->isEnabled());
    EXPECT_EQ(ventana->findChild<QWidget*>("Dir1"), nullptr);  // the hidden folder list is gone
    EXPECT_EQ(Sesion{}.idColegio, "ERROR");                    // the session before any login

    // The window is built again under a 6 point font, where the texts no longer push it beyond its
    // designed size; the exact comparison holds only then.
    const QFont letra = QApplication::font();
    QFont pequena = letra;
    pequena.setPointSize(6);
    QApplication::setFont(pequena);
    crear();
    EXPECT_EQ(ventana->size(), disenado);
    // The font belongs to the whole application, so it must be put back or the windows of later
    // tests would be laid out with the small one. The check above is an EXPECT, which does not
    // leave the test when it fails, so this line still runs.
    QApplication::setFont(letra);
}

// Keeps the names of the widgets and the texts of the model in step: a field added to the model
// needs its widget, of the same name, and a row in this table.
TEST_F(Ventana, EachModelFieldHasOneWidgetOfItsName) {
    // The window opens showing the model as it starts, the archive its settings'.
    ModeloVentana m = ModeloVentana::inicial();
    // Must come before the comparison, since notaCarpeta carries the archive's path and would
    // otherwise differ from the label in the window.
    m.fijarArchivo(e.ajustes().archivo);
    struct Campo {
        const char* nombre;
        const Control* control;  // null: no text of its own to compare
    };
    // The rows point into m, so m must outlive the table, and the texts compared are those m holds
    // when the loop reads them.
    const Campo campos[] = {
        {"botonesPanel_0", &m.botonesPanel[0]},
        {"botonesPanel_1", &m.botonesPanel[1]},
        {"botonesPanel_2", &m.botonesPanel[2]},
        {"botonesPanel_3", &m.botonesPanel[3]},
        {"usuario", nullptr},
        {"clave", nullptr},
        {"botonConectar", &m.botonConectar},
        {"avisoConectado", &m.avisoConectado},
        {"tituloContenido", &m.tituloContenido},
        {"itemSalones", &m.itemSalones},
        {"itemAlumnos", &m.itemAlumnos},
        {"itemInformeFinal", &m.itemInformeFinal},
        {"itemCertificado", &m.itemCertificado},
        {"itemConsolidado", &m.itemConsolidado},
        {"itemMatricula", &m.itemMatricula},
        {"avisoImportante", &m.avisoImportante},
        {"notaCarpeta", &m.notaCarpeta},
        {"notaDuracion", &m.notaDuracion},
        {"notaSobrescribe", &m.notaSobrescribe},
        {"botonDescargar", &m.botonDescargar},
        {"barraEtapas", nullptr},
        {"barraElementos", nullptr},
        {"textoEtapa", &m.textoEtapa},
        {"textoElemento", &m.textoElemento},
        {"pasoSalon", &m.pasoSalon},
        {"pasoTipo", &m.pasoTipo},
        {"notaBoletines", &m.notaBoletines},
        {"salones", nullptr},
        {"tipoDocumento", nullptr},
        {"periodo", nullptr},
        {"opcionesImpresion_0", &m.opcionesImpresion[0]},
        {"opcionesImpresion_1", &m.opcionesImpresion[1]},
        {"opcionesImpresion_2", &m.opcionesImpresion[2]},
        {"etiquetaImpresora", &m.etiquetaImpresora},
        {"impresora", nullptr},
        {"botonImprimir", &m.botonImprimir},
        {"barraLote", nullptr},
        {"textoCola", &m.textoCola},
        {"botonReintentar", &m.botonReintentar},
        {"historicos", nullptr},
        {"botonVerHistorico", &m.botonVerHistorico},
        {"botonProblemas", &m.botonProblemas},
        {"tituloBusqueda", &m.tituloBusqueda},
        {"textoBusqueda", nullptr},
        {"anioBusqueda", nullptr},
        {"botonBuscar", &m.botonBuscar},
        {"resultadosBusqueda", nullptr},
        {"notaBusqueda", &m.notaBusqueda},
    };
    for (const Campo& c : campos) {
        // The search goes through the whole tree of children, so it finds a missing name (0) as
        // well as a repeated one (2 or more), which would make a lookup by name ambiguous.
        const auto widgets = ventana->findChildren<QWidget*>(c.nombre);
        ASSERT_EQ(widgets.size(), 1) << c.nombre;
        // Input fields, lists and bars are checked for existence only.
        if (!c.control) continue;
        QString texto;
        // qobject_cast gives null for another class, so one of the two lines at most sets the
        // text. A widget that is neither label nor push button leaves it empty, which fails
        // against a model text that is not.
        if (auto* l = qobject_cast<QLabel*>(widgets[0])) texto = l->text();
        if (auto* b = qobject_cast<QPushButton*>(widgets[0])) texto = b->text();
        EXPECT_EQ(texto.toStdString(), c.control->texto) << c.nombre;
    }
}

// No login is needed here: both buttons used are visible from the start, and opening either panel
// must hide the other.
TEST_F(Ventana, PanelButtonsShowOnePanelAtATime) {
    clic("botonesPanel_3");
    EXPECT_TRUE(visible("panelHistoricos"));
    EXPECT_FALSE(visible("panelLogin"));
    clic("botonesPanel_0");
    EXPECT_TRUE(visible("panelLogin"));
    EXPECT_FALSE(visible("panelHistoricos"));
}

// A login ends with the school's id in the notice, the credentials locked and the classroom list
// already loaded, before the print panel is first opened.
TEST_F(Ventana, LoginUnlocksThePanelsAndFillsTheClassroomList) {
    entrar("secretaria", "Se\u00f1al2026");
    EXPECT_TRUE(mensajes.empty());
    EXPECT_EQ(control<QLabel>("avisoConectado")->text(), "Conectado OK:57");
    EXPECT_TRUE(visible("avisoConectado"));
    EXPECT_FALSE(control<QPushButton>("botonConectar")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("usuario")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("clave")->isEnabled());
    for (const char* o : {"botonesPanel_1", "botonesPanel_2", "botonesPanel_3"}) EXPECT_TRUE(visible(o)) << o;
    clic("botonesPanel_2");
    EXPECT_TRUE(visible("panelImpresion"));
    auto* lista = control<QListWidget>("salones");
    // An ASSERT, because item(0) is null in an empty list and the next line would dereference it.
    ASSERT_EQ(lista->count(), 4);
    EXPECT_EQ(lista->item(0)->text(), "101   : Primero A");
    clic("botonesPanel_1");
    EXPECT_TRUE(visible("panelDescarga"));
    EXPECT_TRUE(visible("botonDescargar"));
}

// Two different refusals: a password the service does not accept, and a valid user whose level is
// not enough. Each has its own text.
TEST_F(Ventana, RefusedLoginsShowTheirMessage) {
    entrar("secretaria", "mala");
    EXPECT_EQ(mensajes, std::vector<std::string>{"Usuario y/o Contrase\u00f1a incorrectas, intentelo de nuevo"});
    EXPECT_TRUE(control<QPushButton>("botonConectar")->isEnabled());
    EXPECT_FALSE(visible("botonesPanel_1"));

    // A refused login leaves its text in the fields, so they are emptied before the next user is
    // entered; the messages are cleared so that the comparison below sees the second refusal
    // alone.
    mensajes.clear();
    control<QLineEdit>("usuario")->clear();
    control<QLineEdit>("clave")->clear();
    entrar("docente", "docente-2026");
    EXPECT_EQ(mensajes,
              std::vector<std::string>{"Nivel de acceso inadecuado, se requiere Usuario y Pasword de Secretaria"});
}

TEST_F(Ventana, UnreachableServiceSaysSo) {
    // The failure is in the connection, so the text expected is the one about the service and not
    // the one about wrong credentials, whatever the password.
    e.servicio.fallar("/querys/quorvexo/login.php", {.cortar = true});
    entrar("secretaria", "x");
    EXPECT_EQ(mensajes, std::vector<std::string>{"No se pudo conectar con el servicio, intentelo de nuevo"});
}

// The credentials are accepted here and only the request for the classrooms fails. The login is
// all or nothing: no notice, no panels, an empty list, and the button enabled for another try.
TEST_F(Ventana, AFailedClassroomListIsAFailedLogin) {
    e.servicio.fallar("/querys/quorvexo/salones.php", {.estado = 500, .cuerpo = "<html><body>Error 500</body></html>"});
    entrar("admin", "admin-2026");
    EXPECT_EQ(mensajes, std::vector<std::string>{"No se pudo conectar con el servicio, intentelo de nuevo"});
    EXPECT_TRUE(control<QPushButton>("botonConectar")->isEnabled());
    EXPECT_FALSE(visible("avisoConectado"));
    EXPECT_FALSE(visible("botonesPanel_1"));
    EXPECT_EQ(control<QListWidget>("salones")->count(), 0);
}

// Covers what counts as a historic, the order and state shown, and opening one with and without
// its start page.
TEST_F(Ventana, HistoricListShowsFoldersAndOpensTheChosenOne) {
    fs::path raiz = e.ajustes().archivo;
    fs::create_directories(raiz / "57-2025");
    fs::create_directories(raiz / "123-2023");
    // A plain file in the root, which must not become a row: the list below has two entries, not
    // three.
    pruebas::escribir(raiz / "leame.txt", "x");
    pruebas::escribir(raiz / "57-2025" / "index.html", "<p>");
    // The folders were made after the fixture's window, so a new window is built over them.
    crear();
    clic("botonesPanel_3");
    auto* lista = control<QTreeWidget>("historicos");
    // The rows come in text order, not by number: "123-2023" is before "57-2025" because '1' sorts
    // before '5'. The indexes 0 and 1 below rest on this.
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    // The path in the first column (and its tooltip), the state beside it.
    EXPECT_EQ(lista->topLevelItem(0)->text(0).toStdString(), (raiz / "123-2023").string());
    EXPECT_EQ(lista->topLevelItem(0)->toolTip(0).toStdString(), (raiz / "123-2023").string());
    // The folder was made by hand and has no record of a download; after a real one the same
    // column says "completo".
    EXPECT_EQ(lista->topLevelItem(0)->text(1), "sin registro");
    clic("botonVerHistorico");
    EXPECT_TRUE(pedidos.empty());  // nothing chosen, nothing opened
    // Item views take their mouse events on the viewport, and visualItemRect gives its rectangle
    // in the viewport's coordinates, so the click must be sent there and not to the list itself.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->topLevelItem(1)).center());
    EXPECT_TRUE(control<QPushButton>("botonVerHistorico")->isEnabled());
    clic("botonVerHistorico");
    // The page is joined to the folder as text, with a forward slash whatever separator the
    // platform prefers, so the comparison is made the same way.
    EXPECT_EQ(pedidos, std::vector<std::string>{"abrir " + (raiz / "57-2025").string() + "/index.html"});

    // A historic without its start page says so, in Spanish, and opens nothing.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->topLevelItem(0)).center());
    clic("botonVerHistorico");
    // Still the one opening of the previous step: the failed one added nothing.
    EXPECT_EQ(pedidos.size(), 1u);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, TipoAviso::advertencia);
    EXPECT_EQ(avisos[0].texto, "No se pudo abrir el historico: el hist\u00f3rico no tiene p\u00e1gina de inicio (" +
                                   (raiz / "123-2023").string() + "/index.html); desc\u00e1rguelo de nuevo");
}

// A root that does not exist yet is the normal state before the first download, so it gives an
// empty list without a message, unlike the root that exists but cannot be read in the next test.
TEST_F(Ventana, MissingArchiveRootGivesAnEmptyList) {
    clic("botonesPanel_3");
    EXPECT_EQ(control<QTreeWidget>("historicos")->topLevelItemCount(), 0);
    EXPECT_FALSE(control<QPushButton>("botonVerHistorico")->isEnabled());
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(Ventana, AnArchiveRootThatCannotBeReadIsToldAsTheListOpens) {
    const fs::path raiz = e.ajustes().archivo;
    fs::create_directories(raiz / "57-2025");
    clic("botonesPanel_3");
    ASSERT_EQ(control<QTreeWidget>("historicos")->topLevelItemCount(), 1);
    // The root becomes a file: it cannot be listed, and the list it showed is gone.
    fs::remove_all(raiz);
    pruebas::escribir(raiz, "x");
    // Leaving the panel and coming back makes it read the root again. The change on disk is not
    // told until then, which is why the messages are still empty after this click.
    clic("botonesPanel_0");
    EXPECT_TRUE(mensajes.empty());
    clic("botonesPanel_3");
    // The end of the message is the system's own text for the error, here that of a path that is
    // not a directory.
    EXPECT_EQ(mensajes, std::vector<std::string>{"No se pudo leer la carpeta de los historicos " + raiz.string() +
                                                 ": Not a directory"});
    // The error does not keep the panel from opening, and the earlier row must not stay as if it
    // were still there.
    EXPECT_TRUE(visible("panelHistoricos"));
    EXPECT_EQ(control<QTreeWidget>("historicos")->topLevelItemCount(), 0);
}

// Follows a whole download: the message, the progress left on screen, the new row in the list and
// the start page on disk.
TEST_F(Ventana, DownloadRunsFromTheWindowAndRefreshesTheList) {
    entrar("admin", "admin-2026");
    clic("botonesPanel_1");
    clic("botonDescargar");
    EXPECT_EQ(mensajes,
              std::vector<std::string>{"Listo Historico\n\nCarpeta del hist\u00f3rico: " + e.historico().string()});
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, TipoAviso::informacion);
    // After a finished download the button stays hidden and the progress stays in view; after a
    // cancelled one the button comes back, as the cancelling test checks.
    EXPECT_FALSE(visible("botonDescargar"));
    auto* etapas = control<QProgressBar>("barraEtapas");
    EXPECT_TRUE(etapas->isVisible());
    EXPECT_EQ(etapas->value(), 8);
    EXPECT_FALSE(visible("notaCarpeta"));
    // The last stage's name stays beside the bar once the run is over.
    EXPECT_EQ(control<QLabel>("textoEtapa")->text(), "Descargando Labels de Materias");
    clic("botonesPanel_3");
    auto* historicos = control<QTreeWidget>("historicos");
    // The list was empty when the window was built, so the row proves that it was read again after
    // the download.
    ASSERT_EQ(historicos->topLevelItemCount(), 1);
    EXPECT_EQ(historicos->topLevelItem(0)->text(1), "completo");
    EXPECT_TRUE(fs::exists(e.historico() / "index.html"));
}

// Tells the number of connections apart by what the service received, not by what the window
// shows: the headers and the overlap of the logged requests.
TEST_F(Ventana, TheConnectionsChosenInThePanelAreTheDownloads) {
    entrar("admin", "admin-2026");
    clic("botonesPanel_1");
    auto* conexiones = control<QSpinBox>("conexiones");
    EXPECT_TRUE(conexiones->isVisible());
    EXPECT_EQ(conexiones->value(), 1);
    conexiones->setValue(3);
    // Cleared after the login, so that the log holds the download's requests alone and the login's
    // headers do not count.
    e.servicio.limpiarRegistro();
    clic("botonDescargar");
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, TipoAviso::informacion) << avisos[0].texto;
    const auto registro = e.servicio.registro();
    // Counts the requests with a header pair of exactly this name and value; one without the
    // header, or with another value such as keep-alive, is not counted.
    const auto cierran = std::count_if(registro.begin(), registro.end(), [](const prueba::Peticion& p) {
        return std::find(p.cabeceras.begin(), p.cabeceras.end(),
                         std::pair<std::string, std::string>{"Connection", "close"}) != p.cabeceras.end();
    });
    EXPECT_EQ(cierran, 0);  // kept alive: the fast mode, not one connection a request
    // An upper bound and not an equality: how many requests really overlap depends on the timing
    // of the run, but it may never pass the 3 chosen.
    EXPECT_LE(prueba::conexionesALaVez(registro), 3);
    // A run keeps what it started with: the choice is hidden with "Descargar".
    EXPECT_FALSE(conexiones->isVisible());
}

TEST_F(Ventana, PrintPanelChoosesAKindAndRunsItsBatch) {
    imprimirConComando();
    entrar("admin", "admin-2026");
    clic("botonesPanel_2");
    auto* tipo = control<QComboBox>("tipoDocumento");
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user,
    // so the signal is sent by hand for the window to react as to a real choice.
    auto elegirTipo = [&](int i) {
        tipo->setCurrentIndex(i);
        emit tipo->activated(i);
    };
    // The last of the seven entries asks for a choice instead of being one: the step text turns
    // into the prompt and no period is offered.
    elegirTipo(6);
    EXPECT_EQ(control<QLabel>("pasoTipo")->text(), "Seleccione que Imprimir");
    EXPECT_FALSE(visible("periodo"));
    elegirTipo(0);
    EXPECT_EQ(control<QLabel>("pasoTipo")->text(), "Imprimir Boletines del Periodo");
    EXPECT_TRUE(visible("periodo"));

    // Neither classroom nor period is chosen yet; the classroom is asked for first, and it is the
    // only message.
    clic("botonImprimir");
    EXPECT_EQ(mensajes, std::vector<std::string>{"Seleccione un Salon"});
    control<QListWidget>("salones")->setCurrentRow(1);
    // Indexes start at 0, so index 2 is the third period and its pages are expected under P3.
    control<QComboBox>("periodo")->setCurrentIndex(2);
    mensajes.clear();
    clic("botonImprimir");
    EXPECT_TRUE(visible("botonImprimir"));
    EXPECT_FALSE(visible("barraLote"));
    // The batch's end and the delivery of its pages are separate, so the log of printed pages is
    // read only once the summary has come.
    ASSERT_TRUE(esperarResumenes(1));
    auto paginas = lineas(impresas());
    ASSERT_EQ(paginas.size(), 7u);  // the seven students of 102
    // Two commands run at once, so the log is in the order they ended.
    std::sort(paginas.begin(), paginas.end());
    // The paths differ only in the student's number, and those have the same length, so the sorted
    // text order is also the numeric one and the lowest, 1009, comes first.
    EXPECT_EQ(paginas[0], (e.historico() / "archivos" / "boletines" / "P3" / "1009.html").string());
    EXPECT_EQ(mensajes, std::vector<std::string>{"Entregadas 7 de 7 paginas a " + programaImprimir()});

    // A typed text that matches no kind does nothing.
    mensajes.clear();
    // setEditText changes the text but leaves the current index at the last choice, so the window
    // must go by the text; by the index it would print the same batch again.
    tipo->setEditText("boletines");
    clic("botonImprimir");
    // Gives anything wrongly started a turn of the event loop before the counts are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(lineas(impresas()).size(), 7u);
    EXPECT_TRUE(mensajes.empty());
}

// The user's actions as the keyboard and mouse make them, with a reply slow enough for a second
// one to arrive while the first still waits.
struct VentanaComoUsuario : Ventana {
    // Printing goes to a command whose log impresas() returns, with one line for each page, so
    // impresos() can count what was printed.
    VentanaComoUsuario() { imprimirConComando(); }
    // Runs `accion` once the window lets events run again after `ms`.
    void luego(int ms, std::function<void()> accion) { QTimer::singleShot(ms, ventana.get(), std::move(accion)); }
    // Sends activated itself for the same reason as in the print test: Qt does not emit it for an
    // index set by code.
    void elegirItem(const char* combo, int i) {
        auto* c = control<QComboBox>(combo);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Clicks the middle of the row. The row must exist, so a login has to fill the list before
    // this is called.
    void elegirSalon(int fila) {
        auto* lista = control<QListWidget>("salones");
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(fila)).center());
    }
    int impresos() const { return static_cast<int>(lineas(impresas()).size()); }
    // Counts the logged requests whose text contains the piece; each comparison adds 0 or 1. It is
    // how a test tells one run from two.
    int peticiones(const std::string& pieza) const {
        int n = 0;
        for (const auto& p : e.peticiones()) n += p.find(pieza) != std::string::npos;
        return n;
    }
};

// The option is the user's and must survive a change of panel, and also the refreshes that a
// running download makes of the window.
TEST_F(VentanaComoUsuario, SoloDescargarIsKeptThroughPanelSwitchesAndADownload) {
    entrar("admin", "admin-2026");
    clic("botonesPanel_2");
    elegirItem("tipoDocumento", 1);  // Informe Final: no period
    elegirSalon(0);
    clic("opcionesImpresion_1");
    clic("botonesPanel_1");
    clic("botonesPanel_2");
    EXPECT_TRUE(control<QPushButton>("opcionesImpresion_1")->isChecked());
    clic("botonImprimir");
    // The pages were fetched and stored, as the file below shows, but none went to the print
    // command.
    EXPECT_EQ(impresos(), 0);
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "infoFinal" / "1001.html"));

    // Chosen while a download runs, and the download's refreshes do not undo it.
    clic("opcionesImpresion_0");
    // With 50 ms for an image, the download is still running when the timer set below goes off at
    // 100 ms.
    e.servicio.fallar("/images/*", {.demora = std::chrono::milliseconds(50)});
    // Set before the clicks because the next clic on the download button comes back only when the
    // run has ended; the timer is what acts in the middle of it.
    luego(100, [this] {
        clic("botonesPanel_2");
        clic("opcionesImpresion_1");
        clic("botonesPanel_1");
    });
    clic("botonesPanel_1");
    clic("botonDescargar");
    clic("botonesPanel_2");
    EXPECT_TRUE(control<QPushButton>("opcionesImpresion_1")->isChecked());
    clic("botonImprimir");
    EXPECT_EQ(impresos(), 0);
}

// Repeats each action while its first run still waits for a reply, and counts requests and
// summaries to show that the second did nothing.
TEST_F(VentanaComoUsuario, ADoubleClickOrADoubleEnterStartsOneRun) {
    e.servicio.fallar("/querys/quorvexo/login.php", {.demora = std::chrono::milliseconds(300)});
    QTest::keyClicks(control<QLineEdit>("usuario"), "admin");
    control<QLineEdit>("clave")->insert("admin-2026");
    // The second Enter arrives at 50 ms, well inside the 300 ms that the reply to the first one
    // takes.
    luego(50, [this] { QTest::keyClick(control<QLineEdit>("clave"), Qt::Key_Return); });
    QTest::keyClick(control<QLineEdit>("clave"), Qt::Key_Return);
    // Waits past the 50 ms of the timer, so that the second Enter has certainly been sent before
    // the counts are read.
    QTest::qWait(100);
    esperar();
    EXPECT_EQ(control<QLabel>("avisoConectado")->text(), "Conectado OK:57");
    EXPECT_EQ(control<QListWidget>("salones")->count(), 4);
    EXPECT_EQ(peticiones("login.php"), 1);

    clic("botonesPanel_2");
    elegirItem("tipoDocumento", 1);
    elegirSalon(0);
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.demora = std::chrono::milliseconds(300)});
    luego(50, [this] { pulsar("botonImprimir"); });
    clic("botonImprimir");
    QTest::qWait(100);
    esperar();
    EXPECT_EQ(peticiones("alumnos.php"), 1);
    ASSERT_TRUE(esperarResumenes(1));
    // One summary for a batch, so two runs would show here even if the pages printed happened to
    // match.
    EXPECT_EQ(resumenes(), 1);
    const auto alumnos = prueba::escuelaMuestra().alumnos;
    // The number expected comes from the sample school itself, the students of classroom 101, so
    // it follows any change made to the sample.
    EXPECT_EQ(impresos(),
              std::count_if(alumnos.begin(), alumnos.end(), [](const auto& a) { return a.salon == "101"; }));

    // A download asked for during a batch does not start; "Imprimir" is disabled from the first.
    pedidos.clear();
    // Both start as true, so a timer that never fired would fail the checks instead of passing
    // them. The timer writes to them by reference, which is valid because they live until the test
    // ends.
    bool imprimirHabilitado = true, descargarHabilitado = true;
    luego(50, [&] {
        imprimirHabilitado = control<QPushButton>("botonImprimir")->isEnabled();
        descargarHabilitado = control<QPushButton>("botonDescargar")->isEnabled();
        pulsar("botonesPanel_1");
        pulsar("botonDescargar");
        pulsar("botonesPanel_2");
    });
    clic("botonImprimir");
    EXPECT_FALSE(imprimirHabilitado);
    EXPECT_FALSE(descargarHabilitado);
    // No start page, so the download pressed in the middle of the batch neither ran then nor was
    // kept for later.
    EXPECT_FALSE(fs::exists(e.historico() / "index.html"));
    EXPECT_TRUE(visible("botonImprimir"));
    EXPECT_TRUE(control<QPushButton>("botonDescargar")->isEnabled());
}

// Qt's editable combo box by default adds the text typed to its list on Enter and completes it
// from the entries; these boxes must do neither, and typed text must not stand for a choice.
TEST_F(VentanaComoUsuario, TypedTextIsNeverAnItemNorCompleted) {
    entrar("admin", "admin-2026");
    clic("botonesPanel_2");
    elegirItem("tipoDocumento", 0);  // Boletines
    elegirSalon(0);
    auto* periodo = control<QComboBox>("periodo");
    periodo->lineEdit()->selectAll();
    QTest::keyClicks(periodo->lineEdit(), "3");
    QTest::keyClick(periodo->lineEdit(), Qt::Key_Return);
    // Still the four original entries: Enter did not add "3" as a fifth, and the text stays as
    // typed.
    EXPECT_EQ(periodo->count(), 4);
    EXPECT_EQ(periodo->currentText(), "3");
    clic("botonImprimir");
    EXPECT_EQ(mensajes, std::vector<std::string>{"Seleccione el Periodo"});
    EXPECT_EQ(avisos.back().tipo, TipoAviso::advertencia);
    // No report page was requested either: the missing period is found before any of them is asked
    // for.
    EXPECT_EQ(peticiones("/boletin"), 0);

    // Other capitals match nothing; typing and Enter choose nothing either.
    mensajes.clear();
    auto* tipo = control<QComboBox>("tipoDocumento");
    elegirItem("tipoDocumento", 1);
    // Kept after choosing entry 1, so that a switch to the entry that differs only in its capitals
    // would show as another step text.
    const QString paso = control<QLabel>("pasoTipo")->text();
    tipo->lineEdit()->selectAll();
    QTest::keyClicks(tipo->lineEdit(), "boletines");
    QTest::keyClick(tipo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(tipo->currentText(), "boletines");
    EXPECT_EQ(tipo->count(), 7);
    EXPECT_EQ(control<QLabel>("pasoTipo")->text(), paso);
    // The total of requests before and after is compared, so a request of any kind would be
    // noticed, not only those for reports.
    const auto antes = e.peticiones().size();
    clic("botonImprimir");
    EXPECT_EQ(e.peticiones().size(), antes);
    EXPECT_TRUE(mensajes.empty());

    // A period chosen from the list, then typed over, counts as typed.
    elegirItem("tipoDocumento", 0);
    // Typing over a chosen entry leaves the index at 1. Were the index used, the batch would run
    // for the second period while the box reads "Periodo 5".
    elegirItem("periodo", 1);
    periodo->lineEdit()->selectAll();
    QTest::keyClicks(periodo->lineEdit(), "Periodo 5");
    clic("botonImprimir");
    EXPECT_EQ(mensajes, std::vector<std::string>{"Seleccione el Periodo"});
}

TEST_F(VentanaComoUsuario, TheKeyboardWorks) {
    // Without an active window Qt reports no focused widget, so the window has to be active before
    // focus can be checked or used.
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("usuario"));
    QTest::keyClicks(control<QLineEdit>("usuario"), "admin");
    // Enter in the user field only moves on to the password; the login starts from the password
    // field or the button.
    QTest::keyClick(control<QLineEdit>("usuario"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("clave"));
    control<QLineEdit>("clave")->insert("admin-2026");
    control<QPushButton>("botonConectar")->setFocus();
    // Return on the focused button must start the login just as a click does.
    QTest::keyClick(control<QPushButton>("botonConectar"), Qt::Key_Return);
    esperar();
    EXPECT_EQ(control<QLabel>("avisoConectado")->text(), "Conectado OK:57");

    // A classroom cleared with Ctrl+click is no choice.
    clic("botonesPanel_2");
    elegirItem("tipoDocumento", 1);
    elegirSalon(0);
    auto* lista = control<QListWidget>("salones");
    // Ctrl+click takes the selection away but leaves the row as the current one, so the window
    // must go by the selection: the current row alone would still give classroom 101.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      lista->visualItemRect(lista->item(0)).center());
    clic("botonImprimir");
    EXPECT_EQ(mensajes, std::vector<std::string>{"Seleccione un Salon"});

    // A historic chosen with the arrows, opened with Enter.
    fs::create_directories(e.ajustes().archivo / "57-2024");
    fs::create_directories(e.ajustes().archivo / "57-2025");
    for (const char* h : {"57-2024", "57-2025"}) pruebas::escribir(e.ajustes().archivo / h / "index.html", "<p>");
    // Opening the panel reads the root, so the two folders just made are in the list.
    clic("botonesPanel_3");
    auto* historicos = control<QTreeWidget>("historicos");
    historicos->setFocus();
    // With two rows, two presses end on the last, 57-2025: Down on the last row stays there,
    // wherever the first press lands.
    QTest::keyClick(historicos, Qt::Key_Down);
    QTest::keyClick(historicos, Qt::Key_Down);
    EXPECT_TRUE(control<QPushButton>("botonVerHistorico")->isEnabled());
    QTest::keyClick(historicos, Qt::Key_Return);
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos.back(), "abrir " + (e.ajustes().archivo / "57-2025").string() + "/index.html");
}

// A refused login leaves the keys on the field to mend, its text selected, so that typing
// replaces it; the fields are disabled while the login runs, which moves the focus away.
TEST_F(VentanaComoUsuario, ARefusedLoginLeavesTheKeysOnTheFieldToMend) {
    auto* usuario = control<QLineEdit>("usuario");
    auto* clave = control<QLineEdit>("clave");
    EXPECT_EQ(usuario->accessibleName(), "Usuario");
    EXPECT_EQ(clave->accessibleName(), QString::fromUtf8("Contrase\u00f1a"));
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    // Types into whatever has the focus at that moment and asks for it again before Enter, so the
    // test follows the window: with the focus on the wrong field, the text lands there and the
    // checks fail.
    auto teclear = [](const char* texto) {
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // The focus starts on the user field, and the Enter here moves it to the password for the next
    // call.
    teclear("docente");
    teclear("docente-2026");
    esperar();
    EXPECT_EQ(mensajes,
              std::vector<std::string>{"Nivel de acceso inadecuado, se requiere Usuario y Pasword de Secretaria"});
    // The level belongs to the user, so that is the field to change, not the password, which was
    // right.
    EXPECT_EQ(QApplication::focusWidget(), usuario);
    EXPECT_EQ(usuario->selectedText(), "docente");
    // The selected "docente" is replaced, not extended, and Enter goes on to the password.
    teclear("admin");
    EXPECT_EQ(usuario->text(), "admin");
    EXPECT_EQ(QApplication::focusWidget(), clave);
    // The password field was not the one selected after the first refusal, so it still holds
    // "docente-2026" with the cursor at the end, and the letter makes it "docente-2026x".
    teclear("x");  // after the last password: a wrong one
    esperar();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[1], "Usuario y/o Contrase\u00f1a incorrectas, intentelo de nuevo");
    // This time the credentials are wrong, so the focus goes to the password, selected whole for
    // the next text to replace it.
    EXPECT_EQ(QApplication::focusWidget(), clave);
    EXPECT_EQ(clave->selectedText(), "docente-2026x");
    teclear("admin-2026");
    esperar();
    EXPECT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(control<QLabel>("avisoConectado")->text(), "Conectado OK:57");
}

// A slow service: the panel says what the login does, and "Cancelar" or Esc stops it long before
// the reply, with nothing to say, "Conectar" back.
TEST_F(VentanaComoUsuario, ASlowLoginShowsItsAttemptAndStopsOnCancelOrEscape) {
    // The service ends when its stalled replies have been sent: a stall long enough to tell, no longer.
    e.servicio.fallar("/querys/quorvexo/login.php", {.demora = std::chrono::milliseconds(10000)});
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    QTest::keyClicks(control<QLineEdit>("usuario"), "admin");
    control<QLineEdit>("clave")->insert("admin-2026");
    auto* progreso = control<QLabel>("progresoLogin");
    // The second turn also shows that a login can be started again, with the same fields, after
    // one was cancelled.
    for (const bool conEscape : {false, true}) {
        SCOPED_TRACE(conEscape ? "Esc" : "Cancelar");
        pulsar("botonConectar");
        ASSERT_TRUE(ventana->trabajando());
        EXPECT_TRUE(progreso->isVisible());
        EXPECT_TRUE(progreso->text().startsWith(QString::fromUtf8("Conectando con el servicio\u2026 intento 1 de 4")))
            << progreso->text().toStdString();
        EXPECT_TRUE(visible("cancelarLogin"));
        EXPECT_FALSE(visible("botonConectar"));
        // Waits until the service has the request, so that the stop interrupts a real wait for a
        // reply and not a login that has yet to send anything.
        ASSERT_TRUE(QTest::qWaitFor([&] { return peticiones("login.php") > 0; }, 10000));
        const auto inicio = std::chrono::steady_clock::now();
        if (conEscape) {
            // The fields are disabled during the login, so there may be no focused widget; the key
            // then goes to the window itself.
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : ventana.get(), Qt::Key_Escape);
        } else {
            pulsar("cancelarLogin");
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ventana->trabajando(); }, 10000));
        // Half of the 10 seconds the reply takes: below this, the login cannot have ended by
        // receiving it.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
        // Lets a message still in the event queue appear before the test states that there is
        // none.
        QCoreApplication::processEvents();
        EXPECT_TRUE(mensajes.empty());
        EXPECT_FALSE(progreso->isVisible());
        EXPECT_FALSE(visible("cancelarLogin"));
        EXPECT_TRUE(visible("botonConectar"));
        EXPECT_TRUE(control<QPushButton>("botonConectar")->isEnabled());
        EXPECT_TRUE(control<QLineEdit>("usuario")->isEnabled());
        EXPECT_TRUE(control<QLineEdit>("clave")->isEnabled());
        EXPECT_EQ(control<QLabel>("avisoConectado")->text(), "Conectado OK:");
    }
}

// "Cancelar" during a stalled image: the download stops long before the reply, says so, and
// leaves no temporary file behind; the record says it was cancelled.
TEST_F(VentanaComoUsuario, CancellingAStalledImageStopsTheDownloadAndCleansUp) {
    entrar("admin", "admin-2026");
    e.servicio.fallar("/images/bg.gif", {.demora = std::chrono::milliseconds(10000)});
    clic("botonesPanel_1");
    pulsar("botonDescargar");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The last request logged must be the stalled image, so that it is the one under way
            // when the button is pressed. The check for an empty log comes before back(), which
            // needs at least one element.
            return pruebas::recibidas(e.servicio, 1) && !e.peticiones().empty() &&
                   e.peticiones().back().starts_with("/images/bg.gif") && visible("cancelarDescarga");
        },
        10000));
    // The image goes to a temporary file beside its target while it comes. The run's notes are in
    // the program's own folder: where an open file keeps its name (Windows), as a temporary file.
    auto temporales = [&](bool propios) {
        // With propios false, files lying directly in the program's own folder are left out; with
        // true they count too. The historic's folder must exist, or the iterator throws.
        std::vector<std::string> t;
        for (const auto& f : fs::recursive_directory_iterator(e.historico()))
            if (f.path().filename().string().ends_with(archivos::kSufijoTemporal) &&
                (propios || f.path().parent_path().filename() != archivos::kCarpetaPropia))
                t.push_back(f.path().string());
        return t;
    };
    // Exactly one: the image that is stalled. It proves that there is something to clean up before
    // the cancel.
    EXPECT_EQ(temporales(false).size(), 1u);
    const auto inicio = std::chrono::steady_clock::now();
    pulsar("cancelarDescarga");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ventana->trabajando(); }, 10000));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    // A short pause for what the window still does after the work has stopped, before messages and
    // buttons are checked.
    QTest::qWait(50);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, TipoAviso::advertencia);
    EXPECT_TRUE(avisos[0].texto.starts_with("Descarga cancelada; se conservan las versiones anteriores"))
        << avisos[0].texto;
    EXPECT_FALSE(visible("cancelarDescarga"));
    EXPECT_TRUE(visible("botonDescargar"));
    // Now with the program's own folder included: neither the image nor the run's notes may leave
    // a temporary file.
    EXPECT_EQ(temporales(true), std::vector<std::string>{});
    EXPECT_NE(pruebas::leer(e.historico() / ".orvendal" / "registro.txt").find("cancelada=si"), std::string::npos);
}

TEST_F(VentanaComoUsuario, ClosingDuringAStalledImageAsksThenStopsTheDownload) {
    entrar("admin", "admin-2026");
    e.servicio.fallar("/images/bg.gif", {.demora = std::chrono::milliseconds(8000)});
    // Cleared here so that a true value later can only come from the closing in this test.
    terminado = false;
    clic("botonesPanel_1");
    pulsar("botonDescargar");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return pruebas::recibidas(e.servicio, 1) && !e.peticiones().empty() &&
                   e.peticiones().back().starts_with("/images/bg.gif");
        },
        10000));
    // "Seguir": nothing stops.
    cancelarYCerrar = false;
    // The fixture answers the question with the value set above and keeps its text, so close()
    // comes back without a real box.
    ventana->close();
    ASSERT_EQ(preguntasCierre.size(), 1u);
    // Only the first line is compared, up to the line break; it names the historic by school and
    // year, 57 and 2026.
    EXPECT_EQ(preguntasCierre[0].texto.substr(0, preguntasCierre[0].texto.find('\n')),
              "Se est\u00e1 descargando el hist\u00f3rico 57-2026");
    // Time enough for a wrongly accepted closing to take effect before the window is checked.
    QTest::qWait(200);
    EXPECT_FALSE(terminado);
    EXPECT_TRUE(ventana->isVisible());
    // "Cancelar y cerrar": the stalled image is abandoned and the program ends, long before the reply.
    cancelarYCerrar = true;
    const auto inicio = std::chrono::steady_clock::now();
    // The second closing asks again and gets the other answer. The end comes once the download has
    // stopped, so the flag is waited for and not read at once.
    ventana->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminado; }, 10000));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    EXPECT_FALSE(ventana->isVisible());
    // What it stored stays; the record says it was cancelled.
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "jscript"));
    EXPECT_NE(pruebas::leer(e.historico() / ".orvendal" / "registro.txt").find("cancelada=si"), std::string::npos);
}

// Text that Qt would take for rich text if left to guess: it would be drawn in red, without its
// tags.
constexpr const char* kMarcado = "<b style='color:red'>SESION CADUCADA</b>";

// A school whose id, as the service gives it, is markup.
prueba::Escuela escuelaMarcada() {
    prueba::Escuela escuela = prueba::escuelaMuestra();
    escuela.id = kMarcado;
    // Puts the markup in place of the first two characters of each user's reply, where the
    // sample's id, 57, stands; the id in the replies and the school's own must agree. An id of
    // another length in the sample would need another count here.
    for (auto& u : escuela.usuarios) u.respuesta.replace(0, 2, escuela.id);
    escuela.salones[0].nombre = "<i>Primero A</i>";
    return escuela;
}

// Starts the service with the marked school; the rest of the fixture is the usual one.
struct VentanaMarcada : Ventana {
    VentanaMarcada() : Ventana(escuelaMarcada()) {}
};

TEST_F(VentanaMarcada, ServiceTextIsShownAsWrittenNeverAsMarkup) {
    entrar("secretaria", "Se\u00f1al2026");
    ASSERT_TRUE(mensajes.empty()) << mensajes[0];
    auto* aviso = control<QLabel>("avisoConectado");
    EXPECT_EQ(aviso->text().toStdString(), std::string("Conectado OK:") + kMarcado);
    EXPECT_EQ(aviso->textFormat(), Qt::PlainText);
    // QLabel guesses the format by default and draws as markup what looks like it. Going through
    // the labels found in the window also covers one added later.
    for (const QLabel* l : ventana->findChildren<QLabel*>())
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
    EXPECT_EQ(control<QListWidget>("salones")->item(0)->text().toStdString(), "101   : <i>Primero A</i>");
}

// Makes `llamada`, which shows a box of the product's, and hands each box to `responder` as it shows.
void mirarCajas(const std::function<void(QMessageBox&)>& responder, const std::function<void()>& llamada) {
    // The call blocks in the box's own event loop until the box closes, so the box can only be
    // reached from a timer that fires inside that loop. The responder has to close it: otherwise
    // the call never returns and the same box is handed over again every 10 ms.
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* caja = qobject_cast<QMessageBox*>(w); caja && caja->isVisible()) responder(*caja);
    });
    mirar.start(10);
    llamada();
    mirar.stop();
}

TEST_F(Ventana, TheMessageBoxShowsItsTextAsWritten) {
    // The product's box over the window, not the test's: looked at once it shows, then closed.
    CajasMensaje propia(*ventana);
    std::vector<std::pair<Qt::TextFormat, std::string>> cajas;
    mirarCajas(
        [&](QMessageBox& caja) {
            cajas.emplace_back(caja.textFormat(), caja.text().toStdString());
            // Closes the box so that mostrar returns; once hidden, it is not handed over again,
            // which keeps the count below at one.
            caja.accept();
        },
        [&] {
            propia.mostrar({TipoAviso::advertencia, kMarcado, {}});
        });
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].first, Qt::PlainText);
    EXPECT_EQ(cajas[0].second, kMarcado);
}

TEST_F(Ventana, TheQuestionBoxAsksInSpanishAndTellsTheAnswer) {
    CajasMensaje propia(*ventana);
    // A turn for each answer, with a new record of the boxes seen, so that a question asked twice
    // would show as a second entry.
    for (const auto boton : {QMessageBox::Yes, QMessageBox::No}) {
        std::vector<std::string> vistos;
        bool si = false;
        mirarCajas(
            [&](QMessageBox& caja) {
                vistos.push_back(caja.text().toStdString() + " [" +
                                 caja.button(QMessageBox::Yes)->text().toStdString() + "/" +
                                 caja.button(QMessageBox::No)->text().toStdString() + "]");
                caja.button(boton)->click();
            },
            [&] {
                si = propia.preguntar({TipoAviso::informacion, kMarcado, {}});
            });
        EXPECT_EQ(si, boton == QMessageBox::Yes);
        // The texts are the program's Spanish ones on the standard Yes and No buttons, found by
        // role and not by position.
        EXPECT_EQ(vistos, std::vector<std::string>{std::string(kMarcado) + " [S\u00ed/No]"});
    }
}

// Closing while something runs: "Seguir" is the default and what Esc answers; only "Cancelar y
// cerrar" closes.
TEST_F(Ventana, TheClosingQuestionKeepsGoingUnlessToldToCancelAndClose) {
    CajasMensaje propia(*ventana);
    struct Caso {
        const char* respuesta;  // a button's text; empty: Esc
        bool cierra;
    };
    for (const Caso& c : {Caso{"Seguir", false}, Caso{"Cancelar y cerrar", true}, Caso{"", false}}) {
        SCOPED_TRACE(c.respuesta);
        std::vector<std::string> vistos;
        // Starts as the opposite of what is expected, so the check passes only if the answer
        // itself set it.
        bool cierra = !c.cierra;
        mirarCajas(
            [&](QMessageBox& caja) {
                std::string botones;
                // Collects the buttons in brackets, then the default one's text last, for example
                // "... [Seguir][Cancelar y cerrar] Seguir".
                for (QAbstractButton* b : caja.buttons())
                    botones.append("[").append(b->text().toStdString()).append("]");
                vistos.push_back(caja.text().toStdString() + " " + botones + " " +
                                 caja.defaultButton()->text().toStdString());
                if (!*c.respuesta) QTest::keyClick(&caja, Qt::Key_Escape);
                // The button is found by the text the user reads, so its role and its place in the
                // box do not matter.
                for (QAbstractButton* b : caja.buttons())
                    if (*c.respuesta && b->text() == c.respuesta) b->click();
            },
            [&] {
                cierra = propia.preguntarCierre({TipoAviso::advertencia, kMarcado, {}});
            });
        EXPECT_EQ(cierra, c.cierra);
        ASSERT_EQ(vistos.size(), 1u);
        EXPECT_NE(vistos[0].find(kMarcado), std::string::npos);
        // Each button is looked for on its own, because the order in which a message box gives
        // them is not part of what is checked.
        EXPECT_NE(vistos[0].find("[Seguir]"), std::string::npos) << vistos[0];
        EXPECT_NE(vistos[0].find("[Cancelar y cerrar]"), std::string::npos) << vistos[0];
        EXPECT_TRUE(vistos[0].ends_with(" Seguir")) << vistos[0];
    }
}

// Nothing is running, so the flag is already set when close() returns, with no need to wait as in
// the test that closes during a download.
TEST_F(Ventana, ClosingEndsTheProgram) {
    ventana->close();
    EXPECT_TRUE(terminado);
}

}  // namespace
}  // namespace orvendal

// A main of its own, because a QApplication must exist before a widget is built, and the fixtures
// build windows.
int main(int argc, char** argv) {
    // Qt reads the platform when the QApplication is built, so this must come first. The offscreen
    // platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application and so destroyed after it: the folder lasts as long as Qt
    // may use it.
    QTemporaryDir ejecucion;  // Qt wants a private runtime folder
    // A folder already set by the environment is kept.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", ejecucion.path().toUtf8());
    QApplication aplicacion(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result is the exit code, which is not zero when a test fails.
    return RUN_ALL_TESTS();
}
