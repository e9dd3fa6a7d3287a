#!/usr/bin/env bash
# Makes the Windows installer with NSIS: stages the programs, the DLLs they need (followed with
# objdump), Qt's Windows platform plugin and style, then runs makensis on empaquetado/windows/orvendal.nsi.
#   scripts/windows/instalador.sh VERSION PREFIX ICON OUTPUT.exe PROGRAM.exe...
set -euo pipefail
aqui="$(cd "$(dirname "$0")" && pwd)"
raiz="$(cd "$aqui/../.." && pwd)"
version="$1" prefijo="$2" icono="$3" salida="$4"
shift 4
etapa="$(dirname "$salida")/instalador"
rm -rf "$etapa"
mkdir -p "$etapa/platforms" "$etapa/styles"
cp "$@" "$etapa/"
cp "$prefijo/plugins/platforms/qwindows.dll" "$etapa/platforms/"
# The native look of buttons and lists; without it Qt falls back to its own Windows style.
estilo="$prefijo/plugins/styles/qwindowsvistastyle.dll"
[ -f "$estilo" ] && cp "$estilo" "$etapa/styles/"
"$aqui/dlls.sh" "$prefijo" "$etapa"/*.exe "$etapa"/platforms/*.dll "$etapa"/styles/*.dll 2>/dev/null | sort -u |
  while read -r dll; do cp "$dll" "$etapa/"; done
x86_64-w64-mingw32-strip --strip-unneeded "$etapa"/*.exe "$etapa"/*.dll "$etapa"/platforms/*.dll "$etapa"/styles/*.dll 2>/dev/null || true
cp "$raiz/LICENSE" "$etapa/LICENSE.txt"
cp "$icono" "$etapa/orvendal.ico"

# What the installer writes and what its uninstaller removes: the same list of files.
listas="$(dirname "$salida")/instalador-listas"
mkdir -p "$listas"
: >"$listas/instalar.nsh"
: >"$listas/quitar.nsh"
(cd "$etapa" && find . -type f | sed 's|^\./||' | sort) | while read -r f; do
  w="${f//\//\\}"
  d="$(dirname "$f")"
  if [ "$d" = . ]; then
    echo "SetOutPath \"\$INSTDIR\"" >>"$listas/instalar.nsh"
  else
    echo "SetOutPath \"\$INSTDIR\\${d//\//\\}\"" >>"$listas/instalar.nsh"
  fi
  echo "File \"$etapa/$f\"" >>"$listas/instalar.nsh"
  echo "Delete \"\$INSTDIR\\$w\"" >>"$listas/quitar.nsh"
done
echo "SetOutPath \"\$INSTDIR\"" >>"$listas/instalar.nsh"

makensis -V2 -NOCD -DVERSION="$version" -DORIGEN="$etapa" -DICONO="$icono" -DSALIDA="$salida" \
  -DLISTA_INSTALAR="$listas/instalar.nsh" -DLISTA_QUITAR="$listas/quitar.nsh" "$raiz/empaquetado/windows/orvendal.nsi"
echo "$salida"
