/*
 * Drives the batch print panel from its controls to its files. A test picks a kind, a classroom
 * and a period in the window model; Command2_Click then asks the substitute service for the
 * classroom's list, fetches a page per entry, rewrites its image addresses, stores it under
 * archivos and hands the stored path to the shell. Enrolment sheets differ: they are printed from
 * what is already on disk. The results are read back from the service's request log, the stored
 * files, the captured print requests and the messages.
 */
#include "printing/Lotes.h"

#include <gtest/gtest.h>

#include "platform/Shell.h"
#include "platform/Texto.h"
#include "service/localizarPagina.h"
#include "service/tcSalones.h"
#include "support/Entorno.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// Stands in for the desktop and records requests instead of carrying them out. An empty optional
// means success, so opening and printing succeed here, while falta lets a test make the printer
// check fail. Opened paths carry the prefix "abrir ", so one can't pass for a printed path in
// pedidos.
class ShellCaptura : public Shell {
  public:
    std::optional<std::string> abrir(const std::string& ruta) override {
        pedidos.push_back("abrir " + ruta);
        return std::nullopt;
    }
    std::optional<std::string> imprimir(const std::string& ruta) override {
        pedidos.push_back(ruta);
        return std::nullopt;
    }
    std::optional<std::string> revisarImpresion() override {
        ++revisiones;
        return falta;
    }
    std::vector<std::string> pedidos;
    std::optional<std::string> falta;
    int revisiones = 0;
};

// The print panel after a login: the sample classrooms in List1.
struct Lote : ::testing::Test {
    Lote() : salones(&e.ventana) {
        e.sesion();
        salones.cargar("\r\n12,5A\xAE\r\n101,Primero A\xAE\r\n201,Segundo A\xAE\r\n007,Siete\xAE");
    }
    // linea counts from 0 and -1 means no classroom chosen. periodo counts from 1 as the user sees
    // it, while Combo1 counts from 0: period 2 selects index 1, and the default 0 becomes -1, no
    // period.
    void elegir(const char* tipo, int linea, int periodo = 0) {
        e.ventana.ComboTipo.texto = tipo;
        e.ventana.List1Elegido = linea;
        e.ventana.Combo1Elegido = periodo - 1;
    }
    void pulsar() { Command2_Click(*e.modulo, shell); }
    fs::path archivo(std::initializer_list<const char*> partes) const {
        fs::path r = e.historico() / "archivos";
        for (const char* p : partes) r /= p;
        return r;
    }
    // Leaves out the list queries and the images, so what remains is the page requests in the
    // order they were sent.
    std::vector<std::string> paginasPedidas() const {
        std::vector<std::string> p;
        for (const auto& q : e.servicio.registro())
            if (!q.objetivo.starts_with("/querys/") && !q.objetivo.starts_with("/images/")) p.push_back(q.objetivo);
        return p;
    }

    // Must stay before salones, whose initializer takes the address of this object's window;
    // members are built in declaration order.
    Entorno e;
    tcSalones salones;
    ShellCaptura shell;
};

TEST(PanelImpresion, ChoosingAKindSetsTheHeadingAndThePeriodBox) {
    Entorno e;
    struct Caso {
        const char* tipo;
        const char* encabezado;
        bool periodo;
    };
    // Observador and Planilla Trabajo can be printed but have no heading of their own, so they
    // show the default one. The lower-case "boletines" shows that the kind is matched with its
    // exact case.
    for (const Caso& c :
         {Caso{"Boletines", "Imprimir Boletines del Periodo", true},
          Caso{"Informe Final", "Imprimir Informes Finales del Salon", false},
          Caso{"Certificado Final", "Imprimir Certificados Finales del Salon", false},
          Caso{"Paz Y Salvos", "Imprimir Paz y salvos", false}, Caso{"Observador", "Seleccione que Imprimir", false},
          Caso{"Planilla Trabajo", "Seleccione que Imprimir", false},
          Caso{"boletines", "Seleccione que Imprimir", false}}) {
        e.ventana.ComboTipo.texto = c.tipo;
        ComboTipo_Click(*e.modulo);
        EXPECT_EQ(e.ventana.Label7[2].texto, c.encabezado) << c.tipo;
        EXPECT_EQ(e.ventana.Combo1.visible, c.periodo) << c.tipo;
    }
}

