/*
 * Makes a CLI11 program speak Spanish, supplies checks for option values, and turns the outcome of
 * parsing into an exit status. enEspanol() prepares the app, the options then take their checks,
 * and analizar() parses. A refusal is first translated through a table of patterns, then put down
 * to a variable if one gave the value, and replaced altogether when the real trouble is an unknown
 * subcommand. The settings file code uses the same translation, so both word a bad value alike.
 */
#include "arranque/Convenciones.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

namespace orvendal::arranque {
namespace {

// CLI11's help with its labels in Spanish; the layout stays its own.
class FormatoEspanol final : public CLI::Formatter {
  public:
    FormatoEspanol() {
        // The keys are the words CLI11 looks up while it lays out the help. One without an entry
        // here is printed as CLI11 has it.
        const std::pair<const char*, const char*> etiquetas[] = {
            {"Usage", "Uso"},
            {"OPTIONS", "OPCIONES"},
            {"SUBCOMMAND", "ORDEN"},
            {"SUBCOMMANDS", "ÓRDENES"},
            {"Positionals", "Argumentos"},
            {"REQUIRED", "OBLIGATORIO"},
            {"Env", "variable"},
            {"Needs", "necesita"},
            {"Excludes", "excluye"},
            {"TEXT", "TEXTO"},
            {"INT", "ENTERO"},
            {"UINT", "ENTERO"},
            {"FLOAT", "NÚMERO"},
        };
        for (const auto& [clave, texto] : etiquetas) label(clave, texto);
        column_width(34);
    }
};

// CLI11's refusals, as it words them, and how they read in Spanish.
struct Traduccion {
    // Has to match the whole message; its groups are the $1, $2... of `espanol`.
    std::regex ingles;
    const char* espanol;
};

// The first matching row wins, so order matters. "A subcommand is required" also fits the general
// "is required" row and must come before it; the last row fits any "--option: reason" and must
// stay behind the specific ones. The expressions are compiled once, on the first call.
const std::vector<Traduccion>& traducciones() {
    static const std::vector<Traduccion> tabla = [] {
        const std::pair<const char*, const char*> pares[] = {
            {"^A subcommand is required$", "falta la orden"},
            {"^(.+) is required$", "$1 es obligatorio"},
            {"^The following arguments? (?:was|were) not expected: (.*)$", "no se esperaba: $1"},
            {"^(.+): (\\d+) required (.+) missing$", "$1 necesita un valor"},
            {"^Expected exactly (\\d+) arguments to (.+), got (\\d+)$", "$2 espera $1 valores; recibió $3"},
            {"^Expected at least (\\d+) arguments to (.+), got (\\d+)$", "$2 espera al menos $1 valores; recibió $3"},
            {"^(.+): At Most (\\d+) required but received (\\d+)$", "$1 admite a lo sumo $2 valores; recibió $3"},
            {"^(.+): At least (\\d+) required but received (\\d+)$", "$1 espera al menos $2 valores; recibió $3"},
            {"^(.+): too many inputs for a flag$", "$1 no lleva valor"},
            {"^(.+) was given a disallowed flag override$", "$1 no lleva valor"},
            {"^(.+): Should be true/false or a number$", "$1 admite true, false o un número"},
            {"^(.+) requires (.+)$", "$1 necesita $2"},
            {"^(.+) excludes (.+)$", "$1 no se puede usar con $2"},
            {"^The value (.*) is not an allowed value for (.+)$", "$2 no admite el valor «$1»"},
            {"^Could not convert: (.+) = (.*)$", "$1 no admite el valor «$2»"},
            // The checks below word their reasons so that they follow the option's name.
            {"^(-[^ :]+): (.*)$", "$1 $2"},
        };
        std::vector<Traduccion> t;
        for (const auto& [ingles, espanol] : pares) t.push_back({std::regex(ingles), espanol});
        return t;
    }();
    return tabla;
}

std::vector<const CLI::App*> ordenes(const CLI::App& app) {
    // With a filter, CLI11 goes through every subcommand defined; without arguments,
    // get_subcommands() gives just those the command line used. analizar() needs both answers.
    return app.get_subcommands([](const CLI::App*) { return true; });
}

// The word standing where the subcommand goes, when it names none; the values of options that
// take one are skipped.
std::optional<std::string> ordenEscrita(const CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argumento = argv[i];
        // What follows "--" is plain arguments, never a subcommand.
        if (argumento == "--") return std::nullopt;
        if (argumento.size() > 1 && argumento.front() == '-') {
            // "--option=value" carries its value with it, so the next argument is not skipped.
            if (argumento.find('=') != std::string::npos) continue;
            const CLI::Option* opcion = app.get_option_no_throw(argumento);
            // A type size of 0 marks a flag. Any other known option takes the next argument: in
            // "--pausa-ms 100 logn", 100 is jumped over and "logn" is returned.
            if (opcion && opcion->get_type_size() != 0) ++i;
            continue;
        }
        // The first word does name a subcommand, so the refusal has some other cause and its own
        // text should stand.
        for (const CLI::App* sub : ordenes(app))
            if (sub->check_name(argumento)) return std::nullopt;
        return argumento;
    }
    return std::nullopt;
}

// Whether the command line asks for help (before any "--").
bool pideAyuda(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argumento = argv[i];
        // After "--" a "-h" is an argument like any other.
        if (argumento == "--") return false;
        if (argumento == "-h" || argumento == "--help") return true;
    }
    return false;
}

