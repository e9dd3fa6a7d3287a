#!/usr/bin/env bash
# Checks every tracked C++ file against .clang-format and lists the files that differ (failing);
# `scripts/formato.sh --arreglar` rewrites them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh git clang-format >/dev/null
case "${1:-}" in
  "") arreglar=0 ;;
  --arreglar) arreglar=1 ;;
  *) echo "uso: scripts/formato.sh [--arreglar]" >&2; exit 2 ;;
esac
mapfile -d '' archivos < <(git ls-files -z -- '*.cpp' '*.h')
# With no file clang-format would sit reading stdin.
[ ${#archivos[@]} -eq 0 ] && exit 0
if [ $arreglar -eq 1 ]; then
  exec clang-format -i -- "${archivos[@]}"
fi
registro=$(mktemp)
trap 'rm -f "$registro"' EXIT
clang-format --dry-run -Werror -- "${archivos[@]}" 2>"$registro" && exit 0
# One line per file, not one per differing spot: a data table alone gives hundreds.
malos=$(grep -oE '^[^: ]+:[0-9]+:[0-9]+: error: code should be clang-formatted' "$registro" |
  cut -d: -f1 | uniq -c)
if [ -z "$malos" ]; then
  cat "$registro" >&2
  exit 1
fi
echo "Formato: difieren de .clang-format (ver con clang-format --dry-run ARCHIVO):" >&2
awk '{ printf "  %s: %d sitios\n", $2, $1 }' <<<"$malos" >&2
echo "scripts/formato.sh --arreglar los corrige" >&2
exit 1
