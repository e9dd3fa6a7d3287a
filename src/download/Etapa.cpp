#include "download/Etapa.h"

#include "platform/Texto.h"
#include "service/Module1.h"
#include "service/tcAlumnos.h"
#include "service/tcSalones.h"

namespace orvendal {

void iniciarEtapa(Module1& m, int items, const char* caption) {
    ModeloVentana& v = m.ventana();
    v.barra1.fijarMaximo(items);
    v.barra1.fijarValor(0);
    v.barra2.avanzar();
    v.estadoTS.texto = caption;
}

std::string sufijoProgreso(int n, int total) { return " - " + std::to_string(n) + " de " + std::to_string(total); }

void enlazarProgreso(Module1& m, tcSalones& salones, tcAlumnos& alumnos) {
    salones.nuevaDescarga = [&m](const std::string& elem) {
        m.eventos();
        m.ventana().estadoHS.texto = texto::cp1252AUtf8(elem);
    };
    alumnos.nuevaDescarga = [&m](const std::string& elem) { m.ventana().estadoHS.texto = texto::cp1252AUtf8(elem); };
}

}  // namespace orvendal
