// The print panel's batches through their print queue: order, progress, the summary box, the
// printer box, "Guardar PDF" and closing while a queue runs.
#include "ventana/PanelImpresion.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "VentanaPrueba.h"
#include "apoyo/Huerfanos.h"
#include "apoyo/Variable.h"
#include "impresion/Lotes.h"
#include "plataforma/Escritorio.h"
#include "plataforma/Procesos.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

using pruebas::lineas;

// The print panel after a login as the administrator, a kind and a classroom chosen.
struct Impresion : pruebas::Ventana {
    void preparar(int tipo, int salon) {
        entrar("admin", "admin-2026");
        clic("botonesPanel_2");
        auto* c = control<QComboBox>("tipoDocumento");
        c->setCurrentIndex(tipo);
        emit c->activated(tipo);
        control<QListWidget>("salones")->setCurrentRow(salon);
    }
    // The stored pages of Paz Y Salvos of classroom 101, in class order.
    std::vector<std::string> pazYSalvos101() const {
        std::vector<std::string> p;
        for (int id = 1001; id <= 1008; ++id)
            p.push_back((e.historico() / "archivos" / "pazysalvos" / (std::to_string(id) + ".html")).string());
        return p;
    }
    QString textoCola() { return control<QLabel>("textoCola")->text(); }
    // The window made again with its rendering job a script that writes a stand-in PDF; the
    // browser check passes.
    void renderizarConGuion() {
        const fs::path trabajo = e.temporal.ruta() / "trabajo";
#if defined(_WIN32)
        trabajoImpresion = pruebas::guionCmd(trabajo, {">\"%~2\" echo %%PDF"}).string();
#else
        pruebas::guion(trabajo, "printf '%%PDF' > \"$2\"\n");
        trabajoImpresion = trabajo.string();
#endif
        crear();
    }
#if defined(_WIN32)
    pruebas::Variable navegador{"ORVENDAL_NAVEGADOR", "C:\\windows\\system32\\cmd.exe"};
#else
    pruebas::Variable navegador{"ORVENDAL_NAVEGADOR", "/bin/true"};
#endif
};

constexpr int kPazYSalvos = 3;

// The panel alone, on a model: each choice reaches the model as it is made, and "Imprimir" asks
// for the batch the choices make; a kind typed rather than picked asks for nothing.
TEST(PanelImpresionSolo, ImprimirAsksForTheBatchTheChoicesMake) {
    ModeloVentana modelo = ModeloVentana::inicial();
    Salones salones;
    salones.cargar("\r\n101,Primero A\xAE\r\n301,Tercero\xAE");
    modelo.agregarSalones(salones);
    PanelImpresion panel(modelo, nullptr);
    panel.mostrar();
    std::vector<EleccionLote> pedidos;
    QObject::connect(&panel, &PanelImpresion::lotePedido, [&](const EleccionLote& e) { pedidos.push_back(e); });
    auto* imprimir = panel.findChild<QPushButton*>("botonImprimir");
    auto* tipo = panel.findChild<QComboBox*>("tipoDocumento");
    ASSERT_TRUE(imprimir && tipo);
    tipo->setEditText("Boletine");
    QTest::mouseClick(imprimir, Qt::LeftButton);
    EXPECT_TRUE(pedidos.empty());
    tipo->setCurrentIndex(0);
    emit tipo->activated(0);
    EXPECT_EQ(modelo.pasoTipo.texto, "Imprimir Boletines del Periodo");
    panel.findChild<QComboBox*>("periodo")->setCurrentIndex(1);
    panel.findChild<QListWidget*>("salones")->setCurrentRow(1);
    QTest::mouseClick(panel.findChild<QPushButton*>("opcionesImpresion_2"), Qt::LeftButton);
    EXPECT_EQ(modelo.opcionImpresion, OpcionImpresion::guardarPdf);
    QTest::mouseClick(imprimir, Qt::LeftButton);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].tipo, TipoLote::boletines);
    EXPECT_EQ(pedidos[0].salon, 301);
    EXPECT_EQ(pedidos[0].periodo, 2);
    EXPECT_EQ(pedidos[0].salida, SalidaLote::guardarPdf);
}

