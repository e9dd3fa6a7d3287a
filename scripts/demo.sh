#!/usr/bin/env bash
# The main job on the bundled sample service: starts it on a free loopback port and logs in as
# the sample secretary.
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
ORVENDAL_CLAVE='Señal2026' build/bin/orvendal-cli --servicio "http://127.0.0.1:$puerto" \
  --archivo "$PWD/historico-muestra" --pausa-ms 0 login --usuario secretaria
