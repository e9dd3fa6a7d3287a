#!/usr/bin/env bash
# The whole download over a delayed link, as root: the substitute service, serving TLS with a
# private authority's certificate, in a network namespace of its own; the program and curl in
# another; between them a link delayed in both directions (a vde hub and wirefilter, since this
# kernel has no netem). At each round trip it runs the program (faithful mode: one connection a
# request, no pause; and fast mode, --conexiones 4) and curl replaying the very requests the
# program made: one connection a request, kept alive, and kept alive four at a time. Then it
# prints the times and the ratios.
#
#   ALUMNOS=100 (500 for the full school; SALONES and MATERIAS follow) RETARDOS="20 50 150" (ms)
#   TLS12=1: the service speaks TLS 1.2 only, as an older one
#   BIN=DIR: the program of another build (the build before a change), the same service
#   OPENSSL_CONF=FILE: the client's OpenSSL settings (this machine's put P-384 first; /dev/null
#   gives OpenSSL's defaults, X25519 first, as a stock Debian 12 has)
#   MODOS="fiel rapido": MODOS=rapido runs only fast mode and curl's four kept-alive connections
#   on its requests (the faithful mode takes 25 minutes for 500 students at 150 ms)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "bench/wan.sh: run it as root; it makes network namespaces and tap devices" >&2
  exit 2
fi
# BIN=DIR measures the programs of another build (the service stays this build's).
bin=${BIN:-build/bin}
scripts/compilar.sh >/dev/null
scripts/dependencias.sh curl bc openssl iproute2 vde-switch vde-wirefilter time

alumnos=${ALUMNOS:-100}
salones=${SALONES:-$(((alumnos * 2 + 24) / 25))}
materias=${MATERIAS:-30}
retardos=${RETARDOS:-"20 50 150"}
modos=" ${MODOS:-fiel rapido} "
tls=("TLS 1.3")
[ "${TLS12:-0}" = 1 ] && tls=("TLS 1.2" --solo-tls12)
# Addresses of the benchmarking range, inside the namespaces only.
ip_servicio=198.18.0.1
ip_cliente=198.18.0.2
puerto=8443
origen="https://$ip_servicio:$puerto"
red="orvred$$" servicio_ns="orvsrv$$" cliente_ns="orvcli$$"
trabajo=$(mktemp -d)
servicio_pid="" grupo_filtro=""

parar_filtro() {
  if [ -n "$grupo_filtro" ]; then
    kill -- "-$grupo_filtro" 2>/dev/null || true
    grupo_filtro=""
  fi
}
limpiar() {
  parar_filtro
  if [ -n "$servicio_pid" ]; then
    kill "$servicio_pid" 2>/dev/null || true
    wait "$servicio_pid" 2>/dev/null || true
  fi
  [ -s "$trabajo/vde.pid" ] && kill "$(cat "$trabajo/vde.pid")" 2>/dev/null || true
  for ns in "$cliente_ns" "$servicio_ns" "$red"; do ip netns del "$ns" 2>/dev/null || true; done
  rm -rf "$trabajo"
}
trap limpiar EXIT

# service (vs0) -- vs1 [brA] tapA -- vde hub -- wirefilter -- tapB [brB] vc1 -- (vc0) program
for ns in "$red" "$servicio_ns" "$cliente_ns"; do
  ip netns add "$ns"
  ip -n "$ns" link set lo up
done
ip link add vs0 netns "$servicio_ns" type veth peer name vs1 netns "$red"
ip link add vc0 netns "$cliente_ns" type veth peer name vc1 netns "$red"
ip -n "$servicio_ns" addr add "$ip_servicio/24" dev vs0
ip -n "$cliente_ns" addr add "$ip_cliente/24" dev vc0
ip -n "$servicio_ns" link set vs0 up
ip -n "$cliente_ns" link set vc0 up
for lado in A B; do
  ip -n "$red" link add "br$lado" type bridge
  ip -n "$red" tuntap add "tap$lado" mode tap
  ip -n "$red" link set "tap$lado" master "br$lado"
done
ip -n "$red" link set vs1 master brA
ip -n "$red" link set vc1 master brB
for dispositivo in brA brB tapA tapB vs1 vc1; do ip -n "$red" link set "$dispositivo" up; done
# No ARP across the delayed link: the first packet of each round would pay for it.
mac() { ip -n "$1" -o link show "$2" | sed -n 's/.*link\/ether \([0-9a-f:]*\).*/\1/p'; }
ip -n "$servicio_ns" neigh replace "$ip_cliente" lladdr "$(mac "$cliente_ns" vc0)" dev vs0 nud permanent
ip -n "$cliente_ns" neigh replace "$ip_servicio" lladdr "$(mac "$servicio_ns" vs0)" dev vc0 nud permanent
ip netns exec "$red" vde_switch --daemon --hub --tap tapA --sock "$trabajo/vde" --pidfile "$trabajo/vde.pid" \
  </dev/null >"$trabajo/vde.log" 2>&1

