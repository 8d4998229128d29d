// SPDX-License-Identifier: MIT
#include "output/ChartNames.h"

namespace qdv::output {

// Reduces labels to keys for comparing and builds legend texts that can be told apart: legendNames
// adds a file and then, where needed, a number to entries that read alike, and elidedLegendName
// fits a finished name into a width.
QString matchKey(const QString& label) {
    return label.simplified().toCaseFolded();
}

std::vector<LegendName> legendNames(const std::vector<std::pair<QString, QString>>& entries,
                                    bool alwaysFile) {
    std::vector<LegendName> names;
    names.reserve(entries.size());
    for (const auto& [company, file] : entries)
        names.push_back(
            {company.trimmed().isEmpty() ? QStringLiteral("(no name)") : company, {}, {}});
    // Only the name field is compared, and this loop never changes it, so a suffix given to one
    // entry does not hide it from its later twin.
    for (std::size_t k = 0; k < names.size(); ++k) {
        bool alike = alwaysFile;
        for (std::size_t j = 0; j < names.size() && !alike; ++j)
            alike = j != k && names[j].name == names[k].name;
        const QString& file = entries[k].second;
        if (alike && !file.isEmpty()) {
            names[k].suffix = QStringLiteral(" (") + file + QLatin1Char(')');
            names[k].file = file;
        }
    }
    // Counted on a copy, since the loop changes the suffixes: three entries "A" without files
    // become "A", "A (2)", "A (3)". Counted on the changed names, the third would match only the
    // first and become "A (2)" too.
    const std::vector<LegendName> named = names;
    for (std::size_t k = 0; k < names.size(); ++k) {
        int same = 0;
        for (std::size_t j = 0; j < k; ++j)
            same += named[j].text() == named[k].text();
        if (same > 0)
            names[k].suffix += QStringLiteral(" (%1)").arg(same + 1);
    }
    return names;
}

QString elidedLegendName(const LegendName& name, const QFontMetricsF& metrics, double width) {
    const QString whole = name.text();
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    const double room = width - metrics.horizontalAdvance(name.suffix);
    if (!name.suffix.isEmpty() && room >= metrics.horizontalAdvance(QStringLiteral("W\u2026")))
        return metrics.elidedText(name.name, Qt::ElideMiddle, room) + name.suffix;
    if (!name.file.isEmpty())
        return metrics.elidedText(name.file, Qt::ElideMiddle, width);
    return metrics.elidedText(whole, Qt::ElideRight, width);
}

} // namespace qdv::output
