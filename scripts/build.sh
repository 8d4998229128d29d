#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds Quadrivel (program and tests) into ./build, with
# warnings as errors (QUADRIVEL_WERROR): the test command's own build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
# Configured once; again only for a folder made before the option existed.
if ! grep -qx 'QUADRIVEL_WERROR:BOOL=ON' build/CMakeCache.txt 2>/dev/null; then
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADRIVEL_WERROR=ON
fi
cmake --build build --parallel "$(nproc)"
