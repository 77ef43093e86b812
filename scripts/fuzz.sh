#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each reader for a
# short time on a corpus seeded from the test fixtures.
#
#   bash scripts/fuzz.sh [seconds per reader, default 20]
#
# An input that makes a reader fail is written to build/fuzz/failures/; copy
# it into fuzz/regressions/<reader>/ so that the normal suite reads it again.
# Without clang (and its libFuzzer runtime) it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"

if ! bash scripts/install-deps.sh fuzz || ! command -v clang++ > /dev/null; then
  echo "fuzz: clang's libFuzzer is not to be had here; nothing fuzzed"
  exit 0
fi
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$(nproc)"

build=build/fuzz
rm -rf "$build/corpus" "$build/failures" "$build/logs"
mkdir -p "$build/failures" "$build/logs"

# The fixtures each reader starts from.
declare -A seeds=(
  [png]="engine/testing/fixtures/pictures"
  [atlas]="engine/testing/fixtures/files/atlas"
  [particle]="engine/testing/fixtures/formats/particle.plist"
  [node_file]="engine/testing/fixtures/formats/learn_scene.csb src/testing/fixtures/learn_scene.csb
               src/testing/fixtures/test_scene.csb src/testing/fixtures/items/fish.csb"
  [skeleton]=""
  [item_list]="src/testing/fixtures/items"
  [store_file]="engine/testing/fixtures/formats/settings.store"
  [utf8]="src/testing/fixtures/items"
  [font_measure]="src/testing/fixtures/items"
)
for reader in "${!seeds[@]}"; do
  corpus="$build/corpus/$reader"
  mkdir -p "$corpus"
  for seed in ${seeds[$reader]}; do
    if [ -d "$seed" ]; then cp "$seed"/* "$corpus"/; else cp "$seed" "$corpus"/; fi
  done
done
# A skeleton input is its JSON, a zero byte, then its atlas.
{ cat engine/testing/fixtures/formats/ConCu.json; printf '\0'
  cat engine/testing/fixtures/formats/ConCu.atlas; } > "$build/corpus/skeleton/ConCu"

# One reader: its corpus grows in place; earlier failures are read first.
# No reader needs more than some 70 MB at once (the largest picture is 64 MiB
# decoded), so one allocation beyond 256 MB stops the run at once, with its
# stack. The limit on the whole process is for slow growth, with room for the
# sanitizer's quarantine and the allocator's caches.
fuzz_one() {
  reader="$1"
  regressions="fuzz/regressions/$reader"
  [ -d "$regressions" ] || regressions=""
  if "$build/fuzz/fuzz_$reader" -max_total_time="$seconds" -timeout=10 \
       -malloc_limit_mb=256 -rss_limit_mb=4096 \
       -artifact_prefix="$build/failures/$reader-" "$build/corpus/$reader" $regressions \
       > "$build/logs/$reader.log" 2>&1; then
    echo "fuzz $reader: $(grep -o 'Done [0-9]* runs' "$build/logs/$reader.log" | tail -1), no failure"
  else
    echo "fuzz $reader: FAILED; see $build/logs/$reader.log and $build/failures/"
    tail -n 30 "$build/logs/$reader.log"
    touch "$build/logs/$reader.failed"
    return 1
  fi
}
export -f fuzz_one
export build seconds

readers=(${!seeds[@]})
jobs=$(( $(nproc) / 2 ))
[ "$jobs" -ge 1 ] || jobs=1
failed=0
printf '%s\n' "${readers[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one {}' || failed=1
failures=$(find "$build/logs" -name '*.failed' | wc -l)
echo "fuzz: $(( ${#readers[@]} - failures )) passed, $failures failed"
exit $failed
