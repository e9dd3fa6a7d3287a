#!/usr/bin/env bash
# Takes the README's pictures of the window: the real program under Xvfb against the sample
# service, driven with xdotool. Writes doc/ventana-login.png, doc/ventana-historicos.png and
# doc/ventana-descarga.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh >/dev/null
scripts/dependencias.sh xvfb xauth xdotool imagemagick fonts-dejavu-core
mkdir -p doc
trabajo=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$trabajo" /tmp/orvendal-capturas' EXIT

build/bin/orvendal-servicio-prueba --puerto 0 >"$trabajo/servicio" &
for _ in $(seq 50); do [ -s "$trabajo/servicio" ] && break; sleep 0.1; done
origen="http://127.0.0.1:$(head -n 1 "$trabajo/servicio")"
# An archive that already holds two historics, so the browser has something to list.
archivo=/tmp/orvendal-capturas/Orvendal
rm -rf /tmp/orvendal-capturas
for h in 57-2024 57-2025; do mkdir -p "$archivo/$h"; done

pantalla=:77
Xvfb $pantalla -screen 0 800x600x24 -nolisten tcp &
sleep 1
export DISPLAY=$pantalla QT_QPA_PLATFORM=xcb
build/bin/orvendal --servicio "$origen" --archivo "$archivo" --pausa-ms 0 &
ventana=""
for _ in $(seq 50); do
  ventana=$(xdotool search --name "Historicos Orvendal" 2>/dev/null | head -n 1) && [ -n "$ventana" ] && break
  sleep 0.2
done
sleep 1
clic() { xdotool mousemove --window "$ventana" "$1" "$2" click 1; sleep 0.4; }
captura() { import -window "$ventana" "$1"; }

clic 370 228 && xdotool type --delay 20 admin
clic 370 268 && xdotool type --delay 20 admin-2026
clic 370 325
sleep 1
captura doc/ventana-login.png
clic 545 155
clic 90 212
sleep 0.5
captura doc/ventana-historicos.png
clic 232 155
clic 525 453
sleep 3
import -window root -crop 623x484+88+58 doc/ventana-descarga.png
echo "doc/ventana-login.png doc/ventana-historicos.png doc/ventana-descarga.png"
