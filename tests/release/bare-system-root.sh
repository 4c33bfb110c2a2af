#!/usr/bin/env bash
# Makes (or reuses) a bare Debian root file system of the given release
# (bookworm, bullseye, trixie, ...): debootstrap's minbase with nothing added
# but the packages README.md lists as the system's part. Kept in
# <folder>/<release> for the next run; remade when the list changes.
# Prints the root's path. Fails, saying why, when it cannot be made.
# Usage: bare-system-root.sh <folder> <release>   (as root)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
suite=$2
fail() { echo "FAIL: the bare Debian root file system of $suite cannot be made: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "making it needs root (debootstrap, chroot)"
command -v debootstrap >/dev/null || fail "debootstrap is not installed (scripts/install-deps --tests installs it)"
mkdir -p "$1/$suite"
base=$(realpath "$1/$suite")
# The Debian mirror this machine's own apt uses, unless one is given. It
# serves the releases before and after this machine's as well.
machine_mirror() {
  { grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}'
    grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | awk '{print $2}'
  } | grep -m1 -E '/debian/?$'
}
mirror=${VORVIK_DEBIAN_MIRROR:-$(machine_mirror || true)}
[ -n "$mirror" ] || fail "no Debian mirror in this machine's apt sources; set VORVIK_DEBIAN_MIRROR"

packages=$("$here/system-packages.sh")
[ -n "$packages" ] || fail "README.md lists no system packages"

# The bare minbase, made once.
if [ ! -f "$base/minbase/.complete" ]; then
  rm -rf "$base/minbase" "$base/minbase.new"
  echo "bare-system: debootstrap --variant=minbase $suite (once; kept in $base)" >&2
  debootstrap --variant=minbase "$suite" "$base/minbase.new" "$mirror" >"$base/debootstrap.log" 2>&1 ||
    fail "debootstrap failed: $(tail -3 "$base/debootstrap.log" | tr '\n' ' ')"
  touch "$base/minbase.new/.complete"
  mv "$base/minbase.new" "$base/minbase"
fi

# The minbase with the README's list, remade from the minbase when the list changes.
root=$base/root
if [ ! -f "$root/.complete" ] || [ "$(cat "$root/.complete")" != "$packages" ]; then
  echo "bare-system: installing the README's system packages into a copy of the $suite minbase" >&2
  rm -rf "$root"
  cp -a "$base/minbase" "$root"
  rm -f "$root/.complete"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mkdir -p "$base/apt-archives/partial"
  # shellcheck disable=SC2086
  if ! unshare -m --propagation private sh -c '
      mount --bind "$1/apt-archives" "$1/root/var/cache/apt/archives" &&
      mount -t proc proc "$1/root/proc" &&
      shift &&
      chroot "$0" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        sh -c "apt-get update -qq && apt-get install -y -qq --no-install-recommends $*"
    ' "$root" "$base" $packages >"$base/install.log" 2>&1; then
    fail "apt-get in the root failed: $(tail -5 "$base/install.log" | tr '\n' ' ')"
  fi
  printf '%s' "$packages" >"$root/.complete"
fi
echo "$root"
