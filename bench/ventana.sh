#!/usr/bin/env bash
# How long the window's thread goes without running its events during a download: the real window
# on Qt's offscreen platform, driven through its widgets, downloads a generated school (ALUMNOS,
# default 500 students, 40 classrooms, 30 subjects) from the substitute service in the same
# process, with no pause, while a 10 ms timer on its thread notes how late each tick comes
# (bench/ventana_bench.cpp says how). VECES=N makes N rounds (default 5), each a process of its
# own, and ends with the median of the longest lateness and of its 99th percentile.
# BIN=DIR runs the orvendal-bench-ventana in DIR (one built from another tree, such as one kept
# from before a change); by default build/bin, built first.
set -euo pipefail
if [ -n "${BIN:-}" ]; then
  bin=$(realpath "$BIN")
  cd "$(dirname "$0")/.."
else
  cd "$(dirname "$0")/.."
  scripts/compilar.sh >/dev/null
  bin=$PWD/build/bin
fi
[ -x "$bin/orvendal-bench-ventana" ] || { echo "no orvendal-bench-ventana in $bin" >&2; exit 1; }
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT

mediana() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

veces=${VECES:-5}
alumnos=${ALUMNOS:-500}
echo "the window downloading $alumnos students: $bin/orvendal-bench-ventana"
for r in $(seq "$veces"); do
  QT_QPA_PLATFORM=offscreen "$bin/orvendal-bench-ventana" "$alumnos" >"$trabajo/salida" 2>"$trabajo/errores" || {
    cat "$trabajo/salida" "$trabajo/errores" >&2
    exit 1
  }
  printf 'round %d: ' "$r"
  sed -n '1p' "$trabajo/salida"
  sed -n '2s/^/  /p' "$trabajo/salida"
  # The longest lateness, its 99th percentile and the download's seconds.
  awk '/^download/ { s = $(NF - 1) } /lateness/ { for (i = 1; i <= NF; i++) { if ($i == "longest") l = $(i + 1);
       if ($i == "percentile") p = $(i + 1) } } END { print l, p, s }' "$trabajo/salida" >>"$trabajo/rondas"
done
printf 'window thread longest busy stretch during a %d-student download: %.1f ms (goal: under 50 ms);' "$alumnos" \
  "$(awk '{ print $1 }' "$trabajo/rondas" | mediana)"
printf ' 99th percentile %.1f ms; download %.2f s (median of %d rounds)\n' \
  "$(awk '{ print $2 }' "$trabajo/rondas" | mediana)" "$(awk '{ print $3 }' "$trabajo/rondas" | mediana)" "$veces"
