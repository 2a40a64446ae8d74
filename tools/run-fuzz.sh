#!/bin/sh
# Runs every fuzz target of a fuzz build for a while under AddressSanitizer.
# Usage: tools/run-fuzz.sh BUILD_DIR [SECONDS] [REAL_DATA_DIR]
# Seeds come from the real sample files where the folder is there; a crash or a
# hang leaves its input in BUILD_DIR/fuzz-artifacts and the script fails.
set -eu
build=$1
seconds=${2:-60}
here=$(dirname "$0")
real=${3:-}
if [ -z "$real" ]; then  # beside a clone, or beside the folder of worktrees
  for c in "$here/../../shared/data/real" "$here/../../../shared/data/real"; do
    [ -d "$c" ] && real=$c && break
  done
fi
real=${real:-/nonexistent}
mkdir -p "$build/fuzz-artifacts"
seed() {  # seed NAME FILE...
  name=$1
  shift
  mkdir -p "$build/fuzz-corpus/$name"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$build/fuzz-corpus/$name/" || true; done
}
seed fuzz_dmd "$real"/agilent/*.dmd "$real"/agilent/*.hdr
seed fuzz_envi_header "$real"/envi/*.hdr "$real"/agilent/*.hdr
seed fuzz_fsm "$real"/perkinelmer/*.fsm
seed fuzz_dx_spectrum "$real"/jcamp/*.jdx
seed fuzz_dx_tile "$real"/jcamp/*.jdx
seed fuzz_csv "$real"/spectra/*.csv
status=0
for bin in "$build"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  mkdir -p "$build/fuzz-corpus/$name"
  echo "== $name: $seconds s"
  if ASAN_OPTIONS=detect_leaks=1 "$bin" "$build/fuzz-corpus/$name" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=262144 -artifact_prefix="$build/fuzz-artifacts/$name-" -print_final_stats=1 \
      >"$build/fuzz-artifacts/$name.log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/fuzz-artifacts/$name.log" || true
  else
    echo "$name FAILED, see $build/fuzz-artifacts/$name.log"
    status=1
  fi
done
exit $status
