#!/usr/bin/env bash
# Builds the Debian package into a scratch folder and reads it back: the two programs, the
# launcher, the metainfo and the documents under /usr, the printing module where no ldconfig
# is needed, a changelog for this version signed by the maintainer, dependencies that name the
# libraries the programs are linked against as well as the parts Qt loads at run time, and,
# when lintian is installed, no error and no warning from it. The package is made with a
# maintainer's real-looking address, as a packager sets VELMORA_MAINTAINER.
# Usage: package-test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
maintainer="Anna Berg <anna.berg@velmora.org>"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$build" && "${CPACK:-cpack}" -B "$scratch" -D CPACK_DEBIAN_PACKAGE_MAINTAINER="$maintainer" >"$scratch/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$scratch/cpack.log")"
shopt -s nullglob
packages=("$scratch"/velmora_*.deb)
[ ${#packages[@]} -eq 1 ] || fail "cpack made no velmora_*.deb: $(ls "$scratch")"
deb=${packages[0]}

contents=$(dpkg-deb -c "$deb")
module=./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/velmora/velmora-printing.so
for file in ./usr/bin/velmora ./usr/bin/velmora-admin "$module" "./usr/share/applications/$id.desktop" \
            "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man1/velmora-admin.1.gz \
            ./usr/share/doc/velmora/README.md ./usr/share/doc/velmora/copyright ./usr/share/doc/velmora/changelog.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
# A private module needs no ldconfig: the package has no maintainer scripts at all.
dpkg-deb -e "$deb" "$scratch/control"
for script in preinst postinst prerm postrm triggers; do
  [ ! -e "$scratch/control/$script" ] || fail "the package has a $script: $(cat "$scratch/control/$script")"
done
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "the package's maintainer is $(dpkg-deb -f "$deb" Maintainer)"

# The changelog: compressed without name or time stamp, its latest entry this version, by the maintainer.
dpkg-deb -x "$deb" "$scratch/root"
changelog=$scratch/root/usr/share/doc/velmora/changelog.gz
gzip -t "$changelog" && [ "$(od -An -tx1 -j3 -N6 "$changelog" | tr -d ' ')" = 000000000002 ] || fail "the changelog is not compressed as gzip -9n does"
gzip -dc "$changelog" >"$scratch/changelog"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] || fail "the changelog's latest entry is not $version"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Maintainer)" = "$maintainer" ] || fail "the changelog is not signed by $maintainer"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6widgets6 libqt6printsupport6 libqt6sql6 libsodium23 libsqlite3-0 libqt6sql6-sqlite qt6-qpa-plugins; do
  grep -Eq "(^|, )$needed( |,|\$)" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 || fail "lintian: $(cat "$scratch/lintian.log")"
  grep -E '^[EW]: ' "$scratch/lintian.log" && fail "lintian warns"
  echo "lintian: no error, no warning"
else
  echo "lintian is not installed: the package was not checked with it"
fi
echo "$(basename "$deb"): Depends: $depends"
