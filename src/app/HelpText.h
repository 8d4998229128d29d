// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Reading the help text file QdvHlp.txt: every line indented by three blanks
// and ended by CR LF, at most MaxChars characters and never a partial line.
// Widget-free, so the help window only shows what these functions give.

namespace qdv::app {

inline constexpr int MaxChars = 31998;

// "QdvHlp.txt" in `folder`, joined by the platform's directory separator.
QString filePath(const QString& folder);
// filePath() of the process's current working folder.
QString currentFilePath();

// The text to show for the file contents `bytes` (Windows-1252). Lines end at
// CR (an LF right after it belongs to the same line end) or at a bare LF; the
// last line needs no line end. Reading stops at the first line whose piece
// does not fit; trailing blanks are removed.
QString formatText(const QByteArray& bytes);

// Reads and formats the file; no value when it cannot be opened or read.
std::optional<QString> readFile(const QString& path);

// Where the help file is looked for, in this order: the working folder, the
// installed data folder beside the program's folder (bin/../share/quadrivel),
// the program's folder itself. The first is the path a failure names.
QStringList searchPaths(const QString& workingFolder, const QString& programFolder);

struct Found {
    QString path;
    QString text;
};
// The first of `paths` that readFile() can read.
std::optional<Found> readFirst(const QStringList& paths);

// What the help window shows and says when readFile() fails.
QString missingFileMessage(const QString& path);
QString missingFileText();

} // namespace qdv::app
