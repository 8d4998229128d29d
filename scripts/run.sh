#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the program alone, as a user builds it
# (Release, into ./build-run; a warning is shown but stops nothing), and
# starts it in a working folder that holds the help text file (the program
# reads QdvHlp.txt from there). With nothing changed since the last run it
# starts at once. The tests are built by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f build-run/CMakeCache.txt ]; then
  cmake -S . -B build-run "${generator[@]}" --log-level=WARNING -DCMAKE_BUILD_TYPE=Release \
    -DQUADRIVEL_WERROR=OFF -DQUADRIVEL_BUILD_TESTS=OFF -DQUADRIVEL_BUILD_BENCH=OFF
  echo "Building the program; the first time takes a minute or more ..."
fi
cmake --build build-run --target quadrivel --parallel "$(nproc)"
workdir="${QUADRIVEL_WORKDIR:-$HOME/Quadrivel}"
mkdir -p "$workdir"
# A missing copy is created and an outdated one replaced; a copy edited after
# the shipped file changed is left alone.
if ! cp -u data/QdvHlp.txt "$workdir/QdvHlp.txt"; then
  echo "warning: could not copy the help file to $workdir" >&2
fi
exe="$PWD/build-run/src/quadrivel"
cd "$workdir"
exec "$exe" "$@"
