# Shared by ./run and ./test: install what is missing, then configure and build.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
JOBS=${JOBS:-$(nproc)}

PACKAGES=(
  cmake g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-qpa-plugins
  libsodium-dev sqlite3
  libqt6sql6-psql postgresql-15 postgresql-client-15 libsqlite3-dev
  fonts-arphic-gbsn00lp fonts-arphic-uming
  poppler-utils desktop-file-utils appstream dpkg-dev file
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BENCHMARKS="${BENCHMARKS:-OFF}" >/dev/null
}

# The programs and the tests; the benchmarks only when asked for (BENCHMARKS=ON).
build() {
  configure
  cmake --build "$BUILD_DIR" -j"$JOBS"
}

# The two programs alone, and only when a file they are built from changed since the last
# build that succeeded (the build system reconfigures itself when a CMakeLists.txt changed).
build_programs() {
  local stamp=$BUILD_DIR/.programs-built
  local sources=("$ROOT/CMakeLists.txt" "$ROOT/src" "$ROOT/tools" "$ROOT/data")
  if [ -e "$stamp" ] && [ -x "$BUILD_DIR/src/velmora" ] && [ -e "$BUILD_DIR/src/velmora-printing.so" ] &&
     [ -x "$BUILD_DIR/tools/velmora-admin" ] &&
     [ -z "$(find "${sources[@]}" -newer "$stamp" -print -quit)" ]; then
    return 0
  fi
  [ -e "$BUILD_DIR/CMakeCache.txt" ] || configure
  # Stamped with the time the build began, so a file saved during the build counts next time.
  touch "$stamp.new"
  cmake --build "$BUILD_DIR" -j"$JOBS" --target velmora velmora_printing velmora-admin
  mv "$stamp.new" "$stamp"
}
