#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/screenshot.png, the README's picture: the example data file
# loaded and plotted on the real main window, offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export QT_QPA_FONTDIR=/usr/share/fonts/truetype
mkdir -p docs
build/tools/quadrivel_screenshot tests/files/fixtures/example.qdv docs/screenshot.png
echo "Written: docs/screenshot.png"
