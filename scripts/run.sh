#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quadrivel in a working folder
# that holds the help text file (the program reads QdvHlp.txt from there).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
workdir="${QUADRIVEL_WORKDIR:-$HOME/Quadrivel}"
mkdir -p "$workdir"
cp -n data/QdvHlp.txt "$workdir/QdvHlp.txt" 2>/dev/null || true
exe="$PWD/build/src/quadrivel"
cd "$workdir"
exec "$exe" "$@"
