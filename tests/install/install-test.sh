#!/usr/bin/env bash
# Installs the build into a scratch root as the package does (prefix /usr), validates the
# launcher and the metainfo, and starts the installed programs as a new user would: with no
# database file the program names the command that creates it, and that very command creates
# the file in the user's data folder, where the installed velmora-admin finds it too.
# Usage: install-test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
scratch=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR=$scratch/root "${CMAKE:-cmake}" --install "$build" --prefix /usr >/dev/null
usr=$scratch/root/usr
installed=(bin/velmora bin/velmora-admin "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
           "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/velmora.1.gz share/man/man1/velmora-admin.1.gz)
for size in 16 24 32 48 64 128 256; do
  installed+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${installed[@]}"; do
  [ -f "$usr/$file" ] || fail "cmake --install did not install $file"
done
[ -x "$usr/bin/velmora" ] && [ -x "$usr/bin/velmora-admin" ] || fail "the programs are not executable"
# The printing module in a folder of its own under the multiarch library folder, as README says.
module=lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/velmora/velmora-printing.so
[ -f "$usr/$module" ] || fail "the printing module is not $module: $(cd "$usr" && find . -name velmora-printing.so)"
for doc in README.md copyright; do
  [ -f "$usr/share/doc/velmora/$doc" ] || fail "cmake --install did not install share/doc/velmora/$doc"
done
gzip -t "$usr"/share/man/man1/*.gz

desktop-file-validate "$usr/share/applications/$id.desktop"
grep -qx "Exec=velmora" "$usr/share/applications/$id.desktop" || fail "the launcher does not start velmora"
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "the launcher names another icon"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml"
for program in velmora velmora-admin; do
  said=$("$usr/bin/$program" --version) || fail "$program --version ended with an error"
  grep -q "^$program [0-9]" <<<"$said" || fail "$program --version says: $said"
  grep -q "GPL-3.0-or-later" <<<"$said" || fail "$program --version names no licence: $said"
done

# A user who has never used the program.
export HOME=$scratch/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config
mkdir -p "$HOME"
data=$XDG_DATA_HOME/Velmora/Information.mdb
QT_QPA_PLATFORM=offscreen "$usr/bin/velmora" 2>"$scratch/said" >/dev/null &
pid=$!
# The program tells on standard error, then waits in its message box: read, then close it.
for _ in $(seq 600); do
  grep -q "velmora-admin init" "$scratch/said" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
command=$(grep -o "[^ ]*velmora-admin init .*" "$scratch/said") || fail "no command to create the file in: $(cat "$scratch/said")"
[ "$command" = "$usr/bin/velmora-admin init \"$data\"" ] || fail "the program says: $command"
[ ! -e "$data" ] || fail "the program itself created $data"

bash -c "$command" <<<"first-password" >/dev/null 2>&1 || fail "$command did not create the file"
[ -f "$data" ] || fail "$command did not create $data"
"$usr/bin/velmora-admin" check >/dev/null || fail "the installed velmora-admin does not find $data"
echo "installed into a scratch root, launcher and metainfo valid, database created at $data"
