#!/usr/bin/env bash
# Checks a release tarball as a user meets it: it is packed with xz and
# unpacks into one folder (here one whose name has spaces, Cyrillic letters
# and shell characters); it carries the licence and the notices of what it
# bundles; a new copy takes the topics of an old one;
# the desktop entry and the metainfo validate and every icon has its size;
# with the system's Qt libraries hidden, every Qt library that the program
# and its plugins load resolves inside the folder, the program starts on X11
# and shows its contents dialog, and the Wayland plugin loads; the menu
# scripts add a valid entry that names this copy's program and take away only
# what they added; a session with an import writes only inside the folder.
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
  code=$?
  set -e
  # The plugin loads (else the line would name what it misses) and finds no compositor.
  [ "$code" -eq 1 ] && [ "$wayland" = "vorvik: нет связи с оконной системой: нет композитора Wayland no-compositor / cannot reach the window system: no Wayland compositor at no-compositor" ] ||
    fail "the Wayland plugin did not load, or the program did not say so in one line (exit code $code): $wayland"
  echo "check-release: the Wayland plugin loads from the folder"

  "$here/writes-only-its-folder.sh" "$folder"
  exit 0
fi

tarball=$(realpath "$1")
work=$(mktemp -d /tmp/vorvik-release.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# One folder, holding the program folder and what the desktop needs.
[[ $tarball == *.tar.xz ]] && xz -t "$tarball" || fail "$tarball is not packed with xz"
tops=$(tar -tJf "$tarball" | cut -d/ -f1 | sort -u)
[ "$(wc -l <<<"$tops")" -eq 1 ] || fail "the tarball holds more than one folder: $tops"
home="$work/Мои программы/\"Ворвик\" за \$5 (100%)"
mkdir -p "$home"
tar -xJf "$tarball" -C "$home"
folder=$home/$tops
for file in vorvik take-topics-from qt.conf Appendix.lst Files translations/qtbase_ru.qm translations/vorvik_ru.qm \
            fonts/LiberationSans-Regular.ttf fonts/LiberationSans-Bold.ttf LICENSE README add-to-menu remove-from-menu \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            plugins/platforms/libqxcb.so plugins/platforms/libqwayland-generic.so; do
  [ -e "$folder/$file" ] || fail "$file is missing"
done
[ -n "$(find "$folder/Files" -name '*.jkb')" ] || fail "Files/ holds no topic"
echo "check-release: $(basename "$tarball") unpacks into the one folder $tops"

# The notices: the project's licence, and for every bundled file the
# copyright file of the Debian package it comes from, with each common
# licence text that file refers to.
grep -q 'GNU GENERAL PUBLIC LICENSE' "$folder/LICENSE" && grep -q 'Version 3' "$folder/LICENSE" || fail "LICENSE is not the GPL 3"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$folder/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo names no project licence"
while IFS= read -r -d '' file; do
  name=$(basename "$file")
  system=$(find /usr/lib/x86_64-linux-gnu /usr/share/fonts /usr/share/qt6/translations -name "$name" -print -quit 2>/dev/null)
  [ -n "$system" ] || continue   # built here: the program's own
  package=$(dpkg-query -S "$(realpath "$system")" 2>/dev/null || dpkg-query -S "$(realpath "$system" | sed 's|^/usr||')")
  package=${package%%:*}
  [ -s "$folder/licenses/$package/copyright" ] || fail "$name comes from $package, whose copyright is not in licenses/"
  # Listed with the package's exact version, so that its source can be had.
  placed=${file#"$folder/"}
  version=$(dpkg-query -W -f='${Version}' "$package")
  grep -q "^$placed	$package	$version	" "$folder/licenses/bundled-files.txt" ||
    fail "licenses/bundled-files.txt does not list $placed from $package $version"
done < <(find "$folder/lib" "$folder/plugins" "$folder/fonts" "$folder/translations" -type f -print0)
grep -qF 'apt-get source <package>=<version>' "$folder/licenses/README" &&
  grep -qF 'common-licenses/' "$folder/licenses/README" || fail "licenses/README says not how to get the sources"
grep -ho '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$folder"/licenses/*/copyright | sort -u | while read -r text; do
  [ ! -e "$text" ] || [ -s "$folder/licenses/common-licenses/$(basename "$text")" ] ||
    fail "licenses/ lacks $(basename "$text"), which a copyright file refers to"
done
for named in libqt6core6 libicu72 libpcre2-16-0 libdouble-conversion3 libmd4c0 libb2-1 fonts-liberation2; do
  [ -d "$folder/licenses/$named" ] || fail "licenses/ has nothing of $named"
done
echo "check-release: LICENSE, and licenses/ holds the notices, package and version of every bundled library and the font"

# The source of the same commit beside the tarball: it unpacks into one
# folder whose tree is the commit's, file for file and mode for mode.
repository=$(cd "$here/../.." && pwd)
version=$(basename "$tarball" | sed -n 's/^vorvik-\(.*\)-linux-.*\.tar\.xz$/\1/p')
source=$(dirname "$tarball")/vorvik-$version-source.tar.xz
[ -f "$source" ] && xz -t "$source" || fail "no source archive $source beside the tarball"
commit=$(git -C "$repository" rev-parse HEAD)
[ "$(xz -dc "$source" | git get-tar-commit-id)" = "$commit" ] || fail "the source archive is not of the commit $commit"
mkdir "$work/source"
tar -xJf "$source" -C "$work/source"
[ "$(ls "$work/source")" = "vorvik-$version-source" ] || fail "the source archive holds $(ls "$work/source")"
unpacked=$(cd "$work/source/vorvik-$version-source" && git init -q && git add -f -A && git write-tree)
[ "$unpacked" = "$(git -C "$repository" rev-parse "HEAD^{tree}")" ] || fail "the unpacked source is not the commit's tree"
echo "check-release: $(basename "$source") unpacks into the tree of $commit"

# The launchers run on any GNU C library since 2.17 and load nothing but it;
# the floor they check is the newest of each run-time version that the
# folder's other files ask for.
for launcher in vorvik take-topics-from lib/vorvik-can-run; do
  versions=$(objdump -T "$folder/$launcher" | grep -o '(GLIBC[A-Z]*_[0-9.]*)' | tr -d '()' | sort -uV)
  newest=$(tail -1 <<<"$versions")
  [ "$(printf '%s\nGLIBC_2.17\n' "$newest" | sort -V | tail -1)" = GLIBC_2.17 ] && ! grep -q GLIBCXX <<<"$versions" ||
    fail "$launcher needs $newest"
  needed=$(objdump -p "$folder/$launcher" | awk '/NEEDED/ { print $2 }' | sort | tr '\n' ' ')
  [ "$needed" = "libc.so.6 libdl.so.2 " ] || fail "$launcher loads $needed"
done
measured=$(find "$folder/lib" "$folder/plugins" -type f -name '*.so*' -exec objdump -T {} + |
           grep -o '(\(GLIBC\|GLIBCXX\|CXXABI\)_[0-9.]*)' | tr -d '()' | sort -uV)
for name in GLIBC GLIBCXX CXXABI; do
  newest=$(grep "^${name}_" <<<"$measured" | tail -1)
  grep -q "^version [^ ]* $newest\$" "$folder/lib/system-floor" || fail "the floor does not name $newest: $(cat "$folder/lib/system-floor")"
done
echo "check-release: the launchers need GLIBC_2.17 at most; the floor is $(grep -o 'GLIBC_[0-9.]*\|GLIBCXX_[0-9.]*\|CXXABI_[0-9.]*' "$folder/lib/system-floor" | tr '\n' ' ')"

# The upgrade: this folder takes the topics of an old one (a copy of it with
# two imported topics, the first one's number taken here too).
old=$work/vorvik-old-version
cp -a "$folder" "$old"
topic() { printf 'Сборник\r\nNAME: %s\r\nHEADER\r\nLAST PAGE=1\r\n}\r\n' "$1"; }
topic "Мои анекдоты" >"$old/Files/addon0.jkb"
topic "Вторая тема" >"$old/Files/addon1.jkb"
printf 'Мои анекдоты\r\naddon0.jkb\r\nВторая тема\r\naddon1.jkb\r\n' >>"$old/Appendix.lst"
new=$work/vorvik-new-version
cp -a "$folder" "$new"
topic "Новая здесь" >"$new/Files/addon0.jkb"
printf 'Новая здесь\r\naddon0.jkb\r\n' >>"$new/Appendix.lst"
before=$(cd "$old" && find . -type f -exec sha256sum {} + | sort; find . -printf '%p %T@ %m\n' | sort)
"$new/take-topics-from" "$old" >"$work/taken" || fail "take-topics-from failed: $(cat "$work/taken")"
after=$(cd "$old" && find . -type f -exec sha256sum {} + | sort; find . -printf '%p %T@ %m\n' | sort)
[ "$before" = "$after" ] || fail "take-topics-from changed the old folder"
titles=$(awk 'NR % 2 == 1' "$new/Appendix.lst" | tr -d '\r')
for title in "Мои анекдоты" "Вторая тема" "Новая здесь"; do
  [ "$(grep -cx "$title" <<<"$titles")" -eq 1 ] || fail "\"$title\" is listed $(grep -cx "$title" <<<"$titles") times"
done
[ "$(sort <<<"$titles" | uniq -d)" = "" ] || fail "a topic is listed twice: $(sort <<<"$titles" | uniq -d)"
cmp -s "$new/Files/addon1.jkb" "$old/Files/addon0.jkb" && cmp -s "$new/Files/addon2.jkb" "$old/Files/addon1.jkb" ||
  fail "the old add-on topics did not come as addon1 and addon2"
catalogue=$(cat "$new/Appendix.lst")
"$new/take-topics-from" "$old" >/dev/null || fail "take-topics-from failed the second time"
[ "$(cat "$new/Appendix.lst")" = "$catalogue" ] || fail "a second take-topics-from added to the catalogue"
[ ! -e "$new/.taking-topics" ] || fail "take-topics-from left its waiting folder"
echo "check-release: take-topics-from brings each old topic once and leaves the old folder as it was"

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

# The menu scripts, with data folders of users of our own.
# A folder whose path holds a '%' is refused, and nothing is written.
data=$work/data-percent
if XDG_DATA_HOME=$data "$folder/add-to-menu" >/dev/null 2>"$work/said"; then
  fail "add-to-menu took a folder whose path holds a %"
fi
grep -q "'%'" "$work/said" || fail "add-to-menu did not say why: $(cat "$work/said")"
[ ! -e "$data" ] || fail "the refused add-to-menu wrote $(find "$data")"
# Two copies, in folders with spaces, quotes, \$ and Cyrillic letters.
copies=$work/'Копии "Ворвика" за $5'
mkdir -p "$copies/a b" "$copies/c\`d"
first=$copies/'a b'/$tops
second=$copies/'c`d'/$tops
cp -a "$folder" "$first"
cp -a "$folder" "$second"
program_named() {  # program_named <entry>: the program's path, the file's and the command line's escapes undone
  local value
  value=$(sed -n 's/^Exec=//p' "$1" | sed -e 's/\\\\/\\/g')
  [[ $value == \"*\" ]] || fail "Exec is not quoted: $value"
  sed -e 's/^"//' -e 's/"$//' -e 's/\\\(.\)/\1/g' <<<"$value"
}
for made in fresh existing; do
  data=$work/data-$made/share
  if [ "$made" = existing ]; then mkdir -p "$data/applications" "$data/icons"; fi
  XDG_DATA_HOME=$data "$first/add-to-menu" >/dev/null
  entry=$data/applications/$id.desktop
  desktop-file-validate "$entry" || fail "the menu's desktop entry does not validate"
  [ "$(program_named "$entry")" = "$first/vorvik" ] || fail "Exec names $(program_named "$entry"), not $first/vorvik"
  [ "$(sed -n 's/^TryExec=//p' "$entry")" = "$first/vorvik" ] || fail "TryExec does not name the program"
  for png in "$first"/share/icons/hicolor/*/apps/*; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    cmp -s "$png" "$data/icons/hicolor/$size/apps/$(basename "$png")" || fail "icon $size not in the menu's icons"
  done
  # The other copy leaves this one's entry alone.
  if XDG_DATA_HOME=$data "$second/remove-from-menu" >/dev/null 2>&1; then
    fail "remove-from-menu of another copy said it removed the entry"
  fi
  [ "$(program_named "$entry")" = "$first/vorvik" ] || fail "remove-from-menu of another copy touched the entry"
  # Run again, it keeps what the first run made, and then removes all of it.
  XDG_DATA_HOME=$data "$first/add-to-menu" >/dev/null
  XDG_DATA_HOME=$data "$first/remove-from-menu" >/dev/null
  if [ "$made" = fresh ]; then
    [ ! -e "$data" ] || fail "remove-from-menu left $(find "$data")"
  else
    left=$(cd "$data" && find . | sort | tr '\n' ' ')
    [ "$left" = ". ./applications ./icons " ] || fail "remove-from-menu left $left, or took folders it had not made"
  fi
done
# The second copy takes the menu over; the first one's removal then leaves it.
data=$work/data-second
XDG_DATA_HOME=$data "$first/add-to-menu" >/dev/null
XDG_DATA_HOME=$data "$second/add-to-menu" >/dev/null
[ "$(program_named "$data/applications/$id.desktop")" = "$second/vorvik" ] || fail "add-to-menu did not take the entry over"
! XDG_DATA_HOME=$data "$first/remove-from-menu" >/dev/null 2>&1 || fail "the first copy removed the second's entry"
XDG_DATA_HOME=$data "$second/remove-from-menu" >/dev/null
[ ! -e "$data" ] || fail "remove-from-menu left $(find "$data")"
echo "check-release: the menu scripts refuse a % path, add and remove only this copy's entry, and leave nothing behind"

if [ "$(id -u)" -eq 0 ]; then
  unshare -m --propagation private "$0" --without-system-qt "$folder"
else
  unshare -r -m --propagation private "$0" --without-system-qt "$folder"
fi
echo "check-release: all checks passed"
