#!/bin/sh
# Writes <folder>/lib/system-floor: what the program folder's files need of
# the system, read off every ELF file in lib/ and plugins/ (objdump's
# version references): for each system library and each version name, the
# newest version required ("version libc.so.6 GLIBC_2.35"), and for each
# system library loaded, the Debian package it comes from on this machine
# ("package libOpenGL.so.0 libopengl0"). The launchers check the first kind
# before anything else is loaded and name the package when a library is
# missing. A library that the folder bundles is not the system's.
# Usage: measure-floor.sh <folder>
set -eu
folder=$1
bundled=$(cd "$folder/lib" && ls)
multiarch=$(gcc -print-multiarch 2>/dev/null || echo "$(uname -m)-linux-gnu")
files=$(find "$folder/lib" "$folder/plugins" -type f -name '*.so*')
# shellcheck disable=SC2086
objdump -p $files | awk -v bundled="$bundled" '
  BEGIN { n = split(bundled, names, "\n"); for (i = 1; i <= n; i++) own[names[i]] = 1 }
  /^  NEEDED/ { if (!($2 in own)) needed[$2] = 1 }
  /^  required from / { library = $3; sub(/:$/, "", library); next }
  # GLIBC_ versions are the C library'"'"'s, whichever of its parts (libm, the
  # loader, ...) defines them: one floor for all.
  /^    0x/ && library != "" { if (!(library in own)) print "version", ($4 ~ /^GLIBC_/ ? "libc.so.6" : library), $4 }
  /^$/ { library = "" }
  END { for (name in needed) print "needed", name }
' | sort -u >"$folder/lib/system-floor.all"
{
  echo "# What this folder needs of the system, measured from its files when it was laid out."
  # The newest of each version name: the name without its number, sorted by version.
  grep '^version ' "$folder/lib/system-floor.all" |
    awk '{ name = $3; sub(/[0-9][0-9.]*$/, "", name); print $2 "\t" name "\t" $3 }' |
    sort -t "$(printf '\t')" -k1,1 -k2,2 -k3,3V |
    awk -F '\t' '{ newest[$1 "\t" $2] = $3 } END { for (key in newest) { split(key, part, "\t"); print "version", part[1], newest[key] } }' |
    sort
  grep '^needed ' "$folder/lib/system-floor.all" | while read -r _ library; do
    package=$(dpkg-query -S "*/$multiarch/$library" 2>/dev/null | head -1 | cut -d: -f1) || true
    echo "package $library ${package:-?}"
  done
} >"$folder/lib/system-floor"
rm "$folder/lib/system-floor.all"
