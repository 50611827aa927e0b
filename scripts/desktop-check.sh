#!/bin/bash
# Velmora on a virtual screen, driven from the keyboard alone, with the database read back and
# the accessibility tree read over the desktop's accessibility bus (scripts/desktop-check.py).
# Not part of ./test: it needs a virtual X server, a session bus and the accessibility bus.
# Screenshots and the trees go to the folder given (default: build/desktop-check).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${RUN_PACKAGES[@]}" xvfb xauth xdotool imagemagick dbus at-spi2-core python3-pyatspi
build_programs
[ -e "$BUILD_DIR/CMakeCache.txt" ] || configure
cmake --build "$BUILD_DIR" -j"$JOBS" --target velmora-window-list

OUT=$(mkdir -p "${1:-$BUILD_DIR/desktop-check}" && cd "${1:-$BUILD_DIR/desktop-check}" && pwd)
APP=$(mktemp -d)
trap 'rm -rf "$APP"' EXIT
cp "$BUILD_DIR/src/velmora" "$BUILD_DIR/tools/velmora-admin" "$APP/"
PASSWORD=keyboard-only
echo "$PASSWORD" | "$APP/velmora-admin" init "$APP/Information.mdb" >/dev/null
"$APP/velmora-admin" sample --rows 5 "$APP/Information.mdb" >/dev/null
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/velmora-window-list" "$APP/Information.mdb" >"$APP/windows.jsonl"

# A home of its own, so the settings of the person running the check stay untouched.
export HOME="$APP/home" XDG_RUNTIME_DIR="$APP/home"
mkdir -p "$HOME" && chmod 700 "$HOME"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  dbus-run-session -- /usr/bin/python3 "$ROOT/scripts/desktop-check.py" "$APP" "$PASSWORD" "$OUT" "$APP/windows.jsonl"
