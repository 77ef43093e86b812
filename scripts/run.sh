#!/usr/bin/env bash
# Builds the app and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default > /dev/null
cmake --build --preset default -j "$(nproc)" > /dev/null
./build/default/src/tandorel "$@"
