#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs build/tests/app/desktop_tests on a real X server with a real window
# manager: a private Xvfb display with openbox. Skipped, without failing,
# where Xvfb, openbox or xprop is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
for tool in Xvfb openbox xprop xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "Desktop check skipped: $tool is not installed."
    exit 0
  fi
done
work=$(mktemp -d)
x_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
x_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  cat "$work/xvfb.log" >&2
  echo "Desktop check: Xvfb did not start." >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
echo "Desktop check on $DISPLAY with openbox ..."
(cd "$work" && QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" \
  timeout 300 "$root/build/tests/app/desktop_tests")
