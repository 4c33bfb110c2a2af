#!/usr/bin/env bash
# Where no window system can be reached, the program says so in one line,
# naming what is missing, and ends with exit code 1 (no abort, no core).
# Usage: no-window-system.sh <program folder>
set -euo pipefail
program=$(realpath "$1")/vorvik
fail() { echo "FAIL: $*" >&2; exit 1; }
runtime=$(mktemp -d /tmp/vorvik-no-display.XXXXXX)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
# A display number that nothing serves: past every socket there is.
unused=":$(( $(ls /tmp/.X11-unix 2>/dev/null | tr -dc '0-9\n' | sort -n | tail -1) + 100 ))"
while IFS='|' read -r settings expected; do
  set +e
  said=$(ulimit -c 0; env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 $settings \
         timeout 20 "$program" 2>&1)
  code=$?
  set -e
  [ "$code" -eq 1 ] || fail "with '$settings' the program ended with $code: $said"
  [ "$(wc -l <<<"$said")" -eq 1 ] || fail "with '$settings' the program said more than one line: $said"
  [[ $said == "vorvik: нет связи с оконной системой: "*" / cannot reach the window system: "* ]] ||
    fail "with '$settings' the program said: $said"
  grep -qF -- "$expected" <<<"$said" || fail "with '$settings' the line does not name $expected: $said"
done <<EOF_CASES
|neither DISPLAY nor WAYLAND_DISPLAY is set
DISPLAY=$unused|the X server $unused does not answer
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-compositor|no Wayland compositor at no-compositor
QT_QPA_PLATFORM=wayland|WAYLAND_DISPLAY is not set
EOF_CASES
echo "no-window-system: each case is named in one line, exit code 1"
