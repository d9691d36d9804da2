#!/usr/bin/env bash
# Installs what is missing, builds and starts Wavenest in its run folder
# (which holds the shipped settings file, help file and site-type bitmaps).
# Arguments go to the program: a database file to open.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DWAVENEST_TESTS=OFF -DWAVENEST_BENCH=OFF
args=()
for a in "$@"; do args+=("$(realpath -m -- "$a")"); done
cd build/run
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Wavenest on a virtual X display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./wavenest "${args[@]}"
fi
exec ./wavenest "${args[@]}"
