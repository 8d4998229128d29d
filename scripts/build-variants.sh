#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program as users and distributions build it, each kind in a
# folder of its own that is configured once: Release, and a distribution's
# flags (Debian's dpkg-buildflags with every hardening feature and no build
# type, as debhelper hands them to CMake), each with g++ and with clang.
# Only the program target. Warnings are errors here (QUADRIVEL_WERROR), so
# that the test command fails on what a user's build would only show.
# build-release is also the build the Debian package is made from
# (scripts/check-package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi

# debhelper joins CPPFLAGS to CXXFLAGS, since CMake reads no CPPFLAGS.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
distro_flags=(
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
)

variant() { # variant <folder> <compiler> release|distro
  local folder=$1 compiler=$2 kind=$3 started=$SECONDS
  local environment=() args=(-DCMAKE_CXX_COMPILER="$compiler" -DQUADRIVEL_WERROR=ON
    -DQUADRIVEL_BUILD_TESTS=OFF -DQUADRIVEL_BUILD_BENCH=OFF)
  if [ "$kind" = release ]; then
    args+=(-DCMAKE_BUILD_TYPE=Release)
  else
    environment=("${distro_flags[@]}")
    args+=(-DCMAKE_BUILD_TYPE=None)
  fi
  if ! grep -qx 'QUADRIVEL_WERROR:BOOL=ON' "$folder/CMakeCache.txt" 2>/dev/null; then
    env "${environment[@]}" cmake -S . -B "$folder" "${generator[@]}" --log-level=WARNING "${args[@]}"
  fi
  echo "Building the program in $folder ($compiler, $kind flags) ..."
  cmake --build "$folder" --target quadrivel --parallel "$(nproc)"
  echo "Built in $folder in $((SECONDS - started)) s."
}

variant build-release g++ release
variant build-release-clang clang++-14 release
variant build-distro g++ distro
variant build-distro-clang clang++-14 distro
