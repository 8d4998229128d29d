#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs the whole test suite headless;
# then builds the program as users and distributions do and checks the Debian
# package made from the Release build, runs the benchmark once briefly, runs
# the suite again under address and undefined-behaviour sanitizers, and fuzzes
# the data file and recovery copy readers for a bounded time. Warnings are
# errors in every build.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600

# The program alone as users and distributions build it: Release and a
# distribution's flags, with g++ and with clang.
bash scripts/build-variants.sh

# The Debian package, made from the Release build, unpacked and tried.
bash scripts/check-package.sh build-release build

# The fixed windows under a real window manager (skipped without Xvfb).
bash scripts/desktop-check.sh

# The worked example and the fixed windows as a Wayland client of a headless
# weston (skipped where weston cannot start).
bash scripts/wayland-check.sh

# The benchmark once, briefly: it must run; its ratios are only printed.
echo "Benchmark smoke run ..."
build/bench/quadrivel_bench --smoke
# The scale cases run only when named; once at smoke sizes, so they keep working.
build/bench/quadrivel_bench --smoke scale

# The same suite again under address and undefined-behaviour sanitizers.
echo "Sanitized test run ..."
bash scripts/test-sanitized.sh

# Fuzzing: clang's libFuzzer with address and undefined-behaviour sanitizers,
# in a build of its own. Any crash, hang (-timeout), leak or excess memory
# fails the run. The committed corpora are copied so that they stay as they
# are. The fuzz time is shared between the data file reader and the recovery
# copy reader.
fuzz_seconds=60
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  cmake -S . -B build-fuzz "${generator[@]}" -DQUADRIVEL_FUZZ=ON -DQUADRIVEL_WERROR=ON \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build-fuzz --parallel "$(nproc)"
work=.fuzz-work
rm -rf "$work"
# fuzz TARGET CORPUS WHAT [OPTION...]: TARGET on a copy of fuzz/CORPUS for
# its share of the time; the log and any failing input go to $work/TARGET.
fuzz() {
  local target=$1 corpus=$2 what=$3
  shift 3
  local dir="$work/$target"
  mkdir -p "$dir/corpus"
  cp "fuzz/$corpus"/* "$dir/corpus/"
  echo "Fuzzing the $what for $((fuzz_seconds / 2))s ..."
  if ! "build-fuzz/fuzz/$target" "$dir/corpus" -max_total_time="$((fuzz_seconds / 2))" \
      -rss_limit_mb=2048 -timeout=10 -max_len=8192 -artifact_prefix="$dir/" \
      -print_final_stats=1 "$@" >"$dir/fuzz.log" 2>&1; then
    tail -n 60 "$dir/fuzz.log"
    echo "Fuzzing failed; the input that failed is in $dir/" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$dir/fuzz.log" || true
}
fuzz datafile_fuzzer corpus "data file reader" -dict=fuzz/datafile.dict
fuzz recovery_copy_fuzzer recovery-corpus "recovery copy reader"