# wirefilter delays each direction by half the round trip. It reads commands from its standard
# input, kept open by sleep; the whole group goes when the round ends.
retrasar() {
  parar_filtro
  rm -f "$trabajo/filtro.pid"
  ip netns exec "$red" setsid -f sh -c \
    'echo $$ >"$1/filtro.pid"; sleep infinity | wirefilter -v "$1/vde:tap://tapB" -d "$2"' \
    sh "$trabajo" "$1" </dev/null >"$trabajo/filtro.log" 2>&1
  for _ in $(seq 50); do [ -s "$trabajo/filtro.pid" ] && break; sleep 0.1; done
  grupo_filtro=$(cat "$trabajo/filtro.pid")
}

bench/autoridad.sh "$trabajo" "$ip_servicio"
ip netns exec "$servicio_ns" build/bin/orvendal-servicio-prueba --direccion "$ip_servicio" --puerto "$puerto" \
  --alumnos "$alumnos" --salones "$salones" --materias "$materias" --certificado "$trabajo/servicio.pem" \
  --clave "$trabajo/servicio.key" --persistentes "${tls[@]:1}" >"$trabajo/servicio" 2>&1 &
servicio_pid=$!
for _ in $(seq 50); do [ -s "$trabajo/servicio" ] && break; sleep 0.1; done

en_cliente() { ip netns exec "$cliente_ns" "$@"; }
# Asked on the service's side, where no delay is.
control() { ip netns exec "$servicio_ns" curl -s --cacert "$trabajo/autoridad.pem" "$origen/__prueba/$1"; }
cronometrar() {
  local inicio fin
  inicio=$(date +%s.%N)
  "$@"
  fin=$(date +%s.%N)
  echo "$fin - $inicio" | bc -l
}
# The TCP connect time, the median of five.
ida_y_vuelta() {
  for _ in 1 2 3 4 5; do
    en_cliente curl -s -o /dev/null --cacert "$trabajo/autoridad.pem" -w '%{time_connect}\n' "$origen/__prueba/tls"
  done | sort -n | sed -n 3p
}
# The program with this many connections (1: the faithful mode); its CPU time (user and system)
# goes to cpu-N.
programa() {
  rm -rf "$trabajo/Orvendal"
  en_cliente env ORVENDAL_CLAVE=admin-2026 /usr/bin/time -f '%U %S' -o "$trabajo/cpu-$1" \
    "$bin"/orvendal-cli --servicio "$origen" \
    --certificados "$trabajo/autoridad.pem" --archivo "$trabajo/Orvendal" --pausa-ms 0 --conexiones "$1" \
    descargar --usuario admin >/dev/null 2>"$trabajo/errores" || { cat "$trabajo/errores" >&2; exit 1; }
}
# curl asking for the requests the program made, as the program asks them, with or without
# "Connection: close", and with any further options.
replay() {
  local cerrar=$1
  shift
  {
    echo '-s'
    echo '--globoff'
    echo '--path-as-is'
    echo '-H "Content-type: application/x-www-form-urlencoded"'
    echo '-H "Content-length: 0"'
    [ "$cerrar" = 1 ] && echo '-H "Connection: close"'
    while IFS= read -r objetivo; do
      printf 'url = "%s%s"\noutput = "/dev/null"\n' "$origen" "$objetivo"
    done <"$trabajo/registro"
  } >"$trabajo/curl.conf"
  en_cliente /usr/bin/time -f '%U %S' -o "$trabajo/cpu-curl-$cerrar" \
    curl --no-progress-meter --cacert "$trabajo/autoridad.pem" -K "$trabajo/curl.conf" "$@"
}

printf 'generated school: %d students, %d classrooms, %d subjects; %s; no pause\n' "$alumnos" "$salones" \
  "$materias" "${tls[0]}"
