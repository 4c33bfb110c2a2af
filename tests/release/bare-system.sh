#!/usr/bin/env bash
# The release on bare Debian desktops: minbase root file systems with nothing
# but README.md's system packages (bare-system-root.sh; kept in the build
# folder), the tarball unpacked in a user's home there, and the host's Xvfb
# reached through its socket folder bound into the root.
# On Debian 12 and 13 the program starts, shows the contents, opens a topic,
# turns a page, imports a file through the real dialog and quits with 0;
# every library it has mapped is from its folder or from the README's
# packages, the font it draws with is the folder's, and the book is the same
# to the pixel on both. Without a display, with a library of the platform
# plugin missing, or with libopengl0 taken out, it says so in one line and
# ends with exit code 1.
# On Debian 11, whose C library is older than the release's floor, vorvik and
# take-topics-from say so in one line and end with 1, the line also comes as a
# desktop notification, and add-to-menu refuses and writes no entry.
# Usage: bare-system.sh <tarball> <build folder>   (as root)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$here/x-session.sh"

# cannot_run <root> <folder>: the checks where the program cannot run.
cannot_run() {
  local root=$1 folder=$2 home
  home=$(dirname "$folder")
  local floor has expected
  floor=$(sed -n 's/^version libc\.so\.6 GLIBC_//p' "$root$folder/lib/system-floor")
  has=$(in_root getconf GNU_LIBC_VERSION | awk '{ print $2 }')
  [ -n "$floor" ] && [ -n "$has" ] || fail "no floor ($floor) or no C library version ($has)"
  expected="не запустится на этой системе: нужна библиотека GNU C $floor или новее, в этой системе $has / cannot run on this system: needs the GNU C library $floor or newer; this system has $has"
  for program in vorvik take-topics-from; do
    set +e
    said=$(in_root "$folder/$program" 2>&1); code=$?
    set -e
    [ "$code" -eq 1 ] && [ "$said" = "$program: $expected" ] ||
      fail "$program on a C library $has ended with $code and said: $said"
  done
  echo "bare-system: vorvik and take-topics-from say: $said"

  set +e
  said=$(in_root XDG_DATA_HOME="$home/data" "$folder/add-to-menu" 2>&1); code=$?
  set -e
  [ "$code" -eq 1 ] || fail "add-to-menu ended with $code where the program cannot run: $said"
  grep -qxF "vorvik: $expected" <<<"$said" || fail "add-to-menu did not give the program's line: $said"
  [ ! -e "$root$home/data" ] || fail "the refused add-to-menu wrote $(find "$root$home/data")"
  echo "bare-system: add-to-menu refuses and writes nothing"

  # Started from a menu (stderr no terminal) the line comes as a notification.
  mkdir -p "$root$home/runtime"
  chmod 700 "$root$home/runtime"
  dbus-daemon --session --nofork --address="unix:path=$root$home/runtime/bus" --print-address=3 3>"$work/bus" 2>/dev/null &
  bus=$!
  for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
  /usr/bin/python3 "$here/notification-service.py" "unix:path=$root$home/runtime/bus" "$work/notified" >"$work/service" &
  service=$!
  for _ in $(seq 100); do [ -s "$work/service" ] && break; sleep 0.1; done
  [ "$(cat "$work/service")" = ready ] || fail "the notification service did not start"
  in_root DBUS_SESSION_BUS_ADDRESS="unix:path=$home/runtime/bus" "$folder/vorvik" 2>/dev/null && fail "vorvik ran"
  grep -qxF "vorvik: $expected" "$work/notified" || fail "no notification with the line: $(cat "$work/notified" 2>/dev/null)"
  echo "bare-system: the line comes as a desktop notification: $(head -1 "$work/notified")"
}

