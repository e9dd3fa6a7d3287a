#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "historico/RegistroDescarga.h"
#include "plataforma/Resultado.h"

namespace orvendal {

// What the historic browser shows beside a historic's name: "completo", "faltan 12",
// "modificado", "faltan 12, modificado", "sin registro" (stored before records were kept, or
// copied without its .orvendal folder), "en uso" (another run is writing it), "ilegible".
struct EstadoHistorico {
    int faltan = 0;           // files missing, empty or outside, and items the last run failed
    bool modificado = false;  // a file differs from the manifest
    bool sinRegistro = false;
    bool ocupado = false;
    bool ilegible = false;

    bool completo() const { return faltan == 0 && !modificado && !sinRegistro && !ocupado && !ilegible; }
    std::string texto() const;
};

// A reference that does not lead where it should, and the pages that hold it.
struct ReferenciaRota {
    std::string destino;  // the file, relative to the historic; or the reference as written
    std::vector<std::string> paginas;
};

// Everything a full check of one historic found.
struct Verificacion {
    std::filesystem::path historico;  // the folder or the zip file checked
    std::string nombre;               // the historic's folder name
    std::optional<Fallo> ilegible;    // it could not be read at all
    bool ocupado = false;             // another run was writing it: nothing was checked
    bool conRegistro = false;
    int paginas = 0;
    int referencias = 0;
    int archivos = 0;
    std::vector<ReferenciaRota> faltantes;  // no such file in the historic
    std::vector<ReferenciaRota> vacios;     // the file is there and empty
    std::vector<ReferenciaRota> fuera;      // leads out of the historic: a path or a network address
    // The student information pages keep the service's addresses: so they are stored, not a fault.
    std::vector<ReferenciaRota> delServicio;
    std::vector<FalloRegistrado> fallidos;   // what the last run failed, from its record
    std::vector<std::string> modificados;    // bytes other than the manifest's
    std::vector<std::string> desaparecidos;  // in the manifest, not on disk
    int sinRegistrar = 0;                    // files stored since the record (by a batch), not in it

    EstadoHistorico estado() const;
};

// The full check of a historic's folder: every page read with the HTML parser, every relative
// src, href and CSS url() followed, every file's SHA-256 against the manifest.
Verificacion verificarHistorico(const std::filesystem::path& historico);
// The same for a zip written by exportarHistorico (or any zip of a historic's folder).
Verificacion verificarZip(const std::filesystem::path& zip);
// By its name: a .zip file is read as one, anything else as a folder.
Verificacion verificar(const std::filesystem::path& historicoOZip);

// What a check found, a line each, grouped by kind as `verificar` prints it: first "<historic>:
// <state>", then the counts and each group's title with its items below, indented.
std::vector<std::string> informeVerificacion(const Verificacion& verificacion);

// The browser's column, quick enough for every historic as the list opens: from the record and
// the files' sizes and times alone (no page is read, no digest made). A file copied without its
// time shows as modified here; verificarHistorico() tells.
EstadoHistorico estadoRapido(const std::filesystem::path& historico);

// Whether a process holds the historic's lock right now.
bool historicoOcupado(const std::filesystem::path& historico);

}  // namespace orvendal
