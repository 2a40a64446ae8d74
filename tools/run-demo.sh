#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo: writes the synthetic filter sample and runs the whole road on it with
# the command line program. Usage: tools/run-demo.sh BUILD_DIR DEMO_DIR
set -euo pipefail
build=${1:-build}
demo=${2:-$build/demo-sample}
cli="$build/src/cli/pelora-cli"
[ -x "$cli" ] || { echo "run-demo: $cli is missing; build first (make demo builds it)" >&2; exit 1; }

rm -rf "$demo"
mkdir -p "$demo"
demo=$(cd "$demo" && pwd)
# The demo keeps its settings beside it, so the user's own defaults stay untouched.
run() { "$cli" --settings "$demo/UserDefault.usd" "$@"; }

echo "== 1. Writing the demo sample to $demo/tiles"
run demo-data "$demo/tiles"
tiles=("$demo"/tiles/demo_xy_*.spe)
library="$demo/tiles/DemoReferenceSpectra.txt"

echo
echo "== 2. Mosaic summary"
run info "${tiles[@]}"

echo
echo "== 3. Correlation analysis of every pixel with every reference, saved as a project"
run analyze --library "$library" --project "$demo/demo.ini" "${tiles[@]}"

echo
echo "== 4. Probability map of polyethylene (reference 0)"
run probmap --project "$demo/demo.ini" --ref 0 --png "$demo/prob-LDPE.png" --csv "$demo/prob-LDPE.csv"
echo "$demo/prob-LDPE.png"

echo
echo "== 5. Particle identification (VEX), measurement and reports"
# --truth compares the particles found with the ones the sample generator placed.
run detect --project "$demo/demo.ini" --pipeline vex --csv "$demo/particles.csv" \
  --pixels "$demo/particle-pixels.csv" --pmp "$demo/particles.pmp" --png "$demo/mp-map.png" \
  --truth "$demo/tiles/GroundTruth.csv"

echo
echo "== 6. The sample's report: summary by polymer, size class and shape, and its page"
# The sample's facts a lab would write beside its project; the demo's are made up.
cat > "$demo/demo.sample.json" <<'JSON'
{"sample_name": "Demo sample", "volume": 1, "volume_unit": "L", "filter_diameter_mm": 25}
JSON
run report --project "$demo/demo.ini" --pmp "$demo/particles.pmp" --out "$demo/report"
