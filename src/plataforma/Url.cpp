/*
 * Percent-encodes and decodes text byte by byte, and checks the address a service is reached at.
 * The two encoders share one helper and differ in the bytes they let through: one takes a single
 * value, the other an address already built. The origin check cuts an address into scheme,
 * authority and host, returns the first objection it meets as a Fallo, and gives back an accepted
 * origin without its trailing slashes. Nothing here keeps state between calls.
 */
#include "plataforma/Url.h"

#include <cctype>
#include <cstdint>

namespace orvendal::url {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void agregarPorciento(std::string& salida, std::uint8_t b) {
    salida += '%';
    salida += kHex[b >> 4];
    salida += kHex[b & 0xF];
}

bool esAnfitrionLocal(std::string_view anfitrion) {
    if (anfitrion == "localhost" || anfitrion == "[::1]") return true;
    if (!anfitrion.starts_with("127.")) return false;
    int puntos = 0;
    for (char c : anfitrion) {
        if (c == '.')
            ++puntos;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return puntos == 3;
}

}  // namespace

std::string codificarComponente(std::string_view bytes) {
    std::string salida;
    salida.reserve(bytes.size() * 3);
    for (char c : bytes) {
        auto b = static_cast<std::uint8_t>(c);
        // The range test stays beside isalnum because some locales count bytes from 0x80 up as
        // letters.
        if (std::isalnum(b) && b < 0x80)
            salida += c;
        else if (c == '-' || c == '.' || c == '_' || c == '~')
            salida += c;
        else
            agregarPorciento(salida, b);
    }
    return salida;
}

std::string codificarParaEnvio(std::string_view direccion) {
    std::string salida;
    salida.reserve(direccion.size());
    for (char c : direccion) {
        auto b = static_cast<std::uint8_t>(c);
        if (b <= 0x20 || b == 0x7F || b >= 0x80)
            agregarPorciento(salida, b);
        else
            salida += c;
    }
    return salida;
}

std::string decodificarPorciento(std::string_view texto) {
    auto valor = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string salida;
    salida.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        // What an escape decodes to is not read again: "%2541" becomes "%41", not "A".
        if (texto[i] == '%' && i + 2 < texto.size() && valor(texto[i + 1]) >= 0 && valor(texto[i + 2]) >= 0) {
            salida += static_cast<char>(valor(texto[i + 1]) * 16 + valor(texto[i + 2]));
            i += 2;
        } else {
            salida += texto[i];
        }
    }
    return salida;
}

std::string sinBarraFinal(std::string_view origen) {
    while (origen.ends_with('/')) origen.remove_suffix(1);
    return std::string(origen);
}

Resultado<std::string> validarOrigen(std::string_view origen) {
    auto rechazo = [&](std::string motivo) { return Fallo{std::string(origen), std::move(motivo)}; };
    std::string_view resto;
    bool seguro = false;
    if (origen.starts_with("https://")) {
        seguro = true;
        resto = origen.substr(8);
    } else if (origen.starts_with("http://")) {
        resto = origen.substr(7);
    } else {
        return rechazo("el servicio debe ser una dirección https:// (o http:// en este equipo): " +
                       std::string(origen));
    }
    auto fin = resto.find_first_of("/?#");
    std::string_view autoridad = resto.substr(0, fin);
    if (fin != std::string_view::npos && resto.substr(fin).find_first_not_of('/') != std::string_view::npos)
        return rechazo("el servicio es solo un origen, sin ruta: " + std::string(origen));
    if (autoridad.find('@') != std::string_view::npos)
        return rechazo("el servicio no lleva usuario ni clave en la dirección: " + std::string(origen));
    std::string_view anfitrion = autoridad;
    // An IPv6 host has colons of its own, so "[::1]:8080" is cut after the "]". With no "]", npos
    // + 1 wraps to 0 and the host comes out empty, refused below.
    if (anfitrion.starts_with('[')) {
        anfitrion = anfitrion.substr(0, anfitrion.find(']') + 1);
    } else if (auto dos = anfitrion.find(':'); dos != std::string_view::npos) {
        anfitrion = anfitrion.substr(0, dos);
    }
    if (anfitrion.empty()) return rechazo("el servicio no tiene anfitrión: " + std::string(origen));
    if (!seguro && !esAnfitrionLocal(anfitrion))
        return rechazo("http sin cifrar solo se admite en este equipo (127.0.0.1, localhost); use https: " +
                       std::string(origen));
    return sinBarraFinal(origen);
}

}  // namespace orvendal::url
