#!/usr/bin/env bash
# Installs what is missing, builds the app and starts it in a window. With no
# display (or with --offscreen) it plays the short tour of scripts/tour.script
# offscreen instead and says where its screenshots are. A --script of your own
# plays offscreen too, or in the window with --window. Other arguments go to
# the app (--help lists them). TANDOREL_JOBS sets how many compile jobs run at
# once (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
build=build/default
log="$build/run-build.log"

step() { echo "run.sh: $*"; }

# Shows the build's progress as a percentage, on one line in a terminal, and
# otherwise at each tenth passed. Parallel jobs report their percentages out
# of order, so only a figure above the highest shown is shown.
progress() {
  local shown=-1 percent
  while IFS= read -r line; do
    if [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
      percent=${BASH_REMATCH[1]}
    elif [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      percent=$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))
    else
      continue
    fi
    [ "$percent" -gt "$shown" ] || continue
    if [ -t 1 ]; then
      printf '\r  %3d%%' "$percent"
    elif [ "$shown" -lt 0 ] || [ $((percent / 10)) -gt $((shown / 10)) ]; then
      printf ' %d%%' "$percent"
    else
      continue
    fi
    shown=$percent
  done
  [ "$shown" -ge 0 ] && echo
  return 0
}

step "checking the Debian packages the build needs"
bash scripts/install-deps.sh
step "configuring $build"
mkdir -p "$build"
if ! cmake --preset default > "$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
step "building the app with $jobs jobs (the first build takes a few minutes; its output goes to $log)"
if ! cmake --build --preset default --target tandorel -j "$jobs" 2>&1 | tee -a "$log" | progress; then
  echo "run.sh: the build failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi

app=./$build/src/tandorel
offscreen=false
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && offscreen=true
for argument in "$@"; do
  [ "$argument" = "--offscreen" ] && offscreen=true
  case "$argument" in
    --script | --window | --help | -h) exec "$app" "$@" ;;
  esac
done
if [ "$offscreen" = false ]; then
  step "starting the app in a window"
  exec "$app" "$@"
fi

screenshots=$build/screenshots
rm -rf "$screenshots"
step "no display: playing scripts/tour.script offscreen"
"$app" --offscreen --script scripts/tour.script --screenshots "$screenshots" "$@"
echo "The tour's screenshots are in $(pwd)/$screenshots"
