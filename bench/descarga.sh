#!/usr/bin/env bash
# The whole download of a generated school (500 students, 40 classrooms, 30 subjects) with no
# pause, beside a plain sequential client (one curl process, the same headers, one connection per
# request) fetching the very requests the program made, and the same client storing each reply in
# a file of its own; then page localisation beside sed.
# ALUMNOS, SALONES, MATERIAS size the school; CONEXIONES=N runs the program's fast mode; VECES=N
# makes N rounds, each against a service of its own, and ends with the median of each figure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh >/dev/null
scripts/dependencias.sh curl time bc sed
trabajo=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$trabajo"' EXIT

ahora() { date +%s.%N; }
mediana() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One round in $1: the program, the plain client, the client storing the replies; one line of
# figures in $trabajo/rondas.
ronda() {
  local dir=$1
  mkdir -p "$dir/respuestas"
  build/bin/orvendal-servicio-prueba --puerto 0 --alumnos "${ALUMNOS:-500}" --salones "${SALONES:-40}" \
    --materias "${MATERIAS:-30}" >"$dir/servicio" &
  local servicio=$!
  for _ in $(seq 50); do [ -s "$dir/servicio" ] && break; sleep 0.1; done
  local origen
  origen="http://127.0.0.1:$(head -n 1 "$dir/servicio")"

  local t0 t1 t2 t3 t4 n
  t0=$(ahora)
  ORVENDAL_CLAVE=admin-2026 /usr/bin/time -f "%M" -o "$dir/memoria" build/bin/orvendal-cli --servicio "$origen" \
    --archivo "$dir/Orvendal" --pausa-ms 0 --conexiones "${CONEXIONES:-1}" descargar --usuario admin \
    >"$dir/salida" 2>/dev/null
  t1=$(ahora)

  curl -s "$origen/__prueba/registro" >"$dir/registro"
  local cabecera='-s
--globoff
--path-as-is
-H "Content-type: application/x-www-form-urlencoded"
-H "Content-length: 0"
-H "Connection: close"'
  {
    echo "$cabecera"
    while IFS= read -r objetivo; do printf 'url = "%s%s"\noutput = "/dev/null"\n' "$origen" "$objetivo"; done
  } <"$dir/registro" >"$dir/curl.conf"
  {
    echo "$cabecera"
    n=0
    while IFS= read -r objetivo; do
      n=$((n + 1))
      printf 'url = "%s%s"\noutput = "%s/respuestas/%d"\n' "$origen" "$objetivo" "$dir" "$n"
    done
  } <"$dir/registro" >"$dir/curl-archivos.conf"
  t2=$(ahora)
  curl -K "$dir/curl.conf"
  t3=$(ahora)
  curl -K "$dir/curl-archivos.conf"
  t4=$(ahora)
  kill "$servicio"
  wait "$servicio" 2>/dev/null || true

  printf '%s %s %s %s %s %s\n' "$(echo "$t1 - $t0" | bc -l)" "$(echo "$t3 - $t2" | bc -l)" "$(echo "$t4 - $t3" | bc -l)" \
    "$(cat "$dir/memoria")" \
    "$(wc -l <"$dir/registro")" "$(find "$dir/Orvendal" -type f | wc -l)" >>"$trabajo/rondas"
}

veces=${VECES:-1}
for r in $(seq "$veces"); do
  ronda "$trabajo/ronda-$r"
  read -r programa cliente archivos memoria peticiones guardados < <(tail -n 1 "$trabajo/rondas")
  [ "$r" -eq 1 ] && printf 'download: %d requests, %d files\n' "$peticiones" "$guardados"
  [ "$veces" -gt 1 ] && printf 'round %d of %d:\n' "$r" "$veces"
  printf 'program:      %.2f s\n' "$programa"
  printf 'plain client: %.2f s\n' "$cliente"
  printf 'ratio:        %.2f (goal: at most 1.10)\n' "$(echo "$programa / $cliente" | bc -l)"
  printf 'plain client storing each reply in a file (%d files): %.2f s; program / it: %.2f\n' "$peticiones" \
    "$archivos" "$(echo "$programa / $archivos" | bc -l)"
  printf 'peak memory:  %.1f MB (goals: under 64 MB; under 32 MB at 500 and 5,000 students)\n' \
    "$(echo "$memoria / 1024" | bc -l)"
  rm -rf "$trabajo/ronda-$r"
done
if [ "$veces" -gt 1 ]; then
  awk '{ print $1 / $2 }' "$trabajo/rondas" | sort -g >"$trabajo/razones"
  printf 'median of %d rounds: program %.2f s, plain client %.2f s, ratio %.2f (%.2f to %.2f);' "$veces" \
    "$(awk '{ print $1 }' "$trabajo/rondas" | mediana)" "$(awk '{ print $2 }' "$trabajo/rondas" | mediana)" \
    "$(mediana <"$trabajo/razones")" "$(head -n 1 "$trabajo/razones")" "$(tail -n 1 "$trabajo/razones")"
  printf ' program / client storing replies %.2f\n' "$(awk '{ print $1 / $3 }' "$trabajo/rondas" | mediana)"
fi
build/bin/orvendal-bench-localizar 20 100000
