#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a fuzz build for a while under its sanitizers, as many
# at once as there are cores (FUZZ_JOBS overrides).
# Usage: tools/run-fuzz.sh BUILD_DIR [SECONDS] [REAL_DATA_DIR]
# Seeds come from the real sample files where the folder is there and from a small
# demo sample written by the build's pelora-cli; a crash, a hang or a sanitizer report
# leaves its input in BUILD_DIR/fuzz-artifacts and the script fails.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
real=${3:-}
real=${real:-$here/../tests/data/real}
jobs=${FUZZ_JOBS:-$(nproc)}
artifacts=$build/fuzz-artifacts
corpus=$build/fuzz-corpus
seeds=$build/fuzz-seeds
rm -rf "$seeds" "$artifacts"
mkdir -p "$artifacts" "$corpus" "$seeds"

seed() { # seed NAME FILE...: copies the files that exist into the target's corpus
  local name=$1 f
  shift
  mkdir -p "$corpus/$name"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$corpus/$name/" || true; done
}
# join NAME SEED FILE...: one seed of the files joined by the targets' part separator
# (a missing file is an empty part)
join() {
  local name=$1 out=$2 first=1 f
  shift 2
  mkdir -p "$corpus/$name"
  {
    for f in "$@"; do
      [ $first -eq 1 ] || printf '\n--8<--\n'
      first=0
      [ -f "$f" ] && cat "$f"
    done
  } >"$corpus/$name/$out"
}
# prefixed NAME BYTE FILE...: seeds whose first byte chooses the target's options
prefixed() {
  local name=$1 byte=$2 f
  shift 2
  mkdir -p "$corpus/$name"
  for f in "$@"; do
    [ -f "$f" ] && { printf "$byte"; cat "$f"; } >"$corpus/$name/$(basename "$f")"
  done
  return 0
}

# A demo sample of two 16 x 16 tiles, analysed, detected and derived.
demo=$seeds/demo
cli=$build/src/cli/pelora-cli
if [ -x "$cli" ]; then
  (
    cd "$seeds"
    cli() { ASAN_OPTIONS=detect_leaks=0 "$cli" -q --settings "$demo/UserDefault.usd" "$@"; }
    cli demo-data "$demo" --tiles 1x2 --fpa 16 --bands 32 >/dev/null
    cli analyze --library "$demo/DemoReferenceSpectra.txt" --check 0,1 --project "$demo/P.ini" \
      "$demo"/demo_xy_*.spe >/dev/null
    cli detect --project "$demo/P.ini" --pmp "$demo/P.pmp" >/dev/null
    cli derive "$demo"/demo_xy_*.spe >/dev/null
  ) || echo "run-fuzz: the demo sample could not be made; its seeds are left out" >&2
fi
sed "s#$demo/#\$DIR/#g" "$demo/P.ini" >"$seeds/P-dir.ini" 2>/dev/null || true
printf 'x;y;g;q;ID\r\n12;30;1;2;3\r\n4;5;6;7;8\r\n' >"$seeds/results.txt"
printf '0\r\n50\r\n' >"$seeds/grades.txt"
printf 'P.ini\ta_xy_0000_0000.spe\ta_xy_0000_0001.spe\r\n\r\nQ.ini\tb_xy_0000_0000.spe\r\n' \
  >"$seeds/manifest.txt"
printf 'Map info\r\nFirst map location: 0.0, 0.0\r\nLast map location: 10.0, 10.0\r\n%s\r\n%s\r\n' \
  'Mapping stage step size: 10 micrometers' 'Tile name: sample' >"$seeds/map.txt"
printf '%s\r\n' '##TITLE=point' '##JCAMP-DX=4.24' '##XUNITS=1/CM' '##YUNITS=ABSORBANCE' \
  '##FIRSTX=1000' '##LASTX=1003' '##DELTAX=1' '##YFACTOR=1' '##NPOINTS=4' \
  '##XYDATA=(X++(Y..Y))' '1000 1 2 3 4' '##END=' >"$seeds/point.jdx"
# A small cut of the real ENVI pair: its first two lines of pixels.
envi=$real/envi/CA\ small\ UF
if [ -f "$envi.hdr" ]; then
  sed 's/^lines = 13/lines = 2/' "$envi.hdr" >"$seeds/envi-2-lines.hdr"
  head -c $((16 * 2 * 427 * 4)) "$envi.dat" >"$seeds/envi-2-lines.dat"
