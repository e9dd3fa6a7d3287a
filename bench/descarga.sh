#!/usr/bin/env bash
# The whole download of a generated school (500 students, 40 classrooms, 30 subjects) with no
# pause, beside a plain sequential client (one curl process, the same headers, one connection per
# request) fetching the very requests the program made, and the same client storing each reply in
# a file of its own; then page localisation beside sed.
# ALUMNOS, SALONES, MATERIAS size the school; CONEXIONES=N runs the program's fast mode; VECES=N
# makes N rounds, each against a service of its own, and ends with the median of each figure;
# OTRO=PATH also times another build of orvendal-cli in each round, before the program in odd
# rounds and after it in even ones, against the same service.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh >/dev/null
scripts/dependencias.sh curl time bc sed
trabajo=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$trabajo"' EXIT

ahora() { date +%s.%N; }
mediana() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The download by the orvendal-cli at $1 into the archive $2 from $origen; its seconds, and its
# peak memory in $2.memoria.
descargar() {
  local t0 t1
  t0=$(ahora)
  ORVENDAL_CLAVE=admin-2026 /usr/bin/time -f "%M" -o "$2.memoria" "$1" --servicio "$origen" --archivo "$2" \
    --pausa-ms 0 --conexiones "${CONEXIONES:-1}" descargar --usuario admin >"$2.salida" 2>/dev/null
  t1=$(ahora)
  echo "$t1 - $t0" | bc -l
}

# Round $2 in $1: the program (and OTRO), the plain client, the client storing the replies; one
# line of figures in $trabajo/rondas.
ronda() {
  local dir=$1 r=$2 otro=0
  mkdir -p "$dir/respuestas"
  build/bin/orvendal-servicio-prueba --puerto 0 --alumnos "${ALUMNOS:-500}" --salones "${SALONES:-40}" \
    --materias "${MATERIAS:-30}" >"$dir/servicio" &
  local servicio=$!
  for _ in $(seq 50); do [ -s "$dir/servicio" ] && break; sleep 0.1; done
  origen="http://127.0.0.1:$(head -n 1 "$dir/servicio")"

  local programa t2 t3 t4 n
  if [ -n "${OTRO:-}" ] && [ $((r % 2)) -eq 1 ]; then
    otro=$(descargar "$OTRO" "$dir/Otro")
    curl -s "$origen/__prueba/limpiar" >/dev/null
  fi
  programa=$(descargar build/bin/orvendal-cli "$dir/Orvendal")
  curl -s "$origen/__prueba/registro" >"$dir/registro"
  if [ -n "${OTRO:-}" ] && [ $((r % 2)) -eq 0 ]; then
    curl -s "$origen/__prueba/limpiar" >/dev/null
    otro=$(descargar "$OTRO" "$dir/Otro")
  fi

  local cabecera='-s
--globoff
--path-as-is
-H "Content-type: application/x-www-form-urlencoded"
-H "Content-length: 0"
-H "Connection: close"'
  {
    echo "$cabecera" >&3
    echo "$cabecera" >&4
    n=0
    while IFS= read -r objetivo; do
      n=$((n + 1))
      printf 'url = "%s%s"\noutput = "/dev/null"\n' "$origen" "$objetivo" >&3
      printf 'url = "%s%s"\noutput = "%s/respuestas/%d"\n' "$origen" "$objetivo" "$dir" "$n" >&4
    done
  } <"$dir/registro" 3>"$dir/curl.conf" 4>"$dir/curl-archivos.conf"
  t2=$(ahora)
  curl -K "$dir/curl.conf"
  t3=$(ahora)
  curl -K "$dir/curl-archivos.conf"
  t4=$(ahora)
  kill "$servicio"
  wait "$servicio" 2>/dev/null || true

  printf '%s %s %s %s %s %s %s\n' "$programa" "$(echo "$t3 - $t2" | bc -l)" "$(echo "$t4 - $t3" | bc -l)" \
    "$(cat "$dir/Orvendal.memoria")" "$(wc -l <"$dir/registro")" "$(find "$dir/Orvendal" -type f | wc -l)" \
    "$otro" >>"$trabajo/rondas"
}

veces=${VECES:-1}
for r in $(seq "$veces"); do
  ronda "$trabajo/ronda-$r" "$r"
  read -r programa cliente guardando memoria peticiones guardados otro < <(tail -n 1 "$trabajo/rondas")
  [ "$r" -eq 1 ] && printf 'download: %d requests, %d files\n' "$peticiones" "$guardados"
  [ "$veces" -gt 1 ] && printf 'round %d of %d:\n' "$r" "$veces"
  printf 'program:      %.2f s\n' "$programa"
  printf 'plain client: %.2f s\n' "$cliente"
  printf 'ratio:        %.2f (goal: at most 1.10)\n' "$(echo "$programa / $cliente" | bc -l)"
  printf 'plain client storing each reply in a file (%d files): %.2f s; program / it: %.2f\n' "$peticiones" \
    "$guardando" "$(echo "$programa / $guardando" | bc -l)"
  printf 'peak memory:  %.1f MB (goals: under 64 MB; under 32 MB at 500 and 5,000 students)\n' \
    "$(echo "$memoria / 1024" | bc -l)"
  [ -n "${OTRO:-}" ] && printf 'other build:  %.2f s; ratio %.2f\n' "$otro" "$(echo "$otro / $cliente" | bc -l)"
  rm -rf "$trabajo/ronda-$r"
done
if [ "$veces" -gt 1 ]; then
  awk '{ print $1 / $2 }' "$trabajo/rondas" | sort -g >"$trabajo/razones"
  printf 'median of %d rounds: program %.2f s, plain client %.2f s, ratio %.2f (%.2f to %.2f);' "$veces" \
    "$(awk '{ print $1 }' "$trabajo/rondas" | mediana)" "$(awk '{ print $2 }' "$trabajo/rondas" | mediana)" \
    "$(mediana <"$trabajo/razones")" "$(head -n 1 "$trabajo/razones")" "$(tail -n 1 "$trabajo/razones")"
  printf ' program / client storing replies %.2f\n' "$(awk '{ print $1 / $3 }' "$trabajo/rondas" | mediana)"
  if [ -n "${OTRO:-}" ]; then
    awk '{ print $7 / $2 }' "$trabajo/rondas" | sort -g >"$trabajo/razones-otro"
    printf 'other build, median: %.2f s, ratio %.2f (%.2f to %.2f)\n' "$(awk '{ print $7 }' "$trabajo/rondas" | mediana)" \
      "$(mediana <"$trabajo/razones-otro")" "$(head -n 1 "$trabajo/razones-otro")" "$(tail -n 1 "$trabajo/razones-otro")"
  fi
fi
build/bin/orvendal-bench-localizar 20 100000
