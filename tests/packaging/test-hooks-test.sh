#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed programs (what the package holds) have no test hooks: the environment
# that stops the tests' own command line at its first rename or write leaves the
# installed one running to the end. The tests' program, which does hold the hooks, is
# stopped by it, so the check is known to reach the hooks; it is never installed.
# Usage: test-hooks-test.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "test-hooks-test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$tmp/usr" >"$tmp/install.log" || {
  cat "$tmp/install.log"
  fail "cmake --install failed"
}
[ ! -e "$tmp/usr/bin/pelora-cli-test" ] || fail "pelora-cli-test is installed"

demo() { # program folder
  "$1" -q --settings "$tmp/u.usd" demo-data "$2" --tiles 1x1 --fpa 16 --bands 50 >/dev/null 2>"$tmp/err.txt"
}
for hook in rename:1 write:1; do
  PELORA_TEST_KILL_AT=$hook demo "$tmp/usr/bin/pelora-cli" "$tmp/shipped-${hook%:*}" ||
    fail "the installed pelora-cli obeyed PELORA_TEST_KILL_AT=$hook (exit $?): $(cat "$tmp/err.txt")"
  [ -f "$tmp/shipped-${hook%:*}/demo_xy_0000_0000.spe" ] || fail "the installed pelora-cli wrote no tile"
  if [ -x "$build/src/cli/pelora-cli-test" ]; then
    rc=0
    PELORA_TEST_KILL_AT=$hook demo "$build/src/cli/pelora-cli-test" "$tmp/hooked-${hook%:*}" || rc=$?
    [ "$rc" -eq 137 ] || fail "pelora-cli-test was not stopped by PELORA_TEST_KILL_AT=$hook (exit $rc)"
  fi
done
echo "test-hooks-test: the installed pelora-cli ran through PELORA_TEST_KILL_AT"
