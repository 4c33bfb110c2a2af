# The private X server and the few xdotool steps that the release checks drive
# the program with. Sourced; the script that sources it defines fail.

# start_x_server <folder>: an Xvfb of its own (its display number written to
# <folder>/display), its pid in xvfb, DISPLAY exported.
start_x_server() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    [ -s "$1/display" ] && break
    sleep 0.1
  done
  export DISPLAY=:$(cat "$1/display")
}

# window <title pattern>: the visible window's id, once it is mapped.
window() {
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  fail "no window named $1"
}

# sized_window <width>x<height>: the program's visible window of that size
# (the book and the contents dialog both go by the program's name).
sized_window() {
  for _ in $(seq 150); do
    for id in $(xdotool search --onlyvisible --name '^\*\*\* Vorvik \*\*\*$' 2>/dev/null); do
      [ "$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')" = "$1" ] && { echo "$id"; return; }
    done
    sleep 0.1
  done
  fail "no window of $1"
}

geometry() { xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y)=' | tr '\n' ' '; }
click() { xdotool mousemove "$1" "$2" click --repeat "${3:-1}" --delay 60 1; sleep 0.3; }

# gone <seconds> <test command...>: waits until the command fails.
gone() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" || return 0
    sleep 0.1
  done
  return 1
}

# add_through_dialog <book's X> <book's Y> <file>: the add-topics button of
# the book at that place, the file's name typed into the file dialog once it
# has the keyboard, and the dialog gone.
add_through_dialog() {
  click $(($1 + 607)) $(($2 + 145))
  local dialog
  dialog=$(window 'Добавление тем анекдотов')
  for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && break
    xdotool windowfocus "$dialog" 2>/dev/null || true
    sleep 0.1
  done
  xdotool type --delay 10 "$3"
  xdotool key Return
  gone 10 dialog_open || fail "the file dialog did not take the file"
}
dialog_open() { xdotool search --onlyvisible --name 'Добавление тем анекдотов' >/dev/null 2>&1; }

# end_by_the_cross <book's X> <book's Y>: the bookmark's cross of the book at
# that place clicked until the program ($program) ends, three times at the
# most: a click that comes while a dialog's own loop still winds down finds
# the book blocked and is dropped, as it would be for a user. The program
# must end with exit code 0.
end_by_the_cross() {
  local ended=""
  for _ in 1 2 3; do
    click $(($1 + 314)) $(($2 + 411))
    if gone 5 kill -0 "$program" 2>/dev/null; then ended=yes; break; fi
  done
  [ -n "$ended" ] || fail "the cross did not end the program"
  wait "$program" || fail "the program did not end with exit code 0"
  program=""
}
