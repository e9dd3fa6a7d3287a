// The historic browser's states, problems and student search, and "Reintentar fallidos" on the
// download panel.
#include "ventana/PanelHistoricos.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <set>

#include "VentanaPrueba.h"
#include "historico/IndiceAlumnos.h"

namespace orvendal {
namespace {

// A window logged in as the administrator; `descargar` runs the whole download from its panel.
struct Historicos : pruebas::Ventana {
    void descargar() {
        entrar("admin", "admin-2026");
        clic("botonesPanel_1");
        clic("botonDescargar");
        mensajes.clear();
        avisos.clear();
    }
    QTreeWidget* lista() { return control<QTreeWidget>("historicos"); }
    void elegir(QTreeWidget* arbol, int fila) {
        QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {},
                          arbol->visualItemRect(arbol->topLevelItem(fila)).center());
    }
    void buscar(const char* texto) {
        auto* caja = control<QLineEdit>("textoBusqueda");
        // QTest types ASCII keys only; the text may hold an "ñ".
        caja->setText(QString::fromUtf8(texto));
        QTest::keyClick(caja, Qt::Key_Return);
        esperar("buscar");
    }
    // Clicks `nombre` and, until what it starts ends, notes each new pair of run captions the
    // panel shows (stage, item).
    std::vector<std::pair<QString, QString>> leyendas(const char* nombre) {
        std::vector<std::pair<QString, QString>> vistas;
        auto* etapa = control<QLabel>("textoEtapa");
        auto* elemento = control<QLabel>("textoElemento");
        auto mirar = [&] {
            const std::pair ahora{etapa->text(), elemento->text()};
            if (vistas.empty() || vistas.back() != ahora) vistas.push_back(ahora);
        };
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, mirar);
        reloj.start(0);
        pulsar(nombre);
        esperar(nombre);
        reloj.stop();
        return vistas;
    }
    // The results' lines: year, classroom, name, id and stored file, " | " between.
    std::vector<std::string> resultados() {
        std::vector<std::string> r;
        auto* arbol = control<QTreeWidget>("resultadosBusqueda");
        for (int i = 0; i < arbol->topLevelItemCount(); ++i) {
            QStringList columnas;
            for (int c = 0; c < arbol->columnCount(); ++c) columnas << arbol->topLevelItem(i)->text(c);
            r.push_back(columnas.join(" | ").toStdString());
        }
        return r;
    }
};

TEST_F(Historicos, EachHistoricShowsItsStateAndItsProblemsOnRequest) {
    descargar();
    clic("botonesPanel_3");
    ASSERT_EQ(lista()->topLevelItemCount(), 1);
    EXPECT_EQ(lista()->topLevelItem(0)->text(1), "completo");
    EXPECT_FALSE(control<QPushButton>("botonProblemas")->isEnabled());

    const fs::path logo = e.historico() / "archivos" / "images" / "logo.png";
    ASSERT_TRUE(fs::remove(logo));
    clic("botonesPanel_0");
    clic("botonesPanel_3");
    EXPECT_EQ(lista()->topLevelItem(0)->text(1), "faltan 1");
    elegir(lista(), 0);
    clic("botonProblemas");
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, TipoAviso::advertencia);
    EXPECT_TRUE(avisos[0].texto.starts_with(e.historico().string() + ": faltan ")) << avisos[0].texto;
    EXPECT_NE(avisos[0].detalles.find("  desaparecidos desde la descarga (1):\n    archivos/images/logo.png\n"),
              std::string::npos)
        << avisos[0].detalles;
    EXPECT_NE(avisos[0].detalles.find("  faltan ("), std::string::npos) << avisos[0].detalles;
    // The full check's count is the state from now on.
    EXPECT_EQ(lista()->topLevelItem(0)->text(1).toStdString(), avisos[0].texto.substr(avisos[0].texto.find(": ") + 2));
}

TEST_F(Historicos, ACompleteHistoricsProblemsBoxSaysSo) {
    descargar();
    clic("botonesPanel_3");
    elegir(lista(), 0);
    clic("botonProblemas");
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, TipoAviso::informacion);
    EXPECT_EQ(avisos[0].texto, e.historico().string() + ": completo");
    EXPECT_TRUE(avisos[0].detalles.starts_with("  ")) << avisos[0].detalles;
}

