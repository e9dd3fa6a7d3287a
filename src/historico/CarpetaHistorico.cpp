#include "historico/CarpetaHistorico.h"

#include <cstring>

#include "plataforma/Archivos.h"
#include "plataforma/Rutas.h"
#include "plataforma/Texto.h"
#include "servicio/Sesion.h"

namespace orvendal {

namespace fs = std::filesystem;

std::string componente(std::string_view valor) {
    std::string limpio;
    limpio.reserve(valor.size());
    for (char c : texto::quitarSaltos(valor)) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || std::strchr("<>:\"/\\|?*", c)) continue;
        limpio += c;
    }
    // C1 controls are characters only once converted: the five bytes Windows-1252 leaves
    // unassigned become U+0081, U+008D, U+008F, U+0090 and U+009D.
    limpio = texto::quitarControles(texto::cp1252AUtf8(limpio));
    limpio = nombreComoSeGuarda(texto::acortarNombre(texto::reemplazarTodo(limpio, "..", ""), kLargoComponente));
    if (limpio == ".") limpio.clear();
    return limpio;
}

std::string nombreHistorico(const Sesion& s) {
    std::string nombre = componente(s.idColegio);
    nombre += "-";
    nombre += componente(s.anoActual);
    return nombreComoSeGuarda(texto::acortarNombre(nombre, archivos::kLargoNombre));
}

fs::path carpetaHistorico(const fs::path& raiz, const Sesion& s) { return raiz / rutaDesdeUtf8(nombreHistorico(s)); }

Resultado<> crearCarpetas(const fs::path& raiz, const fs::path& destino) {
    std::error_code ec;
    fs::create_directories(raiz, ec);
    fs::path actual = raiz;
    std::optional<Fallo> primero;
    for (const auto& parte : destino.lexically_relative(raiz)) {
        if (parte.empty() || parte == ".") continue;
        actual /= parte;
        if (auto creada = archivos::crearCarpeta(actual); !creada && !primero) primero = creada.error();
    }
    if (fs::is_directory(destino, ec)) return {};
    if (primero) return *primero;
    return Fallo{destino.string(), ec ? ec.message() : "no es una carpeta"};
}

}  // namespace orvendal
