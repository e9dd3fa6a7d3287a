#!/usr/bin/env bash
# A whole historic downloaded by the Windows orvendal-cli.exe under wine equals, byte for byte, the
# one the Linux orvendal-cli downloads from the same substitute service. The service is the native
# build's: wine's programs reach 127.0.0.1 of the host, and a Windows build of the service would only
# test the service.
#   tests/windows/descarga.sh PREFIX [PROGRAM.exe]   (default: build-windows/bin/orvendal-cli.exe)
# With a second argument it checks that program (the installed one) with no DLL path of the build.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefijo="$1"
exe="${2:-$PWD/build-windows/bin/orvendal-cli.exe}"
[ $# -ge 2 ] && prefijo=-
fallar() {
  echo "descarga: $*" >&2
  exit 1
}
for f in build/bin/orvendal-servicio-prueba build/bin/orvendal-cli "$exe"; do
  [ -x "$f" ] || [ -f "$f" ] || fallar "falta $f: compile antes (scripts/compilar.sh, scripts/windows.sh)"
done
. tests/windows/servicio.sh

# descargar ARCHIVE PROGRAM...: one download into ARCHIVE; prints the historic's folder.
descargar() {
  local archivo="$1"
  shift
  ORVENDAL_CLAVE='Señal2026' "$@" --servicio "$origen" --archivo "$archivo" --pausa-ms 0 \
    descargar --usuario secretaria >"$trabajo/fin" 2>"$trabajo/avance" ||
    { tail -n 20 "$trabajo/avance" >&2; fallar "$* descargar falló"; }
  tr -d '\r' <"$trabajo/fin" >"$trabajo/fin.txt"
  [ "$(head -n 1 "$trabajo/fin.txt")" = "Listo Historico" ] || fallar "$* no terminó con «Listo Historico»"
  tail -n 1 "$trabajo/fin.txt"
}
linux=$(descargar "$trabajo/linux" build/bin/orvendal-cli)
windows=$(descargar "Z:${trabajo//\//\\}\\windows" scripts/windows/wine.sh "$prefijo" "$exe")
[ -f "$linux/index.html" ] || fallar "la descarga de Linux no dejó $linux/index.html"
# The Windows program names the folder with its own path; the same folder seen from Linux:
relativo="${linux#"$trabajo/linux/"}"
echo "descarga: Windows dijo «$windows»"
# The historic byte for byte; of the program's own bookkeeping (.orvendal/), the download record
# and the runs' log less the times they hold (when it ran, each file's time), which two downloads
# never share. The student index is made from the historic and not compared.
if ! diff -rq -x .orvendal "$trabajo/linux" "$trabajo/windows" >"$trabajo/diferencias"; then
  head -n 40 "$trabajo/diferencias" >&2
  fallar "el historico de Windows difiere del de Linux"
fi
sinTiempos() { grep -v '^cuando=' "$1" | awk -F'\t' -v OFS='\t' '/^archivo=/ { $3 = "" } { print }'; }
for f in registro.txt ejecuciones.txt; do
  l="$linux/.orvendal/$f"
  w="$trabajo/windows/$relativo/.orvendal/$f"
  [ -f "$l" ] && [ -f "$w" ] || fallar "falta .orvendal/$f en una de las descargas"
  if [ $f = ejecuciones.txt ]; then
    diff <(cut -f2- "$l") <(cut -f2- "$w") >&2 || fallar ".orvendal/$f difiere más que en la hora"
  else
    diff <(sinTiempos "$l") <(sinTiempos "$w") >&2 || fallar ".orvendal/$f difiere más que en las horas"
  fi
done
echo "descarga: $(find "$trabajo/windows" -type f -not -path '*/.orvendal/*' | wc -l) archivos iguales byte a byte ($relativo)"
