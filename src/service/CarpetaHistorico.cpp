/*
 * Builds the paths of a school's yearly archive from the session values and creates them on disk.
 * Both parts of the archive's name go through componente, so service text can't bring a path
 * separator into it.
 */
#include "service/CarpetaHistorico.h"

#include <cstring>

#include "platform/Archivos.h"
#include "platform/Texto.h"
#include "service/Module1.h"

namespace orvendal {

std::string componente(std::string_view valor) {
    std::string limpio;
    limpio.reserve(valor.size());
    for (char c : quitarSaltos(valor)) {
        auto b = static_cast<unsigned char>(c);
        // Control characters and those Windows forbids in names are dropped, so "a/b" becomes
        // "ab".
        if (b < 0x20 || b == 0x7F || std::strchr("<>:\"/\\|?*", c)) continue;
        limpio += c;
    }
    // This has to follow the loop, since dropping characters can bring dots together: ".:." turns
    // into ".." there and into nothing here.
    limpio = texto::reemplazarTodo(limpio, "..", "");
    if (limpio == ".") limpio.clear();
    // The conversion comes last because the filter above works on single Windows-1252 bytes.
    return texto::cp1252AUtf8(limpio);
}

std::string nombreHistorico(const Module1& m) { return componente(m.idcolegio) + "-" + componente(m.anoActual); }

fs::path carpetaHistorico(const Module1& m) { return m.ajustes().archivo / nombreHistorico(m); }

fs::path carpetaArchivos(const Module1& m, std::initializer_list<const char*> subcarpetas) {
    fs::path ruta = carpetaHistorico(m) / carpeta::kArchivos;
    for (const char* s : subcarpetas) ruta /= s;
    return ruta;
}

bool crearCarpetas(const Module1& m, const fs::path& destino) {
    const fs::path& raiz = m.ajustes().archivo;
    std::error_code ec;
    fs::create_directories(raiz, ec);
    fs::path actual = raiz;
    // Each level below the root is created in turn, parents first; a destination equal to the root
    // gives "." and adds nothing.
    for (const auto& parte : destino.lexically_relative(raiz)) {
        if (parte.empty() || parte == ".") continue;
        actual /= parte;
        archivos::crearCarpeta(actual);
    }
    // The answer comes from the disk, so a folder that was already there counts as success.
    return fs::is_directory(destino, ec);
}

}  // namespace orvendal
