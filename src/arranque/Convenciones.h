#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orvendal::arranque {

// Exit statuses of the programs.
enum Salida : int { kListo = 0, kConFallos = 1, kUsoIncorrecto = 2, kLoginRechazado = 3, kSinServicio = 4 };

// Help and refusals in Spanish, a help flag that says so, and options grouped as "Opciones".
// Called on a fresh app, before any option or subcommand: they inherit it.
void enEspanol(CLI::App& app);

// A refusal of CLI11 as the user reads it ("--usuario es obligatorio"); texts it does not know
// stay as they are.
std::string traducir(const CLI::Error& error);

// Values checked with a plain message: "--pausa-ms debe ser un número entero entre 0 y 60000".
CLI::Validator enteroEntre(long minimo, long maximo);
CLI::Validator unoDe(std::vector<std::string> valores);
CLI::Validator archivoExistente();

// Edits (insertions, deletions, substitutions, swaps of neighbours) from `a` to `b`, by character.
std::size_t distanciaEdicion(std::string_view a, std::string_view b);
// The subcommand of `app` closest to `escrito`, when it is close enough to be a typo of it.
std::optional<std::string> ordenParecida(const CLI::App& app, std::string_view escrito);

// The lines --help ends with: what each exit status means.
std::string textoSalidas(const std::vector<std::pair<int, std::string>>& salidas);

// Parses the arguments. Nothing when the program goes on; otherwise kListo after the help or the
// version (on `out`), or kUsoIncorrecto after the refusal and a hint (on `err`). A word where a
// subcommand goes that names none is refused naming the nearest one.
std::optional<int> analizar(CLI::App& app, int argc, const char* const* argv);
std::optional<int> analizar(CLI::App& app, int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace orvendal::arranque
