#!/usr/bin/env bash
# The release on a bare Debian 12 desktop: a minbase root file system with
# nothing but README.md's system packages (bare-system-root.sh; kept in the
# build folder), the tarball unpacked in a user's home there, and the host's
# Xvfb reached through its socket folder bound into the root. The program
# starts, shows the contents, opens a topic, turns a page, imports a file
# through the real dialog and quits with 0; every library it has mapped is
# from its folder or from the README's packages, the font it draws with is
# the folder's. Without a display, or with a library of the platform plugin
# missing, it says so in one line and ends with exit code 1.
# Usage: bare-system.sh <tarball> <build folder>   (as root)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$here/x-session.sh"

if [ "${1:-}" = "--inside" ]; then
  root=$2 folder=$3   # folder: the program folder as the root sees it
  mount -t proc proc "$root/proc"
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  host_folder=$root$folder
  home=$(dirname "$folder")
  in_root() { chroot "$root" env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$home/runtime" \
                DBUS_SESSION_BUS_ADDRESS="unix:path=$home/runtime/no-bus" "$@"; }
  # In the background, the program itself (not a shell around it) is $!.
  start_in_root() { exec chroot "$root" env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
                      XDG_RUNTIME_DIR="$home/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$home/runtime/no-bus" "$@"; }

  # No window system: one line, exit code 1.
  set +e
  said=$(in_root "$folder/vorvik" 2>&1); code=$?
  set -e
  [ "$code" -eq 1 ] || fail "without a display the program ended with $code: $said"
  [ "$(wc -l <<<"$said")" -eq 1 ] && grep -q 'DISPLAY' <<<"$said" || fail "without a display it said: $said"
  echo "bare-system: without a display: $said"

  work=$(mktemp -d /tmp/vorvik-bare.XXXXXX)
  program=""
  xvfb=""
  trap 'set +e; [ -z "$program" ] || kill -9 "$program" 2>/dev/null; [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
  start_x_server "$work"

  # A library of the platform plugin missing: named.
  hidden=$host_folder/lib/libxcb-icccm.so.4
  mv "$hidden" "$hidden.away"
  set +e
  said=$(in_root DISPLAY="$DISPLAY" "$folder/vorvik" 2>&1); code=$?
  set -e
  mv "$hidden.away" "$hidden"
  [ "$code" -eq 1 ] && [ "$(wc -l <<<"$said")" -eq 1 ] && grep -q 'libxcb-icccm.so.4' <<<"$said" ||
    fail "with libxcb-icccm missing the program ended with $code: $said"
  echo "bare-system: with a library missing: $said"

  picture() { import -window "$1" -crop "$2" +repage "rgb:$3"; }

  downloads=$home/Downloads
  mkdir -p "$root$downloads" "$root$home/runtime"
  chmod 700 "$root$home/runtime"
  cp "$(find "$host_folder/Files" -name '*.jkb' | sort | head -1)" "$root$downloads/new-topic.jkb"

  start_in_root DISPLAY="$DISPLAY" "$folder/vorvik" &
  program=$!
  contents=$(sized_window 266x274)
  echo "bare-system: the contents dialog is up"
  eval "$(geometry "$contents")"
  click $((X + 60)) $((Y + 39)) 2
  book=$(sized_window 640x450)
  sleep 0.5
  eval "$(geometry "$book")"
  echo "bare-system: a topic is open"
  # The page numbers change when the page turns.
  picture "$book" 49x22+39+335 "$work/before.rgb"
  click $((X + 490)) $((Y + 28))
  sleep 0.3
  picture "$book" 49x22+39+335 "$work/after.rgb"
  ! cmp -s "$work/before.rgb" "$work/after.rgb" || fail "the page did not turn"
  echo "bare-system: the page turned"
  [ -n "${VORVIK_BARE_SHOT:-}" ] && import -window root "$VORVIK_BARE_SHOT"

  # What the program has mapped, seen from inside the root.
  maps=$(awk '$6 ~ /^\// { print $6 }' "/proc/$program/maps" | sort -u | sed "s|^$root||")
  allowed=$(in_root sh -c 'apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
              --no-breaks --no-replaces --no-enhances $0 $* 2>/dev/null | grep -v "^ " | sort -u' $("$here/system-packages.sh"))
  own_font=no
  translations=0
  while IFS= read -r path; do
    case $path in
      "$folder"/fonts/LiberationSans-*.ttf) own_font=yes ;;
      "$folder"/translations/qtbase_ru.qm|"$folder"/translations/vorvik_ru.qm) translations=$((translations + 1)) ;;
      "$folder"/*) ;;
      # Data, not code: locales, fonts, caches, shared memory.
      /usr/lib/locale/*|/usr/share/*|/var/cache/fontconfig/*|/etc/ld.so.cache|/dev/*|/memfd:*|/SYSV*) ;;
      *)
        package=$(in_root dpkg-query -S "$path" 2>/dev/null || in_root dpkg-query -S "${path#/usr}" 2>/dev/null) ||
          fail "$path is loaded but belongs to no package"
        package=${package%%:*}
        grep -qx "$package" <<<"$allowed" || fail "$path is loaded from $package, which README.md does not list"
        ;;
    esac
  done <<<"$maps"
  [ "$own_font" = yes ] || fail "the folder's Liberation Sans is not what the book is drawn with"
  [ "$translations" -eq 2 ] || fail "the folder's two Russian translations are not both loaded"
  echo "bare-system: every library is the folder's or from README.md's system packages; the font is the folder's"

  add_through_dialog "$X" "$Y" "$downloads/new-topic.jkb"
  not_imported() { [ ! -f "$host_folder/Files/addon0.jkb" ]; }
  gone 10 not_imported || fail "the import did not take place"
  [ ! -e "$root$downloads/new-topic.jkb" ] || fail "the chosen file is still in the downloads"
  echo "bare-system: a topic was imported through the file dialog"
  ended=""
  for _ in 1 2 3; do
    click $((X + 314)) $((Y + 411))
    if gone 5 kill -0 "$program" 2>/dev/null; then ended=yes; break; fi
  done
  [ -n "$ended" ] || fail "the cross did not end the program"
  wait "$program" || fail "the program did not end with exit code 0"
  program=""
  echo "bare-system: the program ended with exit code 0"
  exit 0
fi

[ "$(id -u)" -eq 0 ] || fail "the bare-system test needs root (debootstrap, chroot): run it with sudo (scripts/test does that for a user who may use sudo)"
tarball=$(realpath "$1")
root=$("$here/bare-system-root.sh" "$2/bare-system") || exit 1
# A fresh user's home each run; the root itself is kept.
rm -rf "$root/home/user"
mkdir -p "$root/home/user"
tar -xJf "$tarball" -C "$root/home/user"
folder=/home/user/$(tar -tJf "$tarball" | sed -n 1p | cut -d/ -f1)
unshare -m --propagation private "$0" --inside "$root" "$folder"
echo "bare-system: all checks passed"
