// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Texts a window shows to the user (message boxes, the main window's
// caption) may carry user data of any size, such as a company name read from
// a file. Laying out megabytes of text freezes the interface, so what is
// shown is cut to a readable size; the data itself is never changed.

namespace qdv::ui {

// Longest line shown, in characters, and most lines shown.
constexpr qsizetype DisplayLineChars = 300;
constexpr qsizetype DisplayLines = 40;

// `text` with every line longer than DisplayLineChars cut to that length,
// its last character replaced by "…", and, beyond DisplayLines lines, the
// rest replaced by a line "…". Line breaks (CR LF, CR, LF) are kept as they
// are; a text within both bounds is returned unchanged.
QString forDisplay(const QString& text);

} // namespace qdv::ui
