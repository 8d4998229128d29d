#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file of the tree drifts from .clang-format; names each one.
#   check-format.sh [CLANG_FORMAT]
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${1:-clang-format}
report=$(find src tests bench tools fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 -n 16 -P 4 "$clang_format" --dry-run -Werror 2>&1 >/dev/null || true)
drifted=$(printf '%s\n' "$report" | sed -n -E 's/^([^:]+):[0-9]+:[0-9]+: error: .*clang-format.*/\1/p' |
  sort -u)
if [ -n "$drifted" ]; then
  for file in $drifted; do echo "not formatted: $file (clang-format -i $file)" >&2; done
  exit 1
fi
if [ -n "$report" ]; then
  printf '%s\n' "$report" >&2 # clang-format failed otherwise
  exit 1
fi
