#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Records every file the command line writes, and what it prints, on the demo road and on README's real-sample
# walkthrough, as one line per file: its SHA-256 and its path. A change that must not alter
# behaviour gives the same list before and after it:
#   tools/record-outputs.sh build > before.txt; ...; tools/record-outputs.sh build | diff before.txt -
# Usage: tools/record-outputs.sh BUILD_DIR [WORK_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
work=${2:-$(mktemp -d)}
# A folder left from an earlier run would add its files to the record.
if [ -d "$work" ] && [ -n "$(ls -A "$work")" ]; then
  echo "record-outputs: $work is not empty; give a new or empty folder" >&2
  exit 1
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)
cli="$build/src/cli/pelora-cli"
[ -x "$cli" ] || { echo "record-outputs: $cli is missing; build first" >&2; exit 1; }

# The demo road, as `make demo` runs it.
"$here/run-demo.sh" "$build" "$work/demo" > "$work/demo.log" 2>&1

# The walkthrough, in one folder holding copies of the real files, as README says.
real="$here/../tests/data/real"
mkdir -p "$work/real/bin"
ln -sf "$cli" "$work/real/bin/pelora-cli"
(cd "$work/real" && cp "$real"/*/* . && chmod u+w ./*)
sed -n '/^### A real sample, from the command line/,/^## /p' "$here/../README.md" |
  sed -n '/^```sh$/,/^```$/p' | sed '1d;$d' > "$work/walkthrough.sh"
(cd "$work/real" && PATH="$work/real/bin:$PATH" \
  bash -e "$work/walkthrough.sh" > "$work/walkthrough.log" 2>&1)

# Paths are relative to the work folder, so two runs in different folders compare. Texts that
# name the work folder are hashed with it replaced by a fixed word, and the time a step took
# (which a loaded machine changes) with a fixed number.
cd "$work"
sed -i 's/\(Time used for this process: \)[0-9.,]*/\10.0/' demo.log walkthrough.log
{ find demo real -type f ! -path 'real/bin/*'; echo demo.log; echo walkthrough.log; } | LC_ALL=C sort | while read -r f; do
  printf '%s  %s\n' "$(sed "s#$work#WORK#g" "$f" | sha256sum | cut -c1-64)" "$f"
done
