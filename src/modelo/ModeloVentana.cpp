/*
 * Turns a routine's progress calls into control states, captions, bar positions and message boxes.
 * comenzar pushes an entry on rutinas_, etapa, elemento and anotado write into the entry on top,
 * and terminar pops it, so a batch run inside a download keeps its own names and failures, and the
 * download's are on top again once it ends. terminar leaves the outcome in terminada_, which the
 * next mensaje adds to its box and clears. Calls therefore have to nest: comenzar, the progress
 * calls, terminar, then mensaje. The other methods apply the user's choices or read them back.
 */
#include "modelo/ModeloVentana.h"

#include "impresion/LineaSalon.h"
#include "plataforma/Rutas.h"
#include "plataforma/Texto.h"
#include "servicio/Salones.h"
#include "servicio/Sesion.h"

namespace orvendal {
namespace {

// `imprimir` breaks out to the shared last return. With no default label, a compiler can warn when
// a new choice has no case here.
SalidaLote salidaDe(OpcionImpresion opcion) {
    switch (opcion) {
        case OpcionImpresion::soloDescargar:
            return SalidaLote::soloDescargar;
        case OpcionImpresion::guardarPdf:
            return SalidaLote::guardarPdf;
        case OpcionImpresion::imprimir:
            break;
    }
    return SalidaLote::imprimir;
}

}  // namespace

bool Barra::fijarMaximo(int maximo) {
    // The minimum is 0, so a stage announced with 0 items is refused here and the bar keeps the
    // maximum it had.
    if (maximo <= minimo_) return false;
    maximo_ = maximo;
    // Keeps the value inside the new range: a bar at 40 of 100 that is given a maximum of 8 drops
    // to 8.
    if (valor_ > maximo_) valor_ = maximo_;
    return true;
}

bool Barra::fijarValor(int valor) {
    // Refused rather than clamped: at 8 of 8, avanzar asks for 9, gets false, and the bar stays
    // full.
    if (valor < minimo_ || valor > maximo_) return false;
    valor_ = valor;
    return true;
}

ModeloVentana ModeloVentana::inicial() {
    ModeloVentana m;
    // Control's fields are filled in order: text, visible, enabled. A single `false` hides the
    // control, as for the two buttons that wait for aceptarLogin; `true, false`, further down,
    // shows it disabled until elegirHistorico.
    m.botonesPanel = {Control{"Login"}, Control{"Descargar Historicos", false}, Control{"Imprimir en Lote", false},
                      Control{"Ver mis Historicos"}};
    m.avisoConectado = {"Conectado OK:", false};
    m.botonConectar = {"Conectar"};
    m.progresoLogin = {"", false};
    m.cancelarLogin = {"Cancelar", false};
    m.cancelarDescarga = {"Cancelar", false};
    m.cancelarLote = {"Cancelar", false};
    m.itemSalones = {"Listado de Sedes y Salones"};
    m.itemAlumnos = {"Listado de Alumnos por Salon"};
    m.notaBoletines = {"Los Boletines descargados se almacenan en la carpeta Historicos"};
    m.notaCarpeta = {"El historico sera almacenado en la carpeta: C:\\Orvendal"};
    m.itemInformeFinal = {"Informe final de calificaciones"};
    m.itemCertificado = {"Certificado final"};
    m.itemConsolidado = {"Consolidado rendimiento y fallas X salon"};
    m.itemMatricula = {"Hoja de matricula"};
    m.notaDuracion = {"El tiempo de descarga es de 99 minutos por cada 500 alumnos (aprox)"};
    m.notaSobrescribe = {"Los archivos historicos existentes, se sobreescriben"};
    m.avisoImportante = {"Importante"};
    m.tituloContenido = {"Archivos a descargar del a\u00f1o actual"};
    m.pasoSalon = {"1. Seleccione un Salon"};
    m.pasoTipo = {"2. Imprimir Boletines del Periodo"};
    m.botonImprimir = {"Imprimir"};
    m.botonDescargar = {"Descargar"};
    m.botonReintentar = {"Reintentar fallidos", false};
    m.botonVerHistorico = {"Ver Historico A\u00f1o Seleccionado", true, false};
    m.botonProblemas = {"Ver problemas", true, false};
    m.tituloBusqueda = {"Buscar un alumno en todos los a\u00f1os (nombre o documento)"};
    m.botonBuscar = {"Buscar"};
    m.notaBusqueda = {""};
    m.textoEtapa = {".."};
    m.textoElemento = {".."};
    m.tipoDocumento = {"Seleccione que Imprimir"};
    m.periodo = {"Seleccione..."};
    m.opcionesImpresion = {Control{"Descargar e Imprimir"}, Control{"Solo Descargar"}, Control{"Guardar PDF"}};
    m.etiquetaImpresora = {"Impresora:"};
    m.textoCola = {""};
    m.barraLote.visible = true;
    return m;
}

void ModeloVentana::aceptarLogin(const Sesion& sesion) {
    botonConectar.habilitado = false;
    // Adds to the caption set by inicial instead of replacing it, so this counts on running once
    // per model.
    avisoConectado.texto += texto::cp1252AUtf8(sesion.idColegio);
    avisoConectado.visible = true;
    // Starts at 1 because button 0, "Login", is visible from the beginning.
    for (std::size_t i = 1; i < botonesPanel.size(); ++i) botonesPanel[i].visible = true;
    usuario.habilitado = false;
    clave.habilitado = false;
}

void ModeloVentana::agregarSalones(const Salones& lista) {
    // Converted on the way in, since the model's texts are UTF-8. Appending leaves the positions
    // of earlier classrooms unchanged, so salonElegido still points at the same one.
    for (const auto& s : lista.deLineas()) salones.push_back({texto::cp1252AUtf8(s.id), texto::cp1252AUtf8(s.nombre)});
}

void ModeloVentana::elegirTipo() {
    const EncabezadoLote encabezado = encabezadoLote(tipoDocumento.texto);
    pasoTipo.texto = encabezado.titulo;
    periodo.visible = encabezado.conPeriodo;
}

void ModeloVentana::ajustarImpresora() {
    const auto tipo = tipoPorNombre(tipoDocumento.texto);
    // `tipo` is empty while the box's text names no kind, hence the test before reading it.
    // Nothing calls this by itself when the kind, the print choice, the printers or
    // leyendoImpresoras change; the caller has to.
    const bool imprime = opcionImpresion == OpcionImpresion::imprimir || (tipo && *tipo == TipoLote::hojaMatricula);
    impresora.habilitado = !leyendoImpresoras && !impresoras.empty() && imprime;
}

std::optional<EleccionLote> ModeloVentana::eleccionLote() const {
    // Any text that is not one of the kinds, typed into the box, does nothing.
    const auto tipo = tipoPorNombre(tipoDocumento.texto);
    if (!tipo) return std::nullopt;
    EleccionLote eleccion{.tipo = *tipo, .periodo = periodoElegido(), .salida = salidaDe(opcionImpresion)};
    // With no classroom chosen (-1) or an index past the list, `salon` keeps its default and the
    // batch choice is still returned.
    if (salonElegido >= 0 && salonElegido < static_cast<int>(salones.size()))
        eleccion.salon = numeroSalon(salones[static_cast<std::size_t>(salonElegido)]);
    return eleccion;
}

void ModeloVentana::mostrarHistoricos(const std::vector<std::filesystem::path>& carpetas) {
    historicos.clear();
    estadosHistoricos.clear();
    historicoElegido = -1;
    for (const auto& c : carpetas) historicos.push_back(utf8DeRuta(c));
}

void ModeloVentana::mostrarHistoricos(const Resultado<std::vector<std::filesystem::path>>& listado) {
    if (listado) return mostrarHistoricos(listado.valor());
    // The named vector type selects the overload above. The list is emptied before the warning, so
    // no stale historics stand behind the box.
    mostrarHistoricos(std::vector<std::filesystem::path>{});
    advertir(listado.error().motivo);
}

void ModeloVentana::fijarArchivo(const std::filesystem::path& raiz) {
    notaCarpeta.texto = "El historico sera almacenado en la carpeta: " + raiz.string();
}

int ModeloVentana::periodoElegido() const {
    for (std::size_t i = 0; i < kPeriodos.size(); ++i)
        if (periodo.texto == kPeriodos[i]) return static_cast<int>(i) + 1;
    return 0;
}

void ModeloVentana::advertir(std::string_view texto) { mostrar({TipoAviso::advertencia, std::string(texto), {}}); }

void ModeloVentana::mostrar(Aviso aviso) {
    if (mostrarMensaje) mostrarMensaje(aviso);
}

void ModeloVentana::elegirHistorico(int indice) {
    // An index outside the list changes nothing: the earlier choice stays.
    if (indice < 0 || indice >= static_cast<int>(historicos.size())) return;
    historicoElegido = indice;
    botonVerHistorico.habilitado = true;
    botonProblemas.habilitado = true;
}

std::optional<std::filesystem::path> ModeloVentana::historicoParaVer() const {
    // This check is needed even though the button is enabled: mostrarHistoricos resets the choice
    // to -1 but leaves the buttons as they were.
    if (historicoElegido < 0 || historicoElegido >= static_cast<int>(historicos.size())) return std::nullopt;
    return rutaDesdeUtf8(historicos[static_cast<std::size_t>(historicoElegido)]);
}

void ModeloVentana::anotarBusqueda(std::string_view texto, std::size_t hallados, bool recortada) {
    std::string& nota = notaBusqueda.texto;
    // Zero is tested first, so it wins whatever `recortada` says. Otherwise 50 with more to come
    // asks for a narrower search, and 1 gives the singular "1 alumno".
    if (hallados == 0)
        nota = std::string("Ning\u00fan alumno coincide con \"").append(texto).append("\"");
    else if (recortada)
        nota = std::string("Hay m\u00e1s coincidencias de las ")
                   .append(std::to_string(hallados))
                   .append(" mostradas; precise la b\u00fasqueda");
    else
        nota = std::to_string(hallados)
                   .append(hallados == 1 ? " alumno" : " alumnos")
                   .append("; abra un archivo con doble clic o Enter");
}

bool ModeloVentana::hayLote() const {
    // Searches the whole stack, unlike enLote, which looks at the top entry alone; a batch
    // underneath another routine still counts.
    for (const auto& r : rutinas_)
        if (r.rutina == Rutina::lote) return true;
    return false;
}

void ModeloVentana::comenzar(Rutina rutina, int) {
    // Drops an outcome that no message picked up, so that it can't be added to a message of the
    // new run.
    terminada_.reset();
    rutinas_.push_back({rutina, {}, {}, {}});
    // A batch touches its own controls and returns, so the bars and captions of a download it
    // interrupts stay as they are.
    if (rutina == Rutina::lote) {
        for (auto& o : opcionesImpresion) o.visible = false;
        botonImprimir.visible = false;
        cancelarLote.visible = true;
        return;
    }
    for (Control* c : {&notaCarpeta, &avisoImportante, &notaDuracion, &notaSobrescribe}) c->visible = false;
    barraElementos.visible = true;
    barraEtapas.visible = true;
    botonDescargar.visible = false;
    botonReintentar.visible = false;
    cancelarDescarga.visible = true;
    // A run starts from nothing: not with the last one's captions and bars.
    textoEtapa.texto = textoElemento.texto = "..";
    barraEtapas.fijarValor(0);
    barraElementos.fijarValor(0);
    // A download started while a batch runs leaves the batch's button hidden until it ends.
    if (!hayLote()) botonImprimir.visible = true;
    botonVerHistorico.visible = true;
    // The stage bar has room for the eight stages the window counts; the last ones keep it full.
    barraEtapas.fijarMaximo(8);
}

void ModeloVentana::etapa(int, std::string_view titulo, int elementos) {
    if (!rutinas_.empty()) {
        rutinas_.back().etapa = titulo;
        // Cleared so that a failure noted before the stage's first item is named by the stage, not
        // by the previous stage's last item.
        rutinas_.back().elemento.clear();
    }
    if (enLote()) {
        barraLote.fijarMaximo(elementos);
        barraLote.fijarValor(0);
        barraLote.visible = true;
        return;
    }
    barraElementos.fijarMaximo(elementos);
    barraElementos.fijarValor(0);
    // From the 0 set in comenzar, the first stage moves the bar to 1 and the eighth to 8; a ninth
    // is refused.
    barraEtapas.avanzar();
    textoEtapa.texto = titulo;
}

void ModeloVentana::parte(int numero, std::string_view titulo) {
    // The part's title goes to the caption alone. The entry's `etapa` is untouched, so failures
    // are still named by the stage.
    if (enLote()) return;
    barraElementos.fijarValor(numero);
    textoEtapa.texto = titulo;
}

void ModeloVentana::elemento(int n, int total, std::string_view nombre) {
    if (!rutinas_.empty()) rutinas_.back().elemento = nombre;
    if (enLote()) {
        barraLote.fijarValor(n);
        return;
    }
    // Counts the items finished, not the one beginning: item 3 of 10 puts the bar at 2, and avance
    // then takes it to 3. A batch shows n directly, which is why avance skips it.
    barraElementos.fijarValor(n - 1);
    textoElemento.texto = std::string(nombre) + sufijoProgreso(n, total);
}

void ModeloVentana::avance() {
    if (!enLote()) barraElementos.avanzar();
}

void ModeloVentana::anotado(const Resultado<>& resultado) {
    if (resultado || rutinas_.empty()) return;
    // Named as the secretary saw it on the bar: the item (the document and whose it is), else the
    // stage; then why.
    const EnCurso& r = rutinas_.back();
    // A copy, so appending the reason leaves the stored name intact for further failures of the
    // same item.
    std::string linea = !r.elemento.empty() ? r.elemento : !r.etapa.empty() ? r.etapa : resultado.error().que;
    rutinas_.back().fallos.push_back(linea.append(": ").append(resultado.error().motivo));
}

void ModeloVentana::terminar(Rutina rutina, const Recuento& recuento) {
    std::vector<std::string> fallos;
    if (!rutinas_.empty()) {
        // Moved out before the pop destroys the entry.
        fallos = std::move(rutinas_.back().fallos);
        rutinas_.pop_back();
    }
    terminada_.emplace(Terminada{rutina, recuento, std::move(fallos)});
    if (rutina == Rutina::descarga) {
        descargaConFallos = !recuento.fallos.empty();
        botonReintentar.visible = descargaConFallos;
        cancelarDescarga.visible = false;
        // Once set, this stays set. A whole run with failures counts too, leaving "Reintentar
        // fallidos" as the way on; after a stopped run or a repair, "Descargar" returns unless an
        // earlier whole run finished.
        if (!reparando && !recuento.cancelada) descargaHecha_ = true;
        botonDescargar.visible = !descargaHecha_;
        // Called last, so the front end finds the buttons and terminada_ already settled.
        if (alTerminarDescarga) alTerminarDescarga();
        return;
    }
    barraLote.visible = false;
    cancelarLote.visible = false;
    for (auto& o : opcionesImpresion) o.visible = true;
    botonImprimir.visible = true;
}

void ModeloVentana::mensaje(std::string_view texto) {
    Aviso aviso{TipoAviso::informacion, std::string(texto), {}};
    // A routine's closing message: where its files are, and what failed with its reason.
    if (terminada_) {
        const Terminada& t = *terminada_;
        if (t.rutina == Rutina::descarga && !historicoEnCurso.empty()) {
            aviso.texto += "\n\nCarpeta del hist\u00f3rico: ";
            aviso.texto += historicoEnCurso.string();
        }
        // A stopped run warns even with no failures. The details get one line per failure, in the
        // order they were noted.
        if (!t.recuento.fallos.empty() || t.recuento.cancelada) aviso.tipo = TipoAviso::advertencia;
        for (const auto& f : t.fallos) aviso.detalles.append(f).append("\n");
        // Used once: the next message is a plain one again.
        terminada_.reset();
    }
    mostrar(std::move(aviso));
}

}  // namespace orvendal
