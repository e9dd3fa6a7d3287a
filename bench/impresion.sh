#!/usr/bin/env bash
# A batch of 40 report cards (ALUMNOS=N for another size) printed through a private CUPS
# scheduler: the peak memory of everything the batch starts (the CLI, its print jobs, their
# browsers and renderers), summed over the process tree every 20 ms, and whether the jobs reached
# the scheduler in the order of the class list.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh >/dev/null
scripts/dependencias.sh chromium-headless-shell cups cups-client poppler-utils curl bc
trabajo=$(mktemp -d)
trap 'tests/impresion/cups-privado.sh parar "$trabajo/cups"; kill $(jobs -p) 2>/dev/null; rm -rf "$trabajo"' EXIT
alumnos=${ALUMNOS:-40}

build/bin/orvendal-servicio-prueba --puerto 0 --alumnos "$alumnos" --salones 1 --materias 8 >"$trabajo/servicio" &
for _ in $(seq 50); do [ -s "$trabajo/servicio" ] && break; sleep 0.1; done
origen="http://127.0.0.1:$(head -n 1 "$trabajo/servicio")"
CUPS_SERVER=$(tests/impresion/cups-privado.sh "$trabajo/cups")
export CUPS_SERVER
export ORVENDAL_CLAVE=admin-2026
cli=(build/bin/orvendal-cli --servicio "$origen" --archivo "$trabajo/Orvendal" --pausa-ms 0)
"${cli[@]}" descargar --usuario admin >/dev/null 2>&1 || true
salon=$("${cli[@]}" login --usuario admin | tail -n 1 | cut -d' ' -f1)
curl -s "$origen/__prueba/limpiar" >/dev/null

inicio=$(date +%s.%N)
build/bin/orvendal-bench-arbol "${cli[@]}" imprimir --usuario admin --tipo Boletines --salon "$salon" --periodo 1 \
  >"$trabajo/salida" 2>"$trabajo/errores" || { cat "$trabajo/errores" >&2; exit 1; }
fin=$(date +%s.%N)

# The class order: the report cards the batch asked for, in the order it asked.
curl -s "$origen/__prueba/registro" | grep '/boletin' | cut -d/ -f6 >"$trabajo/clase"
registro="$trabajo/cups/trabajos/registro"
for _ in $(seq 600); do [ "$(wc -l <"$registro" 2>/dev/null || echo 0)" -ge "$alumnos" ] && break; sleep 0.2; done
sort -n "$registro" | awk '{print $3}' | sed 's/\.html$//' >"$trabajo/llegada"

printf 'batch: %d report cards, %s\n' "$alumnos" "$(cat "$trabajo/salida")"
printf 'time from start to the last job handed to CUPS: %.1f s\n' "$(echo "$fin - $inicio" | bc -l)"
grep -E '^(peak|most)' "$trabajo/errores"
printf 'jobs that reached CUPS: %d\n' "$(wc -l <"$trabajo/llegada")"
if cmp -s "$trabajo/clase" "$trabajo/llegada"; then
  echo 'order of arrival: the class order'
else
  echo 'order of arrival: NOT the class order'
  paste "$trabajo/clase" "$trabajo/llegada" | head -n 10
  exit 1
fi
echo 'goal: peak PSS under 500 MB'