TEST_F(Impresion, TheQueueHandsThePagesOnInClassOrderAfterThePanelIsBackAndTellsItsEnd) {
    // The command waits for the gate, so the batch is seen to return before the queue ends; the
    // page of 1004 fails with a reason.
    const fs::path puerta = e.temporal.ruta() / "puerta";
    imprimirConComando("1004");
#if defined(_WIN32)
    const fs::path comando = e.temporal.ruta() / "imprimir.cmd";
    const std::string cuerpo = pruebas::leer(comando);
    pruebas::escribir(comando, "@echo off\r\n:espera\r\nif not exist \"" + puerta.string() + "\" goto espera\r\n" +
                                   cuerpo.substr(cuerpo.find('\n') + 1));
#else
    const fs::path comando = e.temporal.ruta() / "imprimir";
    const std::string cuerpo = pruebas::leer(comando);
    pruebas::escribir(comando, "#!/bin/sh\nwhile [ ! -e '" + puerta.string() + "' ]; do sleep 0.02; done\n" +
                                   cuerpo.substr(cuerpo.find('\n') + 1));
#endif
    std::vector<QString> colaAlTerminar;
    cajas->alMostrar = [&](const Aviso& a) {
        mensajes.push_back(a.texto);
        avisos.push_back(a);
        colaAlTerminar.push_back(textoCola());
    };
    preparar(kPazYSalvos, 0);
    clic("botonImprimir");
    EXPECT_TRUE(visible("botonImprimir"));
    EXPECT_TRUE(control<QPushButton>("botonImprimir")->isEnabled());
    EXPECT_EQ(resumenes(), 0);
    EXPECT_TRUE(mensajes.empty());
    pruebas::escribir(puerta, "");
    ASSERT_TRUE(esperarResumenes(1));

    // Two commands run at once, so their log is in the order they ended; the order of hand-over
    // is the printer test's.
    std::vector<std::string> esperadas = pazYSalvos101();
    const std::string fallida = esperadas[3];
    esperadas.erase(esperadas.begin() + 3);
    auto entregadas = lineas(impresas());
    std::sort(entregadas.begin(), entregadas.end());
    EXPECT_EQ(entregadas, esperadas);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, TipoAviso::advertencia);
    EXPECT_EQ(avisos[0].texto, "Entregadas 7 de 8 paginas a " + programaImprimir() + "\n1 fallaron; vea los detalles");
    EXPECT_EQ(avisos[0].detalles, fallida + ": la bandeja esta vacia\n");
    EXPECT_EQ(colaAlTerminar, std::vector<QString>{"Imprimiendo 8 de 8"});
}

TEST_F(Impresion, NoPrinterIsSaidAtOnceTheBatchStoresItsPagesAndNoJobStarts) {
    renderizarConGuion();
    sistema->lista.clear();
    preparar(kPazYSalvos, 0);
    EXPECT_EQ(control<QComboBox>("impresora")->count(), 0);
    EXPECT_FALSE(control<QComboBox>("impresora")->isEnabled());
    clic("botonImprimir");
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, TipoAviso::advertencia);
    EXPECT_TRUE(avisos[0].texto.starts_with("No hay ninguna impresora configurada; las páginas quedan guardadas"))
        << avisos[0].texto;
    for (const auto& p : pazYSalvos101()) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(sistema->trabajos().empty());
    EXPECT_EQ(textoCola(), "");
}

TEST_F(Impresion, ThePrinterBoxListsTheDestinationsAndTheChosenOneGetsTheJobs) {
    preparar(kPazYSalvos, 0);
    auto* impresora = control<QComboBox>("impresora");
    ASSERT_EQ(impresora->count(), 2);
    EXPECT_EQ(impresora->itemText(0), "oficina (Impresora de la oficina)");
    EXPECT_EQ(impresora->itemText(1), "sala");
    EXPECT_EQ(impresora->currentIndex(), 1);  // the default one
    EXPECT_TRUE(impresora->isEnabled());

    // The setting chooses first; the user's choice then stands, panel after panel.
    e.contexto.ajustes.impresora = "oficina";
    renderizarConGuion();
    preparar(kPazYSalvos, 0);
    impresora = control<QComboBox>("impresora");
    EXPECT_EQ(impresora->currentIndex(), 0);
    impresora->setCurrentIndex(1);
    clic("botonesPanel_1");
    clic("botonesPanel_2");
    EXPECT_EQ(impresora->currentIndex(), 1);
    clic("botonImprimir");
    ASSERT_TRUE(esperarResumenes(1));
    std::vector<std::string> esperados;
    for (int id = 1001; id <= 1008; ++id) esperados.push_back("sala " + std::to_string(id) + ".html");
    EXPECT_EQ(sistema->trabajos(), esperados);
    EXPECT_EQ(mensajes, std::vector<std::string>{"Enviadas 8 de 8 paginas a la impresora sala"});
    EXPECT_EQ(textoCola(), "Imprimiendo 8 de 8");
}

