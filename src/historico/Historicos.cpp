#include "historico/Historicos.h"

#include "plataforma/Archivos.h"
#include "plataforma/Cerrojo.h"
#include "plataforma/Escritorio.h"
#include "plataforma/Rutas.h"

namespace orvendal {

Resultado<std::vector<std::filesystem::path>> listarHistoricos(const std::filesystem::path& raiz) {
    auto carpetas = archivos::listarSubcarpetas(raiz);
    if (!carpetas) {
        std::string mensaje = "No se pudo leer la carpeta de los historicos ";
        mensaje += carpetas.error().que;
        mensaje += ": ";
        mensaje += carpetas.error().motivo;
        return Fallo{carpetas.error().que, std::move(mensaje)};
    }
    // The program's own folder (the student index) is no historic.
    std::erase_if(carpetas.valor(),
                  [](const std::filesystem::path& c) { return c.filename() == archivos::kCarpetaPropia; });
    return carpetas;
}

Resultado<> verHistorico(Escritorio& escritorio, const std::filesystem::path& historico) {
    const std::string inicio = utf8DeRuta(historico) + "/index.html";
    // Said plainly here: the program that opens pages would only say it in English, if at all.
    if (auto hay = archivos::existe(rutaDesdeUtf8(inicio)); hay && !hay.valor())
        return Fallo{inicio,
                     "el hist\u00f3rico no tiene p\u00e1gina de inicio (" + inicio + "); desc\u00e1rguelo de nuevo"};
    return escritorio.abrir(inicio);
}

}  // namespace orvendal
