/*
 * Drives the window's model with no window at all and checks what it would show after each call. A
 * run goes through comenzar, etapa, then parte or elemento with avance, and terminar; the table
 * tests replay such calls on one model and compare a snapshot of both panels after each. The model
 * remembers which run is active, so the same call moves different bars in a download and in a
 * batch. Other tests cover the closing messages, the choice of historic, the login, the classroom
 * list and the batch options. Front ends hook in through callbacks that may be left unset.
 */
#include "modelo/ModeloVentana.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "impresion/LineaSalon.h"
#include "plataforma/Texto.h"
#include "servicio/Recuento.h"
#include "servicio/Salones.h"
#include "servicio/Sesion.h"

namespace orvendal {
namespace {

// The setters say whether they took the value. A refused maximum leaves the one before it, here
// the initial 100, and a value must lie between 0 and the maximum. The model's stages without
// items depend on that refusal.
TEST(Barra, RefusesWhatTheWindowsControlRefuses) {
    Barra b;
    EXPECT_FALSE(b.fijarMaximo(0));
    EXPECT_FALSE(b.fijarMaximo(-3));
    EXPECT_EQ(b.maximo(), 100);
    EXPECT_TRUE(b.fijarMaximo(2));
    EXPECT_TRUE(b.avanzar());
    EXPECT_TRUE(b.avanzar());
    EXPECT_FALSE(b.avanzar());  // beyond the maximum: the bar stays full
    EXPECT_EQ(b.valor(), 2);
    EXPECT_FALSE(b.fijarValor(-1));
    EXPECT_TRUE(b.fijarValor(0));
    EXPECT_TRUE(b.fijarMaximo(30));
    EXPECT_TRUE(b.fijarValor(30));
    EXPECT_TRUE(b.fijarMaximo(5));  // a smaller maximum takes the value down with it
    EXPECT_EQ(b.valor(), 5);
}

// What the download panel and the batch panel show.
struct Vista {
    // Rows fill these by position, maximum before value: D{8, 2, 3, 0, ...} means stage 2 of 8 and
    // item 0 of 3. The defaulted comparison checks every field, so a row also catches a change in
    // something it was not aimed at.
    struct Descarga {
        int etapasMax, etapas, elementosMax, elementos;
        std::string textoEtapa, textoElemento;
        bool operator==(const Descarga&) const = default;
    } descarga;
    // Also filled by position: L{3, 1, true, false, false} is a visible bar at 1 of 3 with the
    // print button and the print options hidden.
    struct Lote {
        int maximo, valor;
        bool visible, botonImprimir, opcionesImpresion;
        bool operator==(const Lote&) const = default;
    } lote;
    bool operator==(const Vista&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints a failed row in words
// instead of raw bytes. It writes the value before the maximum, the reverse of the field order.
std::ostream& operator<<(std::ostream& os, const Vista& v) {
    const auto& d = v.descarga;
    const auto& l = v.lote;
    return os << "etapas " << d.etapas << "/" << d.etapasMax << ", elementos " << d.elementos << "/" << d.elementosMax
              << ", \"" << d.textoEtapa << "\", \"" << d.textoElemento << "\"; lote " << l.valor << "/" << l.maximo
              << (l.visible ? " visible" : " oculta") << ", imprimir " << (l.botonImprimir ? "visible" : "oculto")
              << ", opciones " << (l.opcionesImpresion ? "visibles" : "ocultas");
}

// Takes the snapshot that the rows are compared with. The two print options are folded into one
// flag, so false means at least one of them is hidden.
Vista ver(const ModeloVentana& v) {
    return {{v.barraEtapas.maximo(), v.barraEtapas.valor(), v.barraElementos.maximo(), v.barraElementos.valor(),
             v.textoEtapa.texto, v.textoElemento.texto},
            {v.barraLote.maximo(), v.barraLote.valor(), v.barraLote.visible, v.botonImprimir.visible,
             v.opcionesImpresion[0].visible && v.opcionesImpresion[1].visible}};
}

using Evento = std::function<void(ModeloVentana&)>;

// A download announces 10 stages, yet its rows expect a stage bar with a maximum of 8; the last
// two stages find it full.
Evento comenzar(Rutina r) {
    return [=](ModeloVentana& v) { v.comenzar(r, r == Rutina::descarga ? 10 : 1); };
}
// This and the other builders capture by value, because the event runs long after the builder's
// arguments are gone.
Evento etapa(int n, std::string titulo, int elementos) {
    return [=](ModeloVentana& v) { v.etapa(n, titulo, elementos); };
}
Evento parte(int n, std::string titulo) {
    return [=](ModeloVentana& v) { v.parte(n, titulo); };
}
// The two runs treat this differently. In a download it changes the caption and leaves the bar to
// avance, except that item 1 takes the bar back to 0. In a batch it moves the bar to n itself.
Evento elemento(int n, int total, std::string nombre) {
    return [=](ModeloVentana& v) { v.elemento(n, total, nombre); };
}
// Adds one to the item bar in a download and changes nothing in a batch, whose bar has already
// moved with elemento.
Evento avance() {
    return [](ModeloVentana& v) { v.avance(); };
}
// Ends with an empty count: no failures and not cancelled.
Evento terminar(Rutina r) {
    return [=](ModeloVentana& v) { v.terminar(r, Recuento{}); };
}

// One row of a replayed run: a label for the failure message, the call, and the complete view
// expected.
struct Paso {
    const char* que;
    Evento evento;
    Vista vista;  // after it
};

// The rows share one model, so each starts from the state the row before left, and their order
// matters. A mismatch does not stop the replay; after one, read the first failure before the later
// ones.
void recorrer(ModeloVentana& v, const std::vector<Paso>& pasos) {
    for (const Paso& p : pasos) {
        p.evento(v);
        EXPECT_EQ(ver(v), p.vista) << p.que;
    }
}

// The batch panel as the model starts: bar at 0 of 100 and everything visible. A download on its
// own must leave it like this throughout.
const Vista::Lote kLoteQuieto{100, 0, true, true, true};

TEST(ModeloVentana, ADownloadDrivesTheStageAndItemBars) {
    using D = Vista::Descarga;
    auto v = ModeloVentana::inicial();
    int terminadas = 0;
    v.alTerminarDescarga = [&] { ++terminadas; };
    const std::string salon1 = "Salon (101): Primero A", salon3 = "Salon (301): Tercero \u00danico";
    // etapa sets the stage bar to n, gives the item bar its maximum and empties it, while the item
    // caption stays. parte sets the stage caption and moves the item bar to n: part 3 of a stage
    // of 2 changes the caption, but the value 3 is refused and the bar stays at 2. One avance too
    // many is refused in the same way.
    std::vector<Paso> pasos = {
        {"comenzar", comenzar(Rutina::descarga), {D{8, 0, 100, 0, "..", ".."}, kLoteQuieto}},
        {"comunes", etapa(1, "Descargando Scripts", 2), {D{8, 1, 2, 0, "Descargando Scripts", ".."}, kLoteQuieto}},
        {"parte 1", parte(1, "Descargando Scripts"), {D{8, 1, 2, 1, "Descargando Scripts", ".."}, kLoteQuieto}},
        {"parte 2",
         parte(2, "Descargando Configuracion"),
         {D{8, 1, 2, 2, "Descargando Configuracion", ".."}, kLoteQuieto}},
        {"parte 3", parte(3, "Descargando Logotipos"), {D{8, 1, 2, 2, "Descargando Logotipos", ".."}, kLoteQuieto}},
        {"salones", etapa(2, "Descargando Salones", 3), {D{8, 2, 3, 0, "Descargando Salones", ".."}, kLoteQuieto}},
        {"salon 1", elemento(1, 3, salon1), {D{8, 2, 3, 0, "Descargando Salones", salon1 + " - 1 de 3"}, kLoteQuieto}},
        {"salon 1 hecho", avance(), {D{8, 2, 3, 1, "Descargando Salones", salon1 + " - 1 de 3"}, kLoteQuieto}},
        {"salon 2", elemento(2, 3, "b"), {D{8, 2, 3, 1, "Descargando Salones", "b - 2 de 3"}, kLoteQuieto}},
        {"salon 2 hecho", avance(), {D{8, 2, 3, 2, "Descargando Salones", "b - 2 de 3"}, kLoteQuieto}},
        {"salon 3", elemento(3, 3, salon3), {D{8, 2, 3, 2, "Descargando Salones", salon3 + " - 3 de 3"}, kLoteQuieto}},
        {"salon 3 hecho", avance(), {D{8, 2, 3, 3, "Descargando Salones", salon3 + " - 3 de 3"}, kLoteQuieto}},
        {"un paso de mas", avance(), {D{8, 2, 3, 3, "Descargando Salones", salon3 + " - 3 de 3"}, kLoteQuieto}},
        // No items: the bar refuses a maximum of 0 and keeps the one it had.
        {"etapa vacia",
         etapa(3, "Consolidado de Notas", 0),
         {D{8, 3, 3, 0, "Consolidado de Notas", salon3 + " - 3 de 3"}, kLoteQuieto}},
    };
    // Fills the stage bar to 8 of 8, so that the next stage is the first one past its end.
    for (int n = 4; n <= 8; ++n)
        pasos.push_back({"etapas hasta la octava",
                         etapa(n, "Etapa " + std::to_string(n), 5),
                         {D{8, n, 5, 0, "Etapa " + std::to_string(n), salon3 + " - 3 de 3"}, kLoteQuieto}});
    // Stages 9 and 10 no longer move the stage bar, but their captions and item bars still follow.
    // The item bar keeps the stage's maximum of 14 while the caption counts within its own pass,
    // "1 de 2" and later "1 de 3".
    const std::vector<Paso> resto = {
        {"novena: la barra sigue llena",
         etapa(9, "Descargando Fotos", 2),
         {D{8, 8, 2, 0, "Descargando Fotos", salon3 + " - 3 de 3"}, kLoteQuieto}},
        {"etiquetas",
         etapa(10, "Descargando Labels", 14),
         {D{8, 8, 14, 0, "Descargando Labels", salon3 + " - 3 de 3"}, kLoteQuieto}},
        {"materia 1",
         elemento(1, 2, "Label: MATEMATICAS"),
         {D{8, 8, 14, 0, "Descargando Labels", "Label: MATEMATICAS - 1 de 2"}, kLoteQuieto}},
        {"materia 1 hecha",
         avance(),
         {D{8, 8, 14, 1, "Descargando Labels", "Label: MATEMATICAS - 1 de 2"}, kLoteQuieto}},
        {"materia 2",
         elemento(2, 2, "Label: ETICA"),
         {D{8, 8, 14, 1, "Descargando Labels", "Label: ETICA - 2 de 2"}, kLoteQuieto}},
        {"materia 2 hecha", avance(), {D{8, 8, 14, 2, "Descargando Labels", "Label: ETICA - 2 de 2"}, kLoteQuieto}},
        // The second pass over the same bar starts it again.
        {"area 1",
         elemento(1, 3, "Label: CIENCIAS"),
         {D{8, 8, 14, 0, "Descargando Labels", "Label: CIENCIAS - 1 de 3"}, kLoteQuieto}},
        {"terminar",
         terminar(Rutina::descarga),
         {D{8, 8, 14, 0, "Descargando Labels", "Label: CIENCIAS - 1 de 3"}, kLoteQuieto}},
    };
    // Joined to the earlier rows so that stage 9 meets the bar the loop has just filled.
    pasos.insert(pasos.end(), resto.begin(), resto.end());
    recorrer(v, pasos);
    // The front end is told once, at the end of the run, and not at each stage.
    EXPECT_EQ(terminadas, 1);
}

TEST(ModeloVentana, ADownloadShowsItsBarsAndHidesTheNotes) {
    auto v = ModeloVentana::inicial();
    ASSERT_FALSE(v.barraEtapas.visible || v.barraElementos.visible);
    ASSERT_TRUE(v.botonDescargar.visible);
    v.comenzar(Rutina::descarga, 10);
    EXPECT_TRUE(v.barraEtapas.visible);
    EXPECT_TRUE(v.barraElementos.visible);
    EXPECT_FALSE(v.botonDescargar.visible);
    // A download leaves the batch's button and the viewing button in place, since both can be used
    // while it runs.
    EXPECT_TRUE(v.botonImprimir.visible);
    EXPECT_TRUE(v.botonVerHistorico.visible);
    for (const Control* c : {&v.notaCarpeta, &v.avisoImportante, &v.notaDuracion, &v.notaSobrescribe})
        EXPECT_FALSE(c->visible) << c->texto;
    v.terminar(Rutina::descarga, Recuento{});  // no front end listening: nothing to call
}

TEST(ModeloVentana, ABatchDrivesItsOwnBarAndHidesThePrintChoice) {
    using L = Vista::Lote;
    auto v = ModeloVentana::inicial();
    // The download panel before any run: both bars at 0 of 100 and ".." for captions. A batch on
    // its own must not touch it.
    const Vista::Descarga quieta{100, 0, 100, 0, "..", ".."};
    // The bar follows the record number, 1, 2, 3, and avance adds nothing. The total is 4 for a
    // stage of 3 because it counts the empty piece at the end, whose value 4 is refused. terminar
    // hides the bar without resetting it, so the second batch still holds 3 of 3, hidden, until
    // its etapa shows it again at 0 of 7.
    recorrer(v, {
                    {"comenzar", comenzar(Rutina::lote), {quieta, L{100, 0, true, false, false}}},
                    {"etapa", etapa(1, "Boletines", 3), {quieta, L{3, 0, true, false, false}}},
                    {"registro 1", elemento(1, 4, "101"), {quieta, L{3, 1, true, false, false}}},
                    {"registro 1 hecho", avance(), {quieta, L{3, 1, true, false, false}}},
                    {"registro 2", elemento(2, 4, "102"), {quieta, L{3, 2, true, false, false}}},
                    {"registro 3", elemento(3, 4, "103"), {quieta, L{3, 3, true, false, false}}},
                    // The piece after the last separator: the bar stays full.
                    {"pieza final", elemento(4, 4, ""), {quieta, L{3, 3, true, false, false}}},
                    {"terminar", terminar(Rutina::lote), {quieta, L{3, 3, false, true, true}}},
                    // A second batch starts its bar again.
                    {"otro lote", comenzar(Rutina::lote), {quieta, L{3, 3, false, false, false}}},
                    {"otra etapa", etapa(1, "Certificados", 7), {quieta, L{7, 0, true, false, false}}},
                    {"otro fin", terminar(Rutina::lote), {quieta, L{7, 0, false, true, true}}},
                });
}

TEST(ModeloVentana, ABatchInsideADownloadGivesTheDownloadsBarsBack) {
    using D = Vista::Descarga;
    using L = Vista::Lote;
    auto v = ModeloVentana::inicial();
    int terminadas = 0;
    v.alTerminarDescarga = [&] { ++terminadas; };
    // The download's state when the batch starts. It has to come through every row of the batch
    // unchanged.
    const D enCurso{8, 2, 3, 0, "Descargando Salones", "a - 1 de 3"};
    // While the batch runs, its calls go to the batch bar; after its terminar the same calls reach
    // the download again. The first avance after that takes the item bar from 0 to 1, where the
    // download had left off. If the model forgot the outer run, that step would be lost or land on
    // the wrong bar.
    recorrer(
        v,
        {
            {"comenzar descarga", comenzar(Rutina::descarga), {D{8, 0, 100, 0, "..", ".."}, kLoteQuieto}},
            {"comunes", etapa(1, "Descargando Scripts", 2), {D{8, 1, 2, 0, "Descargando Scripts", ".."}, kLoteQuieto}},
            {"salones", etapa(2, "Descargando Salones", 3), {D{8, 2, 3, 0, "Descargando Salones", ".."}, kLoteQuieto}},
            {"salon 1", elemento(1, 3, "a"), {enCurso, kLoteQuieto}},
            {"comenzar lote", comenzar(Rutina::lote), {enCurso, L{100, 0, true, false, false}}},
            {"etapa del lote", etapa(1, "Certificados", 2), {enCurso, L{2, 0, true, false, false}}},
            {"registro 1", elemento(1, 3, "7"), {enCurso, L{2, 1, true, false, false}}},
            {"registro 1 hecho", avance(), {enCurso, L{2, 1, true, false, false}}},
            {"registro 2", elemento(2, 3, "8"), {enCurso, L{2, 2, true, false, false}}},
            {"registro 2 hecho", avance(), {enCurso, L{2, 2, true, false, false}}},
            {"terminar lote", terminar(Rutina::lote), {enCurso, L{2, 2, false, true, true}}},
            {"salon 1 hecho",
             avance(),
             {D{8, 2, 3, 1, "Descargando Salones", "a - 1 de 3"}, L{2, 2, false, true, true}}},
            {"salon 2",
             elemento(2, 3, "b"),
             {D{8, 2, 3, 1, "Descargando Salones", "b - 2 de 3"}, L{2, 2, false, true, true}}},
            {"consolidado",
             etapa(3, "Consolidado", 4),
             {D{8, 3, 4, 0, "Consolidado", "b - 2 de 3"}, L{2, 2, false, true, true}}},
            {"terminar descarga",
             terminar(Rutina::descarga),
             {D{8, 3, 4, 0, "Consolidado", "b - 2 de 3"}, L{2, 2, false, true, true}}},
        });
    EXPECT_EQ(terminadas, 1);  // the batch's end is not the download's
}

TEST(ModeloVentana, MessagesGoToTheFrontEndsBox) {
    auto v = ModeloVentana::inicial();
    // With no callback set the message is dropped without error, and it is not kept for later:
    // only the two that follow reach the list.
    v.mensaje("sin nadie que lo muestre");
    std::vector<Aviso> vistos;
    v.mostrarMensaje = [&](const Aviso& a) { vistos.push_back(a); };
    v.mensaje("Historico descargado \u00a1listo!");
    v.advertir("Seleccione un Salon");
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].texto, "Historico descargado \u00a1listo!");
    EXPECT_EQ(vistos[0].tipo, TipoAviso::informacion);
    // advertir differs from mensaje in the kind of notice, which here selects the warning.
    EXPECT_EQ(vistos[1].tipo, TipoAviso::advertencia);
    EXPECT_EQ(sufijoProgreso(3, 40), " - 3 de 40");
}

// The closing box of a run says where its files are and lists what failed by the item as the bar
// named it (never by its address), with the reason, under the warning icon.
TEST(ModeloVentana, ARunsClosingBoxNamesItsFolderAndListsItsFailuresByItem) {
    auto v = ModeloVentana::inicial();
    std::vector<Aviso> vistos;
    v.mostrarMensaje = [&](const Aviso& a) { vistos.push_back(a); };
    Recuento r;
    // Passing {} notes an item that went well. The count and the model are told separately, so
    // each outcome is given to both r and v.
    r.anotar({});
    // The address must not turn up in the details; the expected text below has only the item's
    // caption and the reason.
    const Fallo fallo{"http://s/salones/57/2010/infoFinal/1003/quorvexo/?azar=585425&", "estado HTTP 500"};
    r.anotar(fallo);
    v.historicoEnCurso = "/archivo/57-2026";
    v.comenzar(Rutina::descarga, 10);
    v.etapa(5, "Descargando Informes Finales", 2);
    // The caption has to be set before anotado, because a failure is listed under the item named
    // last.
    v.elemento(1, 2, "Informe Final (1001): Ana");
    v.anotado({});
    v.elemento(2, 2, "Informe Final (1003): Luis");
    v.anotado(fallo);
    v.terminar(Rutina::descarga, r);
    // The first message after a run is its closing box: it gains the folder and the list of
    // failures and turns into a warning, though mensaje by itself gives plain information.
    v.mensaje("Listo Historico\nFallaron 1 de 2 elementos");
    v.comenzar(Rutina::lote, 1);
    v.etapa(1, "Observador", 1);
    // No item was named in this batch, so the failure goes under the stage's title, "Observador".
    // The batch's box lists it without adding a folder.
    v.anotado(Fallo{"http://s/images/logo.png", "estado HTTP 404"});
    v.terminar(Rutina::lote, r);
    v.mensaje("Fallaron 1 de 2 elementos del lote");
    // The failures were used up by the box before, so this one is ordinary information with no
    // details.
    v.mensaje("otro mensaje");
    ASSERT_EQ(vistos.size(), 3u);
    EXPECT_EQ(vistos[0].tipo, TipoAviso::advertencia);
    EXPECT_EQ(vistos[0].texto,
              "Listo Historico\nFallaron 1 de 2 elementos\n\nCarpeta del hist\u00f3rico: /archivo/57-2026");
    EXPECT_EQ(vistos[0].detalles, "Informe Final (1003): Luis: estado HTTP 500\n");
    EXPECT_EQ(vistos[1].tipo, TipoAviso::advertencia);
    EXPECT_EQ(vistos[1].texto, "Fallaron 1 de 2 elementos del lote");
    EXPECT_EQ(vistos[1].detalles, "Observador: estado HTTP 404\n");
    EXPECT_EQ(vistos[2].tipo, TipoAviso::informacion);
    EXPECT_EQ(vistos[2].detalles, "");
}

// A run starts from nothing, shows its "Cancelar" while it goes, and only a whole run that was not
// stopped takes "Descargar" away.
TEST(ModeloVentana, ARunClearsTheLastOnesCaptionsAndOnlyAWholeRunEndsDescargar) {
    struct Caso {
        const char* que;
        bool reparando;
        bool cancelada;
        bool descargarDespues;
    };
    // Only the first case ends with "Descargar" hidden. A repair and a cancelled run both bring it
    // back, since there may still be something to download.
    for (const Caso& c : {Caso{"whole run", false, false, false}, Caso{"repair", true, false, true},
                          Caso{"cancelled run", false, true, true}}) {
        SCOPED_TRACE(c.que);
        auto v = ModeloVentana::inicial();
        // Captions left over from an earlier run, which comenzar must put back to "..".
        v.textoEtapa.texto = "Descargando Labels de Materias";
        v.textoElemento.texto = "Label: Total Fallas - 1 de 1";
        // Set before comenzar, as the model has to know what kind of run it is by the time it
        // ends.
        v.reparando = c.reparando;
        v.comenzar(Rutina::descarga, 10);
        EXPECT_EQ(v.textoEtapa.texto, "..");
        EXPECT_EQ(v.textoElemento.texto, "..");
        EXPECT_TRUE(v.cancelarDescarga.visible);
        EXPECT_FALSE(v.botonDescargar.visible);
        Recuento r;
        // The cancellation reaches the model through the count given to terminar and not by a call
        // of its own.
        r.cancelada = c.cancelada;
        v.terminar(Rutina::descarga, r);
        EXPECT_FALSE(v.cancelarDescarga.visible);
        EXPECT_EQ(v.botonDescargar.visible, c.descargarDespues);
    }
}

TEST(ModeloVentana, AChosenHistoricIsTheOneToView) {
    auto v = ModeloVentana::inicial();
    EXPECT_FALSE(v.botonVerHistorico.habilitado);
    EXPECT_EQ(v.historicoParaVer(), std::nullopt);
    v.mostrarHistoricos({"/a/123-2023", "/a/57-2026"});
    EXPECT_EQ(v.historicos, (std::vector<std::string>{"/a/123-2023", "/a/57-2026"}));
    // The indexes just outside a list of two: -1, as for no selection, and 2, one past the end.
    // Neither may choose anything or enable the button.
    for (int fuera : {-1, 2}) {
        v.elegirHistorico(fuera);
        EXPECT_EQ(v.historicoParaVer(), std::nullopt) << fuera;
        EXPECT_FALSE(v.botonVerHistorico.habilitado) << fuera;
    }
    // Positions start at 0, so 1 is the second folder, and choosing it also enables the button for
    // problems.
    v.elegirHistorico(1);
    EXPECT_EQ(v.historicoParaVer(), std::filesystem::path("/a/57-2026"));
    EXPECT_TRUE(v.botonVerHistorico.habilitado);
    EXPECT_TRUE(v.botonProblemas.habilitado);
    // A refill clears the choice; the button stays enabled.
    v.mostrarHistoricos({"/a/57-2026"});
    EXPECT_EQ(v.historicoParaVer(), std::nullopt);
    EXPECT_TRUE(v.botonVerHistorico.habilitado);
}

TEST(ModeloVentana, ASearchsNoteSaysHowManyItFound) {
    struct Caso {
        std::size_t hallados;
        bool recortada;
        const char* nota;
    };
    // None, one and several each have their own wording. With recortada set, the number is only
    // how many are shown, so the note asks for a narrower search instead of giving a total.
    const Caso casos[] = {
        {0, false, "Ning\u00fan alumno coincide con \"jos\u00e9 pe\u00f1a\""},
        {1, false, "1 alumno; abra un archivo con doble clic o Enter"},
        {7, false, "7 alumnos; abra un archivo con doble clic o Enter"},
        {100, true, "Hay m\u00e1s coincidencias de las 100 mostradas; precise la b\u00fasqueda"},
    };
    auto v = ModeloVentana::inicial();
    EXPECT_EQ(v.notaBusqueda.texto, "");
    // One model serves all the cases, so each note must replace the one before it.
    for (const Caso& c : casos) {
        v.anotarBusqueda("jos\u00e9 pe\u00f1a", c.hallados, c.recortada);
        EXPECT_EQ(v.notaBusqueda.texto, c.nota) << c.hallados;
    }
}

TEST(ModeloVentana, RetryingIsOfferedAfterADownloadWithFailuresAndHiddenWhileOneRuns) {
    auto v = ModeloVentana::inicial();
    EXPECT_FALSE(v.botonReintentar.visible);
    struct Caso {
        std::vector<Fallo> fallos;
        bool ofrecido;
    };
    for (const Caso& c : {Caso{{{"http://s/a", "estado HTTP 500"}}, true}, Caso{{}, false}}) {
        // Forced on so that comenzar has something to hide in both cases, whatever the previous
        // one left.
        v.botonReintentar.visible = true;
        v.comenzar(Rutina::descarga, 10);
        EXPECT_FALSE(v.botonReintentar.visible);
        // The failures in the count decide the offer; three items without any failure leave the
        // button hidden.
        v.terminar(Rutina::descarga, Recuento{.elementos = 3, .fallos = c.fallos});
        EXPECT_EQ(v.botonReintentar.visible, c.ofrecido);
        EXPECT_EQ(v.descargaConFallos, c.ofrecido);
    }
    // A batch's failures are not the download's.
    v.comenzar(Rutina::lote, 1);
    // The last download ended clean, so the button is off here, and a failed batch must not turn
    // it on.
    v.terminar(Rutina::lote, Recuento{.elementos = 1, .fallos = {{"x", "y"}}});
    EXPECT_FALSE(v.botonReintentar.visible);
}

// An accepted login locks the login panel, names the school and opens the other panels; the
// classroom list shows the lines in UTF-8, after those it had.
TEST(ModeloVentana, AnAcceptedLoginLocksTheLoginPanelAndListsTheClassrooms) {
    auto v = ModeloVentana::inicial();
    // Panels 1 and 2 are closed until the login is accepted; afterwards all the panel buttons have
    // to be visible.
    EXPECT_FALSE(v.botonesPanel[1].visible || v.botonesPanel[2].visible);
    Sesion sesion;
    sesion.idColegio = "57";
    v.aceptarLogin(sesion);
    EXPECT_EQ(v.avisoConectado.texto, "Conectado OK:57");
    EXPECT_TRUE(v.avisoConectado.visible);
    EXPECT_FALSE(v.botonConectar.habilitado);
    EXPECT_FALSE(v.usuario.habilitado);
    EXPECT_FALSE(v.clave.habilitado);
    for (const auto& o : v.botonesPanel) EXPECT_TRUE(o.visible) << o.texto;

    // An entry already in the list, to show that agregarSalones adds after it instead of replacing
    // it.
    v.salones = {{"1", "antes"}};
    Salones n;
    // The service's text is Windows-1252: \xDA is Ú there and must come out as UTF-8. \xAE ends
    // each record, a comma separates id and name, and the line break before 101 must not show in
    // the line.
    n.cargar("7,Tercero \xDAnico\xAE\r\n101,Primero A\xAE");
    v.agregarSalones(n);
    std::vector<std::string> lineas;
    for (const Salon& s : v.salones) lineas.push_back(s.id + "|" + lineaDeSalon(s));
    EXPECT_EQ(lineas,
              (std::vector<std::string>{"1|1   : antes", "7|7   : Tercero \u00danico", "101|101   : Primero A"}));
}

}  // namespace
}  // namespace orvendal

