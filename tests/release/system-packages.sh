#!/usr/bin/env bash
# The Debian packages that README.md says the system must have for a
# release to run: the words between its system-packages markers.
set -euo pipefail
readme=$(cd "$(dirname "$0")/../.." && pwd)/README.md
sed -n '/<!-- system-packages -->/,/<!-- \/system-packages -->/p' "$readme" | grep -v '<!--' | tr -s ' \n' ' ' |
  sed -e 's/^ //' -e 's/ $//'
