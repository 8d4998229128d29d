#!/usr/bin/env bash
# Builds the Debian package from the existing build in ./build (cpack), unpacks
# it with dpkg -x into a temporary root and checks it: the file list, the
# control fields, that the unpacked program runs offscreen from a folder
# without a help file, and that its help window shows the installed help text.
# Exits non-zero when anything is wrong.
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD"
build="$src/build"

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
  "$build/tests/package/installed_help_check" --gtest_brief=1 ||
  fail "the help window did not show the installed help text"
echo "Package check passed: $(basename "$deb")"
