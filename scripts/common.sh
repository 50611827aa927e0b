# Shared by ./run, ./test and ./package: the packages each installs, then configure and build.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
JOBS=${JOBS:-$(nproc)}

# ./run: what building and running the program on its file needs, nothing more (no database
# server, no test tools). The two fonts give the Song-style face the captions are drawn in.
RUN_PACKAGES=(
  cmake g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-qpa-plugins
  libsodium-dev libsqlite3-dev
  fonts-arphic-gbsn00lp fonts-arphic-uming
)
# ./test: also the throwaway PostgreSQL server and its client tools (pg_dump, pg_restore, psql)
# with Qt's driver for it, the readers of the printed PDFs (poppler-utils), of the launcher,
# the metainfo and the package (desktop-file-utils, appstream, dpkg-dev, file, lintian), and
# the sqlite3 shell the benchmarks use.
TEST_PACKAGES=(
  "${RUN_PACKAGES[@]}"
  libqt6sql6-psql postgresql-15 postgresql-client-15
  poppler-utils desktop-file-utils appstream dpkg-dev file lintian
  sqlite3
)
# ./package: also what cpack needs to find the package's dependencies (dpkg-shlibdeps, file).
PACKAGE_PACKAGES=(
  "${RUN_PACKAGES[@]}"
  dpkg-dev file
)

# Whether the package NAME is installed (a package held at its version counts, one removed with
# its configuration kept does not).
installed() {
  dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed
}

# Installs those of the packages named that are not installed yet, with apt-get (through sudo
# when not run as root); does nothing when all are there.
install_missing() {
  local missing=() p
  for p in "$@"; do
    installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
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
