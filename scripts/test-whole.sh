#!/usr/bin/env bash
# Runs each test program of a built preset whole, as one process, in a
# shuffled order: once from the build folder and once from an empty folder
# elsewhere. A test that reads the working folder or leans on what an earlier
# test left behind fails here, though it passes alone under ctest.
# Usage: scripts/test-whole.sh [preset]   (default: default)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
build="$PWD/build/$preset"
elsewhere="$(mktemp -d)"
log="$(mktemp)"
trap 'rm -rf "$elsewhere" "$log"' EXIT
# Each program once, with what ctest puts in front of it (an emulator in a
# cross build): the words of a discovered test's command before its filter.
mapfile -t programs < <(cd "$build" && ctest --show-only=json-v1 | jq -r '
  [.tests[].command // empty
   | (index(map(select(startswith("--gtest_filter"))) | first)) as $at
   | select($at != null) | .[0:$at] | @sh] | unique[]')
failed=0
for program in "${programs[@]}"; do
  eval "words=($program)"
  name="$(basename "${words[-1]}")"
  for folder in "$build" "$elsewhere"; do
    seed=$((RANDOM % 99999 + 1))
    if (cd "$folder" && "${words[@]}" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 \
          > "$log" 2>&1); then
      echo "passed: $name from $folder, seed $seed"
    else
      echo "FAILED: $name from $folder, seed $seed"
      # The failed tests, or the end of the output of a program that died.
      grep -qE '^\[  FAILED  \]' "$log" && grep -E '^\[  FAILED  \]' "$log" | sort -u || tail -20 "$log"
      failed=1
    fi
  done
done
exit $failed
