#!/usr/bin/env bash
# Peak memory (the kernel's high-water mark of resident memory, /usr/bin/time's %M) of the download
# of a generated school by orvendal-cli, with no pause and one connection: a first download into
# an empty archive and a second into the same archive, VECES times each (default 3), each figure
# and the median; then what the program holds while it waits for its first reply, by mapping.
# ALUMNOS (default 5000), SALONES (40), MATERIAS (30) size the school; BIN=DIR measures the
# programs of another build (default build/bin, built first). HEAPTRACK=1 also runs one first
# download under heaptrack and says what the heap held at its peak, by the innermost function of
# the program's own that asked for it.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${BIN:-build/bin}")
[ -n "${BIN:-}" ] || { cmake --preset normal >/dev/null && cmake --build --preset normal -j4 >/dev/null; }
scripts/dependencias.sh curl time python3 >/dev/null
trabajo=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$trabajo"' EXIT
veces=${VECES:-3}
mediana() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

"$bin/orvendal-servicio-prueba" --puerto 0 --alumnos "${ALUMNOS:-5000}" --salones "${SALONES:-40}" \
  --materias "${MATERIAS:-30}" >"$trabajo/servicio" &
for _ in $(seq 100); do [ -s "$trabajo/servicio" ] && break; sleep 0.1; done
origen="http://127.0.0.1:$(head -n 1 "$trabajo/servicio")"

# One download into the archive $1; its peak in KiB on stdout.
descargar() {
  curl -s "$origen/__prueba/limpiar" >/dev/null
  ORVENDAL_CLAVE=admin-2026 /usr/bin/time -f "%M" -o "$trabajo/pico" "$bin/orvendal-cli" --servicio "$origen" \
    --archivo "$1" --pausa-ms 0 --conexiones 1 descargar --usuario admin >/dev/null 2>&1
  cat "$trabajo/pico"
}

primeras=() segundas=()
for r in $(seq "$veces"); do
  rm -rf "$trabajo/archivo"
  primeras+=("$(descargar "$trabajo/archivo")")
  segundas+=("$(descargar "$trabajo/archivo")")
done
archivos=$(find "$trabajo/archivo" -type f | wc -l)
printf 'school: %s students, %d files stored\n' "${ALUMNOS:-5000}" "$archivos"
printf 'first download, peak KiB:  %s; median %.1f MiB\n' "${primeras[*]}" \
  "$(printf '%s\n' "${primeras[@]}" | mediana | awk '{ print $1 / 1024 }')"
printf 'second download, peak KiB: %s; median %.1f MiB\n' "${segundas[*]}" \
  "$(printf '%s\n' "${segundas[@]}" | mediana | awk '{ print $1 / 1024 }')"

if [ -n "${HEAPTRACK:-}" ]; then
  scripts/dependencias.sh heaptrack >/dev/null
  rm -rf "$trabajo/archivo"
  curl -s "$origen/__prueba/limpiar" >/dev/null
  ORVENDAL_CLAVE=admin-2026 heaptrack -o "$trabajo/heap" "$bin/orvendal-cli" --servicio "$origen" \
    --archivo "$trabajo/archivo" --pausa-ms 0 --conexiones 1 descargar --usuario admin >/dev/null 2>&1
  heaptrack_print -f "$trabajo"/heap.*zst --print-peaks 0 --print-allocators 0 --print-temporary 0 --print-leaks 0 \
    -F "$trabajo/pilas" --flamegraph-cost-type peak 2>/dev/null | grep 'peak heap memory'
  echo 'heap at its peak, MB, by the innermost function of the program that asked for it:'
  python3 - "$trabajo/pilas" <<'PY'
import collections, sys
suma = collections.Counter()
for linea in open(sys.argv[1]):
    pila, _, n = linea.rstrip().rpartition(" ")
    marcos = pila.split(";")
    propios = [m for m in marcos if "orvendal::" in m]
    suma[(propios[-1] if propios else marcos[-1]).split("(")[0][:90]] += int(n)
for quien, n in suma.most_common(8):
    print(f"  {n / 1e6:6.2f} {quien}")
PY
fi

# Before its first reply: a service that accepts the connection and never answers.
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
print(s.getsockname()[1], flush=True)
abiertas = []
while True:
    abiertas.append(s.accept()[0])
' >"$trabajo/mudo" &
for _ in $(seq 100); do [ -s "$trabajo/mudo" ] && break; sleep 0.1; done
ORVENDAL_CLAVE=admin-2026 "$bin/orvendal-cli" --servicio "http://127.0.0.1:$(head -n 1 "$trabajo/mudo")" \
  --archivo "$trabajo/espera" --pausa-ms 0 descargar --usuario admin >/dev/null 2>&1 &
cli=$!
sleep 1.5
printf 'waiting for its first reply: %s KiB resident (%s KiB anonymous), %s threads\n' \
  "$(awk '/^Rss:/ { print $2 }' "/proc/$cli/smaps_rollup")" "$(awk '/^Anonymous:/ { print $2 }' "/proc/$cli/smaps_rollup")" \
  "$(awk '/^Threads:/ { print $2 }' "/proc/$cli/status")"
echo 'resident KiB by mapping (the largest):'
awk '/^[0-9a-f]+-[0-9a-f]+ / { nombre = ($6 == "") ? "[anonymous]" : $6 } /^Rss:/ { r[nombre] += $2 }
     END { for (n in r) if (r[n] > 0) printf "%8d %s\n", r[n], n }' "/proc/$cli/smaps" | sort -rn | head -n 14
kill "$cli"
