#!/usr/bin/env bash
# Prints the DLLs that the given Windows programs and libraries need, followed recursively, as
# found in the libraries' prefix and in the mingw-w64 toolchain; DLLs found in neither are the
# system's own (KERNEL32, USER32, ...) and are left out.
#   scripts/windows/dlls.sh PREFIX FILE...
set -euo pipefail
prefijo="$1"
shift
dirs=("$prefijo/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
declare -A visto
pendientes=("$@")
while [ ${#pendientes[@]} -gt 0 ]; do
  f="${pendientes[0]}"
  pendientes=("${pendientes[@]:1}")
  while read -r nombre; do
    clave="${nombre,,}"
    [ -n "${visto[$clave]:-}" ] && continue
    visto[$clave]=-
    for d in "${dirs[@]}"; do
      hallado="$(find "$d" -maxdepth 1 -iname "$nombre" -print -quit 2>/dev/null)"
      if [ -n "$hallado" ]; then
        visto[$clave]="$hallado"
        echo "$hallado"
        pendientes+=("$hallado")
        break
      fi
    done
  done < <(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
