/*
 * Converts text between Windows-1252 and UTF-8, compares it without case, trims and replaces in
 * it, and cleans or shortens UTF-8. The case functions go byte by byte through kMayusculas, a
 * table built at compile time. The functions that clean UTF-8 walk it with leerCaracter(), whose
 * length of zero tells them to deal with one byte and go on from the next. Results are new
 * strings, and nothing is kept between calls.
 */
#include "plataforma/Texto.h"

#include <array>
#include <cstdint>

namespace orvendal::texto {
namespace {

// Code points of 0x80..0x9F in Windows-1252; 0 marks the five unassigned bytes.
constexpr std::array<char32_t, 32> kAlto = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one to three bytes, enough for what cp1252AUtf8() passes, whose highest code point is
// 0x2122. 0x20AC takes the last branch and gives 0xE2 0x82 0xAC.
void agregarUtf8(std::string& salida, char32_t cp) {
    if (cp < 0x80) {
        salida += static_cast<char>(cp);
    } else if (cp < 0x800) {
        salida += static_cast<char>(0xC0 | (cp >> 6));
        salida += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        salida += static_cast<char>(0xE0 | (cp >> 12));
        salida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        salida += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Gives the byte for a code point, or -1 when there is none. 0x20AC is found at index 0 of kAlto
// and gives 0x80.
int byte1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kAlto.size(); ++i)
        if (kAlto[i] == cp && cp != 0) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

std::string cp1252AUtf8(std::string_view bytes) {
    std::string salida;
    salida.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<std::uint8_t>(c);
        char32_t cp = b;
        // An unassigned byte becomes the code point of the same number: 0x81 gives U+0081.
        if (b >= 0x80 && b < 0xA0) cp = kAlto[b - 0x80] ? kAlto[b - 0x80] : b;
        agregarUtf8(salida, cp);
    }
    return salida;
}

std::string utf8ACp1252(std::string_view utf8) {
    std::string salida;
    salida.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<std::uint8_t>(utf8[i]);
        // The high bits of the first byte tell the length: 0xC3 >> 5 is 6, so two bytes. 0 marks a
        // byte that cannot start a character, such as 0x80 to 0xBF.
        int largo = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // Tested before the following bytes are read, so a character cut off by the end of the
        // text is not read past it.
        bool valido = largo > 0 && i + largo <= utf8.size();
        char32_t cp = largo == 1 ? b : largo == 2 ? (b & 0x1F) : largo == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; valido && k < largo; ++k) {
            auto s = static_cast<std::uint8_t>(utf8[i + k]);
            valido = (s & 0xC0) == 0x80;
            cp = (cp << 6) | (s & 0x3F);
        }
        // One byte is passed through and the next is looked at afresh: in 0xF1 followed by "o",
        // the 0xF1 is copied and the "o" read as ASCII.
        if (!valido) {
            salida += utf8[i];
            ++i;
            continue;
        }
        int convertido = byte1252(cp);
        salida += convertido < 0 ? '?' : static_cast<char>(convertido);
        i += largo;
    }
    return salida;
}

namespace {

constexpr std::array<unsigned char, 256> tablaMayusculas() {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
        int m = b;
        // Small letters from 0xE0 lie 0x20 above their capitals, as in ASCII: 0xF1 (ñ) gives 0xD1
        // (Ñ). 0xF7 is the division sign and stays as it is.
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) m = b - 0x20;
        if (b == 0x9A || b == 0x9C || b == 0x9E) m = b - 0x10;  // š œ ž
        if (b == 0xFF) m = 0x9F;                                // ÿ
        t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(m);
    }
    return t;
}

constexpr auto kMayusculas = tablaMayusculas();

}  // namespace

// Without the cast to unsigned char, a signed char holding 0xF1 would be -15 and index outside the
// table.
char mayuscula1252(char c) { return static_cast<char>(kMayusculas[static_cast<unsigned char>(c)]); }

std::string mayusculas1252(std::string_view bytes) {
    std::string salida(bytes);
    for (char& c : salida) c = mayuscula1252(c);
    return salida;
}

bool igualesSinCaso(std::string_view a, std::string_view b) {
    // A capital takes one byte as its small letter does, so texts of different sizes cannot be
    // equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (mayuscula1252(a[i]) != mayuscula1252(b[i])) return false;
    return true;
}

std::string quitarSaltos(std::string_view texto) {
    std::string salida;
    salida.reserve(texto.size());
    for (char c : texto)
        if (c != '\r' && c != '\n') salida += c;
    return salida;
}

std::string recortarEspacios(std::string_view texto) {
    auto inicio = texto.find_first_not_of(' ');
    // Empty text or spaces only end here; after this, find_last_not_of() is sure to find a
    // character.
    if (inicio == std::string_view::npos) return {};
    auto fin = texto.find_last_not_of(' ');
    return std::string(texto.substr(inicio, fin - inicio + 1));
}

