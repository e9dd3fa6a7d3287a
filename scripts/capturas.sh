#!/usr/bin/env bash
# Takes the README's pictures of the window: the real program under Xvfb against the sample
# service, driven with xdotool. Writes doc/ventana-login.png, doc/ventana-historicos.png,
# doc/ventana-descarga.png and doc/ventana-impresion-12pt.png; the last at a 12-point
# application font, given to Qt as a KDE desktop's font setting (kdeglobals), as a user's would be.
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
ventana=""
programa=""
abrir() {
  build/bin/orvendal --servicio "$origen" --archivo "$archivo" --pausa-ms 0 &
  programa=$!
  ventana=""
  for _ in $(seq 50); do
    ventana=$(xdotool search --name "Historicos Orvendal" 2>/dev/null | head -n 1) && [ -n "$ventana" ] && break
    sleep 0.2
  done
  sleep 1
}
clic() { xdotool mousemove --window "$ventana" "$1" "$2" click 1; sleep 0.4; }
captura() { import -window "$ventana" "$1"; }
# The user box, then the password by Tab, and Enter in it connects.
entrar() {
  clic 372 258 && xdotool type --delay 20 admin
  xdotool key Tab && xdotool type --delay 20 admin-2026
  xdotool key Return
  sleep 1
}

abrir
entrar
captura doc/ventana-login.png
clic 544 153
clic 90 205
sleep 0.5
captura doc/ventana-historicos.png
clic 236 153
clic 536 450
sleep 3
# The closing box is a window of its own: the picture is the screen where the window lies.
eval "$(xdotool getwindowgeometry --shell "$ventana")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" doc/ventana-descarga.png
kill "$programa"
wait "$programa" 2>/dev/null || true

mkdir -p "$trabajo/config"
printf '[General]\nfont=Sans Serif,12,-1,5,50,0,0,0,0,0\n' >"$trabajo/config/kdeglobals"
XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME="$trabajo/config" abrir 2>/dev/null
entrar
clic 390 155
clic 90 222
captura doc/ventana-impresion-12pt.png
echo "doc/ventana-login.png doc/ventana-historicos.png doc/ventana-descarga.png doc/ventana-impresion-12pt.png"
