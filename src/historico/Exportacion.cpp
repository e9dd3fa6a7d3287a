#include "historico/Exportacion.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "historico/RegistroDescarga.h"
#include "plataforma/Cerrojo.h"
#include "plataforma/Rutas.h"
#include "plataforma/Zip.h"

namespace orvendal {

namespace fs = std::filesystem;

Resultado<Exportacion> exportarHistorico(const fs::path& historico, const fs::path& destino) {
    std::error_code ec;
    if (!fs::is_directory(historico, ec))
        return Fallo{utf8DeRuta(historico), ec ? ec.message() : "no es una carpeta de historico"};
    // Not while a download or a batch writes it; a historic on a disk that cannot take the lock
    // (read-only) is copied all the same.
    std::optional<archivos::Cerrojo> cerrojo;
    if (auto tomado = archivos::Cerrojo::tomar(historico); tomado)
        cerrojo.emplace(std::move(tomado).valor());
    else if (tomado.error().ocupado)
        return tomado.error().fallo;

    std::vector<std::string> rutas;
    for (fs::recursive_directory_iterator it(historico, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        const std::string relativa = utf8Generico(it->path().lexically_relative(historico));
        const std::string propia = std::string(archivos::kCarpetaPropia) + "/";
        const bool delPrograma = relativa.starts_with(propia);
        // Of the program's own files, the record and the list of runs go; the lock does not.
        if (delPrograma ? relativa != propia + kArchivoRegistro && relativa != propia + kArchivoEjecuciones
                        : esPropio(relativa))
            continue;
        rutas.push_back(relativa);
    }
    if (ec) return Fallo{utf8DeRuta(historico), ec.message()};
    std::sort(rutas.begin(), rutas.end());

    auto zip = zip::EscritorZip::crear(destino);
    if (!zip) return zip.error();
    const std::string nombre = utf8DeRuta(historico.filename());
    for (const auto& r : rutas)
        if (auto agregado = zip->agregar(nombre + "/" + r, historico / rutaDesdeUtf8(r)); !agregado)
            return agregado.error();
    if (auto cerrado = zip->cerrar(); !cerrado) return cerrado.error();
    return Exportacion{static_cast<int>(rutas.size())};
}

}  // namespace orvendal
