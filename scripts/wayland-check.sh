#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the whole worked example from the main window's menu once more, and
# build/tests/app/wayland_tests, on Qt's wayland platform plugin against a
# headless weston of its own. weston's headless backend takes no input from
# outside; the tests drive the widgets from inside, as they do offscreen.
# Skipped, with a line saying why, where weston or Qt's wayland plugin is
# missing or weston cannot start.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if ! command -v weston >/dev/null 2>&1; then
  echo "Wayland check skipped: weston is not installed."
  exit 0
fi
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
if ! ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1; then
  echo "Wayland check skipped: Qt's wayland platform plugin (qt6-wayland) is not installed."
  exit 0
fi
work=$(mktemp -d)
chmod 700 "$work"
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work"
socket=quadrivel-check
weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$work/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$work/$socket" ]; then
  tail -n 5 "$work/weston.log"
  echo "Wayland check skipped: weston could not start here."
  exit 0
fi
echo "Wayland check on a headless weston ..."
# Without a seat Qt's Wayland input method would crash on the first text box
# (no input device to ask); a plain compose input method stands in.
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose
mkdir -p "$work/run"
(cd "$work/run" && timeout 300 "$root/build/tests/flow/flow_dialog_tests" \
  --gtest_filter='EndToEndTest.*' --gtest_brief=1)
(cd "$work/run" && timeout 300 "$root/build/tests/app/wayland_tests" --gtest_brief=1)
echo "Wayland check passed."
