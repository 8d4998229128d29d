// SPDX-License-Identifier: MIT
#include "ui/DisplayText.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace qdv;
using ui::DisplayLineChars;
using ui::DisplayLines;

namespace {

// Checks how ui::forDisplay shortens text in both directions. A line over DisplayLineChars is cut
// so that it fills the bound with an ellipsis in the last place, and everything after the first
// DisplayLines lines gives way to a single ellipsis. The expected strings are built from these two
// constants, so the cases move along with them.
const QString Ellipsis = QStringLiteral("\u2026");

QString chars(qsizetype n, char c = 'a') {
    return QString(n, QLatin1Char(c));
}

TEST(ForDisplay, CutsLongLinesAndManyLinesKeepsTheRest) {
    // Two characters over the bound: DisplayLineChars - 1 letters and three more. The ellipsis
    // takes the place of those three.
    const QString longLine = chars(DisplayLineChars - 1) + QStringLiteral("bcd");
    const QString cut = chars(DisplayLineChars - 1) + Ellipsis;
    QStringList manyLines;
    for (int i = 0; i < DisplayLines + 5; ++i)
        manyLines << QString::number(i);
    QStringList firstLines = manyLines.mid(0, DisplayLines);
    firstLines << Ellipsis;

    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    // CRLF, a lone LF and a lone CR each end a line and come out as they went in. "Company:  " is
    // 10 characters long, so 10 + (DisplayLineChars - 11) + 1 for the ellipsis fills the bound
    // exactly.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"a message as the program writes it",
         QStringLiteral("Data successfully loaded from:\r\n/home/a.qdv\r\n\r\nCompany"),
         QStringLiteral("Data successfully loaded from:\r\n/home/a.qdv\r\n\r\nCompany")},
        {"a line just at the bound", chars(DisplayLineChars), chars(DisplayLineChars)},
        {"a line one over the bound", chars(DisplayLineChars + 1),
         chars(DisplayLineChars - 1) + Ellipsis},
        {"a long line between short ones, every break kept",
         QStringLiteral("first\r\n") + longLine + QStringLiteral("\nmid\r") + longLine +
             QStringLiteral("\r\nlast"),
         QStringLiteral("first\r\n") + cut + QStringLiteral("\nmid\r") + cut +
             QStringLiteral("\r\nlast")},
        {"a long line at the end", QStringLiteral("Company:  ") + chars(5000),
         QStringLiteral("Company:  ") + chars(DisplayLineChars - 11) + Ellipsis},
        {"lines up to the bound", manyLines.mid(0, DisplayLines).join(QStringLiteral("\r\n")),
         manyLines.mid(0, DisplayLines).join(QStringLiteral("\r\n"))},
        {"more lines than the bound", manyLines.join(QStringLiteral("\r\n")),
         firstLines.join(QStringLiteral("\r\n"))},
        {"empty lines count as lines", QString(DisplayLines + 3, QLatin1Char('\n')),
         QString(DisplayLines, QLatin1Char('\n')) + Ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::forDisplay(c.text), c.shown);
    }
}

TEST(ForDisplay, NeverSplitsACharacterOfTwoUnits) {
    // U+1F600 is two UTF-16 units; the cut would fall between them.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString text = chars(DisplayLineChars - 2) + face + chars(10);
    const QString shown = ui::forDisplay(text);
    EXPECT_EQ(shown, chars(DisplayLineChars - 2) + Ellipsis);
    // The pair is dropped whole, which leaves the line one unit below the bound. Half a pair would
    // count as one more code point here.
    EXPECT_EQ(shown.toUcs4().size(), DisplayLineChars - 1) << "no lone surrogate";
}

TEST(ForDisplay, MegabytesOfTextComeOutShort) {
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"one line", chars(8 * 1024 * 1024)},
        {"many lines", QStringLiteral("x\r\n").repeated(2 * 1024 * 1024)},
        {"many long lines", (chars(1000) + QLatin1Char('\n')).repeated(8 * 1024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = ui::forDisplay(c.text);
        // The most that can remain is DisplayLines full lines, each with a break of up to two
        // units, and the closing ellipsis.
        EXPECT_LE(shown.size(), DisplayLines * (DisplayLineChars + 2) + 1);
        EXPECT_TRUE(shown.startsWith(c.text.left(DisplayLines / 2)));
        EXPECT_TRUE(shown.endsWith(Ellipsis));
    }
}

} // namespace
