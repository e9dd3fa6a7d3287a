#!/usr/bin/env bash
# What keeping historics costs: `orvendal-cli verificar` of the historic of a generated school of
# 500 students (40 classrooms, 30 subjects) downloaded with no pause; then, in one process, that
# download against the substitute service with the share of its time the student index and the
# manifest take; then a search over 20 generated historics of 5,000 students each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh >/dev/null
scripts/dependencias.sh curl bc
trabajo=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$trabajo"' EXIT

build/bin/orvendal-servicio-prueba --puerto 0 --alumnos "${ALUMNOS:-500}" --salones 40 --materias 30 \
  >"$trabajo/servicio" &
for _ in $(seq 50); do [ -s "$trabajo/servicio" ] && break; sleep 0.1; done
origen="http://127.0.0.1:$(head -n 1 "$trabajo/servicio")"
ORVENDAL_CLAVE=admin-2026 build/bin/orvendal-cli --servicio "$origen" --archivo "$trabajo/Orvendal" --pausa-ms 0 \
  descargar --usuario admin >/dev/null 2>&1
archivos=$(find "$trabajo/Orvendal/57-2026" -path '*/.orvendal' -prune -o -type f -print | wc -l)
tiempos=()
for _ in 1 2 3 4 5; do
  inicio=$(date +%s.%N)
  build/bin/orvendal-cli --archivo "$trabajo/Orvendal" verificar >"$trabajo/verificar"
  fin=$(date +%s.%N)
  tiempos+=("$(echo "$fin - $inicio" | bc -l)")
done
mediana=$(printf '%s\n' "${tiempos[@]}" | sort -n | sed -n 3p)
head -n 1 "$trabajo/verificar"
printf 'orvendal-cli verificar of %d files: median of 5 runs %.3f s (goal: under 1 s)\n' "$archivos" "$mediana"

build/bin/orvendal-bench-conservacion descarga "${ALUMNOS:-500}"
build/bin/orvendal-bench-conservacion busqueda 20 5000
