#!/usr/bin/env bash
# Builds the Windows libraries from Debian's own source packages with mingw-w64, into a prefix in the
# user's cache (outside the clone), and prints that prefix. The prefix's name is a key made of the
# source packages' versions and of this script's and the toolchain file's contents, so a later run
# with the same sources reuses it; "actual" points at the last one built.
# The system's apt configuration is untouched: the deb-src lines live in a private source list.
# ORVENDAL_WINDOWS_CACHE moves the cache; ORVENDAL_WINDOWS_JOBS sets the build's parallelism.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
cache="${ORVENDAL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvendal-windows}"
jobs="${ORVENDAL_WINDOWS_JOBS:-$(nproc)}"
triple=x86_64-w64-mingw32
toolchain="$raiz/cmake/mingw-w64.cmake"
mkdir -p "$cache"

# --- The private source list: the system's own archives, as deb-src.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial"
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: one deb-src line per suite of each stanza whose Types has "deb".
    awk '
      function vaciar() {
        if (tipos ~ /(^| )deb( |$)/ && uris != "" && suites != "")
          { n = split(suites, s, " "); for (i = 1; i <= n; i++) print "deb-src " firma uris " " s[i] " " comps }
        tipos = ""; uris = ""; suites = ""; comps = ""; firma = ""
      }
      /^[ \t]*$/ { vaciar(); next }
      /^#/ { next }
      /^Types:/ { sub(/^Types:[ \t]*/, ""); tipos = $0 }
      /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
      /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); if ($0 ~ /^\//) firma = "[signed-by=" $0 "] " }
      END { vaciar() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$f" | grep -v 'packages.cloud.google\|nodesource' || true
  done
} | grep -E 'debian' | sort -u >"$apt_dir/sources.list.nuevo"
[ -s "$apt_dir/sources.list.nuevo" ] || {
  echo "bibliotecas.sh: no Debian archive in the system's apt sources" >&2
  exit 1
}
mv "$apt_dir/sources.list.nuevo" "$apt_dir/sources.list"
apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=- -o Dir::State::Lists="$apt_dir/lists"
  -o APT::Sandbox::User=root -q)
# Refreshed at most once a day: the versions, and so the key, come from these lists.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null | head -1)" ]; then
  apt-get "${apt_opts[@]}" update >&2
fi

fuentes=(zlib nghttp2 curl sqlite3 libxml2 libarchive openssl qt6-base cpp-httplib)
# One .dsc name per source package: it carries the version.
declare -A dsc
for p in "${fuentes[@]}"; do
  d="$(apt-get "${apt_opts[@]}" source --print-uris "$p" 2>/dev/null | awk '{print $2}' | grep '\.dsc$' | head -1)"
  [ -n "$d" ] || {
    echo "bibliotecas.sh: no source package $p" >&2
    exit 1
  }
  dsc[$p]="$d"
done
gtest_version="$(dpkg-query -W -f='${Version}' googletest)"
clave="$({
  for p in "${fuentes[@]}"; do echo "${dsc[$p]}"; done
  echo "googletest $gtest_version"
  dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev qt6-base-dev libcli11-dev nlohmann-json3-dev
  cat "$0"
  # Of the toolchain file, what the libraries are built with: the system and the compilers.
  grep -E '^set\(CMAKE_(SYSTEM|C_|CXX_|RC_|AR|RANLIB)' "$toolchain"
} | sha256sum | cut -c1-16)"
prefijo="$cache/$clave"
if [ -f "$prefijo/.completo" ]; then
  ln -sfn "$clave" "$cache/actual"
  echo "$prefijo"
  exit 0
fi

echo "Building the Windows libraries into $prefijo ($jobs jobs)" >&2
inicio=$SECONDS
trabajo="$cache/trabajo-$clave"
rm -rf "$cache"/trabajo-* "$prefijo"
mkdir -p "$trabajo/fuentes" "$prefijo"
# A security archive may not serve a source it lists yet: then the same package from each suite in turn.
suites=($(awk '{for (i = 1; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) print $(i + 1)}' "$apt_dir/sources.list" | sort -u))
for p in "${fuentes[@]}"; do
  for pedido in "$p" "${suites[@]/#/$p/}"; do
    (cd "$trabajo/fuentes" && apt-get "${apt_opts[@]}" source "$pedido" >>"$trabajo/apt-source.log" 2>&1) && continue 2
  done
  tail -20 "$trabajo/apt-source.log" >&2
  echo "bibliotecas.sh: could not fetch the source package $p" >&2
  exit 1
