#!/usr/bin/env bash
# Fails when an include under src/ runs against the folder order
#   app -> flow -> entry | weighting | output | files -> ui -> model
# (a folder may include itself and the folders below it, never a sibling).
set -euo pipefail
cd "$(dirname "$0")/.."

allowed() { # allowed <from> <to>
  case "$1" in
    app) [[ "$2" =~ ^(app|flow|entry|weighting|output|files|ui|model)$ ]] ;;
    flow) [[ "$2" =~ ^(flow|entry|weighting|output|files|ui|model)$ ]] ;;
    entry | weighting | output | files) [[ "$2" == "$1" || "$2" =~ ^(ui|model)$ ]] ;;
    ui) [[ "$2" =~ ^(ui|model)$ ]] ;;
    model) [[ "$2" == model ]] ;;
    *) return 1 ;;
  esac
}

bad=0
while IFS= read -r line; do
  file=${line%%:*}
  from=$(echo "$file" | cut -d/ -f2)
  to=$(echo "$line" | sed -E 's/.*#include "([a-z]+)\/.*/\1/')
  if ! allowed "$from" "$to"; then
    echo "layer order: $line" >&2
    bad=1
  fi
done < <(grep -rnE '^#include "[a-z]+/' src --include='*.h' --include='*.cpp' || true)

if [ "$bad" -ne 0 ]; then
  echo "Includes run against the folder order (see DEVELOPERS.md)." >&2
  exit 1
fi
