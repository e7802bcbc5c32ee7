#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# they are missing. Everything comes from Debian's archive.
set -euo pipefail
paquetes=(
  cmake make g++ pkg-config clang-format clang
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation
  xvfb xauth xdotool imagemagick x11-utils
  xdg-utils
  librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian
  qt6-translations-l10n
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev tcl wine64
)
faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#faltan[@]} -gt 0 ]; then
  echo "Instalando: ${faltan[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi

# The source of Debian's sqlite3, from which the Windows build makes the
# single-file sqlite3.c that it compiles with MinGW (Debian packages no SQLite
# for MinGW). Fetched once, into a cache outside the repository that the build
# looks in (cmake/windows_parts.cmake); nothing of it is committed.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/consola-fiscal"
if ! compgen -G "$cache/sqlite3-*/tool/mksqlite3c.tcl" >/dev/null; then
  if ! apt-cache showsrc sqlite3 2>/dev/null | grep -q '^Package:'; then
    # A deb-src entry beside each entry of Debian's archive, in the form the
    # machine uses: deb822 stanzas (*.sources) or one-line entries.
    fuentes822=$(awk -v RS= -v ORS='\n\n' '
      /(^|\n)Types:[^\n]*deb/ && /debian\.org/ && !/(^|\n)Enabled: *no/ {
        sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
      /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    fuentesLinea=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed -n 's/^[[:space:]]*deb\([[:space:]].*debian\.org.*\)/deb-src\1/p' || true)
    if [ -n "$fuentes822" ]; then
      printf '%s\n' "$fuentes822" | $sudo tee /etc/apt/sources.list.d/consola-fiscal-fuentes.sources >/dev/null
    fi
    if [ -n "$fuentesLinea" ]; then
      printf '%s\n' "$fuentesLinea" | $sudo tee /etc/apt/sources.list.d/consola-fiscal-fuentes.list >/dev/null
    fi
    $sudo apt-get update -qq
  fi
  mkdir -p "$cache"
  (cd "$cache" && apt-get source -qq sqlite3)
fi
