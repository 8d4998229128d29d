#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Quadrivel needs to build, run and test.
# Does nothing when everything is already installed; prints what it installs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev
  libgl-dev libgtest-dev googletest
  clang-14 libclang-rt-14-dev
  poppler-utils unzip fonts-dejavu-core clang-format
  desktop-file-utils appstream libxml2-utils shared-mime-info dpkg-dev file groff-base
  lintian binutils
  xvfb openbox x11-utils
  weston qt6-wayland
  locales libc-l10n
)

# One query for all of them, so that a run with everything there is quick.
declare -A installed=()
while IFS=' ' read -r name state; do
  [ "$state" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
