#include "cli/ComandoImprimir.h"

#include <algorithm>

#include "cli/SesionCli.h"
#include "printing/Lotes.h"

namespace orvendal {

int lineaDeSalon(const SesionCli& s, const std::string& id) {
    const auto& lineas = s.ventana.List1;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        std::string_view linea = lineas[i];
        if (linea.starts_with("\r\n")) linea.remove_prefix(2);
        if (linea.substr(0, linea.find("   : ")) == id) return static_cast<int>(i);
    }
    return -1;
}

int imprimir(SesionCli& s, Shell& shell, const EleccionLote& e, std::ostream& out, std::ostream& err) {
    ModeloVentana& v = s.ventana;
    std::vector<std::string> mensajes;
    v.mensaje = [&](const std::string& texto) { mensajes.push_back(texto); };
    v.ComboTipo.texto = e.tipo;
    ComboTipo_Click(s.modulo);
    v.List1Elegido = e.salon ? lineaDeSalon(s, *e.salon) : -1;
    v.Combo1Elegido = e.periodo - 1;
    v.Option2Elegido = e.soloDescargar ? 1 : 0;
    const Cuenta cuenta = Command2_Click(s.modulo, shell);

    for (const char* rechazo : {kSeleccioneSalon, kSeleccionePeriodo}) {
        if (std::find(mensajes.begin(), mensajes.end(), rechazo) != mensajes.end()) {
            err << rechazo << "\n";
            return kUsoIncorrecto;
        }
    }
    for (const auto& m : mensajes) out << m << "\n";
    for (const auto& f : cuenta.fallos) err << "fallo: " << f.que << " (" << f.motivo << ")\n";
    return cuenta.fallos.empty() ? kListo : kConFallos;
}

}  // namespace orvendal
