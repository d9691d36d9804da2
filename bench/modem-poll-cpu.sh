#!/usr/bin/env bash
# Measures what the modem status window's 5 ms poll costs the idle program:
# the CPU time of the running program, from /proc, over SECONDS (30 unless
# set), with the window watching the first serial port shown and hidden,
# and, as the like-for-like base, with the window watching no port.
# Needs the built program (scripts/build.sh) and Xvfb.
# WAVENEST_BENCH_HOLD_PORT=1 also measures while another process holds the
# port open (then the registers are read); that open and its last close
# change the port's DTR and RTS, as any program using the port does.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$PWD/build/run/wavenest
seconds=${SECONDS_TO_MEASURE:-30}
[ -x "$program" ] || { echo "build the program first (scripts/build.sh)"; exit 1; }

ticks=$(getconf CLK_TCK)
folder=$(mktemp -d "${TMPDIR:-/tmp}/wavenest-bench-XXXXXX")
server=
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT
cp assets/*.BMP assets/WAVENEST.HLP "$folder/"

# An X server of its own, on a display it picks itself.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 200); do
  [ -s "$folder/display" ] && break
  sleep 0.05
done
[ -s "$folder/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$folder/display")"
export XDG_RUNTIME_DIR=$folder

# CPU ticks (user + system) of a process, from /proc/PID/stat.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# measure LABEL SHOW PORT: the program's share of one core over the time.
measure() {
  local label=$1 show=$2 port=$3
  printf '[Winsock Tools Executables]\r\nMinimizeWavenest=0\r\nShowModemStatus=%s\r\nModemStatusOnTop=0\r\nCOMPort=%s\r\n' \
    "$show" "$port" > "$folder/WAVENEST.INI"
  (cd "$folder" && exec "$program") > "$folder/run.log" 2>&1 &
  local pid=$!
  sleep 5 # the start settles
  kill -0 "$pid" 2>/dev/null || { echo "the program did not start"; cat "$folder/run.log"; exit 1; }
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v used=$((after - before)) -v ticks="$ticks" -v s="$seconds" -v label="$label" \
    'BEGIN { printf "%s: %.2f%% of one core (target: under 1%%)\n", label, 100 * used / ticks / s }'
}

first_port=none
for n in 0 1 2 3; do
  if [ "$(cat /sys/class/tty/ttyS$n/type 2>/dev/null || echo 0)" != 0 ]; then first_port=$n; break; fi
done
echo "modem status window over ${seconds} s, first serial port: ${first_port/#/ttyS}"
# A port that is not installed: the timer runs and reads nothing.
absent=3
[ "$first_port" = 3 ] && absent=2
measure "watching no port, window shown" 1 $absent
if [ "$first_port" = none ]; then
  echo "no serial port: the first port's figures are left out"
  exit 0
fi
measure "watching ttyS$first_port, window shown" 1 "$first_port"
measure "watching ttyS$first_port, window hidden" 0 "$first_port"
if [ "${WAVENEST_BENCH_HOLD_PORT:-0}" = 1 ]; then
  python3 -c 'import os, sys, time; os.open(sys.argv[1], os.O_RDWR | os.O_NONBLOCK | os.O_NOCTTY); time.sleep(10**6)' \
    "/dev/ttyS$first_port" &
  holder=$!
  measure "watching ttyS$first_port held open by another process, window shown" 1 "$first_port"
fi
