#!/usr/bin/env bash
# Every test: installs what the build and the tests need, builds, runs ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/compilar.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