TEST_F(Lote, UnknownTextDoesNothing) {
    // "Hoja matricula" differs from the real kind in a single capital, and that is enough to make
    // the button do nothing, without even a message.
    for (const char* tipo : {"Seleccione que Imprimir", "Hoja matricula", "boletines", ""}) {
        elegir(tipo, 1, 2);
        pulsar();
    }
    EXPECT_TRUE(e.servicio.registro().empty());
    EXPECT_TRUE(e.mensajes.empty());
}

TEST_F(Lote, RefusalsComeBeforeAnythingIsCreatedOrRequested) {
    // Each press lacks one choice: first the classroom with a period given, then the period with a
    // classroom given. Kinds without a period ask for the classroom alone.
    elegir("Boletines", -1, 2);
    pulsar();
    elegir("Boletines", 1, 0);
    pulsar();
    elegir("Informe Final", -1);
    pulsar();
    elegir("Hoja Matricula", -1);
    pulsar();
    EXPECT_EQ(e.mensajes, (std::vector<std::string>{"Seleccione un Salon", "Seleccione el Periodo",
                                                    "Seleccione un Salon", "Seleccione un Salon"}));
    EXPECT_TRUE(e.servicio.registro().empty());
    // The archive's root folder is made by a batch that goes ahead, so its absence shows that the
    // refusals came earlier.
    EXPECT_FALSE(fs::exists(e.modulo->ajustes().archivo));
}

TEST_F(Lote, ReportCardsOfAClassroomAndPeriod) {
    // Replaces the sample list with two students, so the numbers drawn and the requests can be
    // followed one by one.
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "1001,Ana\xAE"
                                                                 "1002,Luis\xAE"});
    // The list's request draws one number, then each student one for the page and one inside its request.
    std::vector<double> azares = {0.9, 0.0, 0.9, 0.5, 0.9};
    // Hands out the listed numbers in order and 0.9 once they run out. The list's request takes
    // the first 0.9; student 1001 takes 0.0 for the page, which gives 1000000, and 0.9 inside the
    // request; student 1002 takes 0.5, which gives 500500. One extra draw anywhere would shift
    // these and change the addresses.
    e.modulo->azar = [&] {
        double r = azares.empty() ? 0.9 : azares.front();
        if (!azares.empty()) azares.erase(azares.begin());
        return r;
    };
    elegir("Boletines", 0, 2);
    pulsar();
    auto log = e.peticiones();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "/querys/quorvexo/alumnos.php?azar=N&idcolegio=57&tipo=matrix&salon=12");
    EXPECT_EQ(paginasPedidas(), (std::vector<std::string>{"/salones/57/2010/boletin2/1001/2/quorvexo/1000000",
                                                          "/salones/57/2010/boletin2/1002/2/quorvexo/500500"}));
    EXPECT_EQ(shell.pedidos, (std::vector<std::string>{archivo({"boletines", "P2", "1001.html"}).string(),
                                                       archivo({"boletines", "P2", "1002.html"}).string()}));
    EXPECT_TRUE(fs::exists(archivo({"images", "logo.png"})));
    // The logo is fetched after the pages, so it is the last request of the batch.
    EXPECT_EQ(e.peticiones().back(), "/images/colegios/57/logo.png");
    // The bar counts the two students; the logo is not a step of it.
    EXPECT_EQ(e.ventana.Barra3.maximo(), 2);
    EXPECT_EQ(e.ventana.Barra3.valor(), 2);
    // Once the batch ends the bar is hidden and the button and both options are visible again,
    // ready for another batch.
    EXPECT_FALSE(e.ventana.Barra3.visible);
    EXPECT_TRUE(e.ventana.Command2.visible && e.ventana.Option2[0].visible && e.ventana.Option2[1].visible);
    EXPECT_TRUE(e.mensajes.empty());
}

