// SPDX-License-Identifier: MIT
#include "output/ResultsTexts.h"

#include "model/NumberFormat.h"

namespace qdv::output {

// Rebuilds the four results columns in the record, clearing them first so a repeated call does not
// append to old rows. Line i of each text belongs to SBU i, with the count limited through
// rowsWithin().
void buildResultsTexts(Portfolio& p) {
    const QString pattern = QStringLiteral("#,##0.00");
    p.ResLabelsText.clear();
    p.ResMAText.clear();
    p.ResCPText.clear();
    p.ResIVText.clear();
    const int n = rowsWithin(p.SbuCount, MaxSbus);
    for (int i = 1; i <= n; ++i) {
        p.ResLabelsText += p.SbuLabels(i) + p.CrLf;
        p.ResMAText += format(p.MAScore(i).toDouble(), pattern) + p.CrLf;
        p.ResCPText += format(p.CPScore(i).toDouble(), pattern) + p.CrLf;
        p.ResIVText += format(p.ImpValue(i).toDouble(), pattern) + p.CrLf;
    }
}

} // namespace qdv::output
