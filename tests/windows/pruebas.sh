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
# The wine session's own processes (wineserver, explorer.exe) keep the standard streams of the
# program that began the session: a test that began it would have its output held open, and ctest
# would wait on it to its time-out. A session begun here, with no streams, lasts the whole run.
scripts/windows/wine.sh "$prefijo" build-windows/bin/orvendal-prueba-espera.exe 86400 </dev/null >/dev/null 2>&1 &
sesion=$!
trap 'kill "$sesion" 2>/dev/null || true' EXIT
scripts/windows/wine.sh "$prefijo" cmd /c exit </dev/null >/dev/null 2>&1
# Under wine a shell verb on a file no program takes returns only once the tests beside it have
# ended (66 s with 16 cores, 270 s with two, against a 300 s time-out; 3 s alone): the shell's tests
# run after the others, alone.
solos='EscritorioWindows\.'
ctest --preset windows -j"${ORVENDAL_WINDOWS_JOBS:-$(nproc)}" -E "^($solos)${pendientes:+|^($pendientes)\$}"
ctest --preset windows -R "^$solos" ${pendientes:+-E "^($pendientes)\$"}
kill "$sesion" 2>/dev/null || true
echo "pruebas: $(grep -cv -e '^#' -e '^$' tests/windows/pendientes.txt) tests left out under wine (tests/windows/pendientes.txt)"
tests/windows/descarga.sh "$prefijo"
tests/windows/instalador.sh "$prefijo"
