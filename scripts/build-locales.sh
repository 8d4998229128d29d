#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the locales the locale tests run in (German and French, whose
# decimal point is a comma) into a folder of the build, so that no machine
# needs them installed: the tests point LOCPATH there.
#   scripts/build-locales.sh <folder> [locale ...]   (default: de_DE fr_FR)
# Needs localedef and Debian's locale sources (packages libc-bin, locales).
# A locale already in the folder is kept. Fails when one cannot be built.
set -euo pipefail
folder=${1:?usage: build-locales.sh <folder> [locale ...]}
shift
names=("$@")
if [ ${#names[@]} -eq 0 ]; then names=(de_DE fr_FR); fi
mkdir -p "$folder"
for name in "${names[@]}"; do
  target="$folder/$name.UTF-8"
  if [ -f "$target/LC_NUMERIC" ] && [ -f "$target/LC_CTYPE" ]; then
    continue
  fi
  rm -rf "$target"
  # -c: write the locale even where localedef only warns.
  if ! localedef -c -i "$name" -f UTF-8 "$target" >/dev/null 2>&1 ||
      [ ! -f "$target/LC_NUMERIC" ]; then
    echo "build-locales.sh: cannot build $name.UTF-8 (are localedef and the 'locales' package there?)" >&2
    rm -rf "$target"
    exit 1
  fi
done
