// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QSaveFile;

// A table as the texts a window shows, for spreadsheets: tab-separated text
// for the clipboard and comma-separated values for a file. It never formats
// a number; cells are taken exactly as given. Example, headings {"SBU",
// "Score"} and one row {"North, East", "0.50"}:
//   tab-separated:   SBU<TAB>Score<LF>North, East<TAB>0.50<LF>
//   CSV file:        <BOM>SBU,Score<CR LF>"North, East",0.50<CR LF>
// A text cell starting with "=", "+", "-", "@", a tab or a line break (CR or
// LF) gets a leading apostrophe in both, so that a spreadsheet shows it
// rather than running it as a formula. A NUL in a cell becomes U+FFFD.

namespace qdv {

struct TextTable {
    QStringList headings;
    QList<QStringList> rows;
};

// Rows end with LF, the clipboard's line end on Linux (Qt turns it into
// CR LF on Windows). A cell holding a tab, a line break or a double quote is
// put in double quotes with its quotes doubled, as spreadsheets paste it.
QString tabSeparated(const TextTable& table);

// RFC 4180: fields separated by commas, records ended by CR LF, a field
// holding a comma, a double quote or a line break in double quotes with its
// quotes doubled.
QString commaSeparated(const TextTable& table);

// The CSV file: commaSeparated() in UTF-8 after a byte-order mark, which
// tells spreadsheets the encoding.
QByteArray csvFile(const TextTable& table);

struct TableFileResult {
    bool ok = false;
    QString errorString; // why it failed
};

// Writes csvFile() through `file` (not yet open) and commits it, as every
// save does (ui::saveFile): the file at its name is replaced only once the
// whole table is written, and stays as it was on any failure, which
// errorString names in the words of every save.
TableFileResult writeCsvFile(QSaveFile& file, const TextTable& table);

// The cells of a column text in which every line ends with `lineEnd`: one
// cell a line. When the text is exactly the cells of `whole`, each followed
// by `lineEnd`, those are the cells, so that a cell holding a line end of its
// own stays one cell.
QStringList columnCells(const QString& text, const QString& lineEnd, const QStringList& whole = {});

// Rows from side-by-side columns: row i holds cell i of every column, an
// empty cell where a column is shorter.
QList<QStringList> rowsFromColumns(const QList<QStringList>& columns);

} // namespace qdv
