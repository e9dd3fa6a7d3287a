/*
 * Decides what follows a hop's reply. decidirRedireccion first looks at the status and Location,
 * then at the number of hops, then compares origins as parsed by libcurl, and only at the end
 * encodes the address to send. It holds no state: the caller keeps the count and the addresses.
 */
#include "plataforma/Redireccion.h"

#include "plataforma/ManejadoresCurl.h"
#include "plataforma/MotivosCurl.h"
#include "plataforma/Url.h"

namespace orvendal {
namespace {

// Scheme, host and port as libcurl itself reads them from an address, the one it connects to.
struct Origen {
    std::string esquema, anfitrion, puerto;
    bool conUsuario = false;

    std::string texto() const { return esquema + "://" + anfitrion + ":" + puerto; }
    bool operator==(const Origen&) const = default;
};

std::optional<Origen> origenDe(const std::string& direccion) {
    UrlCurl u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, direccion.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    auto parte = [&](CURLUPart cual, unsigned int banderas) -> std::optional<std::string> {
        char* valor = nullptr;
        // libcurl allocates the text it returns; it is copied and released with curl_free at once.
        if (curl_url_get(u.get(), cual, &valor, banderas) != CURLUE_OK) return std::nullopt;
        std::string texto = valor;
        curl_free(valor);
        return texto;
    };
    auto esquema = parte(CURLUPART_SCHEME, 0), anfitrion = parte(CURLUPART_HOST, 0),
         puerto = parte(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!esquema || !anfitrion || !puerto) return std::nullopt;
    // Scheme and host are lowered because both are case-insensitive, and the comparison of origins
    // is exact.
    return Origen{minusculas(*esquema), minusculas(*anfitrion), *puerto,
                  parte(CURLUPART_USER, 0).has_value() || parte(CURLUPART_PASSWORD, 0).has_value()};
}

bool admitido(const Origen& o) { return !o.conUsuario && url::validarOrigen(o.texto()).ok(); }

bool esRedireccion(long estado) {
    return estado == 301 || estado == 302 || estado == 303 || estado == 307 || estado == 308;
}

// Why the redirect from `actual` to `destino` is not followed, if it is not.
std::optional<std::string> redireccionRechazada(const std::string& actual, const std::string& destino,
                                                const std::optional<Origen>& original, bool llevaClave) {
    const auto hacia = origenDe(destino);
    if (!hacia) return "redirección rechazada: la dirección de destino no es válida";
    const auto desde = origenDe(actual);
    const bool seguro = hacia->esquema == "https";
    // Plain http needs both ends admitted and both http: a redirect from https to http on this
    // machine is refused. `desde` may be empty, hence the test before its use.
    const bool local = hacia->esquema == "http" && desde && desde->esquema == "http" && admitido(*desde);
    if (!admitido(*hacia) || !(seguro || local))
        return "redirección rechazada hacia " + hacia->texto() +
               ": solo se sigue hacia https, o hacia http en este equipo desde http en este equipo";
    // Compared with the address first asked for, not with the previous hop. An original that
    // cannot be parsed is refused too, since it proves nothing equal.
    if (llevaClave && (!original || *original != *hacia))
        return "redirección rechazada hacia " + hacia->texto() + ": la petición lleva la clave y es otro servicio";
    return std::nullopt;
}

}  // namespace

Redireccion decidirRedireccion(const std::string& pedida, const std::string& actual, long estado,
                               const std::optional<std::string>& ubicacion, int hechas) {
    using Paso = Redireccion::Paso;
    // A 304, or a 302 without Location, is no redirect to follow: the default Paso::ninguno leaves
    // the reply to the attempt.
    if (!esRedireccion(estado) || !ubicacion) return {};
    // With 5 already followed the sixth is refused.
    if (hechas >= kMaximoRedirecciones)
        return {Paso::rechazar, "demasiadas redirecciones (mas de " + std::to_string(kMaximoRedirecciones) + ")"};
    // Any "pwd=" in the address counts, even at the end of a longer name, which only makes the
    // check stricter.
    const bool llevaClave = pedida.find("pwd=") != std::string::npos;
    if (auto m = redireccionRechazada(actual, *ubicacion, origenDe(url::codificarParaEnvio(pedida)), llevaClave))
        return {Paso::rechazar, std::move(*m)};
    return {Paso::seguir, url::codificarParaEnvio(*ubicacion)};
}

}  // namespace orvendal
