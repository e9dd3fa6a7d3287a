#include "service/Historicos.h"

#include "platform/Archivos.h"
#include "platform/Escritorio.h"

namespace orvendal {

std::vector<std::filesystem::path> listarHistoricos(const std::filesystem::path& raiz) {
    return archivos::listarSubcarpetas(raiz);
}

Resultado<> verHistorico(Escritorio& escritorio, const std::filesystem::path& historico) {
    return escritorio.abrir(historico.string() + "/index.html");
}

}  // namespace orvendal
