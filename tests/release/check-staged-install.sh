#!/usr/bin/env bash
# Checks that an install staged with DESTDIR, as a distribution's package
# build does it, lays out the same folder as the release tarball, wholly
# under DESTDIR and nowhere else.
# Usage: check-staged-install.sh <release build dir> <tarball>
set -euo pipefail
build=$1
tarball=$2
work=$(mktemp -d /tmp/vorvik-staged.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/vorvik >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "the staged install failed"; }
[ -d "$work/stage/opt/vorvik" ] || fail "nothing was installed under DESTDIR/opt/vorvik"
outside=$(find "$work/stage" -mindepth 1 -maxdepth 1 ! -name opt; find "$work/stage/opt" -mindepth 1 -maxdepth 1 ! -name vorvik)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

mkdir "$work/unpacked"
tar -xJf "$tarball" -C "$work/unpacked"
(cd "$work/unpacked"/* && find . | sort) >"$work/tarball.list"
(cd "$work/stage/opt/vorvik" && find . | sort) >"$work/staged.list"
diff -u "$work/tarball.list" "$work/staged.list" >&2 || fail "the staged folder differs from the tarball's"
echo "check-staged-install: DESTDIR lays out the tarball's folder, $(wc -l <"$work/staged.list") entries"
