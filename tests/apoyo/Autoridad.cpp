#include "apoyo/Autoridad.h"

#include "apoyo/Proceso.h"

namespace orvendal::pruebas {

AutoridadPrivada::AutoridadPrivada(const std::string& nombre) {
    const fs::path d = carpeta_.ruta();
    escribir(d / "servicio.ext", "basicConstraints=critical,CA:FALSE\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n");
    // P-256 keys: made in a millisecond, where RSA keys take a good part of a second.
    const std::vector<std::string> clave = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"};
#if defined(_WIN32)
    // wine's crypt32 refuses an ECDSA signature whose r or s has fewer than 32 bytes (about one in
    // 128) as not valid: the authority signs with RSA there. The service's own key stays P-256.
    const std::vector<std::string> claveAutoridad = {"-newkey", "rsa:2048", "-nodes"};
#else
    const std::vector<std::string> claveAutoridad = clave;
#endif
    std::vector<std::vector<std::string>> pasos = {
        {"openssl", "req", "-x509", "-days", "2", "-subj", "/CN=" + nombre, "-addext",
         "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign", "-keyout",
         (d / "autoridad.key").string(), "-out", raiz().string()},
        {"openssl", "req", "-subj", "/CN=127.0.0.1", "-keyout", (d / "servicio.key").string(), "-out",
         (d / "servicio.csr").string()},
        {"openssl", "x509", "-req", "-days", "2", "-in", (d / "servicio.csr").string(), "-CA", raiz().string(),
         "-CAkey", (d / "autoridad.key").string(), "-CAcreateserial", "-extfile", (d / "servicio.ext").string(), "-out",
         (d / "servicio.pem").string()},
    };
    pasos[0].insert(pasos[0].begin() + 3, claveAutoridad.begin(), claveAutoridad.end());
    pasos[1].insert(pasos[1].begin() + 2, clave.begin(), clave.end());
    for (const auto& paso : pasos) {
        auto r = ejecutar(paso);
        if (r.estado != 0) {
            error_ = "openssl " + paso[1] + ": " + r.errores;
            return;
        }
    }
}

prueba::Tls AutoridadPrivada::tls(bool soloTls12) const {
    return {(carpeta_.ruta() / "servicio.pem").string(), (carpeta_.ruta() / "servicio.key").string(), soloTls12};
}

}  // namespace orvendal::pruebas
