#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "plataforma/Resultado.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvendal::bd {

// Why SQLite said no; `danada` when the file is no database or a damaged one, which is rebuilt,
// never read on.
struct FalloBD {
    Fallo fallo;
    bool danada = false;
};
template <class T = void>
using ResultadoBD = Resultado<T, FalloBD>;

class BaseDatos;

// A prepared statement; every value goes in by binding, never as SQL text.
class Sentencia {
  public:
    Sentencia(Sentencia&&) noexcept = default;
    Sentencia& operator=(Sentencia&&) noexcept = default;
    ~Sentencia() = default;

    // Binds parameter `i` (from 1); an empty optional binds NULL.
    Sentencia& ligar(int i, std::string_view texto);
    Sentencia& ligar(int i, long long entero);
    Sentencia& ligarOpcional(int i, std::optional<std::string_view> texto);
    // One step: true with a row to read, false once done.
    ResultadoBD<bool> paso();
    // Steps to the end, for a statement that gives no rows.
    ResultadoBD<> correr();
    // Ready to run again with new values.
    void reiniciar();

    std::string texto(int columna) const;
    long long entero(int columna) const;

  private:
    friend class BaseDatos;
    struct Liberar {
        void operator()(sqlite3_stmt* s) const;
    };
    Sentencia(sqlite3* bd, sqlite3_stmt* s) : bd_(bd), s_(s) {}
    sqlite3* bd_;
    std::unique_ptr<sqlite3_stmt, Liberar> s_;
};

// An SQLite database file (Debian's libsqlite3), open for reading and writing.
class BaseDatos {
  public:
    // Opens `ruta`, creating it when missing; waits up to `esperaMs` for another process's lock.
    static ResultadoBD<BaseDatos> abrir(const std::filesystem::path& ruta, int esperaMs = 5000);
    BaseDatos(BaseDatos&&) noexcept = default;
    BaseDatos& operator=(BaseDatos&&) noexcept = default;
    ~BaseDatos() = default;

    // SQL without values (schema, pragmas, transactions).
    ResultadoBD<> ejecutar(const char* sql);
    ResultadoBD<Sentencia> preparar(std::string_view sql);
    long long ultimoId() const;

  private:
    struct Cerrar {
        void operator()(sqlite3* b) const;
    };
    BaseDatos(sqlite3* bd, std::filesystem::path ruta) : bd_(bd), ruta_(std::move(ruta)) {}
    std::unique_ptr<sqlite3, Cerrar> bd_;
    std::filesystem::path ruta_;
};

// The failure SQLite reports for code `codigo` on `bd`, naming `que`.
FalloBD falloDe(sqlite3* bd, int codigo, const std::string& que);

}  // namespace orvendal::bd
