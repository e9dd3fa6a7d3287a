#include "historico/IndiceAlumnos.h"

#include <algorithm>
#include <map>

#include "historico/CarpetaHistorico.h"
#include "historico/Historicos.h"
#include "historico/LecturaAlumnos.h"
#include "historico/RegistroDescarga.h"
#include "plataforma/Archivos.h"
#include "plataforma/BaseDatos.h"
#include "plataforma/Cerrojo.h"
#include "plataforma/Procesos.h"
#include "plataforma/Rutas.h"
#include "plataforma/Texto.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;
using bd::BaseDatos;
using bd::FalloBD;
using bd::ResultadoBD;

constexpr int kFormatoIndice = 2;

constexpr const char* kEsquema =
    "BEGIN;"
    "CREATE TABLE historicos(id INTEGER PRIMARY KEY, carpeta TEXT NOT NULL UNIQUE, anio TEXT NOT NULL,"
    " huella TEXT NOT NULL);"
    // The documents: their paths from the archive root, one a line (no stored name has a line break).
    "CREATE TABLE alumnos(id INTEGER PRIMARY KEY, historico INTEGER NOT NULL, clave TEXT NOT NULL,"
    " nombre TEXT NOT NULL, salon TEXT NOT NULL, documentos TEXT NOT NULL);"
    "CREATE INDEX alumnos_historico ON alumnos(historico);"
    "CREATE VIRTUAL TABLE busqueda USING fts5(clave, nombre, tokenize = 'unicode61 remove_diacritics 2',"
    " prefix = '2 3');"
    "PRAGMA user_version = 2;"
    "COMMIT;";

