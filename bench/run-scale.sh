#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Full-scale timing of the command line program against the speed of its own files.
# Usage: bench/run-scale.sh BUILD_DIR [TILES=4x4] [FPA=128] [BANDS=712] [REFS=40] [RUNS=3]
# The sample is written once into BUILD_DIR/bench-scale/TILESxFPAxBANDS and kept; the
# reference library repeats the demo materials until it holds REFS columns. Every
# command runs RUNS times after one warm-up and its best time is divided by its floor:
#   analyze, derive: the files read by as many parallel streams as the program may use
#   (one cat a core, each of its share of the files) plus the bytes they write by as
#   many parallel dd writers; detect: the probability files read the same way; info:
#   one process reading one band record of every tile. The single-stream times (one
#   cat, one dd) are printed beside them. analyze also runs on one thread (pinned to
#   one core with taskset when there is one): the scaling row is that time over the
#   best time on all threads.
# The arithmetic floor is bench_kernels (built with PELORA_BENCH): the correlation of
# one block in cache, as many blocks as the sample has, on one thread and on every
# core (the median of RUNS). analyze's ratio is to the larger of its I/O floor and the
# arithmetic floor, on all threads and on one.
# Machines are shared, so only the ratios of one run mean anything. Peak memory is the
# largest resident set of the runs. BENCH_TILES=10x10 (make bench-scale) is the
# full-size sample: 4.7 GB of tiles and 3.4 GB of probability files.
set -euo pipefail
build=${1:-build}
tiles=${2:-4x4}
fpa=${3:-128}
bands=${4:-712}
refs=${5:-40}
runs=${6:-3}
# PELORA_CLI runs another build's program over the same sample (a before/after pair).
cli=${PELORA_CLI:-$build/src/cli/pelora-cli}
[ -x "$cli" ] || { echo "run-scale: $cli is missing; build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "run-scale: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }

root="$build/bench-scale/${tiles}x${fpa}x${bands}"
mkdir -p "$root"
root=$(cd "$root" && pwd)
sample="$root/tiles"
run() { "$cli" -q --settings "$root/UserDefault.usd" "$@"; }

if [ ! -f "$sample/.complete" ]; then
  echo "writing the sample: $tiles tiles of $fpa x $fpa pixels, $bands bands"
  rm -rf "$sample"
  run demo-data "$sample" --tiles "$tiles" --fpa "$fpa" --bands "$bands" >/dev/null
  touch "$sample/.complete"
fi
spe=("$sample"/demo_xy_*.spe)

# The library with REFS columns: each material again under a numbered heading.
library="$root/Library$refs.txt"
awk -F '\t' -v OFS='\t' -v want="$refs" '
  NR == 1 { have = NF - 1 }
  {
    line = $1
    for (c = 0; c < want; ++c) {
      v = $(2 + c % have)
      if ($1 == "Wavenumber" && c >= have) v = v "_" int(c / have)
      line = line OFS v
    }
    print line
  }' "$sample/DemoReferenceSpectra.txt" >"$library"

# Seconds (best of RUNS) and peak resident kB of one command line; one warm-up first.
measure() {
  local best="" peak=0 start end sec kb
  local mem="$root/time.out"
  "$@" >/dev/null 2>&1 || { echo "run-scale: failed: $*" >&2; exit 1; }
  for ((r = 0; r < runs; ++r)); do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$mem" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    sec=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')
    kb=$(tail -n 1 "$mem")
    if [ -z "$best" ] || awk -v a="$sec" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$sec; fi
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  rm -f "$mem"
  echo "$best $peak"
}

project="$root/bench.ini"
run analyze --library "$library" --project "$project" "${spe[@]}" >/dev/null
# The probability files take the project's name, beside the tiles.
probs=("$sample"/benchProb*.prp)
prob_bytes=$(cat "${probs[@]}" | wc -c)
tile_bytes=$(cat "${spe[@]}" | wc -c)
record=$((fpa * fpa * 4))
sink="$root/dd.out"

