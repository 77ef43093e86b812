#!/usr/bin/env bash
# Installs what is missing, builds the app and starts it in a window. With no
# display (or with --offscreen) it plays the short tour of scripts/tour.script
# offscreen instead and says where its screenshots are. Other arguments go to
# the app (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default > /dev/null
cmake --build --preset default -j "$(nproc)" > /dev/null

app=./build/default/src/tandorel
offscreen=false
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && offscreen=true
for argument in "$@"; do
  [ "$argument" = "--offscreen" ] && offscreen=true
  [ "$argument" = "--script" ] || [ "$argument" = "--help" ] && exec "$app" "$@"
done
if [ "$offscreen" = false ]; then
  exec "$app" "$@"
fi

screenshots=build/default/screenshots
rm -rf "$screenshots"
"$app" --offscreen --script scripts/tour.script --screenshots "$screenshots" "$@"
echo "The tour's screenshots are in $(pwd)/$screenshots"