// What the index remembers of a historic's files to tell it changed: the times of its folders
// (a file written, replaced or removed in one changes its folder's) and of its record.
std::string huellaHistorico(const fs::path& historico) {
    std::string huella;
    auto agregar = [&](const fs::path& ruta) {
        const auto datos = archivos::datosArchivo(ruta);
        if (!datos) return;
        huella.append(utf8Generico(ruta.lexically_relative(historico))).append(":");
        huella.append(std::to_string(datos->modificado / 1'000'000'000))
            .append(".")
            .append(std::to_string(datos->modificado % 1'000'000'000));
        huella.append(";");
    };
    agregar(historico);
    agregar(rutaRegistro(historico));
    const fs::path raizArchivos = historico / carpeta::kArchivos;
    agregar(raizArchivos);
    std::vector<fs::path> carpetas;
    std::error_code ec;
    for (fs::directory_iterator it(raizArchivos, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec2;
        if (it->is_directory(ec2)) carpetas.push_back(it->path());
    }
    for (fs::directory_iterator it(raizArchivos / carpeta::kBoletines, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec2;
        if (it->is_directory(ec2)) carpetas.push_back(it->path());
    }
    std::sort(carpetas.begin(), carpetas.end());
    for (const auto& c : carpetas) agregar(c);
    return huella;
}

// The marker beside the index: its size and time when it last passed SQLite's check.
fs::path rutaRevisado(const fs::path& indice) {
    fs::path r = indice;
    r += ".revisado";
    return r;
}

std::string estadoArchivo(const fs::path& ruta) {
    const auto datos = archivos::datosArchivo(ruta);
    if (!datos) return {};
    return std::to_string(datos->tamano) + " " + std::to_string(datos->modificado / 1'000'000'000) + "." +
           std::to_string(datos->modificado % 1'000'000'000);
}

FalloBD danada(const fs::path& ruta, std::string motivo) { return {Fallo{utf8DeRuta(ruta), std::move(motivo)}, true}; }

// Opens the index, making its tables when it is new. One of another format counts as damaged,
// and so does, when `revisar`, one that does not pass SQLite's check since it last changed (a
// writer needs no check: what it reads of a damaged file fails, and the file is rebuilt).
ResultadoBD<BaseDatos> abrirIndice(const fs::path& ruta, bool revisar) {
    auto base = BaseDatos::abrir(ruta);
    if (!base) return base.error();
    // A copy of the historics, made again whenever it is found damaged: not worth a flush to disk
    // at every write, which would cost a download more than the rest of its indexing.
    if (auto r = base->ejecutar("PRAGMA synchronous = OFF"); !r) return r.error();
    auto version = base->preparar("PRAGMA user_version");
    if (!version) return version.error();
    auto paso = version->paso();
    if (!paso) return paso.error();
    const long long formato = version->entero(0);
    if (formato == 0) {
        if (auto hecho = base->ejecutar(kEsquema); !hecho) {
            (void)base->ejecutar("ROLLBACK");
            return hecho.error();
        }
        return base;
    }
    if (formato != kFormatoIndice) return danada(ruta, "índice de otro formato");
    if (!revisar || ruta == ":memory:") return base;
    // The check reads the whole file: it runs only when the file changed since it last passed.
    const std::string estado = estadoArchivo(ruta);
    auto revisado = archivos::leer(rutaRevisado(ruta));
    if (revisado && texto::recortarEspacios(texto::quitarSaltos(revisado.valor())) == estado) return base;
    auto revision = base->preparar("PRAGMA quick_check");
    if (!revision) return revision.error();
    auto fila = revision->paso();
    if (!fila) return fila.error();
    if (!fila.valor() || revision->texto(0) != "ok") return danada(ruta, "índice dañado: " + revision->texto(0));
    (void)archivos::escribirTexto(estado, rutaRevisado(ruta), archivos::Escritura::reemplazar);
    return base;
}

ResultadoBD<> olvidar(BaseDatos& base, long long id) {
    for (const char* sql : {"DELETE FROM busqueda WHERE rowid IN (SELECT id FROM alumnos WHERE historico = ?1)",
                            "DELETE FROM alumnos WHERE historico = ?1", "DELETE FROM historicos WHERE id = ?1"}) {
        auto s = base.preparar(sql);
        if (!s) return s.error();
        if (auto r = s->ligar(1, id).correr(); !r) return r;
    }
    return {};
}

ResultadoBD<> escribirEnTransaccion(BaseDatos& base, const AlumnosHistorico& h, const std::string& huella) {
    auto previo = base.preparar("SELECT id FROM historicos WHERE carpeta = ?1");
    if (!previo) return previo.error();
    previo->ligar(1, h.carpeta);
    auto hay = previo->paso();
    if (!hay) return hay.error();
    if (hay.valor())
        if (auto r = olvidar(base, previo->entero(0)); !r) return r;

    auto historico = base.preparar("INSERT INTO historicos(carpeta, anio, huella) VALUES (?1, ?2, ?3)");
    if (!historico) return historico.error();
    if (auto r = historico->ligar(1, h.carpeta).ligar(2, h.anio).ligar(3, huella).correr(); !r) return r;
    const long long idHistorico = base.ultimoId();

    auto alumno =
        base.preparar("INSERT INTO alumnos(historico, clave, nombre, salon, documentos) VALUES (?1, ?2, ?3, ?4, ?5)");
    auto busqueda = base.preparar("INSERT INTO busqueda(rowid, clave, nombre) VALUES (?1, ?2, ?3)");
    if (!alumno) return alumno.error();
    if (!busqueda) return busqueda.error();
    std::string documentos;
    for (const auto& a : h.alumnos) {
        documentos.clear();
        for (const auto& d : a.documentos) {
            if (!documentos.empty()) documentos += '\n';
            documentos.append(h.carpeta).append("/").append(d);
        }
        alumno->reiniciar();
        if (auto r = alumno->ligar(1, idHistorico)
                         .ligar(2, a.id)
                         .ligar(3, a.nombre)
                         .ligar(4, a.salon)
                         .ligar(5, documentos)
                         .correr();
            !r)
            return r;
        busqueda->reiniciar();
        if (auto r = busqueda->ligar(1, base.ultimoId()).ligar(2, a.id).ligar(3, a.nombre).correr(); !r) return r;
    }
    return {};
}

// One historic's students in place of what the index held of it, all at once.
ResultadoBD<> escribirHistorico(BaseDatos& base, const fs::path& historico) {
    const std::string huella = huellaHistorico(historico);
    const AlumnosHistorico h = leerAlumnosHistorico(historico);
    if (auto r = base.ejecutar("BEGIN IMMEDIATE"); !r) return r;
    auto escrito = escribirEnTransaccion(base, h, huella);
    if (!escrito) {
        (void)base.ejecutar("ROLLBACK");
        return escrito;
    }
    return base.ejecutar("COMMIT");
}

// The index made to match the historics on disk: the new and changed indexed, the gone forgotten.
ResultadoBD<> ponerAlDia(BaseDatos& base, const fs::path& raiz) {
    auto lista = listarHistoricos(raiz);
    if (!lista) return FalloBD{lista.error()};
    std::map<std::string, std::pair<long long, std::string>> indexados;
    {
        auto s = base.preparar("SELECT id, carpeta, huella FROM historicos");
        if (!s) return s.error();
        while (true) {
            auto fila = s->paso();
            if (!fila) return fila.error();
            if (!fila.valor()) break;
            indexados[s->texto(1)] = {s->entero(0), s->texto(2)};
        }
    }
    for (const auto& h : lista.valor()) {
        const std::string carpeta = utf8DeRuta(h.filename());
        auto it = indexados.find(carpeta);
        if (it == indexados.end() || it->second.second != huellaHistorico(h))
            if (auto r = escribirHistorico(base, h); !r) return r;
        if (it != indexados.end()) indexados.erase(it);
    }
    for (const auto& [carpeta, indexado] : indexados) {
        if (auto r = base.ejecutar("BEGIN IMMEDIATE"); !r) return r;
        if (auto r = olvidar(base, indexado.first); !r) {
            (void)base.ejecutar("ROLLBACK");
            return r;
        }
        if (auto r = base.ejecutar("COMMIT"); !r) return r;
    }
    return {};
}

void quitarIndice(const fs::path& ruta) {
    std::error_code ec;
    for (const char* sufijo : {"", "-journal", "-wal", "-shm", ".revisado"}) {
        fs::path r = ruta;
        r += sufijo;
        fs::remove(r, ec);
    }
}

// A new index in a file beside the old one, renamed over it once whole.
Resultado<int> construirNuevo(const fs::path& raiz) {
    const fs::path ruta = rutaIndice(raiz);
    fs::path nuevo = ruta;
    nuevo += ".nuevo-" + std::to_string(idProceso());
    quitarIndice(nuevo);
    int alumnos = 0;
    {
        auto base = abrirIndice(nuevo, false);
        if (!base) return base.error().fallo;
        if (auto r = ponerAlDia(base.valor(), raiz); !r) {
            quitarIndice(nuevo);
            return r.error().fallo;
        }
        auto cuenta = base->preparar("SELECT count(*) FROM alumnos");
        if (cuenta && cuenta->paso()) alumnos = static_cast<int>(cuenta->entero(0));
    }
    // A journal left by a killed writer of the old file must not be taken for the new one's.
    fs::path diario = ruta;
    diario += "-journal";
    std::error_code ec;
    fs::remove(diario, ec);
    fs::rename(nuevo, ruta, ec);
    if (ec) {
        quitarIndice(nuevo);
        return Fallo{utf8DeRuta(ruta), ec.message()};
    }
    fs::remove(rutaRevisado(ruta), ec);
    return alumnos;
}

// Runs `accion` on the index, first brought up to date when `alDia`. A damaged index is rebuilt
// from the historics and the action run again. A search in an archive whose own folder cannot
// be written (a backup disk mounted read-only) gets an index in memory for this once.
template <class T, class Accion>
Resultado<T> conIndice(const fs::path& raiz, bool alDia, bool enMemoriaSiFalla, Accion accion) {
    const fs::path ruta = rutaIndice(raiz);
    (void)archivos::crearCarpeta(ruta.parent_path());
    auto intentar = [&](const fs::path& donde, bool sincronizar) -> ResultadoBD<T> {
        auto base = abrirIndice(donde, alDia);
        if (!base) return base.error();
        if (sincronizar)
            if (auto r = ponerAlDia(base.valor(), raiz); !r) return r.error();
        return accion(base.valor());
    };
    auto hecho = intentar(ruta, alDia);
    if (!hecho && hecho.error().danada) {
        // Never read on: made anew from the historics.
        if (auto nuevo = construirNuevo(raiz); nuevo) hecho = intentar(ruta, false);
    }
    if (hecho) return std::move(hecho).valor();
    if (!enMemoriaSiFalla) return hecho.error().fallo;
    auto enMemoria = intentar(":memory:", true);
    if (!enMemoria) return enMemoria.error().fallo;
    return std::move(enMemoria).valor();
}

bool conLetraOCifra(std::string_view palabra) {
    return std::any_of(palabra.begin(), palabra.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

}  // namespace

fs::path rutaIndice(const fs::path& raiz) { return raiz / archivos::kCarpetaPropia / kArchivoIndice; }

std::string consultaFts(std::string_view texto) {
    std::string consulta;
    std::size_t i = 0;
    while (i < texto.size()) {
        auto esSeparador = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"'; };
        while (i < texto.size() && esSeparador(texto[i])) ++i;
        std::size_t fin = i;
        while (fin < texto.size() && !esSeparador(texto[fin])) ++fin;
        const std::string_view palabra = texto.substr(i, fin - i);
        i = fin;
        if (!conLetraOCifra(palabra)) continue;
        if (!consulta.empty()) consulta += ' ';
        consulta.append("\"").append(palabra).append("\"*");
    }
    return consulta;
}

Resultado<Busqueda> buscarAlumnos(const fs::path& raiz, std::string_view texto, const std::optional<std::string>& anio,
                                  std::size_t limite) {
    const std::string consulta = consultaFts(texto);
    std::error_code ec;
    if (consulta.empty() || !fs::is_directory(raiz, ec)) return Busqueda{};
    return conIndice<Busqueda>(raiz, true, true, [&](BaseDatos& base) -> ResultadoBD<Busqueda> {
        auto s = base.preparar(
            "SELECT h.carpeta, h.anio, a.salon, a.nombre, a.clave, a.documentos"
            " FROM busqueda JOIN alumnos a ON a.id = busqueda.rowid JOIN historicos h ON h.id = a.historico"
            " WHERE busqueda MATCH ?1 AND (?2 IS NULL OR h.anio = ?2)"
            " ORDER BY a.nombre, h.anio, a.salon LIMIT ?3");
        if (!s) return s.error();
        std::optional<std::string_view> filtro;
        if (anio) filtro = *anio;
        s->ligar(1, consulta).ligarOpcional(2, filtro).ligar(3, static_cast<long long>(limite) + 1);
        Busqueda b;
        while (true) {
            auto fila = s->paso();
            if (!fila) return fila.error();
            if (!fila.valor()) break;
            if (b.hallazgos.size() == limite) {
                b.recortada = true;
                break;
            }
            Hallazgo h{s->texto(1), s->texto(2), s->texto(3), s->texto(4), raiz / rutaDesdeUtf8(s->texto(0)), {}};
            const std::string todas = s->texto(5);
            std::string_view rutas = todas;
            while (!rutas.empty()) {
                auto salto = rutas.find('\n');
                h.documentos.push_back(raiz / rutaDesdeUtf8(rutas.substr(0, salto)));
                if (salto == std::string_view::npos) break;
                rutas.remove_prefix(salto + 1);
            }
            std::sort(h.documentos.begin(), h.documentos.end());
            b.hallazgos.push_back(std::move(h));
        }
        return b;
    });
}

Resultado<> indexarHistorico(const fs::path& raiz, const fs::path& historico) {
    auto hecho = conIndice<bool>(raiz, false, false, [&](BaseDatos& base) -> ResultadoBD<bool> {
        if (auto r = escribirHistorico(base, historico); !r) return r.error();
        return true;
    });
    if (!hecho) return hecho.error();
    return {};
}

Resultado<int> reconstruirIndice(const fs::path& raiz) {
    if (auto hecha = archivos::crearCarpeta(raiz / archivos::kCarpetaPropia); !hecha) return hecha.error();
    return construirNuevo(raiz);
}

}  // namespace orvendal