TEST_F(Lote, ReportCardPageIsLocalisedForThePeriodFolder) {
    std::string o = e.servicio.origen();
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "101,Ana\xAE"});
    // The address has IMAGES in capitals and must still be rewritten, so the match ignores case.
    e.servicio.fallar("/salones/*", {.estado = 200, .cuerpo = "<img src=\"" + o + "/IMAGES/colegios/57/logo.png\">"});
    // Left empty, this setting selects the route boletin; the previous test gets boletin2 without
    // touching it.
    e.modulo->usaBoleta2 = "";
    elegir("Boletines", 1, 3);
    pulsar();
    // The first 39 characters reach the end of "quorvexo" and leave out the random number after
    // it.
    EXPECT_EQ(paginasPedidas()[0].substr(0, 39), "/salones/57/2010/boletin/101/3/quorvexo");
    // The page is stored in archivos/boletines/P3, so three steps up lead to the historic's top
    // folder and the path then goes down into archivos again. With one step fewer the image would
    // be sought in archivos/archivos. The stored file ends with a line break after the script
    // block.
    EXPECT_EQ(pruebas::leer(archivo({"boletines", "P3", "101.html"})),
              "<img src=\"../../../archivos\\images\\logo.png\">" +
                  localizar("", {}, BloqueScripts::scriptsPaginaCortoPeriodo) + "\r\n");
    // The short block, one folder deeper: it still reaches configuracion.txt at the historic's top.
    EXPECT_EQ(localizar("", {}, BloqueScripts::scriptsPaginaCortoPeriodo),
              texto::reemplazarTodo(kScriptsPaginaCorto, "src='../../configuracion.txt'",
                                    "src='../../../configuracion.txt'"));
}

TEST_F(Lote, OnlyDownloadStoresAndPrintsNothing) {
    // Option 1 stores the pages without printing them.
    e.ventana.Option2Elegido = 1;
    elegir("Paz Y Salvos", 1);
    pulsar();
    EXPECT_TRUE(fs::exists(archivo({"pazysalvos", "1001.html"})));
    EXPECT_TRUE(shell.pedidos.empty());
}

TEST_F(Lote, EachKindHasItsRouteFolderAndImages) {
    struct Caso {
        const char* tipo;
        const char* ruta;  // of the first page
        const char* carpeta;
        std::vector<const char*> imagenes;
    };
    // These settings choose the variant of a route: "SI" leads to infoFinal2 and "3" to
    // certificado3.
    e.modulo->usaInfoFin2 = "SI";
    e.modulo->usaCertiFin2 = "3";
    for (const Caso& c :
         {Caso{"Informe Final",
               "/salones/57/2010/infoFinal2/1001/quorvexo/",
               "infoFinal",
               {"logo.png", "promovido.png", "reprobado.png", "rector.png", "coordinacion.png"}},
          Caso{"Certificado Final",
               "/salones/57/2010/certificado3/1001/quorvexo/",
               "certificados",
               {"coordinacion.png"}},
          Caso{"Paz Y Salvos", "/alumnos/57/2010/pazYsalvo/1001/quorvexo/", "pazysalvos", {"logo.png"}},
          Caso{"Observador",
               "/anotador/57/2010/reporte/1001//-1/quorvexo/",
               "observador",
               {"apersonal.png", "aconvivencia.png", "aacademico.png"}},
          Caso{"Planilla Trabajo", "/notas/57/2010/planillaAsignatura/1011/quorvexo/", "planillaT", {"logo.png"}}}) {
        // Without this, the first page found for a kind would still be the one requested by the
        // first kind in the table.
        e.servicio.limpiarRegistro();
        elegir(c.tipo, 1);
        pulsar();
        auto paginas = paginasPedidas();
        ASSERT_FALSE(paginas.empty()) << c.tipo;
        EXPECT_TRUE(paginas[0].starts_with(c.ruta)) << paginas[0];
        // Work sheets are made per subject, not per student, so their file carries the first
        // subject's id.
        std::string id = std::string(c.tipo) == "Planilla Trabajo" ? "1011" : "1001";
        EXPECT_TRUE(fs::exists(archivo({c.carpeta, (id + ".html").c_str()}))) << c.tipo;
        for (const char* imagen : c.imagenes) EXPECT_TRUE(fs::exists(archivo({"images", imagen}))) << imagen;
    }
    EXPECT_TRUE(e.mensajes.empty());
}

