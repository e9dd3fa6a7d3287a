# Sourced by the Windows checks, once they define `fallar`: a work folder ($trabajo) and the native
# build's substitute service on a free port ($puerto, $origen), both gone when the script ends;
# `alTerminar ORDEN` adds what else to do then.
trabajo=$(mktemp -d)
terminar=()
alTerminar() { terminar+=("$1"); }
terminarTodo() {
  local orden
  for orden in "${terminar[@]}"; do eval "$orden" 2>/dev/null || true; done
  rm -rf "$trabajo"
}
trap terminarTodo EXIT
build/bin/orvendal-servicio-prueba --puerto 0 >"$trabajo/servicio" &
alTerminar "kill $!"
for _ in $(seq 50); do [ -s "$trabajo/servicio" ] && break; sleep 0.1; done
puerto=$(head -n 1 "$trabajo/servicio")
[ -n "$puerto" ] || fallar "orvendal-servicio-prueba no dijo su puerto"
origen="http://127.0.0.1:$puerto"