# without_libopengl0 <root> <folder>: the root with libopengl0 taken out (in
# an overlay, the kept root unchanged): one line naming it, exit code 1.
without_libopengl0() {
  local root=$1 folder=$2 over=$work/overlay
  mkdir -p "$over/upper" "$over/work" "$over/root"
  mount -t overlay overlay -o "lowerdir=$root,upperdir=$over/upper,workdir=$over/work" "$over/root"
  mount -t proc proc "$over/root/proc"
  chroot "$over/root" dpkg --purge libopengl0 >/dev/null 2>&1 || fail "libopengl0 cannot be taken out"
  set +e
  said=$(chroot "$over/root" env -i PATH=/usr/bin:/bin HOME=/tmp LANG=C.UTF-8 DISPLAY="$DISPLAY" "$folder/vorvik" 2>&1)
  code=$?
  set -e
  umount "$over/root/proc" "$over/root"
  [ "$code" -eq 1 ] && [ "$(wc -l <<<"$said")" -eq 1 ] &&
    grep -qF "needs the library libOpenGL.so.0 (package libopengl0)" <<<"$said" ||
    fail "without libopengl0 the program ended with $code: $said"
  echo "bare-system: without libopengl0: $said"
}

if [ "${1:-}" = "--inside" ]; then
  # folder: the program folder as the root sees it; mode: runs or cannot-run;
  # book: where the picture of the open book goes.
  root=$2 folder=$3 mode=$4 book_picture=${5:-}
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

  work=$(mktemp -d /tmp/vorvik-bare.XXXXXX)
  program=""
  xvfb=""
  bus=""
  service=""
  trap 'set +e; for pid in "$program" "$xvfb" "$bus" "$service"; do [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
  if [ "$mode" = cannot-run ]; then
    cannot_run "$root" "$folder"
    exit 0
  fi

  # No window system: one line, exit code 1.
  set +e
  said=$(in_root "$folder/vorvik" 2>&1); code=$?
  set -e
  [ "$code" -eq 1 ] || fail "without a display the program ended with $code: $said"
  [ "$(wc -l <<<"$said")" -eq 1 ] && grep -q 'DISPLAY' <<<"$said" || fail "without a display it said: $said"
  echo "bare-system: without a display: $said"

  start_x_server "$work"
  without_libopengl0 "$root" "$folder"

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
  import -window "$book" "rgb:$book_picture"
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
  # The topic is copied in before the chosen file is taken away.
  gone 10 test -e "$root$downloads/new-topic.jkb" || fail "the chosen file is still in the downloads"
  echo "bare-system: a topic was imported through the file dialog"
  end_by_the_cross "$X" "$Y"
  echo "bare-system: the program ended with exit code 0"
  exit 0
fi

[ "$(id -u)" -eq 0 ] || fail "the bare-system test needs root (debootstrap, chroot): run it with sudo (scripts/test does that for a user who may use sudo)"
tarball=$(realpath "$1")
build=$2
top=$(tar -tJf "$tarball" | sed -n 1p | cut -d/ -f1)
pictures=$(mktemp -d /tmp/vorvik-bare-books.XXXXXX)
trap 'rm -rf "$pictures"' EXIT
# on <release> <mode>: the release unpacked in a fresh user's home of that
# Debian release's root (the root itself is kept), and checked there.
on() {
  local root
  root=$("$here/bare-system-root.sh" "$build/bare-system" "$1") || exit 1
  rm -rf "$root/home/user"
  mkdir -p "$root/home/user"
  tar -xJf "$tarball" -C "$root/home/user"
  echo "bare-system: on $1"
  unshare -m --propagation private "$0" --inside "$root" "/home/user/$top" "$2" "$pictures/$1.rgb"
}
on bookworm runs
on trixie runs
cmp -s "$pictures/bookworm.rgb" "$pictures/trixie.rgb" || fail "the book on Debian 13 is not the same as on Debian 12"
echo "bare-system: the book on Debian 13 is the same to the pixel as on Debian 12"
on bullseye cannot-run
echo "bare-system: all checks passed"