std::string reemplazarTodo(std::string_view texto, std::string_view buscar, std::string_view poner) {
    std::string salida;
    salida.reserve(texto.size());
    std::size_t desde = 0;
    // The search goes on in the original text after each match, so what `poner` puts in is not
    // searched: "aa" replaced by "a" in "aaaa" gives "aa". An empty `buscar` would match without
    // advancing, so it skips the loop and the text comes back unchanged.
    for (auto pos = texto.find(buscar); !buscar.empty() && pos != std::string_view::npos;
         pos = texto.find(buscar, desde)) {
        salida.append(texto, desde, pos - desde);
        salida.append(poner);
        desde = pos + buscar.size();
    }
    salida.append(texto, desde);
    return salida;
}

namespace {

// A code point and the bytes it takes; no bytes when `texto` does not start with well-formed
// UTF-8 (overlong forms, surrogates and code points past U+10FFFF are not).
struct Caracter {
    char32_t cp = 0;
    std::size_t largo = 0;
};

// `texto` must not be empty, since its first byte is read at once; the callers' loops see to that.
Caracter leerCaracter(std::string_view texto) {
    auto b = static_cast<std::uint8_t>(texto[0]);
    if (b < 0x80) return {b, 1};
    // 0xC0 and 0xC1 could start only overlong forms, and 0xF5 onwards would pass U+10FFFF, so they
    // get no length.
    const std::size_t largo = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (largo == 0 || texto.size() < largo) return {};
    // The mask keeps the first byte's share of the code point: 0x1F, 0x0F or 0x07 for 2, 3 or 4
    // bytes.
    char32_t cp = b & (0x7F >> largo);
    for (std::size_t k = 1; k < largo; ++k) {
        auto s = static_cast<std::uint8_t>(texto[k]);
        if ((s & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (s & 0x3F);
    }
    // The smallest code point that needs each length, indexed by it: 0xE0 0x80 0x80 decodes to 0,
    // below 0x800, and is refused.
    constexpr char32_t kMenor[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMenor[largo] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, largo};
}

bool esControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

void agregarEscape(std::string& salida, const char* prefijo, unsigned valor) {
    constexpr char kHex[] = "0123456789abcdef";
    salida += prefijo;
    salida += kHex[(valor >> 4) & 0xF];
    salida += kHex[valor & 0xF];
}

bool esExtension(std::string_view punto) {
    if (punto.size() < 2 || punto.size() > 16) return false;
    for (char c : punto.substr(1))
        if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return false;
    return true;
}

}  // namespace

std::string escaparControles(std::string_view utf8) {
    std::string salida;
    salida.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Caracter c = leerCaracter(utf8.substr(i));
        if (c.largo == 0) {
            // Escaping a single byte lets a good character right after it be recognised: 0xC3
            // followed by "a" gives "\xc3a".
            agregarEscape(salida, "\\x", static_cast<std::uint8_t>(utf8[i]));
            ++i;
            continue;
        }
        if (c.cp != '\t' && esControl(c.cp))
            agregarEscape(salida, c.cp < 0x80 ? "\\x" : "\\u00", static_cast<unsigned>(c.cp));
        else
            salida.append(utf8, i, c.largo);
        i += c.largo;
    }
    return salida;
}

std::string quitarControles(std::string_view utf8) {
    std::string salida;
    salida.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Caracter c = leerCaracter(utf8.substr(i));
        const std::size_t largo = c.largo == 0 ? 1 : c.largo;
        if (c.largo == 0 || !esControl(c.cp)) salida.append(utf8, i, largo);
        i += largo;
    }
    return salida;
}

std::string acortarNombre(std::string_view utf8, std::size_t maximo) {
    // Past this line the name is longer than `maximo`, which keeps utf8[corte] within it below.
    if (utf8.size() <= maximo) return std::string(utf8);
    std::string_view extension;
    // A dot at the very start does not count, so ".config" is cut as a plain name.
    if (auto punto = utf8.rfind('.'); punto != std::string_view::npos && punto > 0 && esExtension(utf8.substr(punto)))
        extension = utf8.substr(punto);
    // At least one byte must be left for the name: with `maximo` 4, ".txt" is not kept.
    if (extension.size() >= maximo) extension = {};
    // utf8[corte] is the first byte left out: it must start a character.
    std::size_t corte = maximo - extension.size();
    while (corte > 0 && (static_cast<std::uint8_t>(utf8[corte]) & 0xC0) == 0x80) --corte;
    // "abc..defg.txt" with `maximo` 9 is cut at 9 - 4 = 5 to "abc..", loses both dots and ends as
    // "abc.txt".
    std::string salida(utf8.substr(0, corte));
    while (!extension.empty() && !salida.empty() && salida.back() == '.') salida.pop_back();
    salida.append(extension);
    return salida;
}

}  // namespace orvendal::texto
