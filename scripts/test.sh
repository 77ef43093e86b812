#!/usr/bin/env bash
# Installs what is missing, builds the project and runs the whole test suite.
# With a preset name as argument (sanitize, tsan) it builds and tests that preset instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ln -sf "build/$preset/compile_commands.json" compile_commands.json
ctest --preset "$preset" -j "$(nproc)"
