#include "impresion/Lotes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include "apoyo/Corrida.h"
#include "apoyo/Entorno.h"
#include "apoyo/Guiones.h"
#include "apoyo/SistemaCaptura.h"
#include "descarga/Etiquetas.h"
#include "descarga/Localizacion.h"
#include "historico/RegistroDescarga.h"
#include "historico/Verificacion.h"
#include "impresion/ColaImpresion.h"
#include "impresion/LineaSalon.h"
#include "plataforma/Texto.h"
#include "servicio/Materias.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// The print panel after a login: the sample classrooms in its list.
struct Lote : ::testing::Test {
    Lote() {
        e.sesion();
        salones.cargar("\r\n12,5A\xAE\r\n101,Primero A\xAE\r\n201,Segundo A\xAE\r\n007,Siete\xAE");
        for (const auto& linea : salones.lineas()) lineas.push_back(texto::cp1252AUtf8(linea));
    }
    // What the panel hands the batch: the kind by its name, the classroom of a line of the list
    // (-1: none), the period (0: none) and the print choice.
    EleccionLote elegir(const char* tipo, int linea, int periodo = 0) const {
        auto t = tipoPorNombre(tipo);
        EXPECT_TRUE(t) << tipo;
        EleccionLote eleccion{.tipo = t.value_or(TipoLote::boletines), .periodo = periodo, .salida = salida};
        if (linea >= 0) eleccion.salon = leerSalon(lineas.at(static_cast<std::size_t>(linea)));
        return eleccion;
    }
    // "Imprimir": a run of its own, followed by e.seguimiento and stopped by e.parada, its pages
    // handed to a queue of its own on `sistema`; returns once the queue has ended.
    Resultado<Recuento, RechazoLote> lanzar(const EleccionLote& eleccion) {
        return lanzar(eleccion, e.seguimiento, e.parada.get_token());
    }
    Resultado<Recuento, RechazoLote> lanzar(const EleccionLote& eleccion, Seguimiento& seguimiento,
                                            std::stop_token parada = {}) {
        ColaImpresion cola(OpcionesCola{}, sistema, avisos);
        Tarea tarea(e.contexto, e.valores, seguimiento, parada);
        auto lote = ejecutarLote(tarea, cola, eleccion);
        resumen = cola.esperar();
        return lote;
    }
    Recuento pulsar(const char* tipo, int linea, int periodo = 0) {
        auto lote = lanzar(elegir(tipo, linea, periodo));
        EXPECT_TRUE(lote) << tipo << ": " << mensajeRechazo(lote.error());
        return lote ? lote.valor() : Recuento{};
    }
    fs::path archivo(std::initializer_list<const char*> partes) const {
        fs::path r = e.historico() / "archivos";
        for (const char* p : partes) r /= p;
        return r;
    }
    std::vector<std::string> paginasPedidas() const {
        std::vector<std::string> p;
        for (const auto& q : e.servicio.registro())
            if (!q.objetivo.starts_with("/querys/") && !q.objetivo.starts_with("/images/")) p.push_back(q.objetivo);
        return p;
    }

    Entorno e;
    Salones salones;
    std::vector<std::string> lineas;  // the classroom list's lines, as a front end shows them
    SalidaLote salida = SalidaLote::imprimir;
    pruebas::SistemaCaptura sistema;  // prints the stored pages themselves
    AvisosCola avisos;
    ResumenCola resumen;  // the last batch's queue's
};

TEST(EncabezadoLote, ChoosingAKindGivesTheHeadingAndThePeriodBox) {
    struct Caso {
        const char* tipo;
        const char* encabezado;
        bool periodo;
    };
    for (const Caso& c :
         {Caso{"Boletines", "Imprimir Boletines del Periodo", true},
          Caso{"Informe Final", "Imprimir Informes Finales del Salon", false},
          Caso{"Certificado Final", "Imprimir Certificados Finales del Salon", false},
          Caso{"Paz Y Salvos", "Imprimir Paz y salvos", false}, Caso{"Observador", "Seleccione que Imprimir", false},
          Caso{"Planilla Trabajo", "Seleccione que Imprimir", false},
          Caso{"boletines", "Seleccione que Imprimir", false}}) {
        const EncabezadoLote encabezado = encabezadoLote(c.tipo);
        EXPECT_STREQ(encabezado.titulo, c.encabezado) << c.tipo;
        EXPECT_EQ(encabezado.conPeriodo, c.periodo) << c.tipo;
    }
}

