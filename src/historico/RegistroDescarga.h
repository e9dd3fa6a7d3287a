#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "plataforma/Huella.h"
#include "plataforma/Resultado.h"

namespace orvendal {

// The record of a historic's last download, in its .orvendal folder: registro.txt, one
// "key=value" a line (README, "The record of a run"). Every path is relative to the historic,
// with '/' between folders.
inline constexpr const char* kArchivoRegistro = "registro.txt";
// One line per run, appended: when, who, the version, how much and how many failed.
inline constexpr const char* kArchivoEjecuciones = "ejecuciones.txt";
inline constexpr int kFormatoRegistro = 1;

struct FalloRegistrado {
    std::string ruta;  // the file it was for; empty for a list
    std::string que;   // the address (or file) that failed
    std::string motivo;
};

struct AlumnoRegistrado {
    std::string archivo;  // the base of the student's file names (the id made a file-name component)
    std::string id;       // UTF-8
    std::string nombre;   // UTF-8
};

struct RegistroDescarga {
    std::string cuando;  // UTC, "2026-12-18T10:22:03Z"
    std::string usuario;
    std::string version;
    std::string servicio;
    bool soloFaltantes = false;
    bool cancelada = false;  // stopped before its end: only what it got to is recorded
    int elementos = 0;
    std::vector<std::string> guardados;
    std::vector<FalloRegistrado> fallidos;
    std::vector<std::string> ausentes;  // files the service said it has not
    std::vector<AlumnoRegistrado> alumnos;
    std::map<std::string, Huella> manifiesto;
};

std::string serializarRegistro(const RegistroDescarga& registro);
// The same text handed on in pieces of about 64 KiB, in order.
void serializarRegistro(const RegistroDescarga& registro, const std::function<void(std::string_view)>& trozo);
// Lines it does not know are passed over; a record of another format fails.
Resultado<RegistroDescarga> leerRegistroTexto(std::string_view texto);

// The students of a record's text alone, without reading the rest of it.
std::vector<AlumnoRegistrado> alumnosDelRegistro(std::string_view texto);
// The same from a historic's record file, read without holding its manifest; none without one.
std::vector<AlumnoRegistrado> alumnosDelRegistroDe(const std::filesystem::path& historico);

std::filesystem::path rutaRegistro(const std::filesystem::path& historico);
// The historic's record; nothing when it has none. Not `entero`, without the files stored and the
// manifest, and read by blocks: the file's text is never held whole.
Resultado<std::optional<RegistroDescarga>> leerRegistro(const std::filesystem::path& historico, bool entero = true);
struct BaseManifiesto;
// Replaces the record atomically and adds the run's line to the list of runs. With `calcular`, the
// record's manifest is the one calcularManifiesto(historico, *calcular) makes, written as it is
// made and never held whole (none when the historic cannot be walked), not the one in `registro`.
Resultado<> guardarRegistro(const std::filesystem::path& historico, const RegistroDescarga& registro,
                            const BaseManifiesto* calcular = nullptr);

// Files the program stored in the historic after its record (a batch re-storing pages, with its
// images): the manifest takes their digests as they are now, so that they are not taken for files
// changed by someone else, and an item the last run failed that is now stored is no longer
// failed. Only the record is replaced (atomically); no run is added to the list of runs. A
// historic without a record is left without one; a path that cannot be read stays as it was.
Resultado<> registrarGuardados(const std::filesystem::path& historico, const std::vector<std::string>& relativas);

// What the manifest starts from: the last one, the files this run wrote, and whether the files
// of the last one that are gone stay in it (a repair, which restores only what failed) or not
// (a whole run, which makes the historic anew). `escritos` are files this run wrote with their
// digests as written (from the run's notes); those still there are moved into the manifest.
struct BaseManifiesto {
    const std::map<std::string, Huella>* anterior = nullptr;
    const std::unordered_set<std::string>* reescritos = nullptr;
    bool conservarDesaparecidos = false;
    std::map<std::string, HuellaEscrita>* escritos = nullptr;
};

// The historic's files as the manifest has them: every regular file under the historic but its
// .orvendal folder and temporary files, each with its SHA-256. A file this run wrote has the
// digest of the bytes it wrote, not read again. A file of the last manifest this run did not
// write keeps the digest it had there, so that a change made after the program wrote it stays
// seen; any other is read.
Resultado<std::map<std::string, Huella>> calcularManifiesto(const std::filesystem::path& historico,
                                                            const BaseManifiesto& base = {});
// The same handed on file by file, in the order of their paths, without holding them.
Resultado<> recorrerManifiesto(const std::filesystem::path& historico, const BaseManifiesto& base,
                               const std::function<void(const std::string&, const Huella&)>& cadaUna);

// Whether a path relative to a historic is the program's own (its .orvendal folder) or a temporary file.
bool esPropio(std::string_view relativa);

// Calls `cadaUno` with each regular file of the historic that is not the program's own: its path
// relative to the historic (with "/") and its full path. Fails when the folder cannot be walked.
Resultado<> recorrerHistorico(const std::filesystem::path& historico,
                              const std::function<void(const std::string&, const std::filesystem::path&)>& cadaUno);

// UTC now, as the record writes it.
std::string ahoraUtc();

}  // namespace orvendal
