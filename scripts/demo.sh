#!/usr/bin/env bash
# The main job on the bundled sample service: starts it on a free loopback port, logs in as the
# sample secretary and downloads the school's whole historic into historico-muestra/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh >/dev/null
salida=$(mktemp)
build/bin/orvendal-servicio-prueba --puerto 0 >"$salida" &
servicio=$!
trap 'kill $servicio 2>/dev/null; rm -f "$salida"' EXIT
for _ in $(seq 50); do [ -s "$salida" ] && break; sleep 0.1; done
puerto=$(head -n 1 "$salida")
echo "Servicio de prueba en http://127.0.0.1:$puerto" >&2
archivo="$PWD/historico-muestra"
resultado=0
ORVENDAL_CLAVE='Señal2026' build/bin/orvendal-cli --servicio "http://127.0.0.1:$puerto" \
  --archivo "$archivo" --pausa-ms 0 descargar --usuario secretaria >"$salida.fin" || resultado=$?
cat "$salida.fin"
carpeta=$(tail -n 1 "$salida.fin")
rm -f "$salida.fin"
[ -f "$carpeta/index.html" ] && echo "Abra en el navegador: file://$carpeta/index.html"
exit $resultado