done
(cd "$trabajo/fuentes" && ls ./*.dsc) >"$prefijo/FUENTES"
fuente() { find "$trabajo/fuentes" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -1; }

cm() { # cm NAME SOURCE_DIR [cmake options...]: configure, build and install one CMake project.
  local nombre="$1" dir="$2"
  shift 2
  cmake -G Ninja -S "$dir" -B "$trabajo/build-$nombre" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DORVENDAL_WINDOWS_PREFIX="$prefijo" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefijo" \
    -DCMAKE_PREFIX_PATH="$prefijo" "$@" >"$trabajo/$nombre.log" 2>&1 &&
    cmake --build "$trabajo/build-$nombre" -j"$jobs" >>"$trabajo/$nombre.log" 2>&1 &&
    cmake --install "$trabajo/build-$nombre" >>"$trabajo/$nombre.log" 2>&1 || {
    tail -40 "$trabajo/$nombre.log" >&2
    echo "bibliotecas.sh: $nombre failed; its log: $trabajo/$nombre.log" >&2
    exit 1
  }
  echo "  $nombre: $((SECONDS - inicio)) s" >&2
}

# The toolchain's runtime DLLs, beside the libraries' own.
mkdir -p "$prefijo/bin" "$prefijo/include" "$prefijo/lib/pkgconfig" "$prefijo/share/cmake"
cp /usr/lib/gcc/$triple/12-posix/libstdc++-6.dll /usr/lib/gcc/$triple/12-posix/libgcc_s_seh-1.dll \
  /usr/$triple/lib/libwinpthread-1.dll "$prefijo/bin/"

# Debian's zlib source drops win32/, whose version resource zlib's CMake wants.
mkdir -p "$(fuente zlib)/win32"
[ -f "$(fuente zlib)/win32/zlib1.rc" ] || printf '1 VERSIONINFO\nFILEVERSION 1,0,0,0\nBEGIN\nEND\n' >"$(fuente zlib)/win32/zlib1.rc"
cm zlib "$(fuente zlib)" -DBUILD_SHARED_LIBS=ON
# nghttp2 1.52 finds both clock_gettime (winpthread's) and GetTickCount64 and then defines neither clock.
cm nghttp2 "$(fuente nghttp2)" -DHAVE_CLOCK_GETTIME=OFF -DENABLE_LIB_ONLY=ON -DENABLE_STATIC_LIB=OFF -DENABLE_SHARED_LIB=ON \
  -DENABLE_DOC=OFF -DENABLE_FAILMALLOC=OFF -DWITH_JEMALLOC=OFF -DWITH_LIBXML2=OFF
# Schannel alone for TLS, so trust is the Windows certificate store's; no CA path of this machine.
cm curl "$(fuente curl)" -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
  -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none \
  -DUSE_NGHTTP2=ON -DCURL_ZLIB=ON -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF \
  -DUSE_WIN32_IDN=ON -DCURL_DISABLE_LDAP=ON -DENABLE_MANUAL=OFF -DCURL_USE_LIBPSL=OFF
cm libxml2 "$(fuente libxml2)" -DBUILD_SHARED_LIBS=ON -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF \
  -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_TESTS=OFF \
  -DLIBXML2_WITH_PROGRAMS=OFF
cm libarchive "$(fuente libarchive)" -DBUILD_SHARED_LIBS=ON -DENABLE_TEST=OFF -DENABLE_TAR=OFF -DENABLE_CPIO=OFF \
  -DENABLE_CAT=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_LIBB2=OFF \
  -DENABLE_LZ4=OFF -DENABLE_LZO=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF -DENABLE_LIBXML2=OFF \
  -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF -DENABLE_LIBGCC=OFF -DENABLE_ICONV=OFF -DENABLE_ACL=OFF \
  -DENABLE_XATTR=OFF -DENABLE_WERROR=OFF -DPOSIX_REGEX_LIB=NONE

# SQLite: the amalgamation, made from the full source tree with the host's tclsh, then one DLL with FTS5.
(
  s="$(fuente sqlite3)"
  b="$trabajo/build-sqlite3"
  mkdir -p "$b"
  cd "$b"
  { "$s/configure" >/dev/null && make sqlite3.c >/dev/null; } >"$trabajo/sqlite3.log" 2>&1
  $triple-gcc-posix -O2 -shared -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_THREADSAFE=1 \
    sqlite3.c -o "$prefijo/bin/libsqlite3-0.dll" -Wl,--out-implib,"$prefijo/lib/libsqlite3.dll.a" >>"$trabajo/sqlite3.log" 2>&1
  cp sqlite3.h sqlite3ext.h "$prefijo/include/"
) || {
  tail -20 "$trabajo/sqlite3.log" >&2
  exit 1
}
echo "  sqlite3: $((SECONDS - inicio)) s" >&2

# OpenSSL: only the tests' substitute service (its https side) and their openssl.exe, which makes
# the test authorities; the programs themselves do not link it.
(
  cd "$(fuente openssl)"
  ./Configure mingw64 shared no-tests no-legacy no-engine no-comp --cross-compile-prefix=$triple- \
    --prefix="$prefijo" --libdir=lib >"$trabajo/openssl.log" 2>&1
  make -j"$jobs" build_sw >>"$trabajo/openssl.log" 2>&1
  make install_sw >>"$trabajo/openssl.log" 2>&1
  # Its configuration, which "openssl req" needs; wine.sh points OPENSSL_CONF at it.
  mkdir -p "$prefijo/ssl"
  cp apps/openssl.cnf "$prefijo/ssl/"
) || {
  tail -20 "$trabajo/openssl.log" >&2
  exit 1
}
echo "  openssl: $((SECONDS - inicio)) s" >&2

cm googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF

# Qt: Widgets alone (and the test library the window's tests use). The host's Qt of the same
# version runs moc, rcc and uic. Debian's source lacks wintab.h, hence no tablet events. Direct2D
# stays: in 6.4 the Windows plugin's DirectWrite font database is built only with it.
cm qt6-base "$(fuente qt6-base)" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF \
  -DFEATURE_dbus=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_testlib=ON -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF \
  -DFEATURE_androiddeployqt=OFF -DFEATURE_macdeployqt=OFF -DFEATURE_windeployqt=OFF -DFEATURE_qmake=OFF

# Header-only libraries: cpp-httplib's whole header from its source package (Debian's binary
# package splits it into a shared library), CLI11 and nlohmann-json copied from the host, each with
# its package files, so the cross include path never holds /usr/include.
cp "$(fuente cpp-httplib)/httplib.h" "$prefijo/include/"
cat >"$prefijo/lib/pkgconfig/cpp-httplib.pc" <<EOF
prefix=$prefijo
includedir=\${prefix}/include

Name: cpp-httplib
Description: A C++ HTTP/HTTPS server and client library (header only)
Version: $(sed -n 's/^#define CPPHTTPLIB_VERSION "\(.*\)"/\1/p' "$prefijo/include/httplib.h")
Cflags: -I\${includedir} -DCPPHTTPLIB_OPENSSL_SUPPORT -DCPPHTTPLIB_ZLIB_SUPPORT
Libs: -L\${prefix}/lib -lssl -lcrypto -lzlib -lws2_32 -lcrypt32
EOF
cp -r /usr/include/CLI /usr/include/nlohmann "$prefijo/include/"
cp -r /usr/share/cmake/CLI11 /usr/share/cmake/nlohmann_json "$prefijo/share/cmake/"
sed -i "s|/usr/include|$prefijo/include|g; s|\"/usr\"|\"$prefijo\"|g" "$prefijo"/share/cmake/*/*.cmake

echo "Windows libraries built in $((SECONDS - inicio)) s" >&2
rm -rf "$trabajo"
touch "$prefijo/.completo"
ln -sfn "$clave" "$cache/actual"
echo "$prefijo"
