#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when code, comments, tests, scripts or docs speak of anything but the
# program itself: what the program does is said in its own words ("the
# analysis chain", "the fixed windows"), never by pointing at a document or
# a tracker outside it. Names each place by file, line and words, and the
# files whose names do so. The words it looks for are the patterns below, so
# this file is not searched.
#   check-words.sh [FOLDER]   (default: the source tree; at the top of a git
#                              checkout, the files git does not ignore)
set -euo pipefail
self=$(realpath "$0")
cd "${1:-$(dirname "$0")/..}"

files() {
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . \( -path ./.git -o -path './build*' -o -path ./.fuzz-work \) -prune -o -type f -printf '%P\0'
  fi
}

files | perl -0 -e '
  use strict;
  use warnings;
  use Cwd qw(realpath);
  my $self = shift;
  # Words may run over a line break and the comment mark that starts the
  # next line.
  my $gap = qr{\s+(?:(?://+|#+|\*+)[ \t]+)?};
  my @words = (
    # Not the name of a member, after ::, . or ->; [p] keeps the word
    # itself out of this file.
    qr{(?<![\w:.>])s[p]ec(?:ification)?s?\b}i,
    qr{\bParts?$gap\d+\.\d+\b},
    qr{\bPart\x27s\b},
    qr{\b[Tt]he$gap(?:issues?|Parts?)\b},
    qr{\b(?:[Tt]he|[Aa]s)${gap}described\b},
    # The recovery copy has a description line of its own.
    qr{\b[Tt]he${gap}description\b(?!${gap}lines?\b)},
  );
  my $bad = 0;
  while (my $path = <STDIN>) {
    chomp $path;
    next if $path eq "" || !-f $path;
    if ($path =~ m{(?:^|[/_.-])s[p]ec(?:ification)?s?(?:[/_.-]|$)}i) {
      print STDERR "$path: its name speaks of something outside the program\n";
      $bad = 1;
    }
    next if realpath($path) eq $self || -B $path;
    open(my $in, "<", $path) or die "check-words: cannot read $path: $!\n";
    my $text = do { local $/; <$in> };
    close $in;
    my @found;
    for my $word (@words) {
      push @found, [$-[0], $&] while $text =~ /$word/g;
    }
    for my $hit (sort { $a->[0] <=> $b->[0] } @found) {
      my ($at, $words) = @$hit;
      my $line = 1 + (substr($text, 0, $at) =~ tr/\n//);
      $words =~ s/\s+/ /g;
      print STDERR "$path:$line: \"$words\"\n";
      $bad = 1;
    }
  }
  if ($bad) {
    print STDERR "These places speak of something outside the program; say what is meant in "
      . "the program\x27s own words (scripts/check-words.sh).\n";
  }
  exit $bad;
' "$self"