# The same bytes by one stream a core: each reader cats every n-th file, each writer
# writes its share of the bytes to a file of its own.
streams=$(nproc)
par_cat() {
  local k pids=()
  for ((k = 0; k < streams; ++k)); do
    local mine=() i
    for ((i = k; i < $#; i += streams)); do mine+=("${@:i+1:1}"); done
    [ ${#mine[@]} -gt 0 ] && { cat "${mine[@]}" >/dev/null & pids+=($!); }
  done
  for k in "${pids[@]}"; do wait "$k"; done
}
par_dd() {
  local bytes=$1 k pids=()
  local blocks=$(((bytes / streams + 1048575) / 1048576))
  for ((k = 0; k < streams; ++k)); do
    dd if=/dev/zero of="$sink.$k" bs=1M count=$blocks status=none &
    pids+=($!)
  done
  for k in "${pids[@]}"; do wait "$k"; done
  rm -f "$sink".*
}
export -f par_cat par_dd
export streams sink
read -r p_cat _ < <(measure bash -c 'par_cat "$@"' par_cat "${spe[@]}")
read -r p_dd _ < <(measure bash -c 'par_dd "$1"' par_dd "$prob_bytes")
read -r p_prob _ < <(measure bash -c 'par_cat "$@"' par_cat "${probs[@]}")
deriv_bytes=$((tile_bytes * 2))
read -r p_ddd _ < <(measure bash -c 'par_dd "$1"' par_dd "$deriv_bytes")

read -r t_cat _ < <(measure cat "${spe[@]}")
read -r t_dd _ < <(measure dd if=/dev/zero of="$sink" bs=4M count=$(((prob_bytes + 4194303) / 4194304)) status=none)
read -r t_band _ < <(measure perl -e 'for (@ARGV) { open my $f, "<:raw", $_ or die "$_: $!"; seek $f, 200 * '"$record"', 0; read $f, my $b, '"$record"' }' "${spe[@]}")
read -r t_prob _ < <(measure cat "${probs[@]}")
# The derivatives of each tile as big as the tile, twice with the second derivative.
read -r t_ddd _ < <(measure dd if=/dev/zero of="$sink" bs=4M count=$(((deriv_bytes + 4194303) / 4194304)) status=none)
rm -f "$sink"

read -r t_analyze m_analyze < <(measure "$cli" -q --settings "$root/UserDefault.usd" analyze --library "$library" --project "$project" "${spe[@]}")
# On one thread, pinned to the last core: the one-thread figures do not wander.
pin=()
command -v taskset >/dev/null && pin=(taskset -c $(($(nproc) - 1)))
read -r t_one m_one < <(measure "${pin[@]}" "$cli" -q --settings "$root/UserDefault.usd" --threads 1 analyze --library "$library" --project "$project" "${spe[@]}")

# The arithmetic floor: seconds of one tile's arithmetic on one thread and on every core
# (the analysis' own code for a block, the block in cache), times the sample's tiles.
kernels="$build/bench/bench_kernels"
a_flops="" a_one="" a_all=""
if [ -x "$kernels" ]; then
  floor_row() {
    PELORA_BENCH_SAMPLE="$sample" PELORA_BENCH_LIBRARY="$library" "$@" \
      --benchmark_format=csv --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true 2>/dev/null |
      awk -F, -v tiles="${#spe[@]}" '
        NR == 1 { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); col[$i] = i } next }
        /_median"/ { printf "%s %.4f\n", $col["flops_per_pixel"], $col["s_per_tile"] * tiles }'
  }
  read -r a_flops a_one < <(floor_row "${pin[@]}" "$kernels" --benchmark_filter='Floor/set:3/threads:1/')
  read -r _ a_all < <(floor_row "$kernels" --benchmark_filter='Floor/set:3/threads:0/')
fi
read -r t_detect m_detect < <(measure "$cli" -q --settings "$root/UserDefault.usd" detect --project "$project")
read -r t_info m_info < <(measure "$cli" -q --settings "$root/UserDefault.usd" info "${spe[@]}")
read -r t_derive m_derive < <(measure "$cli" -q --settings "$root/UserDefault.usd" derive "${spe[@]}")
rm -f "$sample"/*.sp1 "$sample"/*.sp2

printf 'sample: %s tiles of %d x %d pixels, %d bands, %d references; %d MB read, %d MB of probability files\n' \
  "$tiles" "$fpa" "$fpa" "$bands" "$refs" $((tile_bytes / 1000000)) $((prob_bytes / 1000000))
printf 'single-stream: cat tiles %ss, dd probability bytes %ss, cat probability files %ss, dd derivative bytes %ss\n' \
  "$t_cat" "$t_dd" "$t_prob" "$t_ddd"
printf 'floors (%d streams): cat tiles %ss, dd probability bytes %ss, one band per tile %ss, cat probability files %ss, dd derivative bytes %ss\n' \
  "$streams" "$p_cat" "$p_dd" "$t_band" "$p_prob" "$p_ddd"
row() {
  awk -v n="$1" -v t="$2" -v f="$3" -v m="$4" -v what="$5" \
    'BEGIN { printf "%-8s %7.3f s  %6.2f x floor (%s, %.3f s)  peak %6.0f MB\n", n, t, (f > 0 ? t / f : 0), what, f, m / 1024 }'
}
io_floor=$(awk -v a="$p_cat" -v b="$p_dd" 'BEGIN { print a + b }')
if [ -n "$a_all" ]; then
  printf 'arithmetic floor: %.0f flops a pixel; %d tiles %ss on 1 thread, %ss on %d cores (%s x); I/O floor %.3fs\n' \
    "$a_flops" "${#spe[@]}" "$a_one" "$a_all" "$(nproc)" "$(awk -v a="$a_one" -v b="$a_all" 'BEGIN { printf "%.2f", a / b }')" "$io_floor"
  read -r floor_all what_all < <(awk -v io="$io_floor" -v ar="$a_all" 'BEGIN { if (ar > io) print ar, "arithmetic"; else print io, "parallel cat tiles + dd probability bytes" }')
  row analyze "$t_analyze" "$floor_all" "$m_analyze" "larger floor: $what_all"
  row "analyze/1" "$t_one" "$(awk -v io="$io_floor" -v ar="$a_one" 'BEGIN { print (ar > io ? ar : io) }')" "$m_one" "one thread, larger floor: arithmetic on 1 thread or I/O"
else
  echo "arithmetic floor: $kernels is missing (configure with PELORA_BENCH=ON)"
  row analyze "$t_analyze" "$io_floor" "$m_analyze" "parallel cat tiles + dd probability bytes"
fi
row detect "$t_detect" "$p_prob" "$m_detect" "parallel cat probability files"
row info "$t_info" "$t_band" "$m_info" "one band per tile"
awk -v one="$t_one" -v all="$t_analyze" -v n="$(nproc)" \
  'BEGIN { printf "scaling  analyze on 1 thread %.3f s, on %d cores %.3f s: %.2f x\n", one, n, all, one / all }'
row derive "$t_derive" "$(awk -v a="$p_cat" -v b="$p_ddd" 'BEGIN { print a + b }')" "$m_derive" "parallel cat tiles + dd derivative bytes"
