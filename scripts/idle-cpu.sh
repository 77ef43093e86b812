#!/usr/bin/env bash
# Measures what a window of the app costs at rest: starts it on the start
# menu, leaves it alone while it settles, then reads the processor time of
# the whole process (every thread) over a span of wall time and prints it
# as cores.
#
#   bash scripts/idle-cpu.sh [APP] [-- APP ARGUMENTS]
#
# APP defaults to build/default/src/tandorel. Without DISPLAY set, the
# window goes to a virtual X server of its own (Xvfb, 1600x900, no GPU).
# IDLE_SETTLE_SECONDS (8) and IDLE_MEASURE_SECONDS (10) set the two spans.
set -euo pipefail
cd "$(dirname "$0")/.."
app=./build/default/src/tandorel
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  app=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
settle=${IDLE_SETTLE_SECONDS:-8}
measure=${IDLE_MEASURE_SECONDS:-10}
if [ ! -x "$app" ]; then
  echo "idle-cpu.sh: no program at $app (build it with bash scripts/run.sh)" >&2
  exit 2
fi

server=
data=
finish() {
  [ -n "${pid:-}" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
  [ -n "$server" ] && kill "$server" 2> /dev/null && wait "$server" 2> /dev/null
  [ -n "$data" ] && rm -rf "$data"
  return 0
}
trap finish EXIT

if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb > /dev/null || {
    echo "idle-cpu.sh: no DISPLAY and no Xvfb (apt-get install xvfb)" >&2
    exit 2
  }
  # The first display number nobody holds.
  number=90
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
  done
  Xvfb ":$number" -screen 0 1600x900x24 -nolisten tcp > /dev/null 2>&1 &
  server=$!
  export DISPLAY=":$number"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$number" ] && break
    sleep 0.1
  done
fi

# A store of its own, so that the user's settings are neither read nor touched.
data=$(mktemp -d)
XDG_DATA_HOME=$data "$app" "$@" > /dev/null 2>&1 &
pid=$!
sleep "$settle"
ticks() {
  # Fields 14 and 15 of /proc/PID/stat, after the name in parentheses.
  local rest
  rest=$(sed 's/^.*) //' "/proc/$pid/stat")
  read -r -a fields <<< "$rest"
  echo $((fields[11] + fields[12]))
}
if ! kill -0 "$pid" 2> /dev/null; then
  echo "idle-cpu.sh: $app ended before it was measured" >&2
  exit 1
fi
before=$(ticks)
start=$(date +%s.%N)
sleep "$measure"
after=$(ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" -v app="$app" \
  'BEGIN { printf "%s: %.2f cores at rest (%.1f s of processor time in %.1f s)\n", app, t / hz / (e - s), t / hz, e - s }'
