#!/usr/bin/env bash
# Draws the program's PNG icons again from src/ventana/recursos/orvendal.svg, at the sizes the
# package installs (the window's resources hold the same files). Run it after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh librsvg2-bin
# The sizes are the build's list (ORVENDAL_LADOS_ICONO in CMakeLists.txt).
lados=$(sed -n 's/^set(ORVENDAL_LADOS_ICONO \([0-9 ]*\))$/\1/p' CMakeLists.txt)
[ -n "$lados" ] || { echo "iconos: ORVENDAL_LADOS_ICONO not found in CMakeLists.txt" >&2; exit 1; }
for lado in $lados; do
  rsvg-convert -w "$lado" -h "$lado" src/ventana/recursos/orvendal.svg -o "src/ventana/recursos/orvendal-$lado.png"
  echo "src/ventana/recursos/orvendal-$lado.png"
done
