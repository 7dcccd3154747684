#!/usr/bin/env bash
# Installs the build into a fresh prefix, copies the installed demo into a program folder of
# its own (the player writes its database and exports there) and runs the installed player on
# it without a display: it must start, export the open screens and end with status 0. The
# desktop entry and the two service units must be where the desktop and systemd look.
set -euo pipefail
cmake_command=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cmake_command" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log"
for f in bin/quillmark share/applications/quillmark.desktop share/icons/hicolor/32x32/apps/quillmark.png \
         lib/systemd/system/quillmark.service lib/systemd/user/quillmark-kiosk.service \
         share/doc/quillmark/README.md share/quillmark/examples/demo/main.dat; do
  [ -e "$tmp/prefix/$f" ] || { echo "not installed: $f"; cat "$tmp/install.log"; exit 1; }
done
# The units name the player where the configured prefix puts it
grep -q '^ExecStart=/.*/bin/quillmark$' "$tmp/prefix/lib/systemd/system/quillmark.service" \
  || { echo "the service does not start the player by its full path"; exit 1; }
cp -r "$tmp/prefix/share/quillmark/examples/demo" "$tmp/plant"
status=0
# Its temporary and runtime folders (the export's preview page, the single-instance lock) too
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen QUILLMARK_OFFSCREEN_SECONDS=2 \
    QUILLMARK_ANSWER=default ODBCINI="$tmp/odbc.ini" XDG_CONFIG_HOME="$tmp/config" \
    TMPDIR="$tmp" XDG_RUNTIME_DIR="$tmp" \
    timeout 60 "$tmp/prefix/bin/quillmark" --home "$tmp/plant" >"$tmp/out.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$tmp/plant/export/main.png" ] || [ ! -s "$tmp/plant/Demo.mdb" ]; then
  echo "the installed player did not run the demo (status $status)"
  cat "$tmp/out.log"
  exit 1
fi
echo "installed and ran the demo"