TEST_F(Historicos, TheSearchFindsStudentsAcrossTheYearsAndOpensADocument) {
    descargar();
    clic("botonesPanel_3");
    const std::string anio = e.historico().filename().string().substr(e.historico().filename().string().rfind('-') + 1);
    auto* anios = control<QComboBox>("anioBusqueda");
    ASSERT_EQ(anios->count(), 2);
    EXPECT_EQ(anios->itemText(1).toStdString(), anio);

    buscar("ana pena");  // "Ana María Peña", capitals and accents aside
    const auto lineas = resultados();
    ASSERT_FALSE(lineas.empty());
    for (const auto& l : lineas)
        EXPECT_TRUE(l.starts_with(anio + " | Primero A | Ana Mar\u00eda Pe\u00f1a | 1001 | ")) << l;
    EXPECT_NE(std::find(lineas.begin(), lineas.end(),
                        anio + " | Primero A | Ana Mar\u00eda Pe\u00f1a | 1001 | certificados/1001.html"),
              lineas.end());  // each file by its folder: every kind names its pages alike
    EXPECT_EQ(control<QLabel>("notaBusqueda")->text().toStdString(),
              "1 alumno; abra un archivo con doble clic o Enter");
    auto* arbol = control<QTreeWidget>("resultadosBusqueda");
    const std::string ruta = arbol->topLevelItem(0)->data(4, kRolRuta).toString().toStdString();
    EXPECT_TRUE(ruta.starts_with(e.historico().string() + "/")) << ruta;
    EXPECT_TRUE(fs::exists(ruta)) << ruta;
    arbol->setFocus();
    arbol->setCurrentItem(arbol->topLevelItem(0));
    QTest::keyClick(arbol, Qt::Key_Return);
    EXPECT_EQ(pedidos, std::vector<std::string>{"abrir " + ruta});

    // A deleted or damaged index is rebuilt from the historics, never trusted.
    ASSERT_TRUE(fs::remove(rutaIndice(e.ajustes().archivo)));
    buscar("1001");
    EXPECT_EQ(resultados(), lineas);
    pruebas::escribir(rutaIndice(e.ajustes().archivo), "no es una base de datos");
    buscar("PE\u00d1A ana");
    EXPECT_EQ(resultados(), lineas);
    buscar("zzzz");
    EXPECT_TRUE(resultados().empty());
    EXPECT_EQ(control<QLabel>("notaBusqueda")->text().toStdString(), "Ning\u00fan alumno coincide con \"zzzz\"");
    EXPECT_TRUE(mensajes.empty());
}

// A year picked in its box narrows the results shown at once, without "Buscar".
TEST_F(Historicos, AYearPickedNarrowsTheResultsAtOnce) {
    descargar();
    const fs::path anterior = e.ajustes().archivo / "57-2025";
    fs::copy(e.historico(), anterior, fs::copy_options::recursive);
    clic("botonesPanel_3");
    auto* anios = control<QComboBox>("anioBusqueda");
    ASSERT_EQ(anios->count(), 3);
    buscar("ana pena");
    auto anioDe = [](const std::string& linea) { return linea.substr(0, linea.find(" | ")); };
    auto aniosVistos = [&] {
        std::set<std::string> vistos;
        for (const auto& l : resultados()) vistos.insert(anioDe(l));
        return vistos;
    };
    const auto todos = resultados();
    const std::string actual =
        e.historico().filename().string().substr(e.historico().filename().string().rfind('-') + 1);
    EXPECT_EQ(aniosVistos(), (std::set<std::string>{"2025", actual}));
    // Picked with the keys, as a user goes through the box: each step shows what its year holds.
    anios->setFocus();
    struct Paso {
        Qt::Key tecla;
        std::set<std::string> vistos;
    };
    for (const Paso& p :
         {Paso{Qt::Key_Down, {"2025"}}, Paso{Qt::Key_Down, {actual}}, Paso{Qt::Key_Home, {"2025", actual}}}) {
        QTest::keyClick(anios, p.tecla);
        esperar("anioBusqueda");
        SCOPED_TRACE(anios->currentText().toStdString());
        EXPECT_EQ(aniosVistos(), p.vistos);
    }
    EXPECT_EQ(resultados(), todos);
    EXPECT_TRUE(mensajes.empty());
}

