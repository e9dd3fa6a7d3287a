#!/usr/bin/env bash
# Runs a Windows program under wine64 with the libraries' DLLs on its path: ctest's emulator for the
# cross-built tests, and the scripts' way to run the programs.
#   scripts/windows/wine.sh PREFIX PROGRAM.exe [ARGS...]
#   scripts/windows/wine.sh - --esperar-sesion   waits until the wine prefix's programs have ended
# PREFIX "-" gives the program no DLL path: an installed program must find its DLLs beside itself.
# The wine prefix is the project's own (ORVENDAL_WINEPREFIX, else in the user's cache), made on first
# use; the user's ~/.wine is left alone.
set -euo pipefail
prefijo="$1"
shift
export WINEPREFIX="${ORVENDAL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/orvendal-windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts, no menu entries written into the host's desktop.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
if [ "$prefijo" = - ]; then
  unset WINEPATH
else
  export WINEPATH="Z:${prefijo//\//\\}\\bin"
  # The tests' openssl.exe: its built-in configuration path is a Linux one.
  export OPENSSL_CONF="Z:${prefijo//\//\\}\\ssl\\openssl.cnf"
fi
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64 || command -v wine)"

if [ ! -f "$WINEPREFIX/.listo" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Tests start in parallel: one makes the prefix, the others wait for it.
  exec 9>"$WINEPREFIX.cerrojo"
  flock 9
  if [ ! -f "$WINEPREFIX/.listo" ]; then
    "$wine" wineboot -i >/dev/null 2>&1 || true
    # A crash ends the program with its code instead of waiting on a dialog.
    "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w 2>/dev/null || wineserver -w 2>/dev/null || true
    touch "$WINEPREFIX/.listo"
  fi
  flock -u 9
  exec 9>&-
fi
if [ "${1:-}" = --esperar-sesion ]; then
  /usr/lib/wine/wineserver -w 2>/dev/null || wineserver -w 2>/dev/null || true
  exit 0
fi
exec "$wine" "$@"
