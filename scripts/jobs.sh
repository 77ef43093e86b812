# Sourced by the build scripts: how many jobs a build or a test run starts at
# once, from TANDOREL_JOBS, or the number of cores.
jobs="${TANDOREL_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "TANDOREL_JOBS must be a whole number above 0, not \"$jobs\"" >&2
  exit 2
fi
