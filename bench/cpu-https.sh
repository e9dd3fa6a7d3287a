#!/usr/bin/env bash
# The CPU time the program spends per request over https: the whole download of a generated school
# (100 students by default) from the substitute service serving TLS with a private authority's
# certificate, trusted through --certificados; no pause. TLS12=1 serves TLS 1.2 only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh >/dev/null
scripts/dependencias.sh curl time bc openssl
trabajo=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$trabajo"' EXIT

bench/autoridad.sh "$trabajo"
solo12=()
[ "${TLS12:-0}" = 1 ] && solo12=(--solo-tls12)
build/bin/orvendal-servicio-prueba --puerto 0 --alumnos "${ALUMNOS:-100}" --salones "${SALONES:-8}" \
  --materias "${MATERIAS:-30}" --certificado "$trabajo/servicio.pem" --clave "$trabajo/servicio.key" \
  "${solo12[@]}" >"$trabajo/servicio" &
for _ in $(seq 50); do [ -s "$trabajo/servicio" ] && break; sleep 0.1; done
origen="https://127.0.0.1:$(head -n 1 "$trabajo/servicio")"

ORVENDAL_CLAVE=admin-2026 /usr/bin/time -f "%U %S %e" -o "$trabajo/tiempo" build/bin/orvendal-cli \
  --servicio "$origen" --certificados "$trabajo/autoridad.pem" --archivo "$trabajo/Orvendal" --pausa-ms 0 \
  descargar --usuario admin >/dev/null 2>"$trabajo/errores" || { cat "$trabajo/errores" >&2; exit 1; }
read -r usuario sistema pared <"$trabajo/tiempo"
curl -s --cacert "$trabajo/autoridad.pem" "$origen/__prueba/registro" >"$trabajo/registro"
curl -s --cacert "$trabajo/autoridad.pem" "$origen/__prueba/tls" >"$trabajo/tls"
peticiones=$(wc -l <"$trabajo/registro")
fotos=$(find "$trabajo/Orvendal" -name '*-alumno.jpg' | wc -l)
printf 'download over https%s: %d requests, %d photos, %.2f s\n' "${solo12:+ (TLS 1.2)}" "$peticiones" "$fotos" \
  "$pared"
printf 'program CPU:  %.2f s, %.2f ms a request (goal: under 2 ms)\n' "$(echo "$usuario + $sistema" | bc -l)" \
  "$(echo "($usuario + $sistema) * 1000 / $peticiones" | bc -l)"
printf 'service: %s handshakes, %s of them resumed\n' "$(awk '/^completos/ {print $2}' "$trabajo/tls")" \
  "$(awk '/^reanudados/ {print $2}' "$trabajo/tls")"
