#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package from the built tree into a temporary folder and reads it as
# dpkg would: its name and version, its fields, its dependencies and its files.
# Usage: package-test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "package-test: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log"
  fail "cpack failed"
}
deb=$tmp/pelora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack wrote: $(ls "$tmp")"

dpkg-deb -I "$deb" >"$tmp/info.txt"
field() { sed -n "s/^ $1: //p" "$tmp/info.txt"; }
[ "$(field Package)" = pelora ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer field"
[ -n "$(field Description)" ] || fail "no Description field"
depends=$(field Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ $depends == *"$lib"* ]] || fail "Depends does not name $lib: $depends"
done

dpkg-deb -c "$deb" | awk '{print $NF}' >"$tmp/files.txt"
for f in ./usr/bin/pelora ./usr/bin/pelora-cli ./usr/share/applications/pelora.desktop \
  ./usr/share/mime/packages/pelora.xml ./usr/share/icons/hicolor/scalable/apps/pelora.svg \
  ./usr/share/icons/hicolor/48x48/apps/pelora.png ./usr/share/icons/hicolor/128x128/apps/pelora.png \
  ./usr/share/icons/hicolor/256x256/apps/pelora.png ./usr/share/doc/pelora/README.md \
  ./usr/share/doc/pelora/manual/index.html \
  ./usr/share/doc/pelora/copyright ./usr/share/doc/pelora/changelog.gz \
  ./usr/share/man/man1/pelora.1.gz ./usr/share/man/man1/pelora-cli.1.gz; do
  grep -qxF "$f" "$tmp/files.txt" || fail "$f is not in the package"
done
grep -Eq '^\./usr/lib/(.+/)?pelora/pelora-figures\.so$' "$tmp/files.txt" ||
  fail "the figures module pelora-figures.so is not in the package"
# Everything lands under /usr, nothing in the build machine's own folders.
outside=$(grep -v -e '^\./$' -e '^\./usr/' "$tmp/files.txt" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
# The packaged command line holds no test hook: the environment that stops the tests'
# program at its first rename leaves it running to the end.
dpkg-deb -x "$deb" "$tmp/root"
PELORA_TEST_KILL_AT=rename:1 "$tmp/root/usr/bin/pelora-cli" -q --settings "$tmp/u.usd" demo-data \
  "$tmp/demo" --tiles 1x1 --fpa 16 --bands 50 >/dev/null 2>"$tmp/err.txt" ||
  fail "the packaged pelora-cli obeyed PELORA_TEST_KILL_AT (exit $?): $(cat "$tmp/err.txt")"
[ -f "$tmp/demo/demo_xy_0000_0000.spe" ] || fail "the packaged pelora-cli wrote no tile"
# The programs use no shared library of their own: nothing for ldconfig, no maintainer script.
dpkg-deb -e "$deb" "$tmp/control"
for script in postinst postrm preinst prerm triggers; do
  [ ! -e "$tmp/control/$script" ] || fail "the package has a $script: $(cat "$tmp/control/$script")"
done
# The changelog is one of this version; the copyright file names each test data licence.
zcat "$tmp/root/usr/share/doc/pelora/changelog.gz" | head -n 1 | grep -q "^pelora ($version) " ||
  fail "changelog.gz does not start with version $version"
for licence in GPL-3.0-or-later Expat CC-BY-4.0 CC-BY-SA-4.0 public-domain; do
  grep -q "^License: $licence" "$tmp/root/usr/share/doc/pelora/copyright" ||
    fail "the copyright file names no $licence"
done
# The manual pages read cleanly and hold the options of --help.
for page in pelora pelora-cli; do
  file=$tmp/root/usr/share/man/man1/$page.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page.1.gz: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null)
  [[ $text == *"$page - "* ]] || fail "$page.1.gz has no NAME line: $text"
  [[ $text == *--version* ]] || fail "$page.1.gz lists no options: $text"
done
# Only the tiles open in the program from a file manager.
grep -qx 'MimeType=application/x-pelora-tile;' "$tmp/root/usr/share/applications/pelora.desktop" ||
  fail "pelora.desktop: $(grep MimeType "$tmp/root/usr/share/applications/pelora.desktop")"
# Debian's own checks: no error and no warning (as root it adds a notice of its own).
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$tmp/lintian.txt" 2>&1 ||
    fail "lintian: $(cat "$tmp/lintian.txt")"
else
  fail "lintian is not installed (tools/install-deps.sh installs it)"
fi
echo "package-test: $(basename "$deb") depends on: $depends"
