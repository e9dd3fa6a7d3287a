#include "plataforma/BaseDatos.h"

#include <sqlite3.h>

#include "plataforma/Rutas.h"

namespace orvendal::bd {

FalloBD falloDe(sqlite3* bd, int codigo, const std::string& que) {
    const int primario = codigo & 0xFF;
    std::string motivo = bd ? sqlite3_errmsg(bd) : sqlite3_errstr(codigo);
    return {Fallo{que, std::move(motivo)}, primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB};
}

void Sentencia::Liberar::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

Sentencia& Sentencia::ligar(int i, std::string_view texto) {
    sqlite3_bind_text(s_.get(), i, texto.data(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
    return *this;
}

Sentencia& Sentencia::ligar(int i, long long entero) {
    sqlite3_bind_int64(s_.get(), i, entero);
    return *this;
}

Sentencia& Sentencia::ligarOpcional(int i, std::optional<std::string_view> texto) {
    if (texto) return ligar(i, *texto);
    sqlite3_bind_null(s_.get(), i);
    return *this;
}

ResultadoBD<bool> Sentencia::paso() {
    const int r = sqlite3_step(s_.get());
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) return false;
    return falloDe(bd_, r, sqlite3_sql(s_.get()));
}

ResultadoBD<> Sentencia::correr() {
    while (true) {
        auto p = paso();
        if (!p) return p.error();
        if (!p.valor()) return {};
    }
}

void Sentencia::reiniciar() {
    sqlite3_reset(s_.get());
    sqlite3_clear_bindings(s_.get());
}

std::string Sentencia::texto(int columna) const {
    const auto* t = sqlite3_column_text(s_.get(), columna);
    if (!t) return {};
    return std::string(reinterpret_cast<const char*>(t),
                       static_cast<std::size_t>(sqlite3_column_bytes(s_.get(), columna)));
}

long long Sentencia::entero(int columna) const { return sqlite3_column_int64(s_.get(), columna); }

void BaseDatos::Cerrar::operator()(sqlite3* b) const { sqlite3_close_v2(b); }

ResultadoBD<BaseDatos> BaseDatos::abrir(const std::filesystem::path& ruta, int esperaMs) {
    sqlite3* bd = nullptr;
    const int r = sqlite3_open_v2(utf8DeRuta(ruta).c_str(), &bd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    BaseDatos base(bd, ruta);
    if (r != SQLITE_OK) return falloDe(bd, r, utf8DeRuta(ruta));
    sqlite3_busy_timeout(bd, esperaMs);
    sqlite3_extended_result_codes(bd, 1);
    return base;
}

ResultadoBD<> BaseDatos::ejecutar(const char* sql) {
    const int r = sqlite3_exec(bd_.get(), sql, nullptr, nullptr, nullptr);
    if (r != SQLITE_OK) return falloDe(bd_.get(), r, utf8DeRuta(ruta_));
    return {};
}

ResultadoBD<Sentencia> BaseDatos::preparar(std::string_view sql) {
    sqlite3_stmt* s = nullptr;
    const int r = sqlite3_prepare_v2(bd_.get(), sql.data(), static_cast<int>(sql.size()), &s, nullptr);
    if (r != SQLITE_OK) {
        sqlite3_finalize(s);
        return falloDe(bd_.get(), r, utf8DeRuta(ruta_));
    }
    return Sentencia(bd_.get(), s);
}

long long BaseDatos::ultimoId() const { return sqlite3_last_insert_rowid(bd_.get()); }

}  // namespace orvendal::bd
