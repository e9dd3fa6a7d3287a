#!/usr/bin/env bash
# The Windows build's tests under wine: ctest of build-windows/ (the core's, the CLI's and the
# window's tests, cross-built), the historic downloaded by orvendal-cli.exe compared with the Linux
# one, and the installer installed, used (the CLI's download, the window's login) and removed.
# Needs the native build (build/) for the substitute service and the Linux download;
# scripts/windows.sh --pruebas runs it.
#   tests/windows/pruebas.sh PREFIX
set -euo pipefail
cd "$(dirname "$0")/../.."
prefijo="$1"
# The window's check drives it on a screen of its own.
scripts/dependencias.sh xvfb xauth xdotool imagemagick curl
cmake --build --preset normal --target orvendal-cli orvendal-servicio-prueba >/dev/null
# What does not pass under wine yet is listed, with why, in tests/windows/pendientes.txt.
pendientes=$(grep -v -e '^#' -e '^$' tests/windows/pendientes.txt | sed 's/\./\\./g' | paste -sd'|')
ctest --preset windows -j"${ORVENDAL_WINDOWS_JOBS:-$(nproc)}" ${pendientes:+-E "^($pendientes)\$"}
echo "pruebas: $(grep -cv -e '^#' -e '^$' tests/windows/pendientes.txt) tests left out under wine (tests/windows/pendientes.txt)"
tests/windows/descarga.sh "$prefijo"
tests/windows/instalador.sh "$prefijo"
