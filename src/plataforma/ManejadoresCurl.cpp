/*
 * Sets libcurl up once per process and builds owned header lists, leaving out a line that cannot
 * be appended.
 */
#include "plataforma/ManejadoresCurl.h"

#include <mutex>
#include <string>

namespace orvendal {

void iniciarCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Lista listaDe(const Cabeceras& cabeceras) {
    Lista lista;
    for (const auto& [nombre, valor] : cabeceras) {
        std::string linea = nombre + ": " + valor;
        curl_slist* nueva = curl_slist_append(lista.get(), linea.c_str());
        if (nueva) {
            // nueva may be the head lista already owns, which reset alone would free.
            lista.release();
            lista.reset(nueva);
        }
    }
    return lista;
}

}  // namespace orvendal
