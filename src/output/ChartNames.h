// SPDX-License-Identifier: MIT
#pragma once

#include <QFontMetricsF>
#include <QString>

#include <utility>
#include <vector>

// How a chart names what it shows: the SBUs matched from one analysis to
// another by their labels, and the entries of a legend told apart. Two
// overlays of "Hartmann Maschinenbau GmbH" read "Hartmann Maschinenbau GmbH
// (hm_2025)" and "Hartmann Maschinenbau GmbH (hm_2026)", and a legend too
// narrow for them cuts the company in the middle, never the file:
// "Hartmann Masc…bH (hm_2025)".

namespace qdv::output {

// What SBUs and criteria are matched by: blanks trimmed, runs of blanks
// inside taken as one, case ignored.
QString matchKey(const QString& label);

struct LegendName {
    QString name;   // the company or destination; "(no name)" for none
    QString suffix; // what tells it apart from the others, " (hm_2025)"; often empty
    QString file;   // the file the suffix names, if it names one
    QString text() const { return name + suffix; }
};

// The legend's names of entries given as company and file (empty where it
// came from no file). Where two would read the same, each names its file;
// `alwaysFile` names every entry's. Entries that still read the same are
// numbered after the first by their order: "Nordwind AG (2)".
std::vector<LegendName> legendNames(const std::vector<std::pair<QString, QString>>& entries,
                                    bool alwaysFile = false);

// The name within `width`: the company cut in the middle with "…" where it
// must be, the part that tells it apart kept whole; where even that does
// not fit, the file alone, cut in the middle; the whole text cut at its end
// only for a name without a file.
QString elidedLegendName(const LegendName& name, const QFontMetricsF& metrics, double width);

} // namespace qdv::output
