#!/usr/bin/env bash
# Installs what is missing, builds the project and runs the whole test suite.
# With a preset name as argument (sanitize, tsan) it builds and tests that preset instead;
# "product" builds the library a Java host app loads and checks what it exports.
# arm64 cross-builds for 64-bit ARM Linux and runs the suite under qemu-user.
# TANDOREL_JOBS sets how many jobs run at once (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
preset="${1:-default}"
bash scripts/install-deps.sh tests
[ "$preset" = arm64 ] && bash scripts/install-arm64-deps.sh
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j "$jobs"
if [ "$preset" = product ]; then
  bash scripts/check-library.sh build/product/src
  # A host class the tree holds no Java source of builds too, its native
  # methods unchecked against a JNI header.
  other=build/product-other-class
  cmake --preset product -B "$other" -DHostActivityClassName=org/example/Other_Host > /dev/null
  cmake --build "$other" --target tandorel_library -j "$jobs" > /dev/null
  exec bash scripts/check-library.sh "$other/src"
fi
[ "$preset" = arm64 ] || ln -sf "build/$preset/compile_commands.json" compile_commands.json
ctest --preset "$preset" -j "$jobs"