TEST_F(Lote, EachKindStoresItsPageWithItsPairsAndBlock) {
    const std::string o = e.servicio.origen();
    // One page holding everything a kind might rewrite: the logo, the same picture twice, a folio
    // between \xAE marks and an observer picture. Whatever a kind does not handle must come out
    // unchanged, which shows that no kind applies another's replacements.
    const std::string pagina = "<img src=\"" + o + "/images/colegios/57/logo.png\"><img src=\"" + o +
                               "/images/promovido.png\"><img src=\"" + o +
                               "/images/promovido.png\">Folio: \xAE"
                               "folio\xAE<img src=\"" +
                               o + "/images/apersonal.png\">";
    for (const char* ruta : {"/salones/*", "/alumnos/*", "/anotador/*", "/notas/*"})
        e.servicio.fallar(ruta, {.estado = 200, .cuerpo = pagina});
    // Students and subjects both get id 7, so every kind stores a file called 7.html.
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "7,Ana\xAE"});
    e.servicio.fallar("/querys/quorvexo/asignaturas.php", {.cuerpo = "7@|@Algebra\xAE"});
    const std::string promovido = "<img src=\"" + o + "/images/promovido.png\">";
    // The literal is split because f is a hexadecimal digit and would otherwise be read as part of
    // the \xAE escape.
    const std::string folio =
        "Folio: \xAE"
        "folio\xAE";
    const std::string apersonal = "<img src=\"" + o + "/images/apersonal.png\">";
    // From archivos/observador or archivos/planillaT three steps up pass the year's folder and
    // reach the archive root, so the path has to name 57-2026 to come back down.
    const std::string q = "../../../57-2026/archivos\\images\\";
    const std::string completo(kScriptsPaginaCompleto);
    struct Caso {
        const char* tipo;
        std::vector<const char*> archivo;
        std::string bytes;
    };
    // Expected bytes for each kind. Informe Final rewrites just the first of the two identical
    // pictures, and Certificado Final is the one that replaces the folio with a blank line to fill
    // in. Boletines ends with the short script block for period folders, the two final documents
    // with the full block, and the other three with none.
    const Caso casos[] = {
        {"Boletines",
         {"boletines", "P4", "7.html"},
         "<img src=\"../../../archivos\\images\\logo.png\">" + promovido + promovido + folio + apersonal +
             localizar("", {}, BloqueScripts::scriptsPaginaCortoPeriodo)},
        {"Informe Final",
         {"infoFinal", "7.html"},
         "<img src=\"..\\images\\logo.png\"><img src=\"..\\images\\promovido.png\">" + promovido + folio + apersonal +
             completo},
        {"Certificado Final",
         {"certificados", "7.html"},
         "<img src=\"..\\images\\logo.png\">" + promovido + promovido + "Folio: _______" + apersonal + completo},
        {"Paz Y Salvos",
         {"pazysalvos", "7.html"},
         "<img src=\"..\\images\\logo.png\">" + promovido + promovido + folio + apersonal},
        {"Observador",
         {"observador", "7.html"},
         "<img src=\"" + q + "logo.png\">" + promovido + promovido + folio + "<img src=\"" + q + "apersonal.png\">"},
        {"Planilla Trabajo",
         {"planillaT", "7.html"},
         "<img src=\"" + q + "logo.png\">" + promovido + promovido + folio + apersonal},
    };
    for (const Caso& c : casos) {
        // Period 4 is given to every kind, but it shows up in the stored path of Boletines alone,
        // as P4.
        elegir(c.tipo, 1, 4);
        pulsar();
        fs::path ruta = e.historico() / "archivos";
        for (const char* parte : c.archivo) ruta /= parte;
        EXPECT_EQ(pruebas::leer(ruta), c.bytes + "\r\n") << c.tipo;
    }
}

TEST_F(Lote, ObserverReportsReachTheImagesThroughTheArchiveRoot) {
    std::string o = e.servicio.origen();
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "77,Ana\xAE"});
    e.servicio.fallar("/anotador/*", {.estado = 200,
                                      .cuerpo = "<img src=\"" + o + "/images/colegios/57/logo.png\"><img src=\"" + o +
                                                "/images/aconvivencia.png\">"});
    elegir("Observador", 1);
    pulsar();
    // The empty segment between the two slashes is part of the expected route, followed by -1.
    EXPECT_TRUE(paginasPedidas()[0].starts_with("/anotador/57/2010/reporte/77//-1/quorvexo/"));
    EXPECT_EQ(pruebas::leer(archivo({"observador", "77.html"})),
              "<img src=\"../../../57-2026/archivos\\images\\logo.png\">"
              "<img src=\"../../../57-2026/archivos\\images\\aconvivencia.png\">\r\n");
}

TEST_F(Lote, WorkSheetsSplitAtTheirOwnSeparator) {
    // The first record splits at @|@ into 12 and a name whose comma is kept. The second has no
    // such separator, so the whole text "13,Algebra" is taken as the id and ends up in the
    // address.
    e.servicio.fallar("/querys/quorvexo/asignaturas.php", {.cuerpo = "12@|@Algebra,II\xAE"
                                                                     "13,Algebra\xAE"});
    elegir("Planilla Trabajo", 1);
    pulsar();
    auto paginas = paginasPedidas();
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_TRUE(paginas[0].starts_with("/notas/57/2010/planillaAsignatura/12/quorvexo/"));
    EXPECT_TRUE(paginas[1].starts_with("/notas/57/2010/planillaAsignatura/13,Algebra/quorvexo/"));
}

