#!/usr/bin/env bash
# The Windows window under wine, on a screen of its own (Xvfb): it opens, and a login typed into it
# reaches the substitute service (the native build's) and succeeds, which the service's request log
# shows by the session values asked after it. Leaves a picture of the window after the login in
# build-windows/ventana-wine.png for a person to look at.
#   tests/windows/ventana.sh PREFIX PROGRAM.exe   (PREFIX "-": an installed program, no DLL path)
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24 -nolisten tcp' "$0" "$@"
fi
prefijo="$1"
exe="$2"
fallar() {
  echo "ventana: $*" >&2
  exit 1
}
. tests/windows/servicio.sh

# A session of the wine prefix begun without a screen (an installer, the CLI) would keep its desktop
# off this one: the window's session begins once that one has ended.
scripts/windows/wine.sh - --esperar-sesion
scripts/windows/wine.sh "$prefijo" "$exe" --servicio "$origen" --archivo 'C:\Orvendal' --pausa-ms 0 &
programa=$!
alTerminar "kill $programa"
ventana=""
for _ in $(seq 300); do
  ventana=$(xdotool search --name "Historicos Orvendal" 2>/dev/null | head -n 1) && [ -n "$ventana" ] && break
  kill -0 "$programa" 2>/dev/null || fallar "$exe terminó sin abrir su ventana"
  sleep 0.2
done
[ -n "$ventana" ] || fallar "$exe no abrió su ventana en 60 s"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$ventana")"
[ "$WIDTH" -ge 500 ] && [ "$HEIGHT" -ge 400 ] || fallar "la ventana mide ${WIDTH}x${HEIGHT}"

# The user box, the password by Tab, and Enter connects.
xdotool mousemove --window "$ventana" 372 258 click 1
sleep 0.5
xdotool type --delay 30 admin
xdotool key Tab
xdotool type --delay 30 admin-2026
xdotool key Return
for _ in $(seq 100); do
  curl -s "$origen/__prueba/registro" >"$trabajo/registro"
  grep -q 'tomarValor' "$trabajo/registro" && break
  sleep 0.2
done
grep -q '/login\.php?.*user=admin' "$trabajo/registro" || fallar "ningún inicio de sesión llegó al servicio"
grep -q 'tomarValor' "$trabajo/registro" || fallar "el inicio de sesión no siguió: $(cat "$trabajo/registro")"
sleep 1
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" build-windows/ventana-wine.png
echo "ventana: abierta (${WIDTH}x${HEIGHT}) y la sesión iniciada desde ella; build-windows/ventana-wine.png"
