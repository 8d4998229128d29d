#!/usr/bin/env bash
# Fails when a C++ file of the tree drifts from .clang-format; names each one.
#   check-format.sh [CLANG_FORMAT]
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${1:-clang-format}
drift=0
while IFS= read -r -d '' file; do
  if ! "$clang_format" --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (clang-format -i $file)" >&2
    drift=1
  fi
done < <(find src tests bench tools fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
exit "$drift"