// Any other text names no kind: the front ends start no batch for it.
TEST(TipoPorNombre, OnlyTheExactNamesAreKinds) {
    for (const char* tipo : {"Seleccione que Imprimir", "Hoja matricula", "boletines", "", "Boletines "})
        EXPECT_FALSE(tipoPorNombre(tipo)) << tipo;
    const std::pair<const char*, TipoLote> tipos[] = {{"Boletines", TipoLote::boletines},
                                                      {"Informe Final", TipoLote::informeFinal},
                                                      {"Certificado Final", TipoLote::certificadoFinal},
                                                      {"Paz Y Salvos", TipoLote::pazYSalvos},
                                                      {"Observador", TipoLote::observador},
                                                      {"Hoja Matricula", TipoLote::hojaMatricula},
                                                      {"Planilla Trabajo", TipoLote::planillaTrabajo}};
    for (const auto& [nombre, tipo] : tipos) EXPECT_EQ(tipoPorNombre(nombre), tipo) << nombre;
}

TEST_F(Lote, RefusalsComeBeforeAnythingIsShownCreatedOrRequested) {
    struct Caso {
        const char* tipo;
        int linea;
        int periodo;
        RechazoLote rechazo;
    };
    for (const Caso& c :
         {Caso{"Boletines", -1, 2, RechazoLote::sinSalon}, Caso{"Boletines", 1, 0, RechazoLote::sinPeriodo},
          Caso{"Boletines", -1, 0, RechazoLote::sinSalon}, Caso{"Informe Final", -1, 0, RechazoLote::sinSalon},
          Caso{"Hoja Matricula", -1, 0, RechazoLote::sinSalon}}) {
        auto lote = lanzar(elegir(c.tipo, c.linea, c.periodo));
        ASSERT_FALSE(lote) << c.tipo;
        EXPECT_EQ(lote.error(), c.rechazo) << c.tipo << " " << c.linea << " " << c.periodo;
    }
    EXPECT_STREQ(mensajeRechazo(RechazoLote::sinSalon), "Seleccione un Salon");
    EXPECT_STREQ(mensajeRechazo(RechazoLote::sinPeriodo), "Seleccione el Periodo");
    EXPECT_TRUE(e.seguimiento.mensajes.empty());
    EXPECT_TRUE(e.servicio.registro().empty());
    EXPECT_FALSE(fs::exists(e.ajustes().archivo));
    EXPECT_TRUE(e.seguimiento.rutinas.empty());
}

TEST_F(Lote, ReportCardsOfAClassroomAndPeriod) {
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "1001,Ana\xAE"
                                                                 "1002,Luis\xAE"});
    // The list's request draws one number, then each student one for the page and one inside its request.
    std::vector<double> azares = {0.9, 0.0, 0.9, 0.5, 0.9};
    e.contexto.azar = [&] {
        double r = azares.empty() ? 0.9 : azares.front();
        if (!azares.empty()) azares.erase(azares.begin());
        return r;
    };
    pulsar("Boletines", 0, 2);
    auto log = e.peticiones();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "/querys/quorvexo/alumnos.php?azar=N&idcolegio=57&tipo=matrix&salon=12");
    EXPECT_EQ(paginasPedidas(), (std::vector<std::string>{"/salones/57/2010/boletin2/1001/2/quorvexo/1000000",
                                                          "/salones/57/2010/boletin2/1002/2/quorvexo/500500"}));
    EXPECT_EQ(sistema.enviadas(), (std::vector<std::string>{archivo({"boletines", "P2", "1001.html"}).string(),
                                                            archivo({"boletines", "P2", "1002.html"}).string()}));
    EXPECT_TRUE(fs::exists(archivo({"images", "logo.png"})));
    EXPECT_EQ(e.peticiones().back(), "/images/colegios/57/logo.png");
    // One stage counting the list's records, an item each (and one for the empty piece after the
    // last separator), and the batch's end.
    using Etapa = pruebas::SeguimientoGrabado::Etapa;
    EXPECT_EQ(e.seguimiento.rutinas, std::vector<Rutina>{Rutina::lote});
    EXPECT_EQ(e.seguimiento.etapas, (std::vector<Etapa>{{1, "Boletines", 2}}));
    EXPECT_EQ(e.seguimiento.elementos, (std::vector<std::string>{"1001 - 1 de 2", "1002 - 2 de 2", " - 3 de 2"}));
    ASSERT_EQ(e.seguimiento.terminadas.size(), 1u);
    EXPECT_FALSE(e.seguimiento.terminadas[0].cancelada);
    EXPECT_TRUE(e.seguimiento.mensajes.empty());
}

