#pragma once

// Scripts that stand in for the programs a test needs started: /bin/sh scripts, and on Windows,
// which runs none, batch files.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apoyo/Entorno.h"

namespace orvendal::pruebas {

// An executable script at `ruta`.
inline void guion(const fs::path& ruta, const std::string& cuerpo) {
    escribir(ruta, "#!/bin/sh\n" + cuerpo);
    fs::permissions(ruta, fs::perms::owner_all);
}

// The lines of a file; none when it is not there.
inline std::vector<std::string> lineas(const fs::path& archivo) {
    std::vector<std::string> l;
    if (!fs::exists(archivo)) return l;
    std::istringstream texto(leer(archivo));
    for (std::string linea; std::getline(texto, linea);) {
        if (linea.ends_with('\r')) linea.pop_back();  // cmd.exe's echo
        l.push_back(linea);
    }
    return l;
}

#if defined(_WIN32)
// Windows runs no scripts of /bin/sh: a batch file at `ruta`.cmd, its lines ended with "\r\n" as
// cmd.exe reads them; the batch file's path comes back.
inline fs::path guionCmd(const fs::path& ruta, const std::vector<std::string>& lineas) {
    fs::path archivo = ruta;
    archivo += ".cmd";
    std::string texto = "@echo off\r\n";
    for (const auto& l : lineas) texto.append(l).append("\r\n");
    escribir(archivo, texto);
    return archivo;
}
// The lines that append `texto` to `archivo` as one line. cmd.exe's ">>" is no atomic append, and
// two commands run at once: a folder made beside it is the lock. "(call )" clears the error level,
// which a mkdir that works leaves as it was. A batch file that appends twice names each place
// (`etiqueta`) apart: a goto finds the first label of its name.
inline std::vector<std::string> anotarCmd(const fs::path& archivo, const std::string& texto,
                                          const std::string& etiqueta = "cerrojo") {
    const std::string cerrojo = archivo.string() + ".cerrojo";
    return {":" + etiqueta,
            "(call )",
            "mkdir \"" + cerrojo + "\" 2>nul",
            "if errorlevel 1 goto " + etiqueta,
            ">>\"" + archivo.string() + "\" echo " + texto,
            "rmdir \"" + cerrojo + "\""};
}
// The command line the print command setting takes to run a batch file with the page after it.
inline std::string comandoCmd(const fs::path& archivo) {
    return std::string("C:\\windows\\system32\\cmd.exe /d /c ").append(archivo.string());
}
// How a batch file's line starts the helper that sleeps as long as its argument says, in seconds
// (a fraction too): cmd.exe sleeps no less than a second.
inline std::string esperaCmd() {
    return "\"" + (fs::path(ORVENDAL_BIN) / "orvendal-prueba-espera.exe").make_preferred().string() + "\"";
}
#endif

}  // namespace orvendal::pruebas