// The option a refusal begins with ("--pausa-ms debe ser..."), searched in the program and its
// subcommands.
const CLI::Option* opcionDelMotivo(const CLI::App& app, const std::string& motivo) {
    if (!motivo.starts_with("--")) return nullptr;
    // Expects translated text, where a space follows the name: "--pausa-ms debe ser..." gives
    // "--pausa-ms". CLI11's own wording puts a colon there, and the lookup would fail.
    const std::string nombre = motivo.substr(0, motivo.find(' '));
    // The program's own options go first, so a name that a subcommand repeats resolves to the
    // program's.
    if (const CLI::Option* o = app.get_option_no_throw(nombre)) return o;
    for (const CLI::App* sub : ordenes(app))
        if (const CLI::Option* o = sub->get_option_no_throw(nombre)) return o;
    return nullptr;
}

// A refusal of a value the command line did not give but a variable did names the variable, so
// that the user knows where to look.
std::string conSuOrigen(const CLI::App& app, std::string motivo, int argc, const char* const* argv) {
    const CLI::Option* opcion = opcionDelMotivo(app, motivo);
    // Only an option whose variable is set right now can have taken its value from it.
    if (!opcion || opcion->get_envname().empty() || !std::getenv(opcion->get_envname().c_str())) return motivo;
    const std::string nombre = motivo.substr(0, motivo.find(' '));
    for (int i = 1; i < argc; ++i) {
        const std::string_view argumento = argv[i];
        if (argumento == "--") break;
        // Given on the command line, the option wins over its variable, so the refusal is about
        // what was typed. The "=" keeps a longer option that starts with the same letters from
        // matching.
        if (argumento == nombre || argumento.starts_with(nombre + "=")) return motivo;
    }
    // The variable takes the place of the option's name: "--pausa-ms debe ser..." becomes
    // "ORVENDAL_PAUSA_MS debe ser...".
    return opcion->get_envname() + motivo.substr(nombre.size());
}

std::string listaOrdenes(const CLI::App& app) {
    std::string lista;
    for (const CLI::App* sub : ordenes(app)) {
        if (!lista.empty()) lista += ", ";
        lista += sub->get_name();
    }
    return lista;
}

}  // namespace

void enEspanol(CLI::App& app) {
    app.formatter(std::make_shared<FormatoEspanol>());
    // CLI11 copies these defaults into each option as it is created, so this goes before the help
    // flag below for that to fall in the same group.
    app.option_defaults()->group("Opciones");
    app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
    // Used when app.exit() is given an error; analizar() writes its refusals itself.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return traducir(e) + "\nUse --help para m\u00e1s informaci\u00f3n.\n";
    });
}

std::string traducir(const CLI::Error& error) {
    std::string texto = error.what();
    // CLI11 lists the unexpected arguments last first.
    static const std::regex extras("^(The following arguments? (?:was|were) not expected: )(.*)$");
    if (std::smatch m; std::regex_match(texto, m, extras)) {
        std::vector<std::string> palabras;
        std::istringstream lista(m[2].str());
        // Inserting each word at the front turns the list around: "b a" comes out as "a b".
        for (std::string p; lista >> p;) palabras.insert(palabras.begin(), p);
        texto = m[1].str();
        for (std::size_t i = 0; i < palabras.size(); ++i) texto += (i ? " " : "") + palabras[i];
    }
    // A text that no row matches entirely falls through and is returned in English.
    for (const auto& t : traducciones())
        if (std::regex_match(texto, t.ingles)) return std::regex_replace(texto, t.ingles, t.espanol);
    return texto;
}

CLI::Validator enteroEntre(long minimo, long maximo) {
    std::string motivo = "debe ser un n\u00famero entero entre ";
    motivo.append(std::to_string(minimo)).append(" y ").append(std::to_string(maximo));
    // In a CLI11 check an empty result accepts the value and any other text is the refusal. The
    // empty description adds nothing to the help. Limits and message are captured by copy, since
    // the check outlives this call.
    return CLI::Validator(
        [=](std::string& valor) -> std::string {
            long n = 0;
            const char* fin = valor.data() + valor.size();
            auto [resto, error] = std::from_chars(valor.data(), fin, n);
            // Both limits are allowed. For "12ms" the reading stops at 'm', short of the end, so
            // it is refused; a number too large for long comes back as an error, and blanks or a
            // '+' in front are not read at all.
            if (valor.empty() || error != std::errc() || resto != fin || n < minimo || n > maximo) return motivo;
            return {};
        },
        "");
}

