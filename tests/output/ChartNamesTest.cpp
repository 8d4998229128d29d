// SPDX-License-Identifier: MIT
// How charts name what they show: the legend's entries told apart by their
// files, and cut so that the part that tells them apart stays whole.

#include "output/ChartNames.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <gtest/gtest.h>

namespace qdv::output {
namespace {

// Joins the parts of each entry to the text the legend shows, so that a whole legend can be
// compared at once.
QStringList texts(const std::vector<LegendName>& names) {
    QStringList out;
    for (const LegendName& n : names)
        out << n.text();
    return out;
}

TEST(LegendNames, EntriesThatWouldReadTheSameNameTheirFiles) {
    const QString hm = QStringLiteral("Hartmann Maschinenbau GmbH");
    // The file is added only where names clash, or everywhere with alwaysFile. If the texts are
    // still equal, the second gets "(2)" and the third "(3)", while the first stays as it is. A
    // name of blanks counts as none.
    const struct {
        const char* what;
        std::vector<std::pair<QString, QString>> entries;
        bool alwaysFile;
        QStringList names;
    } cases[] = {
        {"companies apart",
         {{hm, "hm_2025"}, {QStringLiteral("Nordwind AG"), "nw"}},
         false,
         {hm, "Nordwind AG"}},
        {"last year and this year",
         {{hm, "hm_2025"}, {hm, "hm_2026"}, {QStringLiteral("Nordwind AG"), "nw"}},
         false,
         {hm + " (hm_2025)", hm + " (hm_2026)", "Nordwind AG"}},
        {"one file plotted twice",
         {{hm, "hm_2025"}, {hm, "hm_2025"}},
         false,
         {hm + " (hm_2025)", hm + " (hm_2025) (2)"}},
        {"without files", {{hm, ""}, {hm, ""}, {hm, ""}}, false, {hm, hm + " (2)", hm + " (3)"}},
        {"one with a file, one without",
         {{hm, "hm_2025"}, {hm, ""}},
         false,
         {hm + " (hm_2025)", hm}},
        {"no name", {{"  ", "a"}, {"", ""}}, false, {"(no name) (a)", "(no name)"}},
        {"every file named",
         {{hm, "hm_2025.qdv"}, {QStringLiteral("Nordwind AG"), "nw.qdv"}},
         true,
         {hm + " (hm_2025.qdv)", "Nordwind AG (nw.qdv)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts(legendNames(c.entries, c.alwaysFile)), c.names);
    }
}

TEST(LegendNames, ACutKeepsTheFileAndCutsTheCompanyInTheMiddle) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the widths independent of the screen's resolution.
    font.setPixelSize(13);
    const QFontMetricsF m(font);
    const QString hm = QStringLiteral("Hartmann Maschinenbau GmbH");
    const std::vector<LegendName> names = legendNames({{hm, "hm_2025"}, {hm, "hm_2026"}});
    const QString whole = names[0].text();
    // Exactly the width of the whole text is enough; nothing is cut at the limit.
    EXPECT_EQ(elidedLegendName(names[0], m, m.horizontalAdvance(whole)), whole);

    // Room for the file and half the company.
    const double room =
        m.horizontalAdvance(QStringLiteral(" (hm_2025)")) + m.horizontalAdvance(hm) / 2;
    for (const LegendName& name : names) {
        const QString cut = elidedLegendName(name, m, room);
        SCOPED_TRACE(cut.toStdString());
        EXPECT_TRUE(cut.endsWith(name.suffix));
        EXPECT_TRUE(cut.contains(QChar(0x2026)));
        EXPECT_TRUE(cut.startsWith(QStringLiteral("Hart")));
        // With the file's part chopped off, the end of the company must still be there, which
        // shows that the cut lies in the middle.
        EXPECT_TRUE(cut.chopped(name.suffix.size()).endsWith(QStringLiteral("bH")));
        EXPECT_LE(m.horizontalAdvance(cut), room);
    }
    // Both entries have the same company, so only the uncut file part can keep them apart.
    EXPECT_NE(elidedLegendName(names[0], m, room), elidedLegendName(names[1], m, room));

    // Too narrow even for the file beside a cut company: the file alone.
    const double narrow = m.horizontalAdvance(QStringLiteral("hm_2025"));
    // The room is measured without the blank and the brackets, so the file is expected without
    // them too.
    EXPECT_EQ(elidedLegendName(names[0], m, narrow), QStringLiteral("hm_2025"));
    // A name without a file is cut at its end.
    const LegendName alone{hm, {}, {}};
    // With no suffix to keep, more of the beginning stays than in the middle cut above, and the
    // ellipsis is the last character.
    EXPECT_TRUE(elidedLegendName(alone, m, room).startsWith(QStringLiteral("Hartmann")));
    EXPECT_TRUE(elidedLegendName(alone, m, room).endsWith(QChar(0x2026)));
}

} // namespace
} // namespace qdv::output
