#!/usr/bin/env bash
# Installs the build as a package would (DESTDIR, a prefix outside /usr/local), then checks
# what was installed: the files where the desktop and systemd look, the units naming the
# player under the install step's prefix, the player stripped, both units accepted by
# systemd-analyze verify and scored by systemd-analyze security at an exposure of 4 at most.
# Last, the installed player runs on a copy of the installed demo without a display: it must
# start, export the open screens and end with status 0.
set -euo pipefail
cmake_command=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=/opt/quillmark-install-test
root="$tmp/dest$prefix"
DESTDIR="$tmp/dest" "$cmake_command" --install "$build" --prefix "$prefix" >"$tmp/install.log"
for f in bin/quillmark share/applications/quillmark.desktop share/icons/hicolor/32x32/apps/quillmark.png \
         lib/systemd/system/quillmark.service lib/systemd/user/quillmark-kiosk.service \
         share/doc/quillmark/README.md share/quillmark/examples/demo/main.dat; do
  [ -e "$root/$f" ] || { echo "not installed: $f"; cat "$tmp/install.log"; exit 1; }
done
system="$root/lib/systemd/system/quillmark.service"
user="$root/lib/systemd/user/quillmark-kiosk.service"
for unit in "$system" "$user"; do
  grep -qx "ExecStart=$prefix/bin/quillmark" "$unit" \
    || { echo "$(basename "$unit") does not start $prefix/bin/quillmark:"; grep ExecStart "$unit"; exit 1; }
done
if readelf -S "$root/bin/quillmark" | grep -q '\.debug_info'; then
  echo "the installed player carries its debug information"; exit 1
fi

# systemd reads the units as they are; verify wants the program it names to exist, so the
# copies it reads name the one under DESTDIR.
mkdir -p "$tmp/verify" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime"
for unit in "$system" "$user"; do
  sed "s|^ExecStart=$prefix|ExecStart=$root|" "$unit" >"$tmp/verify/$(basename "$unit")"
done
systemd-analyze verify "$tmp/verify/quillmark.service"
systemd-analyze --user verify "$tmp/verify/quillmark-kiosk.service"
score() {  # unit, then the options before "security"
  local unit=$1; shift
  local out status=0
  out=$(systemd-analyze "$@" security --offline=true --threshold=40 "$unit" 2>&1) || status=$?
  echo "$out" | grep 'Overall exposure level'
  [ "$status" -eq 0 ] || { echo "$out"; echo "$(basename "$unit") is exposed beyond 4"; exit 1; }
}
score "$system"
score "$user" --user

cp -r "$root/share/quillmark/examples/demo" "$tmp/plant"
status=0
# Its temporary and runtime folders (the export's preview page, the single-instance lock) too
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen QUILLMARK_OFFSCREEN_SECONDS=2 \
    QUILLMARK_ANSWER=default ODBCINI="$tmp/odbc.ini" XDG_CONFIG_HOME="$tmp/config" \
    TMPDIR="$tmp" XDG_RUNTIME_DIR="$tmp/runtime" \
    timeout 60 "$root/bin/quillmark" --home "$tmp/plant" >"$tmp/out.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$tmp/plant/export/main.png" ] || [ ! -s "$tmp/plant/Demo.mdb" ]; then
  echo "the installed player did not run the demo (status $status)"
  cat "$tmp/out.log"
  exit 1
fi
echo "installed and ran the demo"
