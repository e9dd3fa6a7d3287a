/*
 * Splits a command line into two argv-style lists: each argument goes to one or the other by its
 * name, and an option's separate value follows it. Both lists hold the caller's own pointers, so
 * argv must outlive them, and both end in a null that their counts leave out.
 */
#include "ventana/OpcionesQt.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orvendal {
namespace {

// The options QApplication and QGuiApplication take, with one dash or two.
constexpr std::array<std::string_view, 13> kConValor = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger"};
constexpr std::array<std::string_view, 4> kSinValor = {"reverse", "widgetcount", "nograb", "dograb"};

}  // namespace

bool esOpcionQt(const std::string& argumento, bool& llevaValor) {
    std::string_view nombre = argumento;
    if (!nombre.starts_with('-')) return false;
    nombre.remove_prefix(nombre.starts_with("--") ? 2 : 1);
    const auto igual = nombre.find('=');
    const bool conIgual = igual != std::string_view::npos;
    nombre = nombre.substr(0, igual);
    auto esta = [&](const auto& lista) { return std::find(lista.begin(), lista.end(), nombre) != lista.end(); };
    if (esta(kConValor)) {
        // `-style fusion` takes the next argument, while `-style=fusion` already carries its
        // value.
        llevaValor = !conIgual;
        return true;
    }
    llevaValor = false;
    return !conIgual && esta(kSinValor);
}

OpcionesQt::OpcionesQt(int argc, char** argv) {
    if (argc > 0) {
        propios_.push_back(argv[0]);
        deQt_.push_back(argv[0]);
    }
    for (int i = 1; i < argc; ++i) {
        bool llevaValor = false;
        if (!esOpcionQt(argv[i], llevaValor)) {
            propios_.push_back(argv[i]);
            continue;
        }
        deQt_.push_back(argv[i]);
        // ++i steps over the value, so the loop does not sort it as an argument of its own; an
        // option that comes last goes alone.
        if (llevaValor && i + 1 < argc) deQt_.push_back(argv[++i]);
    }
    propios_.push_back(nullptr);
    deQt_.push_back(nullptr);
}

}  // namespace orvendal