fi

seed fuzz_dmd "$real"/agilent/*.dmd "$real"/agilent/*.hdr
seed fuzz_envi_header "$real"/envi/*.hdr "$real"/agilent/*.hdr
seed fuzz_fsm "$real"/perkinelmer/*.fsm
seed fuzz_fsm_data "$real"/perkinelmer/*.fsm
seed fuzz_dx_spectrum "$real"/jcamp/*.jdx
seed fuzz_dx_tile "$real"/jcamp/*.jdx
seed fuzz_csv "$real"/spectra/*.csv
seed fuzz_map_description "$seeds/map.txt"
seed fuzz_machine_data "$demo/MachineTypeData.ini"
seed fuzz_defaults "$demo/UserDefault.usd" "$here/../UserDefault.usd"
seed fuzz_particles "$demo/P.pmp"
seed fuzz_prob "$demo/PProb0.prp"
seed fuzz_ground_truth "$demo/GroundTruth.csv"
seed fuzz_truth_file "$demo/KnownParticles.csv"
seed fuzz_batch_manifest "$seeds/manifest.txt"
printf '%s\n' '{"sample_name": "Lake A", "volume": 2.5, "volume_unit": "L",' \
  ' "filter_diameter_mm": 25, "fraction_analysed": 0.25, "blank_project": "blank.ini"}' \
  >"$seeds/sample.json"
seed fuzz_sample_metadata "$seeds/sample.json"
printf '%s\n' '{"spikes": [{"polymer": "PE", "size_class": "10-20", "added": 50, "found": 41},' \
  ' {"polymer": "PP", "added": 30, "found": 24}]}' >"$seeds/recovery.json"
seed fuzz_recovery "$seeds/recovery.json"
prefixed fuzz_reference_library '\020' "$demo/DemoReferenceSpectra.txt" "$real"/library/*.txt
prefixed fuzz_project '.' "$demo/P.ini"
join fuzz_pipeline results-grades "$seeds/results.txt" "$seeds/grades.txt"
join fuzz_envi_data agilent "$real/agilent/4_noimage_agg256.hdr" "$real/agilent/4_noimage_agg256.dat"
join fuzz_envi_data envi "$seeds/envi-2-lines.hdr" "$seeds/envi-2-lines.dat"
join fuzz_nicolet_regroup map "$seeds/map.txt" "$seeds/point.jdx" "$seeds/point.jdx" \
  "$seeds/point.jdx" "$seeds/point.jdx"
t=$demo/demo_xy_0000_000
join fuzz_tile_files demo "$demo/MachineTypeData.ini" "${t}0.spe" "${t}0.wno" "${t}0.sp1" \
  "${t}0.sp2" "" "${t}1.spe" "${t}1.wno"
join fuzz_project_load demo "$seeds/P-dir.ini" "$demo/DemoReferenceSpectra.txt" "${t}0.spe" \
  "${t}0.wno" "${t}1.spe" "${t}1.wno" "$demo/PProb0.prp" "$demo/PProb1.prp"

run_one() { # run_one BIN: one target for $seconds, its log and verdict in $artifacts
  local bin=$1 name
  name=$(basename "$bin")
  mkdir -p "$corpus/$name" "$build/fuzz-tmp/$name"
  # In a folder of its own: whatever a reader writes beside the current folder lands there.
  if cd "$build/fuzz-tmp/$name" && TMPDIR=$PWD ASAN_OPTIONS=detect_leaks=1 "$bin" "$corpus/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -max_len=262144 -artifact_prefix="$artifacts/$name-" -print_final_stats=1 \
    >"$artifacts/$name.log" 2>&1; then
    echo "== $name: $(grep -E '^stat::number_of_executed_units' "$artifacts/$name.log" |
      awk '{print $2}') executions in $seconds s, peak $(grep -E '^stat::peak_rss_mb' \
      "$artifacts/$name.log" | awk '{print $2}') MB"
  else
    echo "== $name FAILED, see $artifacts/$name.log"
    touch "$artifacts/$name.failed"
  fi
}
export -f run_one
export seconds corpus artifacts build
find "$build/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable | sort |
  xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
rm -rf "$build/fuzz-tmp"
if compgen -G "$artifacts/*.failed" >/dev/null; then
  echo "run-fuzz: $(ls "$artifacts"/*.failed | wc -l) target(s) failed" >&2
  exit 1
fi
