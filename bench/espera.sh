#!/usr/bin/env bash
# The CPU the program spends while it waits for a slow reply: `orvendal-cli login` against the
# substitute service on loopback, whose login reply is held back 5 s (a fault set through
# /__prueba/falla). Once the service has the login request, the CLI's threads are read from /proc
# (time on a CPU from schedstat, in ns, and voluntary and involuntary context switches from status),
# and again 4.85 s later, while the reply is still held (checked: the service received nothing
# after the login); the difference, scaled to 5 s, is the figure. Beside it, each round times the
# whole delayed run and the same run undelayed with /usr/bin/time (10 ms steps), as a cross-check.
# BIN=DIR measures the orvendal-cli and orvendal-servicio-prueba in DIR (another build, such as one
# kept from before a change); by default build/bin, built first. VECES=N makes N rounds (default
# 5), each against a service of its own, and ends with the median.
set -euo pipefail
if [ -n "${BIN:-}" ]; then
  bin=$(realpath "$BIN")
  cd "$(dirname "$0")/.."
else
  cd "$(dirname "$0")/.."
  scripts/compilar.sh >/dev/null
  bin=$PWD/build/bin
fi
scripts/dependencias.sh curl time procps bc >/dev/null
trabajo=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$trabajo"' EXIT

ahora() { date +%s.%N; }
mediana() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The threads of process $1, added up: "ns-on-a-CPU voluntary involuntary threads".
muestra() {
  local t ns vol inv hilos=0 total=0 voluntarios=0 involuntarios=0
  for t in /proc/"$1"/task/*; do
    read -r ns _ <"$t/schedstat" || continue
    vol=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status") || continue
    inv=$(awk '/^nonvoluntary_ctxt_switches/ { print $2 }' "$t/status") || continue
    total=$((total + ns)) voluntarios=$((voluntarios + vol)) involuntarios=$((involuntarios + inv)) hilos=$((hilos + 1))
  done
  echo "$total $voluntarios $involuntarios $hilos"
}

# `orvendal-cli login` from $origen under /usr/bin/time, in the background; its figures go to $1.
login() {
  ORVENDAL_CLAVE=admin-2026 /usr/bin/time -f "%e %U %S %w %c" -o "$1" "$bin/orvendal-cli" --servicio "$origen" \
    --archivo "$trabajo/Orvendal" --pausa-ms 0 login --usuario admin >"$trabajo/salida" 2>"$trabajo/errores" &
}

ronda() {
  "$bin/orvendal-servicio-prueba" --puerto 0 >"$trabajo/servicio" &
  local servicio=$! cli tiempo pid a b t0 t1 ventana
  for _ in $(seq 50); do [ -s "$trabajo/servicio" ] && break; sleep 0.1; done
  origen="http://127.0.0.1:$(head -n 1 "$trabajo/servicio")"

  curl -sf "$origen/__prueba/falla?ruta=/querys/quorvexo/login.php&demora=5000" >/dev/null
  login "$trabajo/demorado"
  tiempo=$!
  for _ in $(seq 500); do
    pid=$(pgrep -P "$tiempo" || true)
    [ -n "$pid" ] && curl -s "$origen/__prueba/registro" | grep -q 'login\.php' && break
    pid=
    sleep 0.01
  done
  [ -n "$pid" ] || { echo "the login request never reached the service" >&2; cat "$trabajo/errores" >&2; exit 1; }
  t0=$(ahora)
  a=$(muestra "$pid")
  sleep 4.85
  b=$(muestra "$pid")
  t1=$(ahora)
  [ "$(curl -s "$origen/__prueba/registro" | wc -l)" -eq 1 ] || {
    echo "the service received more than the login while the reply was held: the window is not a wait" >&2
    exit 1
  }
  wait "$tiempo" || { echo "the delayed login failed:" >&2; cat "$trabajo/errores" >&2; exit 1; }

  curl -s "$origen/__prueba/limpiar" >/dev/null
  login "$trabajo/directo"
  wait $! || { echo "the login failed:" >&2; cat "$trabajo/errores" >&2; exit 1; }
  kill "$servicio"
  wait "$servicio" 2>/dev/null || true

  # ms-on-a-CPU, voluntary and involuntary switches in the window, scaled to 5 s; the window's
  # length and threads; the whole runs: delayed seconds, CPU ms, switches; undelayed the same.
  read -r na va ia ha <<<"$a"
  read -r nb vb ib hb <<<"$b"
  ventana=$(echo "$t1 - $t0" | bc -l)
  read -r dpared du ds dvol dinv <"$trabajo/demorado"
  read -r pared u s vol inv <"$trabajo/directo"
  echo "$(echo "($nb - $na) / 1000000 * 5 / $ventana" | bc -l) $(echo "($vb - $va) * 5 / $ventana" | bc -l)" \
    "$(echo "($ib - $ia) * 5 / $ventana" | bc -l) $ventana $ha $hb" \
    "$dpared $(echo "($du + $ds) * 1000" | bc -l) $dvol $((dvol - vol)) $pared $(echo "($u + $s) * 1000" | bc -l) $vol" \
    >>"$trabajo/rondas"
}

veces=${VECES:-5}
echo "orvendal-cli login with its reply held back 5 s: $bin"
for r in $(seq "$veces"); do
  ronda
  read -r cpu vol inv ventana ha hb dpared dcpu dvol masvol pared ucpu uvol < <(tail -n 1 "$trabajo/rondas")
  printf 'round %d: %.2f ms on a CPU, %.0f voluntary and %.0f involuntary switches over %.2f s, as 5 s' "$r" "$cpu" \
    "$vol" "$inv" "$ventana"
  [ "$ha" = "$hb" ] && printf ' (%d thread(s))\n' "$ha" || printf ' (%d thread(s), then %d)\n' "$ha" "$hb"
  printf '  whole run: %.2f s, %.0f ms CPU, %d voluntary switches; undelayed: %.2f s, %.0f ms, %d (%+d)\n' \
    "$dpared" "$dcpu" "$dvol" "$pared" "$ucpu" "$uvol" "$masvol"
done
printf 'CPU while waiting 5 s: %.2f ms (goal: under 5 ms); context switches: %.0f voluntary, %.0f involuntary' \
  "$(awk '{ print $1 }' "$trabajo/rondas" | mediana)" "$(awk '{ print $2 }' "$trabajo/rondas" | mediana)" \
  "$(awk '{ print $3 }' "$trabajo/rondas" | mediana)"
printf ' (median of %d rounds)\n' "$veces"
