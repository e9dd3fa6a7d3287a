#!/usr/bin/env bash
# Draws the program's PNG icons again from src/app/recursos/orvendal.svg, at the sizes the
# package installs (the window's resources hold the same files). Run it after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh librsvg2-bin
for lado in 48 64 128 256; do
  rsvg-convert -w "$lado" -h "$lado" src/app/recursos/orvendal.svg -o "src/app/recursos/orvendal-$lado.png"
done
echo src/app/recursos/orvendal-{48,64,128,256}.png
