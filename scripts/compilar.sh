#!/usr/bin/env bash
# Installs what the build needs, then configures and builds into build/ (preset `normal`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh g++ make cmake pkg-config ca-certificates libcurl4-openssl-dev libssl-dev openssl \
  libcpp-httplib-dev libcli11-dev libgtest-dev qt6-base-dev qt6-translations-l10n libcups2-dev nlohmann-json3-dev zlib1g-dev libxml2-dev \
  libsqlite3-dev libarchive-dev help2man
cmake --preset normal >/dev/null
cmake --build --preset normal -j"$(nproc)"
