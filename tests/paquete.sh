#!/usr/bin/env bash
# The Debian package as a school gets it: CPack makes it from the release build (package preset
# `paquete`), lintian finds no error in it (its warnings are shown), it holds exactly the files
# expected with their modes, dpkg installs it, its orvendal-cli does the main job against its own
# orvendal-servicio-prueba, and dpkg removes it again. It changes the system: scripts/pruebas.sh
# runs it after the suite; run as root, or it asks through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
scripts/dependencias.sh dpkg-dev file lintian help2man desktop-file-utils appstream
if dpkg-query -W -f='${Status}' orvendal 2>/dev/null | grep -q "install ok installed"; then
  echo "paquete: orvendal ya está instalado en este equipo; quítelo antes (dpkg -r orvendal)" >&2
  exit 1
fi
fallar() {
  echo "paquete: $*" >&2
  exit 1
}

cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" >/dev/null
rm -rf build-release/paquete
mkdir -p build-release/paquete
cpack --preset paquete >build-release/paquete/cpack.log 2>&1 ||
  { cat build-release/paquete/cpack.log >&2; fallar "cpack falló"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
deb="build-release/paquete/orvendal_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fallar "CPack no hizo $deb"
echo "paquete: $deb"

# Errors fail; warnings and notes are listed for whoever reads the log.
lintian --fail-on error --display-level '>=info' "$deb" 2>/dev/null | sed 's/^/  lintian: /' ||
  fallar "lintian encontró errores en $deb"

# The files, with their modes and owner; folders aside.
esperados=$(
  {
    for p in orvendal orvendal-cli orvendal-servicio-prueba orvendal-imprimir; do
      echo "-rwxr-xr-x root/root ./usr/bin/$p"
      echo "-rw-r--r-- root/root ./usr/share/man/man1/$p.1.gz"
    done
    for lado in $(sed -n 's/^set(ORVENDAL_LADOS_ICONO \([0-9 ]*\))$/\1/p' CMakeLists.txt); do
      echo "-rw-r--r-- root/root ./usr/share/icons/hicolor/${lado}x${lado}/apps/orvendal.png"
    done
    for f in README.md CHANGELOG.md LICENSE copyright changelog.gz; do
      echo "-rw-r--r-- root/root ./usr/share/doc/orvendal/$f"
    done
    for f in doc/*.md doc/*.png; do echo "-rw-r--r-- root/root ./usr/share/doc/orvendal/$f"; done
    echo "-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/orvendal.svg"
    echo "-rw-r--r-- root/root ./usr/share/applications/org.orvendal.historicos.desktop"
    echo "-rw-r--r-- root/root ./usr/share/metainfo/org.orvendal.historicos.metainfo.xml"
    echo "-rw-r--r-- root/root ./usr/share/bash-completion/completions/orvendal-cli"
  } | sort
)
contenido=$(dpkg-deb -c "$deb")
hallados=$(awk '$1 !~ /^d/ { print $1, $2, $6 }' <<<"$contenido" | sort)
if [ "$hallados" != "$esperados" ]; then
  diff <(echo "$esperados") <(echo "$hallados") | sed 's/^/  /' >&2
  fallar "los archivos del paquete no son los esperados (< esperado, > hallado)"
fi
awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root") { print; malas = 1 } END { exit malas }' \
  <<<"$contenido" >&2 || fallar "carpetas del paquete con otro modo o dueño que drwxr-xr-x root/root"
echo "paquete: $(wc -l <<<"$hallados") archivos, los esperados:"
sed 's/^/  /' <<<"$hallados"

trabajo=$(mktemp -d)
servicio=""
instalado=0
limpiar() {
  [ -n "$servicio" ] && kill "$servicio" 2>/dev/null
  [ $instalado -eq 1 ] && $sudo dpkg -r orvendal >/dev/null 2>&1
  rm -rf "$trabajo"
}
trap limpiar EXIT

instalado=1
if ! $sudo dpkg -i "$deb" >"$trabajo/dpkg" 2>&1; then
  # Its dependencies were missing: apt brings them and finishes the installation.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -f install -y -q >>"$trabajo/dpkg" 2>&1 ||
    { cat "$trabajo/dpkg" >&2; fallar "no se pudo instalar $deb"; }
fi
dpkg-query -W -f='${Status}' orvendal | grep -q "install ok installed" || fallar "orvendal no quedó instalado"

for p in orvendal orvendal-cli orvendal-servicio-prueba orvendal-imprimir; do
  dicho=$(env -u DISPLAY -u WAYLAND_DISPLAY "/usr/bin/$p" --version) || fallar "/usr/bin/$p --version falló"
  [ "$dicho" = "$p $version" ] || fallar "/usr/bin/$p --version dice «$dicho»"
done
desktop-file-validate /usr/share/applications/org.orvendal.historicos.desktop ||
  fallar "desktop-file-validate rechaza la entrada de menú instalada"
appstreamcli validate --no-net /usr/share/metainfo/org.orvendal.historicos.metainfo.xml >/dev/null ||
  fallar "appstreamcli rechaza los metadatos instalados"
bash --norc -c 'source /usr/share/bash-completion/completions/orvendal-cli && complete -p orvendal-cli' >/dev/null ||
  fallar "el completado instalado no se registra"

# The main job, by the installed programs only.
/usr/bin/orvendal-servicio-prueba --puerto 0 >"$trabajo/servicio" &
servicio=$!
for _ in $(seq 50); do [ -s "$trabajo/servicio" ] && break; sleep 0.1; done
puerto=$(head -n 1 "$trabajo/servicio")
[ -n "$puerto" ] || fallar "/usr/bin/orvendal-servicio-prueba no dijo su puerto"
ORVENDAL_CLAVE='Señal2026' /usr/bin/orvendal-cli --servicio "http://127.0.0.1:$puerto" \
  --archivo "$trabajo/Orvendal" --pausa-ms 0 descargar --usuario secretaria >"$trabajo/fin" 2>"$trabajo/avance" ||
  { tail -n 20 "$trabajo/avance" >&2; fallar "/usr/bin/orvendal-cli descargar falló"; }
[ "$(head -n 1 "$trabajo/fin")" = "Listo Historico" ] || fallar "la descarga no terminó con «Listo Historico»"
carpeta=$(tail -n 1 "$trabajo/fin")
[ -f "$carpeta/index.html" ] || fallar "la descarga no dejó $carpeta/index.html"
echo "paquete: /usr/bin/orvendal-cli descargó $(find "$carpeta" -type f | wc -l) archivos en $carpeta"
kill "$servicio"
wait "$servicio" 2>/dev/null || true
servicio=""

$sudo dpkg -r orvendal >/dev/null
instalado=0
[ ! -e /usr/bin/orvendal-cli ] || fallar "dpkg -r dejó /usr/bin/orvendal-cli"
dpkg-query -W -f='${Status}' orvendal 2>/dev/null | grep -q "install ok installed" && fallar "orvendal sigue instalado"
echo "paquete: instalado, usado y quitado"
