// SPDX-License-Identifier: MIT
#include "output/TableContents.h"

namespace qdv::output {

namespace {
// Rebuilds tables from the column texts of the results and criteria windows. Each text is split
// into cells at this line end, and the columns are then joined side by side into rows, shorter
// ones filled with empty cells.
const QString LineEnd = QStringLiteral("\r\n");
}

QStringList resultsHeadings() {
    return {QStringLiteral("SBUs    Brands  Markets"),
            QStringLiteral("Market Attractiveness Score"),
            QStringLiteral("Competitive Position Score"), QStringLiteral("Importance Value")};
}

TextTable resultsTable(const Portfolio& p) {
    QStringList labels;
    for (int i = 1; i <= rowsWithin(p.SbuCount, MaxSbus); ++i)
        labels << p.SbuLabels(i);
    TextTable table;
    table.headings = resultsHeadings();
    // Only the label column gets the record's labels to compare with, as a label may hold a line
    // end of its own.
    table.rows = rowsFromColumns(
        {columnCells(p.ResLabelsText, LineEnd, labels), columnCells(p.ResMAText, LineEnd),
         columnCells(p.ResCPText, LineEnd), columnCells(p.ResIVText, LineEnd)});
    return table;
}

TextTable criteriaTable(const CriteriaTableTexts& texts) {
    int sbus = MaxSbus;
    // Drops empty columns from the right only: with text in columns 1 and 3, n is 3 and the empty
    // column 2 stays.
    while (sbus > 0 && texts.sbus[static_cast<std::size_t>(sbus - 1)].isEmpty())
        --sbus;
    TextTable table;
    table.headings << QStringLiteral("Criteria") << QStringLiteral("Weights");
    QList<QStringList> columns{columnCells(texts.criteria, LineEnd),
                               columnCells(texts.weights, LineEnd)};
    for (int a = 1; a <= sbus; ++a) {
        table.headings << QString::number(a);
        columns << columnCells(texts.sbus[static_cast<std::size_t>(a - 1)], LineEnd);
    }
    table.rows = rowsFromColumns(columns);
    return table;
}

} // namespace qdv::output
