#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the whole test suite with clang's address and undefined-behaviour
# sanitizers into build-asan/ and runs it. Any report fails the run: undefined
# behaviour does not recover, and leaks are reported at exit; warnings are
# errors, as in every build of ours. Without Debian's hardening flags:
# FORTIFY and ASan get in each other's way.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if ! grep -qx 'QUADRIVEL_WERROR:BOOL=ON' build-asan/CMakeCache.txt 2>/dev/null; then
  cmake -S . -B build-asan "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++-14 -DQUADRIVEL_WERROR=ON \
    -DCMAKE_BUILD_TYPE=Debug -DQUADRIVEL_BUILD_BENCH=OFF -DQUADRIVEL_HARDENING=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build build-asan --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 900