// A slow print server keeps the box waiting, never the window.
TEST_F(Impresion, ThePrinterListIsReadWhileTheWindowGoesOn) {
    entrar("admin", "admin-2026");
    sistema->retener = true;
    QTest::mouseClick(control<QPushButton>("botonesPanel_2"), Qt::LeftButton);
    EXPECT_TRUE(ventana->trabajando());
    EXPECT_TRUE(visible("panelImpresion"));
    EXPECT_FALSE(control<QComboBox>("impresora")->isEnabled());
    // The panels answer meanwhile, and coming back starts no second reading.
    QTest::mouseClick(control<QPushButton>("botonesPanel_3"), Qt::LeftButton);
    EXPECT_TRUE(visible("panelHistoricos"));
    QTest::mouseClick(control<QPushButton>("botonesPanel_2"), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(ventana->trabajando());
    sistema->retener = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ventana->trabajando(); }, 10000));
    auto* impresora = control<QComboBox>("impresora");
    EXPECT_EQ(impresora->count(), 2);
    EXPECT_EQ(impresora->currentIndex(), 1);
    EXPECT_TRUE(impresora->isEnabled());
    // A window closed during a reading waits for it, and what the reading finds reaches no window
    // that is gone.
    sistema->retener = true;
    clic("botonesPanel_3");
    QTest::mouseClick(control<QPushButton>("botonesPanel_2"), Qt::LeftButton);
    EXPECT_TRUE(ventana->trabajando());
    std::atomic<bool>& retener = sistema->retener;
    std::thread abrir([&retener] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        retener = false;
    });
    ventana.reset();
    abrir.join();
}

TEST_F(Impresion, APrintCommandReplacesThePrinterBox) {
    imprimirConComando();
    preparar(kPazYSalvos, 0);
    EXPECT_FALSE(control<QComboBox>("impresora")->isVisible());
    EXPECT_FALSE(control<QLabel>("etiquetaImpresora")->isVisible());
    clic("botonImprimir");
    ASSERT_TRUE(esperarResumenes(1));
    auto entregadas = lineas(impresas());
    std::sort(entregadas.begin(), entregadas.end());
    EXPECT_EQ(entregadas, pazYSalvos101());
    EXPECT_TRUE(sistema->trabajos().empty());
}

TEST_F(Impresion, SavingPdfOffersToOpenTheFolder) {
    pruebas::Variable sinSustituto("ORVENDAL_NAVEGADOR", "");  // the real browser and the real job
#if defined(_WIN32)
    // Edge is on every Windows 10 and 11; wine has no browser of that family.
    if (!buscarNavegador()) GTEST_SKIP() << "no Chromium-family browser on this machine";
#endif
    ASSERT_TRUE(buscarNavegador()) << "no chromium-headless-shell or chromium on PATH";
    ASSERT_TRUE(buscarPrograma("pdfunite")) << "pdfunite is missing (scripts/pruebas.sh installs poppler-utils)";
    preparar(kPazYSalvos, 0);
    clic("opcionesImpresion_2");
    EXPECT_FALSE(control<QComboBox>("impresora")->isEnabled());
    clic("botonImprimir");
    ASSERT_TRUE(esperarResumenes(1));
    const fs::path carpeta = e.historico() / "archivos" / "pazysalvos" / "pdf";
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0].texto, "Guardados 8 de 8 PDF en " + carpeta.string() + "; el lote completo en " +
                                      (carpeta / "Paz Y Salvos 101.pdf").string() +
                                      "\n\n\u00bfAbrir la carpeta de los PDF?");
    EXPECT_TRUE(preguntas[0].detalles.empty()) << preguntas[0].detalles;
    EXPECT_TRUE(mensajes.empty());
    EXPECT_EQ(pedidos, std::vector<std::string>{"abrir " + carpeta.string()});
    EXPECT_TRUE(fs::exists(carpeta / "1001 Ana Mar\u00eda Pe\u00f1a.pdf"));
    EXPECT_EQ(textoCola(), "Guardando PDF 8 de 8");
    EXPECT_TRUE(control<QPushButton>("opcionesImpresion_2")->isChecked());
}

