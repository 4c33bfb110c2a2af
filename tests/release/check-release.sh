#!/usr/bin/env bash
# Checks a release tarball as a user meets it: it unpacks into one folder
# (here one whose name has spaces, Cyrillic letters and shell characters);
# the desktop entry and the metainfo validate and every icon has its size;
# with the system's Qt libraries hidden, every Qt library that the program
# and its plugins load resolves inside the folder, the program starts on X11
# and shows its contents dialog, and the Wayland plugin loads; the menu
# scripts add a valid entry that names this folder's program and take it away
# again; a session with an import writes only inside the folder.
# Usage: check-release.sh <tarball>. Hiding the system's Qt needs a mount
# namespace: as root (CI), else in a user namespace where the kernel allows it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
id=ru.vorvik.Vorvik

if [ "${1:-}" = "--without-system-qt" ]; then
  # In a private mount namespace: each of the system's Qt libraries reads as
  # an empty file from here on.
  for library in /usr/lib/*/libQt6*.so* /usr/lib/libQt6*.so*; do
    if [ -e "$library" ]; then mount --bind /dev/null "$library"; fi
  done
  folder=$(realpath "$2")
  fail() { echo "FAIL: $*" >&2; exit 1; }
  [ ! -s "$(find /usr/lib -name 'libQt6Core.so.6' | head -1)" ] || fail "the system's Qt is not hidden"

  # ldd: nothing missing, and every Qt library (and ICU, which Qt links)
  # from the folder's lib/.
  while IFS= read -r -d '' file; do
    resolved=$(ldd "$file") || fail "ldd failed on $file"
    ! grep -q 'not found' <<<"$resolved" || fail "$file: $(grep 'not found' <<<"$resolved")"
    while IFS= read -r line; do
      path=${line#*=> }
      path=$(realpath -s -m "${path% (0x*}")
      case $path in
        "$folder"/lib/*) ;;
        *) fail "$file: $line" ;;
      esac
    done < <(grep -E '^\s*lib(Qt6|icu)' <<<"$resolved")
  done < <(find "$folder" -type f \( -name vorvik -o -name '*.so*' \) -print0)
  echo "check-release: ldd finds every Qt library inside the folder"

  work=$(mktemp -d /tmp/vorvik-release-run.XXXXXX)
  mkdir -m 700 "$work/runtime"
  mkdir "$work/home"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  program=""
  trap 'kill -9 $program $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  session=(env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8
           DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus")

  # X11: the contents dialog comes up (by the program's name, the book not
  # being up yet), 266 x 274, drawn by the folder's Qt with the folder's
  # Russian translation.
  (cd "$work" && exec "${session[@]}" DISPLAY=":$(cat "$work/display")" "$folder/vorvik") &
  program=$!
  dialog=""
  for _ in $(seq 100); do
    dialog=$(DISPLAY=":$(cat "$work/display")" xdotool search --onlyvisible --name '^\*\*\* Vorvik \*\*\*$' 2>/dev/null | head -1) || true
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "the contents dialog did not appear"
  size=$(DISPLAY=":$(cat "$work/display")" xwininfo -id "$dialog" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  [ "$size" = "266x274" ] || fail "the contents dialog is $size, not 266x274"
  # The desktop ties the window to the menu entry by its class.
  class=$(DISPLAY=":$(cat "$work/display")" xprop -id "$dialog" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
  wanted=$(sed -n 's/^StartupWMClass=//p' "$folder/share/applications/$id.desktop")
  [ "$class" = "$wanted" ] || fail "the window's class is $class, the desktop entry says $wanted"
  xcb=no
  russian=no
  while IFS= read -r path; do
    case $path in
      "$folder"/plugins/platforms/libqxcb.so) xcb=yes ;;
      "$folder"/translations/qtbase_ru.qm) russian=yes ;;
      "$folder"/*) ;;
      *) fail "Qt is loaded from outside the folder: $path" ;;
    esac
  done < <(awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' "/proc/$program/maps" |
           grep -E 'libQt6|/plugins/|\.qm$' | sort -u)
  [ "$xcb" = yes ] || fail "the folder's xcb plugin is not loaded"
  [ "$russian" = yes ] || fail "the folder's Russian translation of Qt is not loaded"
  kill -TERM "$program"
  wait "$program" || fail "the program did not end with exit code 0 at the end of the session"
  program=""
  echo "check-release: with the system's Qt hidden the program shows its contents dialog (266x274)"

  # Wayland: no compositor here, but the plugin must load and then find no
  # display, rather than not load at all.
  set +e
  wayland=$(cd "$work" && ulimit -c 0 && "${session[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-compositor \
            timeout 20 "$folder/vorvik" 2>&1)
  set -e
  grep -q 'Failed to create wl_display' <<<"$wayland" || fail "the Wayland plugin did not load: $wayland"
  echo "check-release: the Wayland plugin loads from the folder"

  "$here/writes-only-its-folder.sh" "$folder"
  exit 0
fi

tarball=$(realpath "$1")
work=$(mktemp -d /tmp/vorvik-release.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# One folder, holding the program folder and what the desktop needs.
tops=$(tar -tzf "$tarball" | cut -d/ -f1 | sort -u)
[ "$(wc -l <<<"$tops")" -eq 1 ] || fail "the tarball holds more than one folder: $tops"
home="$work/Мои программы/\"Ворвик\" за \$5 (100%)"
mkdir -p "$home"
tar -xzf "$tarball" -C "$home"
folder=$home/$tops
for file in vorvik qt.conf Appendix.lst Files translations/qtbase_ru.qm add-to-menu remove-from-menu \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            plugins/platforms/libqxcb.so plugins/platforms/libqwayland-generic.so; do
  [ -e "$folder/$file" ] || fail "$file is missing"
done
[ -n "$(find "$folder/Files" -name '*.jkb')" ] || fail "Files/ holds no topic"
echo "check-release: $(basename "$tarball") unpacks into the one folder $tops"

desktop-file-validate "$folder/share/applications/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$folder/share/metainfo/$id.metainfo.xml" || fail "the metainfo does not validate"
icon=$(sed -n 's/^Icon=//p' "$folder/share/applications/$id.desktop")
for png in "$folder"/share/icons/hicolor/*x*/apps/*.png; do
  [ "$(basename "$png")" = "$icon.png" ] || fail "$png is not the desktop entry's icon $icon"
  size=$(basename "$(dirname "$(dirname "$png")")")
  file "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not $size: $(file -b "$png")"
done
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
  [ -f "$folder/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon"
done
svg=$folder/share/icons/hicolor/scalable/apps/$icon.svg
file "$svg" | grep -q 'SVG Scalable Vector Graphics image' || fail "no scalable icon: $(file -b "$svg")"

# The menu scripts, with the data folder of a user of our own.
data=$work/data
XDG_DATA_HOME=$data "$folder/add-to-menu" >/dev/null
entry=$data/applications/$id.desktop
desktop-file-validate "$entry" || fail "the menu's desktop entry does not validate"
# Undo the file's escapes, then the command line's quoting: the program's path.
exec_value=$(sed -n 's/^Exec=//p' "$entry" | sed -e 's/\\\\/\\/g')
[[ $exec_value == \"*\" ]] || fail "Exec is not quoted: $exec_value"
exec_path=$(sed -e 's/^"//' -e 's/"$//' -e 's/\\\(.\)/\1/g' -e 's/%%/%/g' <<<"$exec_value")
[ "$exec_path" = "$folder/vorvik" ] || fail "Exec names $exec_path, not $folder/vorvik"
[ "$(sed -n 's/^TryExec=//p' "$entry")" = "$folder/vorvik" ] || fail "TryExec does not name the program"
for png in "$folder"/share/icons/hicolor/*/apps/*; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  cmp -s "$png" "$data/icons/hicolor/$size/apps/$(basename "$png")" || fail "icon $size not in the menu's icons"
done
XDG_DATA_HOME=$data "$folder/remove-from-menu" >/dev/null
[ -z "$(find "$data" -type f)" ] || fail "remove-from-menu left $(find "$data" -type f)"
echo "check-release: the menu scripts add and remove the entry and the icons"

if [ "$(id -u)" -eq 0 ]; then
  unshare -m --propagation private "$0" --without-system-qt "$folder"
else
  unshare -r -m --propagation private "$0" --without-system-qt "$folder"
fi
echo "check-release: all checks passed"
