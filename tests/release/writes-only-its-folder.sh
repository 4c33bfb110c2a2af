#!/usr/bin/env bash
# A session with an import, as a user has it, on its own X server: open a
# topic, add a downloaded topic through the file dialog, quit by the cross.
# Under strace, with an empty HOME: the program may create, change, move or
# remove files only inside its folder (and take the chosen file away from the
# downloads); HOME stays empty, Qt's own settings file included.
# Usage: writes-only-its-folder.sh <program folder>   (the folder is copied first)
set -euo pipefail
source="$(realpath "$1")"
work=$(mktemp -d /tmp/vorvik-writes.XXXXXX)
xvfb=""
program=""
cleanup() {
  if [ -n "$program" ]; then kill -9 "$program" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/x-session.sh"

folder=$work/program
cp -a "$source" "$folder"
mkdir -p "$work/home" "$work/downloads" "$work/elsewhere" "$work/runtime"
chmod 700 "$work/runtime"
# A topic to add: a copy of one the folder has, under a download's name.
chosen=$work/downloads/new-topic.jkb
cp "$(find "$folder/Files" -name '*.jkb' | head -1)" "$chosen"
catalogue_before=$(cat "$folder/Appendix.lst")

start_x_server "$work"

cd "$work/elsewhere"
# A desktop session has a runtime folder and a session bus; here the bus is
# one that is not there, so that libdbus does not start a bus of its own (it
# would write below HOME, and outlive the program).
env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
  strace -f -qq -o "$work/trace" \
  -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,chown,fchownat,utimes,utimensat,mknod,mknodat \
  "$folder/vorvik" &
program=$!

contents=$(sized_window 266x274)
eval "$(geometry "$contents")"
click $((X + 60)) $((Y + 39)) 2
book=$(sized_window 640x450)
sleep 0.5
eval "$(geometry "$book")"
add_through_dialog "$X" "$Y" "$chosen"
# The import runs once the dialog's own loop has ended; a click that comes
# while that loop still winds down finds the book blocked and is dropped, as
# it would be for a user. So the cross is clicked once the file is in, and
# again if the first click came too early.
not_imported() { [ ! -f "$folder/Files/addon0.jkb" ]; }
gone 10 not_imported || fail "the import did not take place"
end_by_the_cross "$X" "$Y"

# The import happened: the file moved in as addon0.jkb, with its entry.
[ -f "$folder/Files/addon0.jkb" ] || fail "the import did not take place"
[ ! -e "$chosen" ] || fail "the chosen file is still in the downloads"
[ "$(cat "$folder/Appendix.lst")" != "$catalogue_before" ] || fail "the catalogue has no new entry"

leftovers=$(cd "$work/home" && find . -mindepth 1)
[ -z "$leftovers" ] || fail "the program wrote into HOME: $leftovers"

# Every successful call that creates, changes, moves or removes a file, with
# each path it names; open() counts when it may write.
writes=$(grep -vE '= -1 ' "$work/trace" | grep -E \
  '^[0-9]+ +(open|openat|openat2|creat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC)|^[0-9]+ +(creat|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|truncate|chmod|fchmodat|chown|fchownat|utimes|utimensat|mknod|mknodat)\(' \
  || true)
outside=$(grep -oE '"[^"]*"' <<<"$writes" | tr -d '"' | sort -u | while read -r path; do
  case $path in
    "$folder"/*|"$chosen"|/dev/*|/proc/self/*|/proc/[0-9]*/*) ;;
    *) echo "$path" ;;
  esac
done)
[ -n "$writes" ] || fail "strace saw no write at all, not even the import's"
[ -z "$outside" ] || fail "the program wrote outside its folder: $outside"
echo "writes-only-its-folder: the session wrote only inside the program folder"
