#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "impresion/Papel.h"
#include "plataforma/Resultado.h"

namespace orvendal {

// The file:// address of a local page, its bytes percent-encoded where a URL needs it.
std::string direccionArchivo(const std::filesystem::path& pagina);

// The origin a stored page is rendered under. No such host exists: the job answers every request
// to it from the files under its root, and refuses every other request, so that a page can reach
// neither the network nor a local file outside the archive.
inline constexpr std::string_view kOrigenPaginas = "https://historico.invalid";

// The address of `pagina` under kOrigenPaginas, by its path below `raiz`; nothing when it is not
// below it.
std::optional<std::string> direccionPagina(const std::filesystem::path& raiz, const std::filesystem::path& pagina);
// The file below `raiz` a request for `url` names; nothing for any other address.
std::optional<std::filesystem::path> archivoPedido(const std::filesystem::path& raiz, std::string_view url);

struct OpcionesRender {
    Papel papel = kCarta;
    // The page and everything it may load lie below it (the archive root); empty: three folders
    // above the page's, where every kind's pages find the historic's images.
    std::filesystem::path raiz{};
    std::chrono::milliseconds limite = std::chrono::seconds(120);     // the whole job
    std::chrono::milliseconds presupuesto = std::chrono::seconds(5);  // the page's timers, after it loaded
    int vigilado = -1;  // a descriptor whose end of file (its writer gone) ends the job at once
};

// Renders a stored page, its scripts run, to `pdf` on the paper given. The browser runs with a
// fresh profile and in a process group of its own; when the job ends, however it ends (done,
// time-out, the watched descriptor closed), the whole group is killed and the profile removed.
Resultado<> renderizarPdf(const std::filesystem::path& pagina, const std::filesystem::path& pdf,
                          const OpcionesRender& opciones);

}  // namespace orvendal
