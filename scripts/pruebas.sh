#!/usr/bin/env bash
# Every test: installs what the build and the tests need, builds, runs ctest; then the same suite
# built with AddressSanitizer and UndefinedBehaviorSanitizer (any report fails it); then a short
# run of each fuzz target. `scripts/pruebas.sh --rapido` stops after the first ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh
# What the tests drive for real: a headless browser, a CUPS scheduler of their own, PDF to text.
scripts/dependencias.sh chromium-headless-shell cups cups-client poppler-utils
ctest --test-dir build --output-on-failure -j"$(nproc)"
[ "${1:-}" = --rapido ] && exit 0

cmake --preset sanitizado >/dev/null
cmake --build build-sanitizado -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitizado --output-on-failure -j"$(nproc)"

scripts/fuzz.sh "${ORVENDAL_FUZZ_SEGUNDOS:-30}"
