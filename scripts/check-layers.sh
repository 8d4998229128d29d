#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when an include under src/ runs against the folder order
#   app -> flow    -> entry | weighting | output | files -> ui -> model
#   app -> explore -> entry | weighting | output | files -> ui -> model
# (a folder may include itself and the folders below it, never a sibling),
# or when a file of a core name (one that src/widget-names.regex does not
# match) includes a widget: a header of Qt's widget modules or one of our
# own files of a widget name.
#   check-layers.sh [QT_HEADERS_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

below_flow='entry|weighting|output|files|ui|model'
allowed() { # allowed <from> <to>
  case "$1" in
    app) [[ "$2" =~ ^(app|flow|explore|$below_flow)$ ]] ;;
    flow | explore) [[ "$2" == "$1" || "$2" =~ ^($below_flow)$ ]] ;;
    entry | weighting | output | files) [[ "$2" == "$1" || "$2" =~ ^(ui|model)$ ]] ;;
    ui) [[ "$2" =~ ^(ui|model)$ ]] ;;
    model) [[ "$2" == model ]] ;;
    *) return 1 ;;
  esac
}

bad=0
while IFS= read -r line; do
  file=${line%%:*}
  from=${file#src/}
  from=${from%%/*}
  [[ "$line" =~ \#include\ \"([a-z]+)/ ]] || continue
  to=${BASH_REMATCH[1]}
  if ! allowed "$from" "$to"; then
    echo "layer order: $line" >&2
    bad=1
  fi
done < <(grep -rnE '^#include "[a-z]+/' src --include='*.h' --include='*.cpp' || true)

# The widget line.
widget_names=$(tr -d '\n' <src/widget-names.regex)
is_widget_name() { # is_widget_name <path>
  local name=${1##*/}
  name=${name%.*}
  [[ "$name" =~ $widget_names || "$name" == main ]]
}

headers=${1:-}
if [ -z "$headers" ]; then
  for dir in /usr/include/*/qt6 /usr/include/qt6; do
    [ -d "$dir/QtWidgets" ] && headers=$dir && break
  done
fi
if [ -z "$headers" ] || [ ! -d "$headers/QtWidgets" ]; then
  echo "check-layers: no QtWidgets headers found; give the Qt headers folder" >&2
  exit 1
fi
# Headers of Qt's widget modules; one that Qt Core or Gui also has (a
# forwarding header such as qaction.h) is no widget.
declare -A widget_header=() plain_header=()
for module in QtCore QtGui QtSvg; do
  for h in "$headers/$module"/*; do plain_header[${h##*/}]=1; done
done
for module in QtWidgets QtPrintSupport QtSvgWidgets QtOpenGLWidgets; do
  [ -d "$headers/$module" ] || continue
  widget_header[$module]=1
  for h in "$headers/$module"/*; do
    name=${h##*/}
    [ -n "${plain_header[$name]:-}" ] || widget_header[$name]=1
  done
done
is_widget_header() { # is_widget_header <include target>
  local module=${1%%/*} name=${1##*/}
  if [[ "$1" == */* ]] && [ -z "${widget_header[$module]:-}" ]; then
    return 1 # another module's header, e.g. QtGui/QPainter
  fi
  [ -n "${widget_header[$name]:-}" ]
}

cores=0
while IFS= read -r file; do
  is_widget_name "$file" && continue
  cores=$((cores + 1))
  while IFS= read -r include; do
    [[ "$include" =~ ^#include\ [\<\"]([^\>\"]+) ]] || continue
    target=${BASH_REMATCH[1]}
    if [[ "$include" == '#include "'* ]]; then
      if [[ "$target" == */* ]] && is_widget_name "$target"; then
        echo "widget in the core: $file includes $target" >&2
        bad=1
      fi
      continue
    fi
    if is_widget_header "$target"; then
      echo "widget in the core: $file includes <$target>" >&2
      bad=1
    fi
  done < <(grep -E '^#include [<"]' "$file" || true)
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

if [ "$cores" -eq 0 ]; then
  echo "check-layers: no core files found" >&2
  exit 1
fi
if [ "$bad" -ne 0 ]; then
  echo "Includes run against the folder order or the widget line (see DEVELOPERS.md)." >&2
  exit 1
fi
