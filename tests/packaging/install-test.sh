#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and uses it from there: both programs run,
# the desktop program opens the demo project given on its command line, and the desktop
# entry, icons and file types are what a desktop expects.
# Usage: install-test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
fail() {
  echo "install-test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
  cat "$tmp/install.log"
  fail "cmake --install failed"
}

for f in bin/pelora bin/pelora-cli share/applications/pelora.desktop share/mime/packages/pelora.xml \
  share/icons/hicolor/scalable/apps/pelora.svg share/doc/pelora/README.md \
  share/doc/pelora/cli-json.md share/doc/pelora/manual/index.html \
  share/bash-completion/completions/pelora-cli; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
grep -q 'complete' "$prefix/share/bash-completion/completions/pelora-cli" ||
  fail "the bash completion of pelora-cli holds no completion"
for size in 48 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/pelora.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon: $(file -b "$icon")"
done

# The figures module of the command line, in the library folder's own pelora folder.
module=$(cd "$prefix" && find lib* -path '*/pelora/pelora-figures.so')
[ -n "$module" ] || fail "the figures module pelora-figures.so is not installed in lib*/pelora"

# The programs find everything from their own place: no search path into the build tree.
for p in bin/pelora bin/pelora-cli "$module"; do
  if readelf -d "$prefix/$p" | grep -Eq 'R(UN)?PATH'; then
    fail "$p keeps a library search path: $(readelf -d "$prefix/$p" | grep -E 'R(UN)?PATH')"
  fi
  if ldd "$prefix/$p" | grep -q 'not found'; then
    fail "$p misses libraries: $(ldd "$prefix/$p" | grep 'not found')"
  fi
done

# Run from a folder of their own; the command line keeps its defaults file in the user's
# configuration folder, the desktop program in the folder it runs in.
mkdir "$tmp/run"
cd "$tmp/run"
export XDG_CONFIG_HOME=$tmp/config
export PATH="$prefix/bin:$PATH"
[ "$(command -v pelora-cli)" = "$prefix/bin/pelora-cli" ] || fail "PATH does not reach $prefix/bin"
[ "$(pelora-cli --version | head -n 1)" = "pelora-cli $version" ] ||
  fail "pelora-cli --version: $(pelora-cli --version)"
pelora-cli --version | grep -q 'GPL-3.0-or-later' || fail "pelora-cli --version names no licence"
# The desktop program answers --version and --help with no display at all.
out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY pelora --version 2>&1) ||
  fail "pelora --version without a display: $out"
[ "$(head -n 1 <<<"$out")" = "pelora $version" ] || fail "pelora --version: $out"
[[ $out == *GPL-3.0-or-later* ]] || fail "pelora --version names no licence: $out"
out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY pelora --help 2>&1) ||
  fail "pelora --help without a display: $out"
[[ $out == *--quit-after-open* ]] || fail "pelora --help: $out"
[ -z "$(ls -A)" ] || fail "--version and --help wrote into the working folder: $(ls -A)"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$tmp/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A small demo sample, analysed into a project by the installed command line.
pelora-cli -q demo-data "$tmp/demo" --tiles 2x1 --fpa 16 --bands 300 >/dev/null
pelora-cli -q analyze --library "$tmp/demo/DemoReferenceSpectra.txt" --project "$tmp/demo.ini" \
  "$tmp"/demo/demo_xy_*.spe >/dev/null
# A figure, drawn by the module the installed program finds from its own place.
pelora-cli -q overview --out "$tmp/overview.png" "$tmp"/demo/demo_xy_*.spe 2>"$tmp/err.txt" ||
  fail "pelora-cli overview: $(cat "$tmp/err.txt")"
file "$tmp/overview.png" | grep -q 'PNG image data' || fail "overview.png: $(file -b "$tmp/overview.png")"
caption=$(pelora --quit-after-open "$tmp/demo.ini" 2>"$tmp/err.txt") ||
  fail "pelora did not open $tmp/demo.ini: $(cat "$tmp/err.txt")"
[[ $caption == *"Active project: demo" ]] || fail "pelora's caption after opening the project: $caption"
# A file it cannot open is named, and the run says so in its status.
if pelora --quit-after-open "$tmp/absent.ini" 2>"$tmp/err.txt" >/dev/null; then
  fail "pelora opened a file that does not exist"
fi
grep -q "absent.ini is missing" "$tmp/err.txt" || fail "no message names the missing file: $(cat "$tmp/err.txt")"

# The desktop entry with nothing more to say than hints, and file types that the
# MIME database accepts.
desktop-file-validate "$prefix/share/applications/pelora.desktop" >"$tmp/validate.txt" 2>&1 ||
  fail "desktop-file-validate: $(cat "$tmp/validate.txt")"
if grep -Ev ': hint: ' "$tmp/validate.txt" | grep -q .; then
  fail "desktop-file-validate: $(cat "$tmp/validate.txt")"
fi
update-mime-database "$prefix/share/mime" >"$tmp/mime.txt" 2>&1 ||
  fail "update-mime-database rejects pelora.xml: $(cat "$tmp/mime.txt")"
for type in x-pelora-tile x-pelora-particles; do
  [ -f "$prefix/share/mime/application/$type.xml" ] || fail "application/$type is not in the MIME database"
done
grep -q '^MimeType=application/x-pelora-tile;$' "$prefix/share/applications/pelora.desktop" ||
  fail "the desktop entry does not offer to open tiles"
echo "install-test: installed into $prefix; both programs ran from there and opened the demo project"