tabla="$trabajo/tabla"
: >"$tabla"
for ms in $retardos; do
  retrasar "$(echo "$ms / 2" | bc -l | sed 's/\.0*$//')"
  rtt=$(echo "$(ida_y_vuelta) * 1000" | bc -l)
  # The key exchange the client's OpenSSL settings make with the service (the order of their
  # groups decides it: P-384 costs more than X25519; OPENSSL_CONF chooses other settings).
  [ -n "${intercambio:-}" ] || {
    intercambio=$(en_cliente openssl s_client -connect "${origen#https://}" -CAfile "$trabajo/autoridad.pem" \
      </dev/null 2>/dev/null | sed -n 's/^Server Temp Key: //p')
    printf 'key exchange: %s\n' "$intercambio"
  }
  t_programa=- t_una=- t_persistente=- t_rapido=-
  if [[ $modos == *" fiel "* ]]; then
    control limpiar >/dev/null
    t_programa=$(cronometrar programa 1)
    control registro >"$trabajo/registro"
    t_una=$(cronometrar replay 1)
    t_persistente=$(cronometrar replay 0)
  fi
  if [[ $modos == *" rapido "* ]]; then
    control limpiar >/dev/null
    t_rapido=$(cronometrar programa 4)
    # The same requests in another order; with no faithful run, curl replays these.
    [[ $modos == *" fiel "* ]] || control registro >"$trabajo/registro"
  fi
  peticiones=$(wc -l <"$trabajo/registro")
  if [[ $modos == *" fiel "* ]]; then
    read -r u s <"$trabajo/cpu-1"
    cpu=$(echo "($u + $s) * 1000 / $peticiones" | bc -l)
    read -r cu cs <"$trabajo/cpu-curl-1"
    printf 'round trip %s ms: the faithful mode'"'"'s CPU %.2f s, %.2f ms a request; curl'"'"'s, one connection a request: %.2f ms a request\n' \
      "$ms" "$(echo "$u + $s" | bc -l)" "$cpu" "$(echo "($cu + $cs) * 1000 / $peticiones" | bc -l)"
    [ "$ms" = 50 ] && cpu50=$cpu
  fi
  t_cuatro=$(cronometrar replay 0 --parallel --parallel-max 4)
  printf '%s %s %s %s %s %s %s %s\n' "$ms" "$rtt" "$peticiones" "$t_programa" "$t_una" "$t_persistente" "$t_cuatro" \
    "$t_rapido" >>"$tabla"
  control tls | tr '\n' ' ' | sed 's/^/service, TLS handshakes so far: /; s/ $/\n/'
  printf 'round trip %s ms (measured %.1f ms): %d requests, program %s s, 4 connections %s s, curl: one connection a request %s s, kept alive %s s, four kept alive %s s\n' \
    "$ms" "$rtt" "$peticiones" "$t_programa" "$t_rapido" "$t_una" "$t_persistente" "$t_cuatro"
done

# A time to one decimal, a ratio to three; "-" for a mode not run.
s1() { if [ "$1" = - ]; then echo -; else printf '%.1f s' "$1"; fi; }
cociente() { if [ "$1" = - ] || [ "$2" = - ]; then echo -; else printf '%.3f' "$(echo "$1 / $2" | bc -l)"; fi; }

echo
echo "| round trip (measured) | requests | program, faithful | curl, one connection a request | ratio | curl, kept alive | program, 4 connections | curl, four kept alive | ratio |"
echo "|---|---|---|---|---|---|---|---|---|"
while read -r ms rtt peticiones t_programa t_una t_persistente t_cuatro t_rapido; do
  printf '| %s ms (%.1f ms) | %d | %s | %s | %s | %s | %s | %s | %s |\n' "$ms" "$rtt" "$peticiones" \
    "$(s1 "$t_programa")" "$(s1 "$t_una")" "$(cociente "$t_programa" "$t_una")" "$(s1 "$t_persistente")" \
    "$(s1 "$t_rapido")" "$(s1 "$t_cuatro")" "$(cociente "$t_rapido" "$t_cuatro")"
done <"$tabla"
echo
# A goal met when the ratio is at most the limit.
meta() {
  if [ "$2" = - ]; then return; fi
  if [ "$(echo "$2 <= $3" | bc -l)" = 1 ]; then veredicto=met; else veredicto="not met"; fi
  printf 'goal, %s: %s, %s\n' "$1" "$2" "$veredicto"
}
while read -r ms _ _ t_programa t_una _ t_cuatro t_rapido; do
  if [ "$ms" = 50 ]; then
    meta "faithful mode at 50 ms at most 1.05 x curl one connection a request" "$(cociente "$t_programa" "$t_una")" 1.05
  fi
  if [ "$ms" = 150 ]; then
    meta "4 connections at 150 ms at most 1.10 x curl four kept alive" "$(cociente "$t_rapido" "$t_cuatro")" 1.10
  fi
done <"$tabla"
if [ -n "${cpu50:-}" ]; then
  if [ "$(echo "$cpu50 <= 2" | bc -l)" = 1 ]; then veredicto=met; else veredicto="not met"; fi
  printf 'goal, the faithful mode at 50 ms at most 2 ms of CPU a request: %.2f ms, %s\n' "$cpu50" "$veredicto"
fi
