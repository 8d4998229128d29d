#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from an existing optimised build (cpack), unpacks
# it with dpkg -x into a temporary root and checks it: the file list, the
# control fields, the copyright file and changelog, the hardened program,
# lintian's verdict, that the unpacked program runs offscreen from a folder
# without a help file, and that its help window shows the installed help text
# (a check built with the tests).
#   check-package.sh [PACKAGE_BUILD [TEST_BUILD]]   (default: build-release build)
# Exits non-zero when anything is wrong.
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD"
build=$(realpath "${1:-build-release}")
tests=$(realpath "${2:-build}")

# Only an optimised build with Debian's hardening flags (cmake/Hardening.cmake)
# makes the package: FORTIFY needs the optimiser.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
case "$(cached CMAKE_BUILD_TYPE)" in
  Release | RelWithDebInfo | MinSizeRel) ;;
  *) echo "package check: $build is a '$(cached CMAKE_BUILD_TYPE)' build, not an optimised one" >&2; exit 1 ;;
esac
if [ "$(cached QUADRIVEL_HARDENING)" != ON ]; then
  echo "package check: $build is configured without QUADRIVEL_HARDENING" >&2
  exit 1
fi

# cpack installs what the build made: the program, and the rendered icons,
# manual page and changelog that only a whole build makes.
echo "Building what the package holds in $build ..."
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/quadrivel_*.deb
if ! (cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1); then
  cat "$build/cpack.log"
  echo "cpack failed" >&2
  exit 1
fi
debs=("$build"/quadrivel_*.deb)
deb="${debs[0]}"
echo "Checking $(basename "$deb") ..."

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
work="$tmp/work"
mkdir -p "$root" "$work"
dpkg -x "$deb" "$root"

fail() {
  echo "package check: $*" >&2
  exit 1
}

# Exactly the installed files, under /usr.
if ! diff -u <(sed 's|^|usr/|' tests/package/installed-files.txt | sort) \
    <(cd "$root" && find . -type f -printf '%P\n' | sort); then
  fail "the package holds other files than tests/package/installed-files.txt"
fi
[ -x "$root/usr/bin/quadrivel" ] || fail "usr/bin/quadrivel is not executable"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^project(Quadrivel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(field Package)" = quadrivel ] || fail "Package is $(field Package)"
[[ "$(field Version)" == "$version"-* ]] || fail "Version $(field Version) is not $version"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Section)" ] || fail "no Section"
depends=$(field Depends)
# Computed by dpkg-shlibdeps from the program's libraries.
for lib in libqt6widgets6 libqt6core6 libc6; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$(field Recommends)" == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland: $(field Recommends)"
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' \
  data/io.github.quadrivel.Quadrivel.metainfo.xml)
[ -n "$homepage" ] && [ "$(field Homepage)" = "$homepage" ] ||
  fail "Homepage '$(field Homepage)' is not the metainfo's '$homepage'"

# The licence and the history, where Debian looks for them.
doc="$root/usr/share/doc/quadrivel"
[ "$(head -n 1 "$doc/copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
logged=$(zcat "$doc/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version) ||
  fail "the changelog does not parse"
[ "$logged" = "$(field Version)" ] ||
  fail "the changelog's latest entry is $logged, the package $(field Version)"

# Hardening that lintian does not look for: stack canaries (lintian checks
# RELRO, BIND_NOW and PIE; FORTIFY leaves no mark in a binary whose every
# checked call is proven safe at compile time: tests/package/HardeningTest).
symbols=$(readelf --dyn-syms -W "$root/usr/bin/quadrivel")
[[ "$symbols" == *" UND __stack_chk_fail"* ]] ||
  fail "usr/bin/quadrivel is built without -fstack-protector-strong"

# Lintian as a distribution's reviewer runs it, informational and pedantic
# tags included. Any error or warning fails; so does every other tag except
# the ones below, each with the reason it stays. Tags that are wrong for this
# package are overridden with their reasons in data/quadrivel.lintian-overrides;
# an override that no longer matches shows as unused-override and fails too.
allowed_tags=(
  # The help window's text, which the program reads at run time from
  # /usr/share/quadrivel (DEVELOPERS.md, "Install and package"); lintian takes
  # every .txt file for documentation.
  package-contains-documentation-outside-usr-share-doc
)
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh)"
# Lintian's only note on stderr, that it runs as root, is left out.
if ! lintian -I --pedantic --fail-on error,warning "$deb" >"$tmp/lintian.txt" 2>"$tmp/lintian.err"; then
  cat "$tmp/lintian.txt" "$tmp/lintian.err" >&2
  fail "lintian found errors or warnings"
fi
while IFS= read -r line; do
  case "$line" in
    [EWIPX]:\ *) ;;
    *) continue ;;
  esac
  tag=$(echo "$line" | cut -d' ' -f3)
  known=no
  for allowed in "${allowed_tags[@]}"; do
    [ "$tag" = "$allowed" ] && known=yes
  done
  [ "$known" = yes ] || fail "lintian: $line"
  echo "lintian (allowed): $line"
done <"$tmp/lintian.txt"

# The unpacked program runs: it answers --version, and it starts offscreen
# and stays up (the About box waits for the user) until it is ended.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Recovery copies, if any, stay out of the user's own state folder.
export XDG_STATE_HOME="$tmp/state"
cd "$work"
[ ! -e QdvHlp.txt ] || fail "the working folder has a help file"
shown=$("$root/usr/bin/quadrivel" --version) || fail "--version failed"
[ "$shown" = "quadrivel $version" ] || fail "--version printed: $shown"
"$root/usr/bin/quadrivel" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid" || true
  fail "the unpacked program did not stay up"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true

# The help window, given the unpacked program's path, finds the installed
# help text although the working folder has none.
QUADRIVEL_INSTALLED_PROGRAM="$root/usr/bin/quadrivel" \
  "$tests/tests/package/installed_help_check" --gtest_brief=1 ||
  fail "the help window did not show the installed help text"
echo "Package check passed: $(basename "$deb")"