TEST_F(Lote, ReportCardPageIsLocalisedForThePeriodFolder) {
    std::string o = e.servicio.origen();
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "101,Ana\xAE"});
    e.servicio.fallar("/salones/*", {.estado = 200, .cuerpo = "<img src=\"" + o + "/IMAGES/colegios/57/logo.png\">"});
    e.valores.usaBoleta2 = "";
    pulsar("Boletines", 1, 3);
    EXPECT_EQ(paginasPedidas()[0].substr(0, 39), "/salones/57/2010/boletin/101/3/quorvexo");
    EXPECT_EQ(
        pruebas::leer(archivo({"boletines", "P3", "101.html"})),
        "<img src=\"../../../archivos\\images\\logo.png\">" + localizar("", {}, BloqueScripts::cortoPeriodo) + "\r\n");
    // The short block, one folder deeper: it still reaches configuracion.txt at the historic's top.
    EXPECT_EQ(localizar("", {}, BloqueScripts::cortoPeriodo),
              texto::reemplazarTodo(kScriptsPaginaCorto, "src='../../configuracion.txt'",
                                    "src='../../../configuracion.txt'"));
}

TEST_F(Lote, OnlyDownloadStoresAndPrintsNothing) {
    salida = SalidaLote::soloDescargar;
    pulsar("Paz Y Salvos", 1);
    EXPECT_TRUE(fs::exists(archivo({"pazysalvos", "1001.html"})));
    EXPECT_TRUE(sistema.enviadas().empty());
}

TEST_F(Lote, EachKindHasItsRouteFolderAndImages) {
    struct Caso {
        const char* tipo;
        const char* ruta;  // of the first page
        const char* carpeta;
        std::vector<const char*> imagenes;
    };
    e.valores.usaInfoFin2 = "SI";
    e.valores.usaCertiFin2 = "3";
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
        e.servicio.limpiarRegistro();
        pulsar(c.tipo, 1);
        auto paginas = paginasPedidas();
        ASSERT_FALSE(paginas.empty()) << c.tipo;
        EXPECT_TRUE(paginas[0].starts_with(c.ruta)) << paginas[0];
        std::string id = std::string(c.tipo) == "Planilla Trabajo" ? "1011" : "1001";
        EXPECT_TRUE(fs::exists(archivo({c.carpeta, (id + ".html").c_str()}))) << c.tipo;
        for (const char* imagen : c.imagenes) EXPECT_TRUE(fs::exists(archivo({"images", imagen}))) << imagen;
    }
    EXPECT_TRUE(e.seguimiento.mensajes.empty());
}

TEST_F(Lote, EachKindStoresItsPageWithItsPairsAndBlock) {
    const std::string o = e.servicio.origen();
    const std::string pagina = "<img src=\"" + o + "/images/colegios/57/logo.png\"><img src=\"" + o +
                               "/images/promovido.png\"><img src=\"" + o +
                               "/images/promovido.png\">Folio: \xAE"
                               "folio\xAE<img src=\"" +
                               o + "/images/apersonal.png\">";
    for (const char* ruta : {"/salones/*", "/alumnos/*", "/anotador/*", "/notas/*"})
        e.servicio.fallar(ruta, {.estado = 200, .cuerpo = pagina});
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "7,Ana\xAE"});
    e.servicio.fallar("/querys/quorvexo/asignaturas.php", {.cuerpo = "7@|@Algebra\xAE"});
    const std::string promovido = "<img src=\"" + o + "/images/promovido.png\">";
    const std::string folio =
        "Folio: \xAE"
        "folio\xAE";
    const std::string apersonal = "<img src=\"" + o + "/images/apersonal.png\">";
    const std::string q = "../../../57-2026/archivos\\images\\";
    const std::string completo(kScriptsPaginaCompleto);
    struct Caso {
        const char* tipo;
        std::vector<const char*> archivo;
        std::string bytes;
    };
    const Caso casos[] = {
        {"Boletines",
         {"boletines", "P4", "7.html"},
         "<img src=\"../../../archivos\\images\\logo.png\">" + promovido + promovido + folio + apersonal +
             localizar("", {}, BloqueScripts::cortoPeriodo)},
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
        pulsar(c.tipo, 1, 4);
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
    pulsar("Observador", 1);
    EXPECT_TRUE(paginasPedidas()[0].starts_with("/anotador/57/2010/reporte/77//-1/quorvexo/"));
    EXPECT_EQ(pruebas::leer(archivo({"observador", "77.html"})),
              "<img src=\"../../../57-2026/archivos\\images\\logo.png\">"
              "<img src=\"../../../57-2026/archivos\\images\\aconvivencia.png\">\r\n");
}

