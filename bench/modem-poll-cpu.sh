#!/usr/bin/env bash
# Measures what the modem status window's poll costs the idle program: the
# CPU time of the running program, from /proc, over SECONDS_TO_MEASURE (30
# unless set) for each case: the window shown watching a port that is not
# installed (the like-for-like base), shown and hidden watching the first
# serial port, and shown while another program holds that port open. Each
# figure is printed on a line of its own with its target.
# Needs the built program (scripts/build.sh) and Xvfb. The held case opens
# the port as any program using it does (that open raises DTR and RTS); it
# is left out where this user cannot open the port, or with
# WAVENEST_BENCH_HOLD_PORT=0.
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
    'BEGIN { printf "modem poll CPU, %s: %.2f %% of a core (target < 1 %%)\n", label, 100 * used / ticks / s }'
}

first_port=none
for n in 0 1 2 3; do
  if [ "$(cat /sys/class/tty/ttyS$n/type 2>/dev/null || echo 0)" != 0 ]; then first_port=$n; break; fi
done
echo "modem status window over ${seconds} s each, first serial port: ${first_port/#/ttyS}"
# The window reads the kernel's serial driver report; without it the lamps
# stay dark and nothing is read after the first try of each poll.
if ! grep -qs 'tx:' /proc/tty/driver/serial /proc/tty/driver/serial_8250; then
  echo "note: this user cannot read the serial driver's report under /proc/tty/driver (root's alone)"
fi
# A port that is not installed: nothing is read.
absent=3
[ "$first_port" = 3 ] && absent=2
measure "no port, window shown" 1 $absent
if [ "$first_port" = none ]; then
  echo "no serial port: the port's figures are left out"
  exit 0
fi
measure "ttyS$first_port, window shown" 1 "$first_port"
measure "ttyS$first_port, window hidden" 0 "$first_port"
if [ "${WAVENEST_BENCH_HOLD_PORT:-1}" = 0 ]; then
  echo "modem poll CPU, port held: left out (WAVENEST_BENCH_HOLD_PORT=0)"
elif ! [ -r "/dev/ttyS$first_port" ] || ! [ -w "/dev/ttyS$first_port" ]; then
  echo "modem poll CPU, port held: left out (this user cannot open /dev/ttyS$first_port)"
else
  python3 -c 'import os, sys, time; os.open(sys.argv[1], os.O_RDWR | os.O_NONBLOCK | os.O_NOCTTY); time.sleep(10**6)' \
    "/dev/ttyS$first_port" &
  holder=$!
  measure "port held" 1 "$first_port"
fi
