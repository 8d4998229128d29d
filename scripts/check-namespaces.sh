#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a file of src/ opens a namespace against the rule of the rooms:
# the model (src/model) declares its names in qdv, every other room (src/ROOM)
# in qdv::ROOM, and helpers private to one file in an anonymous namespace. A
# block of qdv or of another room's namespace that holds nothing but forward
# declarations ("class Portfolio;") is allowed. No file of src/ has a
# using-directive of qdv or of a room. Names each place by file, line and what
# it found.
#   check-namespaces.sh [FOLDER]   (default: the source tree)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

if [ ! -d src ]; then
  echo "check-namespaces: no src folder in $(pwd)" >&2
  exit 1
fi
find src -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | perl -0 -e '
  use strict;
  use warnings;
  my $rooms = join "|", map { s{^src/}{}r } grep { -d } glob "src/*";
  my ($bad, $files) = (0, 0);
  while (my $path = <STDIN>) {
    chomp $path;
    my ($room) = $path =~ m{^src/([^/]+)/} or next;
    $files++;
    my $own = $room eq "model" ? "qdv" : "qdv::$room";
    open(my $in, "<", $path) or die "check-namespaces: cannot read $path: $!\n";
    my @lines = do { local $/ = "\n"; <$in> };
    close $in;
    for my $i (0 .. $#lines) {
      my $line = $lines[$i];
      if ($line =~ /^\s*using\s+namespace\s+(::)?(qdv\b[\w:]*|(?:$rooms)\b[\w:]*)\s*;/) {
        print STDERR "$path:", $i + 1, ": \"using namespace $2\": name what another room ",
          "gives with its room or a using-declaration\n";
        $bad = 1;
        next;
      }
      next unless $line =~ /^\s*(?:inline\s+)?namespace\b\s*([\w:]*)\s*\{/;
      my $name = $1;
      next if $name eq "" || $name eq $own;
      if ($name =~ /^qdv(?:::(?:$rooms))?$/ && $name ne "qdv::model") {
        # Forward declarations only, up to the closing brace.
        my $j = $i + 1;
        $j++ while $j <= $#lines && $lines[$j] =~ /^\s*(?:(?:class|struct)\s+\w+\s*;\s*)?$/;
        next if $j > $i + 1 && $j <= $#lines && $lines[$j] =~ m{^\s*\}\s*(?://.*)?$};
        print STDERR "$path:", $i + 1, ": \"namespace $name\" declares more than forward ",
          "declarations; the names of src/$room go into $own\n";
      } else {
        print STDERR "$path:", $i + 1, ": \"namespace $name\": the names of src/$room go into ",
          "$own, a file\x27s own helpers into an anonymous namespace\n";
      }
      $bad = 1;
    }
  }
  if ($files == 0) {
    print STDERR "check-namespaces: no source files under src/<room>/\n";
    exit 1;
  }
  if ($bad) {
    print STDERR "Namespaces follow the rooms: qdv for the model, qdv::ROOM for src/ROOM "
      . "(see docs/ARCHITECTURE.md).\n";
  }
  exit $bad;
'
