/*
 * Lists the archive folders under a root and opens the index page of one of them through the
 * desktop.
 */
#include "service/Historicos.h"

#include "platform/Archivos.h"
#include "platform/Escritorio.h"

namespace orvendal {

Resultado<std::vector<std::filesystem::path>> listarHistoricos(const std::filesystem::path& raiz) {
    auto carpetas = archivos::listarSubcarpetas(raiz);
    // Only the reason is rewritten, into a full sentence for the user; que still names what
    // failed, so callers can go on using it.
    if (!carpetas) {
        std::string mensaje = "No se pudo leer la carpeta de los historicos ";
        mensaje += carpetas.error().que;
        mensaje += ": ";
        mensaje += carpetas.error().motivo;
        return Fallo{carpetas.error().que, std::move(mensaje)};
    }
    return carpetas;
}

Resultado<> verHistorico(Escritorio& escritorio, const std::filesystem::path& historico) {
    return escritorio.abrir(historico.string() + "/index.html");
}

}  // namespace orvendal
