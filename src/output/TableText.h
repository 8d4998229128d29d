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

namespace qdv::output {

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

// The cells of text as tabSeparated() or commaSeparated() write it, or as a
// spreadsheet puts a block on the clipboard or into a file: cells split at
// `separator`, rows ended by LF, CR LF or CR, the last one also without; a
// cell that begins with a double quote runs to its closing quote, with
// separators and line breaks inside, and a doubled quote inside stands for
// one. An empty text has no rows; an empty line is a row of one empty cell.
//   separatedCells("A\t\"x\ty\"\n1\t2\n", '\t') == {{"A", "x\ty"}, {"1", "2"}}
QList<QStringList> separatedCells(const QString& text, QChar separator);

// The separator of a table's text, from its first row: a tab where it has
// one, else a comma, else a semicolon (as spreadsheets write CSV where the
// comma is the decimal separator), else a comma. Quoted parts do not count.
QChar separatorOf(const QString& text);

// A cell as it was before tabSeparated() or commaSeparated() kept it from
// running as a formula: "'=SUM(A1)" -> "=SUM(A1)"; any other cell as it is.
QString withoutFormulaGuard(const QString& cell);

} // namespace qdv::output
