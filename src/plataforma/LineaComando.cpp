#include "plataforma/LineaComando.h"

namespace orvendal {
namespace {

bool esBlanco(char c) { return c == ' ' || c == '\t'; }

// An argument as it must stand on the line: bare when nothing in it needs quoting, else quoted
// with the backslashes before a quote (or before the closing quote) doubled.
void citar(std::string& linea, const std::string& argumento) {
    if (!argumento.empty() && argumento.find_first_of(" \t\n\v\"") == std::string::npos) {
        linea += argumento;
        return;
    }
    linea += '"';
    std::size_t barras = 0;
    for (char c : argumento) {
        if (c == '\\') {
            ++barras;
            continue;
        }
        if (c == '"') barras = 2 * barras + 1;
        linea.append(barras, '\\');
        barras = 0;
        linea += c;
    }
    linea.append(2 * barras, '\\');
    linea += '"';
}

}  // namespace

std::vector<std::string> partirComandoWindows(std::string_view comando) {
    std::vector<std::string> palabras;
    std::size_t i = 0;
    while (i < comando.size() && esBlanco(comando[i])) ++i;
    if (i == comando.size()) return palabras;

    // The program: quotes only group; a path's backslashes stay as they are.
    std::string programa;
    if (comando[i] == '"') {
        for (++i; i < comando.size() && comando[i] != '"'; ++i) programa += comando[i];
        if (i < comando.size()) ++i;
    } else {
        for (; i < comando.size() && !esBlanco(comando[i]); ++i) programa += comando[i];
    }
    palabras.push_back(std::move(programa));

    // `comillas` counts the quotes of a run as CommandLineToArgvW does: odd inside a quoted part;
    // the third quote of a run is a literal one and ends the quoted part.
    std::string actual;
    bool hayPalabra = false;
    int comillas = 0;
    while (i < comando.size()) {
        const char c = comando[i];
        if (comillas == 0 && esBlanco(c)) {
            if (hayPalabra) palabras.push_back(std::move(actual));
            actual.clear();
            hayPalabra = false;
            ++i;
            continue;
        }
        hayPalabra = true;
        if (c == '\\') {
            std::size_t barras = 0;
            while (i < comando.size() && comando[i] == '\\') ++barras, ++i;
            if (i < comando.size() && comando[i] == '"') {
                actual.append(barras / 2, '\\');
                if (barras % 2 == 1) {
                    actual += '"';
                    ++i;
                }
            } else {
                actual.append(barras, '\\');
            }
            continue;
        }
        if (c == '"') {
            ++comillas;
            for (++i; i < comando.size() && comando[i] == '"'; ++i) {
                if (++comillas == 3) {
                    actual += '"';
                    comillas = 0;
                }
            }
            if (comillas == 2) comillas = 0;
            continue;
        }
        actual += c;
        ++i;
    }
    if (hayPalabra) palabras.push_back(std::move(actual));
    return palabras;
}

std::string lineaComandoWindows(const std::vector<std::string>& argv) {
    std::string linea;
    for (std::size_t k = 0; k < argv.size(); ++k) {
        if (k > 0) linea += ' ';
        // The program's word knows no backslash escapes: it is quoted whole, and can hold no quote.
        if (k == 0 && argv[0].find_first_of(" \t\"") == std::string::npos && !argv[0].empty())
            linea += argv[0];
        else if (k == 0)
            linea.append("\"").append(argv[0]).append("\"");
        else
            citar(linea, argv[k]);
    }
    return linea;
}

Resultado<std::string> lineaComandoCmd(const std::string& interprete, const std::vector<std::string>& argv) {
    if (argv.empty()) return Fallo{"", "no hay programa que iniciar"};
    // /s: the quotes that open and close what follows /c are taken off, and the rest runs as it stands.
    std::string linea = lineaComandoWindows({interprete}).append(" /d /v:off /s /c \"");
    for (std::size_t k = 0; k < argv.size(); ++k) {
        if (argv[k].find_first_of(std::string_view("\"%\r\n\0", 5)) != std::string::npos)
            return Fallo{argv[k], argv[k] + ": un archivo por lotes (" + argv[0] +
                                      ") no puede recibir comillas, saltos de línea ni \"%\" en sus argumentos"};
        if (k > 0) linea += ' ';
        linea.append("\"").append(argv[k]).append("\"");
    }
    return linea + '"';
}

}  // namespace orvendal