namespace orvendal {
namespace {

// Each line of the classroom list keeps its classroom: shown as the service's line without line
// breaks, and a batch gets the number that line begins with, whatever the id holds.
TEST(ModeloVentana, EachClassroomLineShowsItsLineAndGivesItsNumberToTheBatch) {
    Salones n;
    // Ids that are repeated, broken across lines, negative, not numeric, empty, too large for an
    // integer, or that contain the " : " used in the shown line. "\xDA" and "5," are separate
    // literals because a hex escape takes every hex digit after it and would swallow the 5.
    n.cargar(
        "\r\n101,Primero A\xAE"
        "101,Repetido\xAE"
        "\r\n1\r\n2 3,Partido\r\nNombre\xAE"
        "-7,Negativo\xAE"
        "A7,Letras\xAE"
        "12   : 9,Dos puntos\xAE"
        ",Sin id\xAE"
        "99999999999999999999,Grande\xAE"
        "\xDA"
        "5,\xDAnico\xAE");
    ModeloVentana v = ModeloVentana::inicial();
    v.agregarSalones(n);
    // Without a valid kind eleccionLote returns nothing, whatever the classroom.
    v.tipoDocumento.texto = "Informe Final";
    // An assertion that stops the test, because the loop indexes both lists with the same i.
    ASSERT_EQ(v.salones.size(), n.lineas().size());
    for (std::size_t i = 0; i < v.salones.size(); ++i) {
        SCOPED_TRACE(n.lineas()[i]);
        // The expected line is worked out from the raw one: decoded to UTF-8 first, then stripped
        // of line breaks.
        EXPECT_EQ(lineaDeSalon(v.salones[i]), texto::quitarSaltos(texto::cp1252AUtf8(n.lineas()[i])));
        v.salonElegido = static_cast<int>(i);
        const auto eleccion = v.eleccionLote();
        ASSERT_TRUE(eleccion);
        // The number must match what leerSalon reads from the raw line in the same position, so
        // going by position keeps two classrooms with the same id apart.
        EXPECT_EQ(eleccion->salon, leerSalon(n.lineas()[i]));
    }
    EXPECT_EQ(lineaDeSalon(v.salones[1]), "101   : Repetido");
    // The raw record is "\r\n1\r\n2 3,Partido\r\nNombre": the breaks vanish and join "1" with "2
    // 3", while the space inside the id stays.
    EXPECT_EQ(lineaDeSalon(v.salones[2]), "12 3   : PartidoNombre");
}

TEST(ModeloVentana, TheBatchChoiceIsWhatThePanelShows) {
    ModeloVentana v = ModeloVentana::inicial();
    Salones n;
    n.cargar("\r\n101,Primero A\xAE\r\n301,Tercero\xAE");
    v.agregarSalones(n);
    EXPECT_FALSE(v.eleccionLote()) << "the box's first text names no kind";
    // The text has to match a kind completely; one missing letter gives no choice.
    v.tipoDocumento.texto = "Informe Fina";  // typed, not picked
    EXPECT_FALSE(v.eleccionLote());
    v.tipoDocumento.texto = "Boletines";
    auto e = v.eleccionLote();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->tipo, TipoLote::boletines);
    // With nothing picked, classroom and period are both 0; a kind alone is enough to get a
    // choice.
    EXPECT_EQ(e->salon, 0);
    EXPECT_EQ(e->periodo, 0);
    EXPECT_EQ(e->salida, SalidaLote::imprimir);
    // The second line of the list, which is classroom 301; the number in "Periodo 3" likewise
    // becomes 3.
    v.salonElegido = 1;
    v.periodo.texto = "Periodo 3";
    const std::pair<OpcionImpresion, SalidaLote> salidas[] = {
        {OpcionImpresion::imprimir, SalidaLote::imprimir},
        {OpcionImpresion::soloDescargar, SalidaLote::soloDescargar},
        {OpcionImpresion::guardarPdf, SalidaLote::guardarPdf}};
    for (const auto& [opcion, salida] : salidas) {
        v.opcionImpresion = opcion;
        e = v.eleccionLote();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->salon, 301);
        EXPECT_EQ(e->periodo, 3);
        EXPECT_EQ(e->salida, salida);
    }
    v.salonElegido = 2;  // past the list: none
    // A choice is still returned, because the kind is valid; only its classroom falls back to 0.
    EXPECT_EQ(v.eleccionLote()->salon, 0);
}

}  // namespace
}  // namespace orvendal