TEST_F(Lote, WorkSheetsSplitAtTheirOwnSeparator) {
    e.servicio.fallar("/querys/quorvexo/asignaturas.php", {.cuerpo = "12@|@Algebra,II\xAE"
                                                                     "13,Algebra\xAE"});
    pulsar("Planilla Trabajo", 1);
    auto paginas = paginasPedidas();
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_TRUE(paginas[0].starts_with("/notas/57/2010/planillaAsignatura/12/quorvexo/"));
    EXPECT_TRUE(paginas[1].starts_with("/notas/57/2010/planillaAsignatura/13,Algebra/quorvexo/"));
}

TEST_F(Lote, EnrolmentSheetsPrintWhatTheDownloadStored) {
    fs::create_directories(archivo({"matriculas"}));
    pruebas::escribir(archivo({"matriculas", "1011.html"}), "hoja");
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "1011,Ana\xAE"
                                                                 "1012,Luis\xAE"});
    salida = SalidaLote::soloDescargar;  // printed whatever the choice
    std::vector<bool> conLogo;           // the sheet shows it
    sistema.alEnviar = [&] { conLogo.push_back(fs::exists(archivo({"images", "logo.png"}))); };
    Recuento c = pulsar("Hoja Matricula", 2);
    EXPECT_EQ(sistema.enviadas(), std::vector<std::string>{archivo({"matriculas", "1011.html"}).string()});
    EXPECT_EQ(conLogo, std::vector<bool>{true});
    ASSERT_EQ(e.seguimiento.mensajes.size(), 2u);
    EXPECT_EQ(e.seguimiento.mensajes[0], "1011,Ana\u00ae1012,Luis\u00ae");
    EXPECT_EQ(e.seguimiento.mensajes[1], lineaFallosLote(1, 3));
    EXPECT_EQ(paginasPedidas(), std::vector<std::string>{});
    ASSERT_EQ(c.fallos.size(), 1u);
    EXPECT_EQ(c.fallos[0].que, archivo({"matriculas", "1012.html"}).string());
    EXPECT_EQ(c.fallos[0].motivo, "la hoja no está guardada; descargue el histórico");
}

TEST_F(Lote, AnUnreadableSheetFolderFailsEachSheetWithTheSystemsReason) {
    const fs::path matriculas = archivo({"matriculas"});
    fs::create_directories(matriculas.parent_path());
    fs::create_directory_symlink("matriculas", matriculas);  // a loop: stat fails with ELOOP, even as root
    Recuento c = pulsar("Hoja Matricula", 1);
    EXPECT_TRUE(sistema.enviadas().empty());
    EXPECT_EQ(c.elementos, 9);  // eight sheets and the logo
    ASSERT_EQ(c.fallos.size(), 8u);
    for (std::size_t i = 0; i < c.fallos.size(); ++i) {
        EXPECT_EQ(c.fallos[i].que, (matriculas / (std::to_string(1001 + i) + ".html")).string());
        EXPECT_EQ(c.fallos[i].motivo, std::strerror(ELOOP)) << c.fallos[i].que;
    }
    ASSERT_FALSE(e.seguimiento.mensajes.empty());
    EXPECT_EQ(e.seguimiento.mensajes.back(), lineaFallosLote(8, 9));
}

