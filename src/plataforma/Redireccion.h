#pragma once

#include <optional>
#include <string>

namespace orvendal {

// The most redirects one attempt follows.
inline constexpr int kMaximoRedirecciones = 5;

// Where a hop's reply takes the attempt: nowhere (the reply is the attempt's), on to the address
// to send next, or nowhere because the redirect is refused, and why.
struct Redireccion {
    enum class Paso { ninguno, seguir, rechazar };
    Paso paso = Paso::ninguno;
    std::string texto{};  // seguir: the address as it is sent; rechazar: the reason

    bool operator==(const Redireccion&) const = default;
};

// The redirect policy. `pedida` is the address the request was asked for, `actual` the one the hop
// was sent to, `estado` and `ubicacion` its reply's status and Location (as libcurl resolves it
// against `actual`), `hechas` the redirects followed so far. A redirect is followed only to an
// origin the service could have (https, or loopback http from loopback http), no further than
// kMaximoRedirecciones, and a request carrying the password only within its own origin. A reason
// names only the target's origin: its query may carry the password.
Redireccion decidirRedireccion(const std::string& pedida, const std::string& actual, long estado,
                               const std::optional<std::string>& ubicacion, int hechas);

}  // namespace orvendal
