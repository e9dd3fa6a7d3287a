#!/usr/bin/env bash
# The whole download of a generated school (500 students, 40 classrooms, 30 subjects) with no
# pause, beside a plain sequential client (one curl process, the same headers, one connection per
# request) fetching the very requests the program made; then page localisation beside sed.
# ALUMNOS, SALONES, MATERIAS size the school; CONEXIONES=N runs the program's fast mode.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh >/dev/null
scripts/dependencias.sh curl time bc sed
trabajo=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$trabajo"' EXIT

build/bin/orvendal-servicio-prueba --puerto 0 --alumnos "${ALUMNOS:-500}" --salones "${SALONES:-40}" \
  --materias "${MATERIAS:-30}" >"$trabajo/servicio" &
for _ in $(seq 50); do [ -s "$trabajo/servicio" ] && break; sleep 0.1; done
origen="http://127.0.0.1:$(head -n 1 "$trabajo/servicio")"

inicio=$(date +%s.%N)
ORVENDAL_CLAVE=admin-2026 /usr/bin/time -f "%M" -o "$trabajo/memoria" build/bin/orvendal-cli --servicio "$origen" \
  --archivo "$trabajo/Orvendal" --pausa-ms 0 --conexiones "${CONEXIONES:-1}" descargar --usuario admin >"$trabajo/salida" 2>/dev/null
fin=$(date +%s.%N)
programa=$(echo "$fin - $inicio" | bc -l)

curl -s "$origen/__prueba/registro" >"$trabajo/registro"
peticiones=$(wc -l <"$trabajo/registro")
{
  echo '-s'
  echo '--globoff'
  echo '--path-as-is'
  echo '-H "Content-type: application/x-www-form-urlencoded"'
  echo '-H "Content-length: 0"'
  echo '-H "Connection: close"'
  while IFS= read -r objetivo; do
    printf 'url = "%s%s"\noutput = "/dev/null"\n' "$origen" "$objetivo"
  done <"$trabajo/registro"
} >"$trabajo/curl.conf"
inicio=$(date +%s.%N)
curl -K "$trabajo/curl.conf"
fin=$(date +%s.%N)
cliente=$(echo "$fin - $inicio" | bc -l)

archivos=$(find "$trabajo/Orvendal" -type f | wc -l)
printf 'download: %d requests, %d files\n' "$peticiones" "$archivos"
printf 'program:      %.2f s\n' "$programa"
printf 'plain client: %.2f s\n' "$cliente"
printf 'ratio:        %.2f (goal: at most 1.10)\n' "$(echo "$programa / $cliente" | bc -l)"
printf 'peak memory:  %.1f MB (goals: under 64 MB; under 32 MB at 500 and 5,000 students)\n' "$(echo "$(cat "$trabajo/memoria") / 1024" | bc -l)"
build/bin/orvendal-bench-localizar 20 100000
