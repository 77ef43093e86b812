#!/usr/bin/env bash
# Checks the library a Java host app loads, in the build folder given:
# it exports exactly the names listed in tandorel.exports beside it, and
# needs no library beyond the C and C++ runtimes, libpng, FreeType and
# tinyxml2 (no Java VM, no SDL).
set -euo pipefail
folder="$1"
library="$folder/libtandorel.so"
exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sort)
expected=$(sort "$folder/tandorel.exports")
if [ "$exported" != "$expected" ]; then
  echo "$library exports" >&2
  echo "$exported" >&2
  echo "instead of" >&2
  echo "$expected" >&2
  exit 1
fi
allowed='^(libpng16|libfreetype|libtinyxml2|libstdc\+\+|libm|libgcc_s|libc|libpthread|ld-linux[-a-z0-9_]*)\.so'
needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
unexpected=$(grep -Ev "$allowed" <<<"$needed" || true)
if [ -n "$unexpected" ]; then
  echo "$library needs $unexpected" >&2
  exit 1
fi
echo "$library exports $(echo $exported) and needs $(echo $needed)"
