#!/usr/bin/env bash
# Every test: checks the formatting, installs what the build and the tests need, builds, runs
# ctest; then the release build with warnings as errors, and the Debian package made from it
# (tests/paquete.sh: it installs the package and removes it again); then the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer (any report fails it); then a short run of each
# fuzz target; then the Windows build, its installer and its tests under wine (scripts/windows.sh).
# `scripts/pruebas.sh --rapido` stops after the first ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
# Before building: a formatting fault fails in a second, not after the build.
scripts/formato.sh
scripts/compilar.sh
# What the tests drive for real: a headless browser, a CUPS scheduler of their own, PDF to text;
# the menu entry's and the metadata's validators, the SVG renderer the icon test draws with, and an
# HTTP/2 front for the substitute service.
scripts/dependencias.sh chromium-headless-shell cups cups-client poppler-utils desktop-file-utils appstream \
  librsvg2-bin nghttp2-proxy
ctest --preset normal -j"$(nproc)"
[ "${1:-}" = --rapido ] && exit 0

# The release build (-O3) with the project's warnings as errors.
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"

# The Debian package made from the release build, checked, installed, used and removed again.
tests/paquete.sh

# The preset `sanitizado` sets ASAN_OPTIONS and UBSAN_OPTIONS for its tests.
cmake --preset sanitizado >/dev/null
cmake --build --preset sanitizado -j"$(nproc)"
ctest --preset sanitizado -j"$(nproc)"

scripts/fuzz.sh "${ORVENDAL_FUZZ_SEGUNDOS:-30}"

# Windows: the libraries from Debian's sources (cached outside the clone), the cross build, the
# installer, and the tests under wine against the native substitute service.
scripts/windows.sh --pruebas
