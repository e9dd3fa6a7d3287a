#!/usr/bin/env bash
# Starts a private CUPS scheduler in DIR with one default queue, "captura", whose backend keeps
# each job's bytes in DIR/trabajos/ and logs "number queue title", a job a line, in
# DIR/trabajos/registro. Prints the socket to point CUPS_SERVER at; `cups-privado.sh
# parar DIR` stops it.
set -euo pipefail
if [ "${1:-}" = parar ]; then
  [ -f "$2/cupsd.pid" ] && kill "$(cat "$2/cupsd.pid")" 2>/dev/null || true
  exit 0
fi
dir=$(realpath "$1")
mkdir -p "$dir"/{spool,tmp,cache,state,log,trabajos,ppd,bin/backend}
# The scheduler's programs, with the capturing backend among its backends.
for d in /usr/lib/cups/*; do [ "$(basename "$d")" = backend ] || ln -sfn "$d" "$dir/bin/$(basename "$d")"; done
cat > "$dir/bin/backend/captura" <<BACKEND
#!/bin/sh
# captura: without arguments, lists itself; with them (job user title copies options [file]), stores the job
# and logs its number, queue and title.
[ \$# -eq 0 ] && { echo 'direct captura "Orvendal" "Captura de trabajos"'; exit 0; }
destino="$dir/trabajos/trabajo-\$1"
echo "\$1 \$PRINTER \$3" >> "$dir/trabajos/registro"
if [ -n "\${6:-}" ]; then cat "\$6" > "\$destino.tmp"; else cat > "\$destino.tmp"; fi
mv "\$destino.tmp" "\$destino.pdf"
BACKEND
chmod 0700 "$dir/bin/backend/captura"
cat > "$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat > "$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Sandboxing Relaxed
CONF
cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" > "$dir/log/cupsd.out" 2>&1 &
echo $! > "$dir/cupsd.pid"
export CUPS_SERVER="$dir/cups.sock"
# lpstat -r exits 0 also while the scheduler is not up yet: its words say which.
for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
lpadmin -p captura -E -v captura:/ -m raw >/dev/null 2>&1 || lpadmin -p captura -E -v captura:/
lpadmin -d captura
echo "$CUPS_SERVER"
