#!/usr/bin/env bash
# Runs the same session with two builds' programs against the substitute service and says whether
# they behave alike: every program's help, login, download (one connection and four, with failing
# and short replies), repair, verify, list, index, search, export, a batch to files and one to a
# print command, refusals. Compared: stdout, stderr, exit statuses, the service's request logs
# (the cache-busters masked; sorted for four connections) and the stored trees byte for byte (the
# record's dates and times masked; zips by their listings). Exit 0 when all is alike.
#   scripts/comparar.sh ANTES/bin DESPUES/bin [CARPETA]
set -uo pipefail
[ $# -ge 2 ] || { echo "uso: $0 BIN_ANTES BIN_DESPUES [CARPETA]" >&2; exit 2; }
antes=$(realpath "$1")
despues=$(realpath "$2")
trabajo=${3:-$(mktemp -d)}
mkdir -p "$trabajo"
# Both runs on the same port: stored pages and the record carry the service's address.
puerto=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

correr() {  # correr BIN SALIDA
    local bin=$1 out=$2
    rm -rf "$out"
    mkdir -p "$out/archivo" "$out/pdf"
    local puerto_arch="$out/puerto"
    "$bin/orvendal-servicio-prueba" --puerto "$puerto" --alumnos 60 --salones 5 --materias 12 >"$puerto_arch" 2>/dev/null &
    local servicio=$!
    local url="http://127.0.0.1:$puerto"
    for _ in $(seq 100); do curl -s -o /dev/null "$url/__prueba/registro" && break; sleep 0.05; done
    local n=0
    paso() {  # paso NOMBRE ORDEN...
        local nombre=$1
        shift
        n=$((n + 1))
        local pre
        pre=$(printf '%s/%02d-%s' "$out" "$n" "$nombre")
        (cd "$out" && env -i HOME="$out" PATH="$bin:/usr/bin:/bin" LANG=C.UTF-8 ORVENDAL_CLAVE='Señal2026' \
            ORVENDAL_SERVICIO="$url" ORVENDAL_ARCHIVO="$out/archivo" ORVENDAL_PAUSA_MS=0 \
            ORVENDAL_CARPETA_PDF="$out/pdf" XDG_CONFIG_HOME="$out/conf" XDG_CONFIG_DIRS="$out/conf-sis" \
            "$@" >"$pre.out" 2>"$pre.err" </dev/null)
        echo $? >"$pre.rc"
        sed -Ei "s/([?&])azar=[0-9]+/\1azar=N/g; s@/quorvexo/[0-9]+\$@/quorvexo/N@" "$pre.out" "$pre.err"
    }
    falla() { curl -s "$url/__prueba/falla?$1" >/dev/null; }
    registro() {  # registro NOMBRE [ordenar]
        curl -s "$url/__prueba/registro" | sed -E 's/([?&])azar=[0-9]+/\1azar=N/g; s@/quorvexo/[0-9]+$@/quorvexo/N@'  >"$out/registro-$1"
        [ "${2:-}" = ordenar ] && sort -o "$out/registro-$1" "$out/registro-$1"
        curl -s "$url/__prueba/limpiar" >/dev/null
    }
    local cli=orvendal-cli
    for orden in "" login descargar historicos verificar indexar buscar exportar imprimir; do
        paso "ayuda-${orden:-cli}" "$cli" $orden --help
    done
    paso ayuda-imprimir-programa orvendal-imprimir --help
    paso ayuda-servicio orvendal-servicio-prueba --help
    paso sin-orden "$cli"
    paso orden-mala "$cli" descarga
    paso valor-malo "$cli" --conexiones 9 historicos
    paso login "$cli" login --usuario secretaria
    paso login-rechazado env ORVENDAL_CLAVE=mala "$cli" login --usuario secretaria
    registro login
    falla 'ruta=/salones/*&estado=500'
    falla 'ruta=/archivos/images/bg.gif&cortas=2'
    paso descargar "$cli" descargar --usuario secretaria
    registro descargar
    curl -s "$url/__prueba/limpiar" >/dev/null
    paso reparar "$cli" descargar --usuario secretaria --solo-faltantes
    registro reparar
    paso descargar-4 "$cli" --conexiones 4 descargar --usuario secretaria
    registro descargar-4 ordenar
    paso historicos "$cli" historicos
    paso verificar "$cli" verificar
    paso indexar "$cli" indexar
    paso buscar "$cli" buscar 10
    paso buscar-nadie "$cli" buscar zzzz
    local h
    h=$(ls "$out/archivo" | head -n 1)
    paso exportar "$cli" exportar "$h" "$out/copia.zip"
    paso verificar-zip "$cli" verificar "$out/copia.zip"
    paso lote-pdf "$cli" imprimir --usuario secretaria --tipo 'Informe Final' --salon 100 --solo-descargar
    registro lote-pdf
    printf '#!/bin/sh\necho "$@" >>"$(dirname "$0")/impresas"\n' >"$out/imprimir.sh"
    chmod +x "$out/imprimir.sh"
    paso lote-comando "$cli" --comando-imprimir "$out/imprimir.sh" imprimir --usuario secretaria \
        --tipo Boletines --salon 101 --periodo 1
    registro lote-comando
    paso lote-sin-tipo "$cli" imprimir --usuario secretaria --tipo Nada --salon 100
    kill "$servicio" 2>/dev/null
    wait "$servicio" 2>/dev/null
    sed -i "s#$out#SALIDA#g" "$out"/*.out "$out"/*.err "$out"/impresas 2>/dev/null
    # The stored trees: every file's bytes; in the records the times and each file's modification
    # time masked; the student index by its rows, the folders' times masked.
    (cd "$out/archivo" && find . -type f | LC_ALL=C sort | while read -r f; do
        printf '%s ' "$f"
        case "$f" in
        *.sqlite) sqlite3 "$f" .dump | sed -E 's/:[0-9]+\.[0-9]+;/:T;/g' | sha256sum ;;
        *.revisado) echo ;;
        */.orvendal/*) sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]+Z/FECHA/g;
            s/^(archivo=[0-9a-f]+\t[0-9]+\t)[0-9]+/\1T/' "$f" | sha256sum ;;
        *) sha256sum <"$f" ;;
        esac
    done) >"$out/arbol"
    [ -f "$out/impresas" ] && sort -o "$out/impresas" "$out/impresas"
    unzip -Z1 "$out/copia.zip" 2>/dev/null | LC_ALL=C sort >"$out/copia.lista"
    [ -n "${GUARDAR:-}" ] || rm -rf "$out/archivo" "$out/copia.zip" "$out/puerto" "$out/conf"
}

correr "$antes" "$trabajo/antes"
correr "$despues" "$trabajo/despues"
if diff -r "$trabajo/antes" "$trabajo/despues"; then
    echo "iguales: $(ls "$trabajo/antes" | wc -l) archivos comparados en $trabajo"
else
    echo "distintos: vea $trabajo" >&2
    exit 1
fi
