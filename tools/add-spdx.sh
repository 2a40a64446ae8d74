#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line at the top of every source, build and script file of the
# repository that lacks it (after a #! line); --check only lists those files and fails
# when there are any. The test data keep their own licences (tests/data/real/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
line="SPDX-License-Identifier: GPL-3.0-or-later"
check=false
[ "${1:-}" = --check ] && check=true
missing=0
while IFS= read -r f; do
  grep -q "$line" "$f" && continue
  missing=1
  if $check; then
    echo "$f"
    continue
  fi
  case $f in
  *.cpp | *.h | *.h.in) mark="// $line" ;;
  *) mark="# $line" ;;
  esac
  if head -n 1 "$f" | grep -q '^#!'; then
    { head -n 1 "$f"; echo "$mark"; tail -n +2 "$f"; } >"$f.spdx"
  else
    { echo "$mark"; cat "$f"; } >"$f.spdx"
  fi
  chmod --reference="$f" "$f.spdx"
  mv "$f.spdx" "$f"
done < <(git ls-files -- '*.cpp' '*.h' '*.h.in' '*CMakeLists.txt' '*.cmake' '*.sh' Makefile .ci/run |
  grep -v '^tests/data/')
if $check && [ $missing -ne 0 ]; then exit 1; fi
exit 0
