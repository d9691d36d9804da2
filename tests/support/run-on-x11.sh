#!/usr/bin/env bash
# Runs one test program on a private X server of its own: Xvfb on a free
# display with the openbox window manager, the program on Qt's xcb platform.
# Usage: run-on-x11.sh SECONDS PROGRAM [ARGUMENTS...]; the program is ended
# after SECONDS, and the server and the window manager always with it.
set -uo pipefail

limit=$1
shift

folder=$(mktemp -d "${TMPDIR:-/tmp}/wavenest-x11-XXXXXX")
server=
manager=
finish() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$folder"
}
trap finish EXIT

# Xvfb picks a free display itself and writes its number to the file. Each
# wait below allows 30 s: a loaded machine starts a server slowly.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 600); do
  [ -s "$folder/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$folder/display" ]; then
  echo "run-on-x11: Xvfb did not start" >&2
  cat "$folder/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$folder/display")"

# The server takes clients once it answers on its root window.
for _ in $(seq 600); do
  xprop -root >/dev/null 2>&1 && break
  sleep 0.05
done

# The window manager is up once it names itself on the root window. Under
# heavy load it may fail to reach a server that has just started: it is
# started again, up to three times.
for attempt in 1 2 3; do
  XDG_CONFIG_HOME="$folder" openbox --sm-disable >"$folder/openbox.log" 2>&1 &
  manager=$!
  for _ in $(seq 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill "$manager" 2>/dev/null
  wait "$manager" 2>/dev/null
  manager=
  [ "$attempt" -lt 3 ] && sleep 1
done
if [ -z "$manager" ]; then
  echo "run-on-x11: the window manager did not start" >&2
  cat "$folder/openbox.log" >&2
  exit 1
fi

mkdir -m 700 "$folder/runtime"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$folder/runtime"
unset WAYLAND_DISPLAY
timeout -k 5 "$limit" "$@"
status=$?
[ "$status" -eq 124 ] && echo "run-on-x11: $1 did not end within $limit seconds" >&2
exit "$status"
