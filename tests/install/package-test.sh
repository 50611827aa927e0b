#!/usr/bin/env bash
# Builds the Debian package into a scratch folder and reads it back: the two programs, the
# launcher and the metainfo under /usr, and dependencies that name the libraries the programs
# are linked against as well as the parts Qt loads at run time.
# Usage: package-test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$build" && "${CPACK:-cpack}" -B "$scratch" >"$scratch/cpack.log" 2>&1) || fail "cpack: $(cat "$scratch/cpack.log")"
shopt -s nullglob
packages=("$scratch"/velmora_*.deb)
[ ${#packages[@]} -eq 1 ] || fail "cpack made no velmora_*.deb: $(ls "$scratch")"
deb=${packages[0]}

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/velmora ./usr/bin/velmora-admin "./usr/share/applications/$id.desktop" \
            "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man1/velmora-admin.1.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6widgets6 libqt6printsupport6 libqt6sql6 libsodium23 libsqlite3-0 libqt6sql6-sqlite qt6-qpa-plugins; do
  grep -Eq "(^|, )$needed( |,|\$)" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
echo "$(basename "$deb"): Depends: $depends"
