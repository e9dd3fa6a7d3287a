#!/usr/bin/env bash
# The Windows build in one command, on a Debian 12 machine: installs what is missing (mingw-w64,
# wine, NSIS, icoutils, the host's Qt tools), builds the Windows libraries from Debian's source
# packages into a cache outside the clone (reused while their versions stay the same), cross-builds
# into build-windows/ (preset `windows`) and makes build-windows/OrvendalSetup-VERSION.exe.
#   scripts/windows.sh            the installer
#   scripts/windows.sh --pruebas  the same, then the tests under wine (tests/windows/pruebas.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh g++-mingw-w64-x86-64-posix wine wine64 nsis icoutils dpkg-dev cmake ninja-build make \
  pkg-config perl tcl xz-utils ca-certificates googletest libcli11-dev nlohmann-json3-dev qt6-base-dev \
  qt6-base-dev-tools
prefijo="$(scripts/windows/bibliotecas.sh)"
# Libraries of other versions stay cached for another clone that may still use them; those no run
# has used for 30 days are removed.
touch "$prefijo/.usado"
for viejo in "$(dirname "$prefijo")"/????????????????; do
  [ -d "$viejo" ] && [ "$viejo" != "$prefijo" ] || continue
  usado="$viejo/.usado"
  [ -e "$usado" ] || usado="$viejo"
  [ -n "$(find "$usado" -maxdepth 0 -newermt '30 days ago')" ] && continue
  echo "windows.sh: removing Windows libraries unused for 30 days: $viejo" >&2
  rm -rf "$viejo"
done
# Another prefix (new library versions) leaves the cache's found paths stale: configure afresh.
fresco=()
cache=build-windows/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qxF "ORVENDAL_WINDOWS_PREFIX:UNINITIALIZED=$prefijo" "$cache" &&
  ! grep -qxF "ORVENDAL_WINDOWS_PREFIX:PATH=$prefijo" "$cache"; then
  fresco=(--fresh)
fi
cmake --preset windows "${fresco[@]}" -DORVENDAL_WINDOWS_PREFIX="$prefijo" >/dev/null
cmake --build --preset windows -j"${ORVENDAL_WINDOWS_JOBS:-$(nproc)}"
cmake --build --preset windows --target instalador
[ "${1:-}" = --pruebas ] || exit 0
tests/windows/pruebas.sh "$prefijo"
