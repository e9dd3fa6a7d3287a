#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SEGUNDOS seconds
# (default 30) from its seed corpus. A crash, a leak or a broken property fails it. The new inputs
# each run finds stay in build-fuzz/corpus/, not in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-30}
scripts/dependencias.sh clang libclang-rt-14-dev cmake make pkg-config libcurl4-openssl-dev >/dev/null
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DORVENDAL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_matriz fuzz_localizar fuzz_componente fuzz_salon >/dev/null
for objetivo in fuzz_matriz fuzz_localizar fuzz_componente fuzz_salon; do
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