TEST_F(Lote, EnrolmentSheetsPrintWhatTheDownloadStored) {
    fs::create_directories(archivo({"matriculas"}));
    // A sheet exists for 1011 but not for 1012, so one is printed and the other is counted as a
    // failure. No page is requested from the service to replace the missing one.
    pruebas::escribir(archivo({"matriculas", "1011.html"}), "hoja");
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "1011,Ana\xAE"
                                                                 "1012,Luis\xAE"});
    e.ventana.Option2Elegido = 1;  // printed whatever the choice
    elegir("Hoja Matricula", 2);
    pulsar();
    EXPECT_EQ(shell.pedidos, std::vector<std::string>{archivo({"matriculas", "1011.html"}).string()});
    ASSERT_EQ(e.mensajes.size(), 2u);
    // This kind also shows the received list as a message, with each \xAE byte converted to the
    // UTF-8 sign.
    EXPECT_EQ(e.mensajes[0], "1011,Ana\u00ae1012,Luis\u00ae");
    EXPECT_EQ(e.mensajes[1], lineaFallosLote(1, 3));
    EXPECT_EQ(paginasPedidas(), std::vector<std::string>{});
}

TEST_F(Lote, AFailedPageKeepsTheStoredOneAndIsNotPrinted) {
    // A page from an earlier batch is already there. When the new download fails it must keep its
    // content, and it must not be printed, since the user would take the old page for a current
    // one.
    pruebas::escribir(archivo({"pazysalvos", "1002.html"}), "la de antes");
    e.servicio.fallar("/alumnos/57/2010/pazYsalvo/1002/*", {.estado = 500});
    elegir("Paz Y Salvos", 1);
    pulsar();
    EXPECT_EQ(pruebas::leer(archivo({"pazysalvos", "1002.html"})), "la de antes");
    EXPECT_EQ(std::count(shell.pedidos.begin(), shell.pedidos.end(), archivo({"pazysalvos", "1002.html"}).string()), 0);
    // The sample classroom has eight students, so seven pages are printed when one fails.
    EXPECT_EQ(shell.pedidos.size(), 7u);
    ASSERT_EQ(e.mensajes.size(), 1u);
    EXPECT_NE(e.mensajes[0].find("Fallaron 1 de"), std::string::npos);
}

TEST_F(Lote, ABatchDuringADownloadKeepsTheDownloadsTally) {
    // The module's tally belongs to a download in progress: 40 items and one failure. The batch
    // keeps its own count and returns it, so neither the items nor the failed address of the
    // download may change.
    e.modulo->cuenta = {40, {{"http://s/una", "estado HTTP 500"}}};
    e.servicio.fallar("/alumnos/57/2010/pazYsalvo/1002/*", {.estado = 500});
    elegir("Paz Y Salvos", 1);
    Cuenta lote = Command2_Click(*e.modulo, shell);
    EXPECT_EQ(lote.fallos.size(), 1u);
    EXPECT_EQ(lote.items, 9);  // eight pages and the logo
    EXPECT_EQ(e.modulo->cuenta.items, 40);
    ASSERT_EQ(e.modulo->cuenta.fallos.size(), 1u);
    EXPECT_EQ(e.modulo->cuenta.fallos[0].que, "http://s/una");
}

TEST_F(Lote, AMissingPrinterIsReportedOncePerBatch) {
    // The check answers with this text, which is shown once rather than for each of the eight
    // pages. The batch still runs to the end: the last student's page is stored, and nothing is
    // sent to the printer.
    shell.falta = "No se encontro lp (CUPS) para imprimir; las paginas quedan guardadas";
    elegir("Paz Y Salvos", 1);
    pulsar();
    EXPECT_EQ(shell.revisiones, 1);
    EXPECT_EQ(e.mensajes, std::vector<std::string>{*shell.falta});
    EXPECT_TRUE(shell.pedidos.empty());
    EXPECT_TRUE(fs::exists(archivo({"pazysalvos", "1008.html"})));
}

}  // namespace
}  // namespace orvendal
