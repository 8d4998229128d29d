#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file of the tree does not say its licence: every C++
# file, CMake file and script carries "SPDX-License-Identifier: MIT" in its
# first lines (after the #! line of a script). Names each one that does not.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=0
while IFS= read -r -d '' file; do
  if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "no licence line: $file" >&2
    missing=1
  fi
done < <(find src tests bench tools fuzz scripts cmake .ci \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.cmake' -o -name 'CMakeLists.txt' \
  -o -name '*.sh' -o -name '*.py' -o -path .ci/run \) -type f -print0 | sort -z)
for file in CMakeLists.txt data/CMakeLists.txt; do
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT' ||
    { echo "no licence line: $file" >&2; missing=1; }
done
exit "$missing"
