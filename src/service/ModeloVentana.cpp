/*
 * Keeps the progress bars within their range and builds the state in which the main window's
 * controls open. The setters of Barra answer false and change nothing when a value does not fit.
 */
#include "service/ModeloVentana.h"

namespace orvendal {

bool Barra::fijarMaximo(int maximo) {
    if (maximo <= minimo_) return false;
    maximo_ = maximo;
    // Lowering the maximum takes the value down with it: a bar at 80 given a maximum of 50 stands
    // at 50.
    if (valor_ > maximo_) valor_ = maximo_;
    return true;
}

bool Barra::fijarValor(int valor) {
    // avanzar relies on this check at the end of the range: at 100 of 100 it asks for 101, gets
    // false and the bar stays full.
    if (valor < minimo_ || valor > maximo_) return false;
    valor_ = valor;
    return true;
}

ModeloVentana ModeloVentana::inicial() {
    // Controls not set below, such as txtUser, keep the defaults of Control: no text, visible and
    // enabled.
    ModeloVentana m;
    // The second value is visible, so the window opens with just the first and last choices on
    // show.
    m.Option1 = {Control{"Login"}, Control{"Descargar Historicos", false}, Control{"Imprimir en Lote", false},
                 Control{"Ver mis Historicos"}};
    m.Label5 = {"Conectado OK:", false};
    m.Command1 = {"Conectar"};
    m.Label6[0] = {"Listado de Sedes y Salones"};
    m.Label6[1] = {"Listado de Alumnos por Salon"};
    m.Label6[2] = {"Los Boletines descargados se almacenan en la carpeta Historicos"};
    m.Label6[3] = {"El historico sera almacenado en la carpeta: C:\\Orvendal"};
    m.Label6[4] = {"Informe final de calificaciones"};
    m.Label6[5] = {"Certificado final"};
    m.Label6[6] = {"Consolidado rendimiento y fallas X salon"};
    m.Label6[7] = {"Hoja de matricula"};
    m.Label6[8] = {"El tiempo de descarga es de 99 minutos por cada 500 alumnos (aprox)"};
    m.Label6[9] = {"Los archivos historicos existentes, se sobreescriben"};
    m.Label6[10] = {"Importante"};
    m.Label7[0] = {"Archivos a descargar del a\u00f1o actual"};
    m.Label7[1] = {"1. Seleccione un Salon"};
    m.Label7[2] = {"2. Imprimir Boletines del Periodo"};
    m.Command2 = {"Imprimir"};
    m.Command3 = {"Descargar"};
    // The third value is habilitado: the button is on show from the start but can't be used yet.
    m.Command4 = {"Ver Historico A\u00f1o Seleccionado", true, false};
    m.estadoTS = {".."};
    m.estadoHS = {".."};
    m.ComboTipo = {"Seleccione que Imprimir"};
    m.Combo1 = {"Seleccione..."};
    m.Option2 = {Control{"Descargar e Imprimir"}, Control{"Solo Descargar"}};
    // Bars are hidden by default; barra1 and barra2 stay so.
    m.Barra3.visible = true;
    return m;
}

}  // namespace orvendal
