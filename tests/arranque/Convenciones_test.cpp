// What every program's command line follows: a typo named back with the nearest subcommand,
// and CLI11's refusals in Spanish.
#include "arranque/Convenciones.h"

#include <gtest/gtest.h>

namespace orvendal {
namespace {

// A suggestion needs a small edit distance, not a shared beginning: "descarga" lacks one letter
// and gets "descargar", while "lo" begins "login" but is three letters short and gets nothing.
TEST(Convenciones, TheNearestSubcommandIsNamedOnlyWhenItIsATypo) {
    CLI::App app;
    for (const char* orden : {"login", "descargar", "historicos", "imprimir", "indexar", "buscar"})
        app.add_subcommand(orden);
    struct Caso {
        const char* escrito;
        // nullopt means that no subcommand is close enough to suggest.
        std::optional<std::string> parecida;
    };
    const Caso casos[] = {
        {"desacrgar", "descargar"},  {"descarga", "descargar"}, {"logn", "login"},    {"imprmir", "imprimir"},
        {"historico", "historicos"}, {"xyz", std::nullopt},     {"lo", std::nullopt}, {"indexa", "indexar"},
    };
    for (const Caso& c : casos) EXPECT_EQ(arranque::ordenParecida(app, c.escrito), c.parecida) << c.escrito;
    // Swapping two neighbouring letters costs one edit: "ac" for "ca" gives 1, where counting
    // single-letter replacements would give 2.
    EXPECT_EQ(arranque::distanciaEdicion("desacrgar", "descargar"), 1u);
    // Against an empty word the distance is the other word's length.
    EXPECT_EQ(arranque::distanciaEdicion("", "abc"), 3u);
    EXPECT_EQ(arranque::distanciaEdicion("gato", "pato"), 1u);
}

TEST(Convenciones, CliElevensRefusalsReadInSpanish) {
    struct Caso {
        // Held by value as the base class, so the derived type is sliced away: traducir has to
        // tell the refusals apart by what CLI::Error itself keeps, such as its name, exit code and
        // message.
        CLI::Error error;
        std::string espanol;
    };
    const Caso casos[] = {
        {CLI::RequiredError("--usuario"), "--usuario es obligatorio"},
        {CLI::RequiredError::Subcommand(1), "falta la orden"},
        {CLI::ExtrasError(std::vector<std::string>{"a", "b"}), "no se esperaba: a b"},  // in command-line order
        {CLI::ExtrasError(std::vector<std::string>{"--x"}), "no se esperaba: --x"},
        {CLI::ExcludesError("--guardar-pdf", "--solo-descargar"),
         "--guardar-pdf no se puede usar con --solo-descargar"},
        {CLI::RequiresError("--clave", "--certificado"), "--clave necesita --certificado"},
        {CLI::ArgumentMismatch::TypedAtLeast("--tipo", 1, "TEXT"), "--tipo necesita un valor"},
        {CLI::ConversionError("x", "--anio"), "--anio no admite el valor \u00abx\u00bb"},
        {CLI::ValidationError("--pausa-ms", "debe ser un n\u00famero entero entre 0 y 60000"),
         "--pausa-ms debe ser un n\u00famero entero entre 0 y 60000"},
    };
    // On a mismatch the original CLI11 text is printed, which shows what traducir had to work
    // from.
    for (const Caso& c : casos) EXPECT_EQ(arranque::traducir(c.error), c.espanol) << c.error.what();
}

}  // namespace
}  // namespace orvendal
