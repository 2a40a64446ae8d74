#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the user manual's pictures again: the window tests grab their windows offscreen
# (ShotOf in tests/ui) into docs/manual/images, so the manual shows what the program draws.
# Only the pictures the manual names are kept. Usage: tools/manual-shots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
manual="$here/../docs/manual"
tests="$build/tests/ui/tests_ui"
[ -x "$tests" ] || { echo "manual-shots: $tests is missing; build first" >&2; exit 1; }
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
(cd "$build" && PELORA_SHOT_DIR="$shots" QT_QPA_PLATFORM=offscreen "$tests" >"$shots/log" 2>&1) || {
  tail -20 "$shots/log" >&2
  echo "manual-shots: the window tests failed" >&2
  exit 1
}
mkdir -p "$manual/images"
missing=0
for name in $(grep -oh 'images/[A-Za-z0-9_-]*\.png' "$manual"/*.md | sort -u); do
  if [ -f "$shots/${name#images/}" ]; then
    cp "$shots/${name#images/}" "$manual/$name"
  else
    echo "manual-shots: no window test grabs ${name#images/}" >&2
    missing=1
  fi
done
exit $missing
