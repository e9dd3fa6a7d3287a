#!/usr/bin/env bash
# The Windows build's tests under wine: ctest of build-windows/ (the core's, the CLI's and the
# window's tests, cross-built), the historic downloaded by orvendal-cli.exe compared with the Linux
# one, and the installer installed, used and removed. Needs the native build (build/) for the
# substitute service and the Linux download; scripts/windows.sh --pruebas runs it.
#   tests/windows/pruebas.sh PREFIX
set -euo pipefail
cd "$(dirname "$0")/../.."
prefijo="$1"
cmake --build --preset normal --target orvendal-cli orvendal-servicio-prueba >/dev/null
ctest --preset windows -j"${ORVENDAL_WINDOWS_JOBS:-$(nproc)}"
tests/windows/descarga.sh "$prefijo"
tests/windows/instalador.sh "$prefijo"