CLI::Validator unoDe(std::vector<std::string> valores) {
    std::string lista;
    for (const auto& v : valores) lista += (lista.empty() ? "" : ", ") + v;
    // `lista` is built before the values are moved into the check. The comparison is exact, so
    // "A4" is refused where "a4" is allowed.
    return CLI::Validator(
        [valores = std::move(valores), lista](std::string& valor) -> std::string {
            if (std::find(valores.begin(), valores.end(), valor) != valores.end()) return {};
            return "debe ser uno de: " + lista + " (no \u00ab" + valor + "\u00bb)";
        },
        "");
}

CLI::Validator archivoExistente() {
    return CLI::Validator(
        [](std::string& valor) -> std::string {
            std::error_code ec;
            // With an error code, a path that is missing or cannot be looked at gives false
            // instead of throwing. A folder is refused as well.
            if (std::filesystem::is_regular_file(valor, ec)) return {};
            return "debe ser un archivo que exista (no lo es \u00ab" + valor + "\u00bb)";
        },
        "");
}

std::size_t distanciaEdicion(std::string_view a, std::string_view b) {
    // Optimal string alignment: three rows are enough for a swap of neighbours.
    std::vector<std::size_t> antes(b.size() + 1), previa(b.size() + 1), fila(b.size() + 1);
    // The row for an empty `a`: reaching the first j characters of `b` takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) previa[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        fila[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cambio = a[i - 1] == b[j - 1] ? 0 : 1;
            // In order: a deletion, an insertion, and a substitution, which costs nothing when the
            // characters are equal.
            fila[j] = std::min({previa[j] + 1, fila[j - 1] + 1, previa[j - 1] + cambio});
            // A swap continues from two rows up and two columns back. For "lgoin" and "login", at
            // i = 3 and j = 3 the pairs "go" and "og" cross, antes[1] is 0, and the distance
            // becomes 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                fila[j] = std::min(fila[j], antes[j - 2] + 1);
        }
        // `antes` must take the old `previa` before that is overwritten. `fila` can keep its
        // contents, as the next round fills it anew.
        antes = previa;
        previa = fila;
    }
    // The last finished row is in `previa`; with an empty `a` it is still the first one, giving
    // b.size().
    return previa[b.size()];
}

std::optional<std::string> ordenParecida(const CLI::App& app, std::string_view escrito) {
    std::optional<std::string> mejor;
    std::size_t menor = 0;
    for (const CLI::App* sub : ordenes(app)) {
        const std::string& nombre = sub->get_name();
        // For "login", of 5 letters, 2 edits pass since 4 < 5; a name of 4 letters allows just 1.
        // On a tie the subcommand defined first stays.
        const std::size_t d = distanciaEdicion(escrito, nombre);
        // Two slips at most, and fewer than half the name: "xyz" is no typo of "login".
        if (d <= 2 && 2 * d < nombre.size() && (!mejor || d < menor)) {
            mejor = nombre;
            menor = d;
        }
    }
    return mejor;
}

std::string textoSalidas(const std::vector<std::pair<int, std::string>>& salidas) {
    std::string texto = "Estados de salida:\n";
    for (const auto& [codigo, significado] : salidas)
        texto.append("  ").append(std::to_string(codigo)).append("  ").append(significado).append("\n");
    return texto;
}

std::optional<int> analizar(CLI::App& app, int argc, const char* const* argv) {
    return analizar(app, argc, argv, std::cout, std::cerr);
}

std::optional<int> analizar(CLI::App& app, int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for help and version requests, with exit code 0; app.exit() then
        // prints what was asked for.
        if (e.get_exit_code() == 0) {
            app.exit(e, out, err);
            return kListo;
        }
        // Help is given whatever else is wrong: a bad variable or a missing value is what one
        // asks for help about.
        if (pideAyuda(argc, argv)) {
            app.exit(CLI::CallForHelp(), out, err);
            return kListo;
        }
        // Translation goes first, because conSuOrigen() finds the option's name by the space that
        // follows it.
        std::string motivo = conSuOrigen(app, traducir(e), argc, argv);
        // No subcommand was recognised although the program has some. A mistyped one can make
        // CLI11 complain about whatever came with it, so the unknown word replaces that message.
        if (app.get_subcommands().empty() && !ordenes(app).empty())
            if (auto escrita = ordenEscrita(app, argc, argv)) {
                motivo = "orden desconocida \u00ab" + *escrita + "\u00bb; ";
                if (auto parecida = ordenParecida(app, *escrita))
                    motivo += "\u00bfquiso decir \u00ab" + *parecida + "\u00bb?";
                else
                    motivo.append("las \u00f3rdenes son: ").append(listaOrdenes(app));
            }
        // Compares with the exact text of the first row in traducciones(); changing one without
        // the other loses the list of subcommands.
        if (motivo == "falta la orden") motivo.append(" (una de: ").append(listaOrdenes(app)).append(")");
        err << motivo << "\nUse --help para m\u00e1s informaci\u00f3n.\n";
        // Every refusal ends in this one status, whatever code CLI11 gave the error.
        return kUsoIncorrecto;
    }
    return std::nullopt;
}

}  // namespace orvendal::arranque
