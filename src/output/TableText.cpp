// SPDX-License-Identifier: MIT
#include "output/TableText.h"

#include "ui/FileWriting.h"

#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace qdv::output {

namespace {

QString quoted(const QString& cell) {
    QString text = cell;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool holdsAny(const QString& cell, QLatin1String characters) {
    return std::any_of(cell.cbegin(), cell.cend(),
                       [characters](QChar c) { return characters.contains(c); });
}

// A cell that a spreadsheet would run as a formula (a label "=HYPERLINK(...)"
// from a data file) is kept as text by a leading apostrophe; a number as the
// table shows it ("-0.50") stays a number. Spreadsheets drop a leading tab or
// line break before they look for a formula, so those lead one too.
QString asText(const QString& cell) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9][0-9,]*(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (cell.isEmpty() || !QLatin1String("=+-@\t\r\n").contains(cell.front()) ||
        number.match(cell).hasMatch())
        return cell;
    return QLatin1Char('\'') + cell;
}

// A NUL ends the text for many programs that take it from the clipboard or
// a file, and every row after it would be lost.
QString withoutNul(QString cell) {
    return cell.replace(QChar(0), QChar::ReplacementCharacter);
}

QString joined(const TextTable& table, QChar separator, QLatin1String rowEnd,
               QLatin1String needsQuotes) {
    auto line = [&](const QStringList& cells) {
        QString text;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += separator;
            const QString cell = asText(withoutNul(cells[c]));
            text += holdsAny(cell, needsQuotes) ? quoted(cell) : cell;
        }
        return text + rowEnd;
    };
    QString text = line(table.headings);
    for (const QStringList& row : table.rows)
        text += line(row);
    return text;
}

} // namespace

QString tabSeparated(const TextTable& table) {
    return joined(table, QLatin1Char('\t'), QLatin1String("\n"), QLatin1String("\t\r\n\""));
}

QString commaSeparated(const TextTable& table) {
    return joined(table, QLatin1Char(','), QLatin1String("\r\n"), QLatin1String(",\r\n\""));
}

QByteArray csvFile(const TextTable& table) {
    return QByteArrayLiteral("\xEF\xBB\xBF") + commaSeparated(table).toUtf8();
}

TableFileResult writeCsvFile(QSaveFile& file, const TextTable& table) {
    const QString failure =
        ui::saveFile(file, [&](QSaveFile& f) { return ui::writeWhole(f, csvFile(table)); });
    return {failure.isEmpty(), failure};
}

QStringList columnCells(const QString& text, const QString& lineEnd, const QStringList& whole) {
    QString rejoined;
    for (const QString& cell : whole)
        rejoined += cell + lineEnd;
    if (!whole.isEmpty() && rejoined == text)
        return whole;
    QStringList cells = text.split(lineEnd);
    // Every line ends with the line end, so the last piece is what follows
    // the last one: nothing, unless the text was cut short.
    if (cells.constLast().isEmpty())
        cells.removeLast();
    return cells;
}

QList<QStringList> rowsFromColumns(const QList<QStringList>& columns) {
    qsizetype count = 0;
    for (const QStringList& column : columns)
        count = std::max(count, column.size());
    QList<QStringList> rows(count);
    for (qsizetype r = 0; r < count; ++r)
        for (const QStringList& column : columns)
            rows[r] << column.value(r);
    return rows;
}

QList<QStringList> separatedCells(const QString& text, QChar separator) {
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;  // inside a quoted part
    bool started = false; // the cell has begun, so a quote is its own
    bool rowOpen = false; // a row has begun
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != QLatin1Char('"')) {
                cell += c;
            } else if (i + 1 < size && text[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        rowOpen = true;
        if (c == QLatin1Char('"') && !started) {
            quoted = true;
            started = true;
        } else if (c == separator) {
            row << cell;
            cell.clear();
            started = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
                ++i;
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            started = false;
            rowOpen = false;
        } else {
            cell += c;
            started = true;
        }
    }
    if (rowOpen || quoted) {
        row << cell;
        rows << row;
    }
    return rows;
}

QChar separatorOf(const QString& text) {
    bool quoted = false;
    bool comma = false;
    bool semicolon = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            break;
        if (c == QLatin1Char('\t'))
            return c;
        comma = comma || c == QLatin1Char(',');
        semicolon = semicolon || c == QLatin1Char(';');
    }
    return !comma && semicolon ? QLatin1Char(';') : QLatin1Char(',');
}

QString withoutFormulaGuard(const QString& cell) {
    if (cell.size() >= 2 && cell.front() == QLatin1Char('\'') &&
        QLatin1String("=+-@\t\r\n").contains(cell[1]))
        return cell.mid(1);
    return cell;
}

} // namespace qdv::output