// The keyboard's focus alone (a Tab into the list) chooses no historic: neither button comes on
// and Enter opens nothing. A row clicked is chosen, and Enter opens it.
TEST_F(Historicos, ATabIntoTheHistoricListChoosesNone) {
    for (const char* h : {"57-2024", "57-2025"}) {
        fs::create_directories(e.ajustes().archivo / h);
        pruebas::escribir(e.ajustes().archivo / h / "index.html", "<p>");
    }
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    clic("botonesPanel_3");
    for (int i = 0; i < 10 && QApplication::focusWidget() != lista(); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ventana.get(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), lista());
    ASSERT_NE(lista()->currentItem(), nullptr);  // the focus marks a row, and that is all
    EXPECT_TRUE(lista()->selectedItems().isEmpty());
    EXPECT_FALSE(control<QPushButton>("botonVerHistorico")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("botonProblemas")->isEnabled());
    QTest::keyClick(lista(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pedidos.empty());
    EXPECT_TRUE(mensajes.empty());

    elegir(lista(), 1);
    EXPECT_TRUE(control<QPushButton>("botonVerHistorico")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("botonProblemas")->isEnabled());
    QTest::keyClick(lista(), Qt::Key_Return);
    EXPECT_EQ(pedidos, std::vector<std::string>{"abrir " + (e.ajustes().archivo / "57-2025").string() + "/index.html"});
}

TEST_F(Historicos, RetryingFetchesOnlyWhatFailedAndEndsWithTheClosingBox) {
    e.servicio.fallar("/salones/57/2010/infoFinal/1003/quorvexo/", {.estado = 500});
    entrar("admin", "admin-2026");
    clic("botonesPanel_1");
    EXPECT_FALSE(visible("botonReintentar"));
    clic("botonDescargar");
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_NE(mensajes[0].find("Fallaron"), std::string::npos) << mensajes[0];
    EXPECT_TRUE(visible("botonReintentar"));
    // A warning, whose details name what failed as the bar named it, and why, with no address.
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, TipoAviso::advertencia);
    for (const char* pieza : {"1003", "Sof\u00eda Rodr\u00edguez", "estado HTTP 500"})
        EXPECT_NE(avisos[0].detalles.find(pieza), std::string::npos) << pieza << " in " << avisos[0].detalles;
    for (const char* pieza : {"http://", "azar="})
        EXPECT_EQ(avisos[0].detalles.find(pieza), std::string::npos) << pieza << " in " << avisos[0].detalles;

    // Retried while the report still fails, with a script gone: the run starts from fresh captions,
    // not the last run's. The script is held, so that what its stage first shows is seen.
    const std::pair ultimas{control<QLabel>("textoEtapa")->text(), control<QLabel>("textoElemento")->text()};
    const bool conDescargar = visible("botonDescargar");  // a whole run, done, took it away
    mensajes.clear();
    avisos.clear();
    ASSERT_TRUE(fs::remove(e.historico() / "archivos" / "jscript" / "jquery.tools.min.js"));
    e.servicio.fallar("/jscript/jquery.tools.min.js", {.demora = std::chrono::milliseconds(1000)});
    const auto vistas = leyendas("botonReintentar");
    ASSERT_GE(vistas.size(), 2u);
    EXPECT_EQ(vistas[0], ultimas);
    EXPECT_EQ(vistas[1].first.toStdString(), "Descargando Scripts");
    EXPECT_EQ(vistas[1].second.toStdString(), "..");
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_TRUE(mensajes[0].starts_with("Listo Historico\nSe repararon 1 de 2 elementos; siguen fallando 1"))
        << mensajes[0];
    EXPECT_EQ(visible("botonDescargar"), conDescargar);
    EXPECT_TRUE(visible("botonReintentar"));

    // The historic's state shows it too, in a window opened later.
    crear();
    mensajes.clear();
    avisos.clear();
    entrar("admin", "admin-2026");
    clic("botonesPanel_1");
    EXPECT_TRUE(visible("botonReintentar"));
    EXPECT_TRUE(visible("botonDescargar"));

    e.servicio.limpiarFallas();
    e.servicio.limpiarRegistro();
    clic("botonReintentar");
    // The repair says what it repaired, and "Descargar" comes back: a repair is no whole run.
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], "Listo Historico\nSe repararon 1 de 1 elementos\n\nCarpeta del hist\u00f3rico: " +
                               e.historico().string());
    EXPECT_TRUE(visible("botonDescargar"));
    int informes = 0;
    for (const auto& p : e.servicio.registro()) informes += p.objetivo.starts_with("/salones/57/2010/infoFinal/");
    EXPECT_EQ(informes, 1);
    EXPECT_FALSE(visible("botonReintentar"));
    clic("botonesPanel_3");
    EXPECT_EQ(lista()->topLevelItem(0)->text(1), "completo");
}

}  // namespace
}  // namespace orvendal
