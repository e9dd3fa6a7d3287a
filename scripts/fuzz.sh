#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (preset `fuzz`) and runs each for
# SEGUNDOS seconds (default 30) from its seed corpus. A crash, a leak or a broken property fails it.
# The new inputs each run finds stay in build-fuzz/corpus/, not in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-30}
objetivos=(fuzz_matriz fuzz_localizar fuzz_componente fuzz_salon fuzz_referencias)
# The top CMakeLists finds curl, CLI11, cpp-httplib, threads and the libraries of the core (libxml2,
# SQLite, libarchive, libcrypto) before it turns to fuzzing.
scripts/dependencias.sh clang libclang-rt-14-dev cmake make pkg-config libcurl4-openssl-dev \
  libcli11-dev libcpp-httplib-dev libcups2-dev nlohmann-json3-dev libxml2-dev libsqlite3-dev libarchive-dev \
  libssl-dev >/dev/null
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target "${objetivos[@]}" >/dev/null
for objetivo in "${objetivos[@]}"; do
  mkdir -p "build-fuzz/corpus/$objetivo"
  registro="build-fuzz/$objetivo.log"
  if ! "build-fuzz/bin/$objetivo" -max_total_time="$segundos" -max_len=65536 -timeout=10 -rss_limit_mb=1024 \
      "build-fuzz/corpus/$objetivo" "tests/fuzz/corpus/$objetivo" >"$registro" 2>&1; then
    tail -n 40 "$registro" >&2
    echo "$objetivo: FALLO (ver $registro)" >&2
    exit 1
  fi
  ejecuciones=$(grep -oE '^#[0-9]+' "$registro" | tail -n 1 | tr -d '#')
  echo "$objetivo: $ejecuciones ejecuciones en ${segundos} s sin hallazgos"
done
