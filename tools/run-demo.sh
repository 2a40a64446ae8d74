#!/usr/bin/env bash
# The demo: writes the synthetic filter sample and runs the whole road on it with
# the command line program. Usage: tools/run-demo.sh BUILD_DIR DEMO_DIR
set -euo pipefail
build=${1:-build}
demo=${2:-$build/demo-sample}
cli="$build/src/cli/pelora-cli"
[ -x "$cli" ] || { echo "run-demo: $cli is missing; build first (make demo builds it)" >&2; exit 1; }

rm -rf "$demo"
mkdir -p "$demo"
# The settings of the demo live beside it, so the user's own defaults stay untouched.
run() { "$cli" --settings "$demo/UserDefault.usd" "$@"; }

echo "== Writing the demo sample to $demo"
run demo-data "$demo/tiles"
tiles=("$demo"/tiles/demo_xy_*.spe)

echo "== Mosaic summary"
run info "${tiles[@]}"