TEST_F(Impresion, EnrolmentSheetsBeforeAnyDownloadAskForTheDownloadFirst) {
    imprimirConComando();
    preparar(5, 0);  // Hoja Matricula
    clic("botonImprimir");
    EXPECT_EQ(mensajes, std::vector<std::string>{kHojasSinDescargar});
    EXPECT_EQ(avisos[0].tipo, TipoAviso::advertencia);
    QCoreApplication::processEvents();
    EXPECT_EQ(resumenes(), 0);
    EXPECT_TRUE(lineas(impresas()).empty());
}

// Enrolment sheets are always printed: with "Solo Descargar" the printer box stays on for them
// (and for them alone), and they go to the printer chosen there.
TEST_F(Impresion, EnrolmentSheetsWithSoloDescargarPrintOnThePrinterChosen) {
    renderizarConGuion();
    entrar("admin", "admin-2026");
    clic("botonesPanel_1");
    clic("botonDescargar");  // the sheets are printed from a downloaded historic
    mensajes.clear();
    avisos.clear();
    clic("botonesPanel_2");
    clic("opcionesImpresion_1");
    auto* tipo = control<QComboBox>("tipoDocumento");
    auto* impresora = control<QComboBox>("impresora");
    for (const auto& [fila, habilitada] : {std::pair{kPazYSalvos, false}, std::pair{5, true}}) {
        tipo->setCurrentIndex(fila);
        emit tipo->activated(fila);
        EXPECT_EQ(impresora->isEnabled(), habilitada) << tipo->currentText().toStdString();
    }
    ASSERT_EQ(tipo->currentText(), "Hoja Matricula");
    control<QListWidget>("salones")->setCurrentRow(0);
    ASSERT_EQ(impresora->currentIndex(), 1);  // the default one, "sala"
    impresora->setFocus();
    QTest::keyClick(impresora, Qt::Key_Up);
    EXPECT_EQ(impresora->currentIndex(), 0);
    clic("botonImprimir");
    ASSERT_TRUE(esperarResumenes(1));
    const auto trabajos = sistema->trabajos();
    EXPECT_EQ(trabajos.size(), 8u);  // the eight students of 101
    for (const auto& t : trabajos) EXPECT_TRUE(t.starts_with("oficina ")) << t;
    ASSERT_FALSE(mensajes.empty());  // the batch first shows the classroom's list, as it always has
    EXPECT_EQ(mensajes.back(), "Enviadas 8 de 8 paginas a la impresora oficina");
}

// The print command's log: a line as each page's job starts and one as it ends.
#if !defined(_WIN32)
TEST_F(Impresion, ClosingWithPagesLeftAsksAndNeverKillsAJobNorPrintsAPageTwice) {
    const fs::path registro = e.temporal.ruta() / "trabajos";
    imprimirConComando();
    pruebas::guion(e.temporal.ruta() / "imprimir", "echo \"empieza $1\" >> '" + registro.string() +
                                                       "'\nsleep 1\necho \"termina $1\" >> '" + registro.string() +
                                                       "'\n");
    preparar(kPazYSalvos, 0);
    clic("botonImprimir");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lineas(registro).empty(); }, 60000));
    // "Seguir": asked, naming the pages left, and the printing goes on.
    cancelarYCerrar = false;
    ventana->close();
    ASSERT_EQ(preguntasCierre.size(), 1u);
    EXPECT_TRUE(preguntasCierre[0].texto.starts_with("Quedan ")) << preguntasCierre[0].texto;
    EXPECT_NE(preguntasCierre[0].texto.find(" p\u00e1ginas por enviar a la impresora"), std::string::npos);
    EXPECT_FALSE(terminado);
    auto terminadas = [&] {
        const auto l = lineas(registro);
        return std::count_if(l.begin(), l.end(), [](const std::string& x) { return x.starts_with("termina "); });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminadas() >= 1; }, 60000));
    // "Cancelar y cerrar": the jobs under way end by themselves and reach the printer; no other starts.
    cancelarYCerrar = true;
    ventana->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminado; }, 60000));
    const auto l = lineas(registro);
    std::set<std::string> empezadas, acabadas;
    for (const auto& x : l) {
        auto& conjunto = x.starts_with("empieza ") ? empezadas : acabadas;
        EXPECT_TRUE(conjunto.insert(x.substr(x.find(' ') + 1)).second) << "twice: " << x;
    }
    EXPECT_EQ(empezadas, acabadas);
    for (const auto& p : pazYSalvos101()) EXPECT_TRUE(fs::exists(p)) << p;
}
#endif

}  // namespace
}  // namespace orvendal