namespace orvendal {
namespace {

// The printer box is on only where a batch would print on it, and never while its list is read.
TEST(ModeloVentana, ThePrinterBoxIsOnWhereTheBatchPrints) {
    struct Caso {
        const char* tipo;
        OpcionImpresion opcion;
        bool hayImpresoras, leyendo, habilitada;
    };
    // The box is on when three things hold: there are printers, their list is not being read, and
    // the batch prints. "Boletines" prints only with imprimir, while "Hoja Matricula" does so
    // under the other options too. The last two rows each break one condition of the first.
    const Caso casos[] = {
        {"Boletines", OpcionImpresion::imprimir, true, false, true},
        {"Boletines", OpcionImpresion::soloDescargar, true, false, false},
        {"Boletines", OpcionImpresion::guardarPdf, true, false, false},
        {"Hoja Matricula", OpcionImpresion::soloDescargar, true, false, true},  // sheets are always printed
        {"Hoja Matricula", OpcionImpresion::guardarPdf, true, false, true},
        {"Hoja Matricul", OpcionImpresion::soloDescargar, true, false, false},  // typed, no kind
        {"Boletines", OpcionImpresion::imprimir, false, false, false},
        {"Boletines", OpcionImpresion::imprimir, true, true, false},
    };
    for (const Caso& c : casos) {
        ModeloVentana v = ModeloVentana::inicial();
        v.tipoDocumento.texto = c.tipo;
        v.opcionImpresion = c.opcion;
        // Left empty otherwise, which is how the model sees a machine without printers.
        if (c.hayImpresoras) v.impresoras = {"sala"};
        v.leyendoImpresoras = c.leyendo;
        // Works the state out again from the fields set above, so it has to come after them.
        v.ajustarImpresora();
        EXPECT_EQ(v.impresora.habilitado, c.habilitada)
            << c.tipo << " " << static_cast<int>(c.opcion) << " " << c.hayImpresoras << c.leyendo;
    }
}

// elegirTipo reads the text in the box, so the text is set first. "Boletines" goes second to show
// that the period comes back after another kind has hidden it.
TEST(ModeloVentana, AKindPickedSetsTheSecondStepAndWhetherThePeriodIsAsked) {
    ModeloVentana v = ModeloVentana::inicial();
    v.tipoDocumento.texto = "Informe Final";
    v.elegirTipo();
    EXPECT_EQ(v.pasoTipo.texto, "Imprimir Informes Finales del Salon");
    EXPECT_FALSE(v.periodo.visible);
    v.tipoDocumento.texto = "Boletines";
    v.elegirTipo();
    EXPECT_EQ(v.pasoTipo.texto, "Imprimir Boletines del Periodo");
    EXPECT_TRUE(v.periodo.visible);
}

}  // namespace
}  // namespace orvendal
