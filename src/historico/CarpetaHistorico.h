#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "plataforma/Archivos.h"
#include "plataforma/Resultado.h"

namespace orvendal {

struct Sesion;

// A component leaves room for the ending its callers put after it (".html", "-alumno.jpg").
inline constexpr std::size_t kLargoComponente = archivos::kLargoNombre - 15;

// A service value made fit to be one file or folder name: CR and LF, the characters
// < > : " / \ | ? *, control characters (C1 ones too, judged after the conversion) and every ".."
// removed (a lone "." too), taken from Windows-1252 to UTF-8, cut at a character boundary to
// kLargoComponente bytes, its extension kept, and ended as the system stores a name (on Windows
// without final dots and spaces). The result never leaves the folder it is put in.
std::string componente(std::string_view valor);

// The folders of a historic, spelled as they are everywhere.
namespace carpeta {
inline constexpr const char* kArchivos = "archivos";
inline constexpr const char* kJscript = "jscript";
inline constexpr const char* kConfig = "config";
inline constexpr const char* kImages = "images";
inline constexpr const char* kLabels = "labels";
inline constexpr const char* kSalones = "salones";
inline constexpr const char* kConsolidadoN = "consolidadoN";
inline constexpr const char* kConsolidadoF = "consolidadoF";
inline constexpr const char* kInfoFinal = "infoFinal";
inline constexpr const char* kCertificados = "certificados";
inline constexpr const char* kMatriculas = "matriculas";
inline constexpr const char* kInfoAlumnos = "infoAlumnos";
inline constexpr const char* kFotos = "fotos";
inline constexpr const char* kBoletines = "boletines";
inline constexpr const char* kPazYSalvos = "pazysalvos";
inline constexpr const char* kObservador = "observador";
inline constexpr const char* kPlanillaT = "planillaT";
}  // namespace carpeta

// The historic's folder name: idcolegio, "-" and anoActual, each made a component, the whole cut
// to archivos::kLargoNombre bytes and ended as the system stores a name.
std::string nombreHistorico(const Sesion& sesion);
// The historic's folder under the archive root.
std::filesystem::path carpetaHistorico(const std::filesystem::path& raiz, const Sesion& sesion);

// Creates the archive root, then each folder from it down to `carpeta`, one step at a time.
// Fails when `carpeta` is not a folder afterwards, with the reason of the step that failed.
Resultado<> crearCarpetas(const std::filesystem::path& raiz, const std::filesystem::path& carpeta);

}  // namespace orvendal
