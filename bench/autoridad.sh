#!/usr/bin/env bash
# Makes a private certificate authority in DIR (autoridad.pem) and the substitute service's
# certificate it signs (servicio.pem, servicio.key) for 127.0.0.1, localhost and the addresses given.
set -euo pipefail
dir=$1
shift
nombres="IP:127.0.0.1,DNS:localhost"
for ip in "$@"; do nombres+=",IP:$ip"; done
clave=(-newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes)
openssl req -x509 "${clave[@]}" -days 2 -subj "/CN=Autoridad de prueba" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
  -keyout "$dir/autoridad.key" -out "$dir/autoridad.pem" 2>/dev/null
openssl req "${clave[@]}" -subj "/CN=127.0.0.1" -keyout "$dir/servicio.key" -out "$dir/servicio.csr" 2>/dev/null
printf 'basicConstraints=critical,CA:FALSE\nsubjectAltName=%s\n' "$nombres" >"$dir/servicio.ext"
openssl x509 -req -days 2 -in "$dir/servicio.csr" -CA "$dir/autoridad.pem" -CAkey "$dir/autoridad.key" \
  -CAcreateserial -extfile "$dir/servicio.ext" -out "$dir/servicio.pem" 2>/dev/null