// The images a page shows are fetched after the last record, and a page rendered before they are
// stored shows them broken: pages wait for them unless the historic holds them all already. The
// service is asked the same either way.
TEST_F(Lote, PagesAreHandedOnOnlyOnceTheImagesTheyShowAreStored) {
    e.contexto.azar = [] { return 0.5; };
    const std::vector<fs::path> imagenes = {archivo({"images", "logo.png"}), archivo({"images", "apersonal.png"}),
                                            archivo({"images", "aconvivencia.png"}),
                                            archivo({"images", "aacademico.png"})};
    // At each page handed on: whether every image is stored and not empty, and how many requests
    // the service had.
    std::vector<std::pair<bool, std::size_t>> entregas;
    sistema.alEnviar = [&] {
        const bool todas = std::all_of(imagenes.begin(), imagenes.end(), [](const fs::path& p) {
            std::error_code ec;
            return fs::file_size(p, ec) > 0 && !ec;
        });
        entregas.emplace_back(todas, e.servicio.registro().size());
    };
    std::vector<std::string> paginas;
    for (int id = 1001; id <= 1008; ++id)
        paginas.push_back(archivo({"observador", (std::to_string(id) + ".html").c_str()}).string());
    std::vector<std::string> log = {"/querys/quorvexo/alumnos.php?azar=N&idcolegio=57&tipo=matrix&salon=101"};
    for (int id = 1001; id <= 1008; ++id)
        log.push_back("/anotador/57/2010/reporte/" + std::to_string(id) + "//-1/quorvexo/500500");
    for (const char* imagen : {"/images/colegios/57/logo.png", "/images/apersonal.png", "/images/aconvivencia.png",
                               "/images/aacademico.png"})
        log.push_back(imagen);

    struct Caso {
        const char* que;
        std::function<void()> antes;
        bool alGuardar;  // each page handed on as it is stored, before the images are asked for
        std::size_t fallos;
    };
    const Caso casos[] = {
        {"a fresh historic", [] {}, false, 0},
        {"the images already there", [] {}, true, 0},
        // An empty image is none; one that fails again stays so, and the pages go on all the same.
        {"one image empty and failing",
         [&] {
             pruebas::escribir(imagenes[3], "");
             e.servicio.fallar("/images/aacademico.png", {.estado = 500});
         },
         false, 1},
    };
    for (const Caso& c : casos) {
        c.antes();
        e.servicio.limpiarRegistro();
        entregas.clear();
        sistema.olvidar();
        // A page handed on as it is stored reaches the queue's system while the batch goes on: the
        // next record waits for it, so that the requests counted are those before it was handed on.
        e.seguimiento.alElemento = [&](int n) {
            if (!c.alGuardar) return;
            for (int i = 0; i < 1000 && sistema.hechas < n - 1; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
        Recuento r = pulsar("Observador", 1);
        EXPECT_EQ(r.fallos.size(), c.fallos) << c.que;
        EXPECT_EQ(e.peticiones(), log) << c.que;
        EXPECT_EQ(sistema.enviadas(), paginas) << c.que;
        ASSERT_EQ(entregas.size(), paginas.size()) << c.que;
        for (std::size_t i = 0; i < entregas.size(); ++i) {
            // The list and the pages up to this one; or every request of the batch.
            EXPECT_EQ(entregas[i].second, c.alGuardar ? i + 2 : log.size()) << c.que << ", page " << i;
            EXPECT_EQ(entregas[i].first, c.fallos == 0) << c.que << ", page " << i;
        }
    }
}

TEST_F(Lote, AFailedPageKeepsTheStoredOneAndIsNotPrinted) {
    pruebas::escribir(archivo({"pazysalvos", "1002.html"}), "la de antes");
    e.servicio.fallar("/alumnos/57/2010/pazYsalvo/1002/*", {.estado = 500});
    pulsar("Paz Y Salvos", 1);
    EXPECT_EQ(pruebas::leer(archivo({"pazysalvos", "1002.html"})), "la de antes");
    const auto enviadas = sistema.enviadas();
    EXPECT_EQ(std::count(enviadas.begin(), enviadas.end(), archivo({"pazysalvos", "1002.html"}).string()), 0);
    EXPECT_EQ(enviadas.size(), 7u);
    ASSERT_EQ(e.seguimiento.mensajes.size(), 1u);
    EXPECT_NE(e.seguimiento.mensajes[0].find("Fallaron 1 de"), std::string::npos);
}

TEST_F(Lote, ABatchDuringADownloadKeepsTheDownloadsTally) {
    // The download so far (e.tarea): 40 items, one failed.
    e.tarea.anotar(Fallo{"http://s/una", "estado HTTP 500"});
    for (int i = 1; i < 40; ++i) e.tarea.anotar({});
    e.servicio.fallar("/alumnos/57/2010/pazYsalvo/1002/*", {.estado = 500});
    // "Imprimir" is pressed as the download begins: the batch runs at its first item's end, a run
    // of its own followed by a front end of its own.
    struct Pulsado final : Intercalado {
        explicit Pulsado(std::function<void()> f) : lanzar(std::move(f)) {}
        bool pendiente() const override { return !hecho; }
        void atender() override {
            hecho = true;
            lanzar();
        }
        std::function<void()> lanzar;
        bool hecho = false;
    };
    pruebas::SeguimientoGrabado delLote;
    std::optional<Resultado<Recuento, RechazoLote>> lote;
    Pulsado pulsado([&] { lote.emplace(lanzar(elegir("Paz Y Salvos", 1), delLote)); });
    e.contexto.intercalado = &pulsado;
    Materias materias;  // no subjects: the labels stage fetches four labels
    descargarEtiquetas(e.tarea, materias);

    ASSERT_TRUE(lote.has_value() && lote->ok());
    EXPECT_EQ(lote->valor().fallos.size(), 1u);
    EXPECT_EQ(lote->valor().elementos, 9);  // eight pages and the logo
    EXPECT_EQ(delLote.mensajes, std::vector<std::string>{lineaFallosLote(1, 9)});
    EXPECT_EQ(e.tarea.recuento().elementos, 44);  // and the four labels
    ASSERT_EQ(e.tarea.recuento().fallos.size(), 1u);
    EXPECT_EQ(e.tarea.recuento().fallos[0].que, "http://s/una");
    // Between two labels, with none of them under way.
    const auto p = e.peticiones();
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p[0], "/imgTXT.php?txt=Total%20Fallas");
    EXPECT_TRUE(p[1].starts_with("/querys/quorvexo/alumnos.php")) << p[1];
    EXPECT_EQ(p[p.size() - 3], "/imgTXT.php?txt=Nro%20Perdidas");
    EXPECT_EQ(std::count_if(p.begin(), p.end(), [](const std::string& q) { return q.starts_with("/imgTXT.php"); }), 4);
    // The download's front end heard nothing of the batch.
    EXPECT_TRUE(e.seguimiento.mensajes.empty());
    EXPECT_TRUE(e.seguimiento.rutinas.empty());
    EXPECT_EQ(e.seguimiento.rotulo, "Descargando Labels de Materias");
    EXPECT_EQ(e.seguimiento.elementos, std::vector<std::string>{"Label: Total Fallas - 1 de 1"});
    EXPECT_EQ(delLote.rutinas, std::vector<Rutina>{Rutina::lote});
}

TEST_F(Lote, AMissingPrinterIsReportedOncePerBatch) {
    sistema.caido = "Bad file descriptor";
    pulsar("Paz Y Salvos", 1);
    EXPECT_EQ(sistema.consultas, 1);
    EXPECT_EQ(e.seguimiento.mensajes,
              std::vector<std::string>{
                  "No se pudo consultar las impresoras (CUPS): Bad file descriptor; las páginas quedan guardadas"});
    EXPECT_TRUE(sistema.enviadas().empty());
    EXPECT_TRUE(fs::exists(archivo({"pazysalvos", "1008.html"})));
}

TEST_F(Lote, TheQueueGetsTheStoredPagesInClassOrderAndTheBatchReturnsOnceTheyAreStored) {
    const fs::path registro = e.temporal.ruta() / "entregadas";
    // The command logs each page and whether the logo the page shows is stored as it runs: on a
    // fresh historic it is fetched after the last record, and the pages wait for it.
    const std::string logo = archivo({"images", "logo.png"}).string();
#if defined(_WIN32)
    const fs::path imprimir = pruebas::guionCmd(
        e.temporal.ruta() / "imprimir",
        {"set logo=no", "if exist \"" + logo + "\" set logo=si", ">>\"" + registro.string() + "\" echo %~1 %logo%"});
#else
    const fs::path imprimir = e.temporal.ruta() / "imprimir";
    pruebas::guion(imprimir, "if [ -s '" + logo +
                                 "' ]; then logo=si; else logo=no; fi\nprintf '%s %s\\n' \"$1\" \"$logo\" >> '" +
                                 registro.string() + "'\n");
#endif
    e.servicio.fallar("/alumnos/57/2010/pazYsalvo/1003/*", {.estado = 500});
    // One at a time, so that the order the command logs is the order it was started in.
    OpcionesCola opciones{.modo = ModoCola::comando, .comando = {imprimir.string()}, .simultaneas = 1};
    ColaImpresion cola(opciones, sistema, avisos);
    Tarea tarea(e.contexto, e.valores, e.seguimiento);
    auto lote = ejecutarLote(tarea, cola, elegir("Paz Y Salvos", 1));
    ASSERT_TRUE(lote);
    EXPECT_EQ(lote->fallos.size(), 1u);
    const ResumenCola r = cola.esperar();  // closed when the batch returned
    EXPECT_EQ(r.paginas, 7);
    EXPECT_EQ(r.entregadas, 7);
    std::vector<std::string> esperado;
    for (int id : {1001, 1002, 1004, 1005, 1006, 1007, 1008})
        esperado.push_back(archivo({"pazysalvos", (std::to_string(id) + ".html").c_str()}).string() + " si");
    EXPECT_EQ(pruebas::lineas(registro), esperado);
    EXPECT_TRUE(sistema.enviadas().empty());
}

// A batch asked to stop asks for no record more, stores nothing more and says it was cancelled;
// its queue hands on the page already in a job and starts no other.
TEST_F(Lote, AStoppedBatchAsksForNoMoreRecordsAndItsQueueStartsNoJobMore) {
    const fs::path iniciadas = e.temporal.ruta() / "iniciadas", entregadas = e.temporal.ruta() / "entregadas";
#if defined(_WIN32)
    const fs::path imprimir = pruebas::guionCmd(
        e.temporal.ruta() / "imprimir", {">>\"" + iniciadas.string() + "\" echo %~1", pruebas::esperaCmd() + " 1",
                                         ">>\"" + entregadas.string() + "\" echo %~1"});
#else
    const fs::path imprimir = e.temporal.ruta() / "imprimir";
    pruebas::guion(imprimir, "printf '%s\\n' \"$1\" >> '" + iniciadas.string() +
                                 "'\nsleep 1\nprintf '%s\\n' \"$1\" >> '" + entregadas.string() + "'\n");
#endif
    // The historic holds the logo the pages show: each page is handed on as it is stored.
    pruebas::escribir(archivo({"images", "logo.png"}), "el logo de antes");
    OpcionesCola opciones{.modo = ModoCola::comando, .comando = {imprimir.string()}, .simultaneas = 1};
    ColaImpresion cola(opciones, sistema, avisos);
    // Stopped as the fourth record begins, once the first page is in its job.
    e.seguimiento.alElemento = [&](int n) {
        if (n != 4) return;
        for (int i = 0; i < 500 && !fs::exists(iniciadas); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        e.parada.request_stop();
    };
    Tarea tarea(e.contexto, e.valores, e.seguimiento, e.parada.get_token());
    auto lote = ejecutarLote(tarea, cola, elegir("Paz Y Salvos", 1));
    ASSERT_TRUE(lote);
    EXPECT_TRUE(lote->cancelada);
    EXPECT_EQ(lote->elementos, 3);
    EXPECT_TRUE(lote->fallos.empty());
    EXPECT_EQ(e.seguimiento.mensajes, std::vector<std::string>{mensajeCancelada(kLoteCancelado, lote.valor())});
    ASSERT_EQ(e.seguimiento.terminadas.size(), 1u);
    EXPECT_TRUE(e.seguimiento.terminadas[0].cancelada);
    // The three records' pages and nothing after them: no fourth page, no image.
    EXPECT_EQ(paginasPedidas().size(), 3u);
    for (const auto& q : e.peticiones()) EXPECT_FALSE(q.starts_with("/images/")) << q;
    EXPECT_FALSE(fs::exists(archivo({"pazysalvos", "1004.html"})));
    EXPECT_EQ(pruebas::leer(archivo({"images", "logo.png"})), "el logo de antes");

    const ResumenCola r = cola.esperar();
    const std::vector<std::string> primera = {archivo({"pazysalvos", "1001.html"}).string()};
    EXPECT_EQ(r.paginas, 3);
    EXPECT_EQ(r.entregadas, 1);
    EXPECT_EQ(pruebas::lineas(entregadas), primera);  // waited for, not killed
    EXPECT_EQ(pruebas::lineas(iniciadas), primera);   // none started after the stop
    ASSERT_EQ(r.fallos.size(), 2u);
    EXPECT_EQ(r.fallos[0].que, archivo({"pazysalvos", "1002.html"}).string());
    EXPECT_EQ(r.fallos[1].motivo, "no se envió: se detuvo el lote");
    EXPECT_TRUE(r.cancelada);
}

TEST_F(Lote, NoPrinterIsSaidAtOnceAndEveryPageIsStillStored) {
    sistema.lista.clear();  // no destination at all
    ColaImpresion cola(OpcionesCola{}, sistema, avisos);
    // How many requests the service had had when the batch warned.
    struct AvisoAlPedir final : Seguimiento {
        explicit AvisoAlPedir(const prueba::ServicioPrueba& s) : servicio(s) {}
        void mensaje(std::string_view texto) override { mensajes.emplace_back(texto); }
        void advertencia(std::string_view texto) override {
            mensajes.emplace_back(texto);
            if (!pedidas) pedidas = servicio.registro().size();
        }
        const prueba::ServicioPrueba& servicio;
        std::vector<std::string> mensajes;
        std::optional<std::size_t> pedidas;
    } visto(e.servicio);
    Tarea tarea(e.contexto, e.valores, visto);
    auto lote = ejecutarLote(tarea, cola, elegir("Paz Y Salvos", 1));
    ASSERT_TRUE(lote);
    EXPECT_TRUE(lote->fallos.empty());
    ASSERT_EQ(visto.mensajes.size(), 1u);
    EXPECT_TRUE(visto.mensajes[0].starts_with("No hay ninguna impresora configurada; las páginas quedan guardadas"))
        << visto.mensajes[0];
    EXPECT_EQ(visto.pedidas, 0u);  // before the list was asked for
    for (int id = 1001; id <= 1008; ++id)
        EXPECT_TRUE(fs::exists(archivo({"pazysalvos", (std::to_string(id) + ".html").c_str()}))) << id;
    const ResumenCola r = cola.esperar();
    ASSERT_TRUE(r.rechazo);
    EXPECT_EQ(r.rechazo->motivo, visto.mensajes[0]);
    EXPECT_EQ(r.entregadas, 0);
    EXPECT_TRUE(sistema.enviadas().empty());
}

TEST_F(Lote, EnrolmentSheetsBeforeAnyDownloadAskForTheDownloadFirst) {
    salida = SalidaLote::soloDescargar;
    auto lote = lanzar(elegir("Hoja Matricula", 1));
    ASSERT_FALSE(lote);
    EXPECT_EQ(lote.error(), RechazoLote::hojasSinDescargar);
    EXPECT_STREQ(mensajeRechazo(lote.error()),
                 "Las hojas de matricula todavia no estan en el historico: descargue primero el historico");
    EXPECT_TRUE(e.seguimiento.mensajes.empty());
    EXPECT_TRUE(e.servicio.registro().empty());
    EXPECT_TRUE(sistema.enviadas().empty());
}

// A batch re-stores pages the download stored, and the images: its own writing, which the
// historic's record follows, so that the historic does not read as changed; an item the download
// failed and the batch stored is no longer missing. No run is added to the list of runs.
TEST_F(Lote, TheHistoricsRecordFollowsWhatTheBatchStored) {
    e.servicio.fallar("/salones/57/2010/infoFinal/1003/quorvexo/", {.estado = 500});
    pruebas::descargarTodo(e);
    const fs::path propia = e.historico() / ".orvendal";
    const std::string corridas = pruebas::leer(propia / kArchivoEjecuciones);
    EXPECT_EQ(estadoRapido(e.historico()).texto(), "faltan 1");
    e.servicio.limpiarFallas();
    salida = SalidaLote::soloDescargar;
    Recuento c = pulsar("Informe Final", 1);
    EXPECT_TRUE(c.fallos.empty());
    EXPECT_EQ(estadoRapido(e.historico()).texto(), "completo");
    EXPECT_TRUE(verificarHistorico(e.historico()).estado().completo());
    EXPECT_EQ(pruebas::leer(propia / kArchivoEjecuciones), corridas);

    // A historic without a record stays without one.
    fs::remove_all(propia);
    pulsar("Paz Y Salvos", 1);
    EXPECT_FALSE(fs::exists(rutaRegistro(e.historico())));
}

}  // namespace
}  // namespace orvendal
