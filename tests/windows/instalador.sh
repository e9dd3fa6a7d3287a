#!/usr/bin/env bash
# The installer as a school runs it, under wine: a silent install (/S) into Program Files, the
# Start-menu entry and the uninstaller in place, the installed orvendal-cli.exe answering --version
# and downloading a whole historic with only the DLLs the installer put beside it, the installed
# window opening and logging in, and a silent uninstall leaving nothing of it behind. A wine prefix
# of its own, made fresh and removed after.
#   tests/windows/instalador.sh PREFIX
set -euo pipefail
cd "$(dirname "$0")/../.."
prefijo="$1"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
setup="$PWD/build-windows/OrvendalSetup-$version.exe"
fallar() {
  echo "instalador: $*" >&2
  exit 1
}
[ -f "$setup" ] || fallar "falta $setup: scripts/windows.sh lo hace"
ORVENDAL_WINEPREFIX="$(mktemp -d)/wine"
export ORVENDAL_WINEPREFIX
limpiar() {
  WINEPREFIX="$ORVENDAL_WINEPREFIX" wineserver -k 2>/dev/null || true
  WINEPREFIX="$ORVENDAL_WINEPREFIX" wineserver -w 2>/dev/null || true
  rm -rf "$(dirname "$ORVENDAL_WINEPREFIX")" || true
}
trap limpiar EXIT
wine=(scripts/windows/wine.sh -)

"${wine[@]}" "$setup" /S || fallar "la instalación silenciosa falló"
destino="$ORVENDAL_WINEPREFIX/drive_c/Program Files/Historicos Orvendal"
for f in orvendal.exe orvendal-cli.exe orvendal-imprimir.exe Desinstalar.exe platforms/qwindows.dll; do
  [ -f "$destino/$f" ] || fallar "no instaló $f"
done
menu="$ORVENDAL_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Historicos Orvendal/Historicos Orvendal.lnk"
[ -f "$menu" ] || fallar "no hay entrada en el menú Inicio"
echo "instalador: instalados $(find "$destino" -type f | wc -l) archivos en Program Files"

cli='C:\Program Files\Historicos Orvendal\orvendal-cli.exe'
dicho=$("${wine[@]}" "$cli" --version | tr -d '\r')
[ "$dicho" = "orvendal-cli $version" ] || fallar "orvendal-cli.exe --version dice «$dicho»"
tests/windows/descarga.sh - "$destino/orvendal-cli.exe"
tests/windows/ventana.sh - "$destino/orvendal.exe"

# As Windows' "Apps" runs it: the uninstaller copies itself away and goes on from there, so the
# wine prefix's processes are waited for.
"${wine[@]}" "$destino/Desinstalar.exe" /S || fallar "la desinstalación falló"
WINEPREFIX="$ORVENDAL_WINEPREFIX" wineserver -w || true
[ ! -e "$destino" ] || { find "$destino" >&2; fallar "la desinstalación dejó archivos"; }
[ ! -e "$(dirname "$menu")" ] || fallar "la desinstalación dejó la entrada del menú Inicio"
echo "instalador: instalado en silencio, usado y desinstalado"
