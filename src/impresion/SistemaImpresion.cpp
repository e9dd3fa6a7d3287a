/*
 * Settles which printer a batch goes to by working down a fixed order: an empty list fails, a
 * requested name must match exactly, then the marked default is taken, then a sole printer. The
 * failures for an unknown name or an undecided choice list the names on offer.
 */
#include "impresion/SistemaImpresion.h"

namespace orvendal {
namespace {

std::string nombres(const std::vector<DestinoImpresion>& destinos) {
    std::string lista;
    for (const auto& d : destinos) lista.append(lista.empty() ? "" : ", ").append(d.nombre);
    return lista;
}

}  // namespace

Resultado<std::string> elegirDestino(const std::vector<DestinoImpresion>& destinos, const std::string& pedido) {
    constexpr const char* kGuardadas = "; las páginas quedan guardadas";
    if (destinos.empty())
        return Fallo{"impresora", std::string("No hay ninguna impresora configurada")
                                      .append(kGuardadas)
                                      .append(". ")
                                      .append(comoAgregarImpresora())};
    // A request that matches nothing fails here instead of falling through to the default, so a
    // mistyped name does not print elsewhere.
    if (!pedido.empty()) {
        for (const auto& d : destinos)
            if (d.nombre == pedido) return d.nombre;
        return Fallo{pedido, std::string("No existe la impresora ")
                                 .append(pedido)
                                 .append(" (hay: ")
                                 .append(nombres(destinos))
                                 .append(")")
                                 .append(kGuardadas)};
    }
    for (const auto& d : destinos)
        if (d.predeterminado) return d.nombre;
    // A sole printer needs no default mark; with two or more the person has to choose.
    if (destinos.size() == 1) return destinos.front().nombre;
    return Fallo{"impresora", std::string("No hay impresora predeterminada; elija una con --impresora (hay: ")
                                  .append(nombres(destinos))
                                  .append(")")
                                  .append(kGuardadas)};
}

}  // namespace orvendal
