#!/bin/sh
# Counts the instructions each start-up runs until its first window is
# mapped (callgrind, which stops counting at the first xcb_map_window): the
# program with a small catalogue, and the three yardsticks of the start-up
# benchmark. Unlike times, the counts hardly vary from one run to the next.
#
#   bench/startup-instructions.sh build-release
#
# Needs valgrind and Xvfb.
set -eu
Build=$(cd "${1:?usage: $0 <build-dir>}" && pwd)
Work=$(mktemp -d)
trap 'kill "$Server" 2>/dev/null; rm -rf "$Work"' EXIT

# The program from a folder of its own, with the sample collection and the
# fonts and translations that the program folder brings.
mkdir "$Work/program"
cp "$Build/program/vorvik" "$Work/program/"
cp -r "$Build/program/Appendix.lst" "$Build/program/Files" "$Build/program/fonts" "$Build/program/translations" \
    "$Work/program/"

exec 3>"$Work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
Server=$!
while [ ! -s "$Work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$Work/display")" QT_QPA_PLATFORM=xcb

Count() {
    Name=$1
    shift
    valgrind --tool=callgrind --dump-before=xcb_map_window \
        --callgrind-out-file="$Work/$Name.%p" "$@" >/dev/null 2>&1 &
    Running=$!
    # Part 1 of a process is everything before its first map; the process is
    # ended once that part is written, or after half a minute.
    Waited=0
    while [ -z "$(ls "$Work/$Name".*.1 2>/dev/null)" ] && [ "$Waited" -lt 300 ]; do
        sleep 0.1
        Waited=$((Waited + 1))
    done
    sleep 0.5
    kill -KILL "$Running" 2>/dev/null || true
    wait "$Running" 2>/dev/null || true
    Part=$(ls "$Work/$Name".*.1 2>/dev/null | head -n 1)
    if [ -z "$Part" ]; then
        echo "$Name: no window was mapped"
        return
    fi
    printf '%-40s %12s instructions\n' "$Name" "$(sed -n 's/^summary: //p' "$Part")"
}

Count "bare Qt window" "$Build/bench/bare_window"
Count "bare Qt window after the font set-up" "$Build/bench/bare_window" --fonts
Count "Qt window listing three rows" "$Build/bench/bare_window" --list
Count "the program, to the contents dialog" "$Work/program/vorvik"
