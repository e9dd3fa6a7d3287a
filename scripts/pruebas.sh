#!/usr/bin/env bash
# Every test: installs what the build and the tests need, builds, runs ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh
# What the tests drive for real: a headless browser, a CUPS scheduler of their own, PDF to text.
scripts/dependencias.sh chromium-headless-shell cups cups-client poppler-utils
ctest --test-dir build --output-on-failure -j"$(nproc)"
