#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line's road through the demo, run by the Linux build and by the Windows
# build under wine, in a folder whose name holds a space and a letter beyond ASCII
# ("Probe 3 µm"): every file written must be the same bytes. Figures are not drawn (the
# Windows build has no figures module): report without --no-figures says so, naming the
# module and the option, and writes nothing; with it, the report is compared as the rest.
# Usage: tools/windows-demo-road.sh LINUX_BUILD WINDOWS_BUILD WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux_cli="$1/src/cli/pelora-cli"
windows_cli="$2/src/cli/pelora-cli.exe"
work=$3
for f in "$linux_cli" "$windows_cli"; do
  [ -f "$f" ] || { echo "windows-demo-road: $f is missing; build first" >&2; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
envi="$here/../tests/data/real/envi"
probe="Probe 3 µm"

road() {  # road ROOT NAME COMMAND...: the whole road into ROOT/NAME/Probe 3 µm
  local out="$1/$2/$probe"
  shift 2
  mkdir -p "$work/${out#*"$work/"}"
  local run=("$@" --settings "$out/UserDefault.usd")
  "${run[@]}" demo-data "$out/tiles" > /dev/null
  local here_out="$work/${out#*"$work/"}"
  local tiles=()
  for t in "$here_out"/tiles/demo_xy_*.spe; do tiles+=("$out/tiles/${t##*/}"); done
  mkdir -p "$here_out/envi"
  cp "$envi/CA small UF.dat" "$envi/CA small UF.hdr" "$here_out/envi/"
  "${run[@]}" convert envi "$out/envi/CA small UF.hdr" "$out/envi/CA small UF.dat" --fpa 16 \
    --out-dir "$out/converted" > /dev/null
  "${run[@]}" analyze --library "$out/tiles/DemoReferenceSpectra.txt" --project "$out/demo.ini" \
    "${tiles[@]}" > /dev/null
  "${run[@]}" detect --project "$out/demo.ini" --pipeline vex --csv "$out/particles.csv" \
    --pixels "$out/particle-pixels.csv" --pmp "$out/particles.pmp" > /dev/null
  # The report draws its figures: the Windows build must refuse it whole, naming the module.
  if "${run[@]}" report --project "$out/demo.ini" --pmp "$out/particles.pmp" --out "$out/drawn" \
    > "$here_out/../drawing.txt" 2>&1; then
    echo "drawn" >> "$here_out/../drawing.txt"
  fi
  rm -rf "$here_out/drawn"
  "${run[@]}" report --project "$out/demo.ini" --pmp "$out/particles.pmp" --out "$out/report" \
    --no-figures > /dev/null
  # Paths are the platform's own, and the defaults file holds folders: the bytes of the
  # results are compared, not those of the settings.
  rm -f "$here_out/UserDefault.usd"
}

road "$work" linux "$linux_cli"
# Windows names: wine's drive Z: is the Linux root (a name starting with "/" would be
# an option there).
road "Z:$work" windows "$here/wine-run.sh" "$windows_cli"

if grep -q drawn "$work/windows/drawing.txt"; then
  echo "windows-demo-road: the Windows build drew a figure without its module" >&2
  exit 1
fi
grep -q "figures module.*pass --no-figures" "$work/windows/drawing.txt" || {
  echo "windows-demo-road: drawing without the module did not name it:" >&2
  cat "$work/windows/drawing.txt" >&2
  exit 1
}
[ ! -e "$work/windows/$probe/drawn" ] || {
  echo "windows-demo-road: the refused report left files behind" >&2
  exit 1
}
# The project file names the tiles by their whole path, each build's own, and the report's
# page names the project so: they are compared with that root taken out.
differ=0
n=0
while IFS= read -r -d '' f; do
  rel=${f#"$work/linux/"}
  other="$work/windows/$rel"
  n=$((n + 1))
  if [ ! -f "$other" ]; then
    echo "windows-demo-road: only the Linux build wrote $rel" >&2
    differ=1
  elif [[ "$rel" == *.ini || "$rel" == */report.html ]]; then
    cmp -s <(sed "s|$work/linux/|ROOT/|g" "$f") <(sed "s|Z:$work/windows/|ROOT/|g" "$other") || {
      echo "windows-demo-road: $rel differs beyond its paths" >&2
      differ=1
    }
  elif ! cmp -s "$f" "$other"; then
    echo "windows-demo-road: $rel differs" >&2
    differ=1
  fi
done < <(find "$work/linux" -type f ! -name drawing.txt -print0)
[ "$differ" -eq 0 ] || exit 1
echo "windows-demo-road: $n files, the same bytes from both builds"
