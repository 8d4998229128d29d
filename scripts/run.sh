#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and starts Quadrivel in a working folder
# that holds the help text file (the program reads QdvHlp.txt from there).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
workdir="${QUADRIVEL_WORKDIR:-$HOME/Quadrivel}"
mkdir -p "$workdir"
# A missing copy is created and an outdated one replaced; a copy edited after
# the shipped file changed is left alone.
if ! cp -u data/QdvHlp.txt "$workdir/QdvHlp.txt"; then
  echo "warning: could not copy the help file to $workdir" >&2
fi
exe="$PWD/build/src/quadrivel"
cd "$workdir"
exec "$exe" "$@"
