// SPDX-License-Identifier: MIT
#include "output/Printout.h"
#include "model/Portfolio.h"

#include <gtest/gtest.h>

using namespace qdv;
using namespace qdv::output;

namespace {

// The values exercise the number format: 5 needs a leading zero, 0 prints as 00.00, and 0.125 and
// 0.005 have to be rounded to two decimals.
Portfolio threeSbus() {
    Portfolio p;
    p.CompanyDest = QStringLiteral("Acme Travel");
    p.SbuCount = 3;
    const struct {
        const char* label;
        double imp, cp, ma;
    } rows[] = {{"Alpha", 50, 0.53, 0.8}, {"Beta", 100, 0.125, 1}, {"Gamma", 5, 0, 0.005}};
    // The portfolio counts its places from 1 and the array from 0, hence the i - 1.
    for (int i = 1; i <= 3; ++i) {
        p.SbuLabels(i) = QLatin1String(rows[i - 1].label);
        p.ImpValue(i) = Value::number(rows[i - 1].imp);
        p.CPScore(i) = Value::number(rows[i - 1].cp);
        p.MAScore(i) = Value::number(rows[i - 1].ma);
    }
    // The fourth place is filled although the count is 3, so a printout that ran past the count
    // would show this label and fail the exact comparisons.
    p.SbuLabels(4) = QStringLiteral("not used");
    return p;
}

} // namespace

TEST(ZoneComposer, ItemsStartInTheNextZone) {
    ZoneComposer z;
    // add() returns a line only when an item ends it; until then the result is an empty optional,
    // which EXPECT_FALSE checks.
    EXPECT_FALSE(z.add(QStringLiteral("1"), PrintSep::NextZone));
    // Stay leaves the position right behind the text, so the following "d" joins it as "abcd".
    EXPECT_FALSE(z.add(QStringLiteral("abc"), PrintSep::Stay));
    EXPECT_FALSE(z.add(QStringLiteral("d"), PrintSep::NextZone));
    // A text that fills its zone exactly, and one that runs over it.
    EXPECT_FALSE(z.add(QStringLiteral("12345678901234"), PrintSep::NextZone));
    // The 14 characters before this end exactly at column 42, a zone start, yet the next item goes
    // on to 56 and leaves a whole zone blank. These 15 end at 71, inside the zone that starts at
    // 70, so x lands at 84.
    EXPECT_FALSE(z.add(QStringLiteral("123456789012345"), PrintSep::NextZone));
    EXPECT_EQ(z.add(QStringLiteral("x"), PrintSep::EndLine),
              QStringLiteral("1             abcd          12345678901234"
                             "              123456789012345"
                             "             x"));
    // Trailing zone padding is dropped, the text's own blanks are kept.
    z.add(QStringLiteral("end  "), PrintSep::NextZone);
    // Taking the partial line also empties the composer, which the next check confirms.
    EXPECT_EQ(z.takePartialLine(), QStringLiteral("end  "));
    EXPECT_FALSE(z.hasPartialLine());
}

TEST(ZoneComposer, ZonesOfTheirOwnWidthMakeColumns) {
    ZoneComposer z;
    // The zones now start at 0, 4 and 14, and from there on every 14 columns: 28, 42 and so on.
    z.setZoneWidths({4, 10});
    z.add(QStringLiteral("1"), PrintSep::NextZone);
    z.add(QStringLiteral("ab"), PrintSep::NextZone);
    EXPECT_EQ(z.add(QStringLiteral("x"), PrintSep::NextZone), std::nullopt);
    // After the zones of their own width, standard zones: x ends at 15, y
    // starts at 28.
    EXPECT_EQ(z.add(QStringLiteral("y"), PrintSep::EndLine), QStringLiteral("1   ab        x") +
                                                                 QString(13, QLatin1Char(' ')) +
                                                                 QStringLiteral("y"));
    // An item that runs over its zone pushes on as in standard zones.
    z.add(QStringLiteral("12345"), PrintSep::NextZone);
    // The five characters end inside the second zone, columns 4 to 13, so z starts at 14. The
    // widths set above still apply, as ending a line does not reset them.
    EXPECT_EQ(z.add(QStringLiteral("z"), PrintSep::EndLine), QStringLiteral("12345         z"));
    // An empty list brings back the standard zones of 14, so the second item starts at 14 again
    // instead of 4.
    z.setZoneWidths({});
    z.add(QStringLiteral("1"), PrintSep::NextZone);
    EXPECT_EQ(z.add(QStringLiteral("a"), PrintSep::EndLine), QStringLiteral("1             a"));

    // The width is the next multiple of 14 above the length, never equal to it, so at least one
    // blank follows the text: 13 gives 14, but 14 already gives 28.
    const std::pair<int, int> widths[] = {{0, 14},  {1, 14},  {13, 14}, {14, 28},
                                          {27, 28}, {28, 42}, {34, 42}};
    for (const auto& [length, width] : widths)
        EXPECT_EQ(ZoneComposer::columnWidth(length), width) << length;
}

TEST(DataPrintout, EveryColumnStartsAtOnePlaceWhateverTheLabelsLengths) {
    Portfolio p = threeSbus();
    // 32 characters, the longest a label box takes, and one of 12.
    p.SbuLabels(2) = QStringLiteral("Service & Ersatzteile Nordeuropa");
    // With its two commas this label is 14 long and fills a standard zone exactly. In standard
    // zones the importance would start at 28 for Alpha, 56 for the second SBU and 42 for this one.
    p.SbuLabels(3) = QStringLiteral("Getriebe S\u00fcd");
    // The columns expected below are worked out from this length, so the test stops if the literal
    // is ever changed.
    ASSERT_EQ(p.SbuLabels(2).size(), 32);
    RecordingPrintTarget t;
    printData(p, t);
    const QStringList& doc = t.document();
    // Four heading lines, three SBU lines and the markers for the new page and the end.
    ASSERT_EQ(doc.size(), 9);
    // ",<32 characters>," is 34 long and takes three zones (42): the
    // importance starts at 14 + 42 = 56 on every line, CP at 70, MA at 84.
    EXPECT_EQ(doc[4], QStringLiteral("1             ,Alpha,") + QString(35, QLatin1Char(' ')) +
                          QStringLiteral("50.00         00.53         00.80"));
    const struct {
        int line;
        const char* item;
        int column;
    } starts[] = {
        {4, ",Alpha,", 14},   {4, "50.00", 56},  {4, "00.53", 70}, {4, "00.80", 84},
        {5, ",Service", 14},  {5, "100.00", 56}, {5, "00.13", 70}, {5, "01.00", 84},
        {6, ",Getriebe", 14}, {6, "05.00", 56},  {6, "00.00", 70}, {6, "00.01", 84},
    };
    for (const auto& s : starts)
        EXPECT_EQ(doc[s.line].indexOf(QLatin1String(s.item)), s.column)
            << doc[s.line].toStdString();
    // The items themselves are as before, one by one.
    EXPECT_EQ(t.items()[10].text, QStringLiteral(",Service & Ersatzteile Nordeuropa,"));
    // The heading lines are items 0 to 3 and each SBU adds five, so the second SBU begins at 9
    // with its number, followed by its label at 10 and its importance at 11.
    EXPECT_EQ(t.items()[11].text, QStringLiteral("100.00"));
}

TEST(DataPrintout, HeadingCompanyCountAndOneZonedLinePerSbu) {
    const Portfolio p = threeSbus();
    RecordingPrintTarget t;
    EXPECT_TRUE(printData(p, t));
    // All labels with their commas are shorter than 14 here, so the label column takes one zone
    // and the importance starts at 28. Beta's CP of 0.125 lies exactly halfway and is rounded up
    // to 00.13.
    EXPECT_EQ(t.document(),
              (QStringList{QStringLiteral("Quadrivel V 1.01 for Windows - Data Printout"),
                           QString(), QStringLiteral("Acme Travel"), QStringLiteral("3"),
                           QStringLiteral("1             ,Alpha,       50.00         00.53"
                                          "         00.80"),
                           QStringLiteral("2             ,Beta,        100.00        00.13"
                                          "         01.00"),
                           QStringLiteral("3             ,Gamma,       05.00         00.00"
                                          "         00.01"),
                           QStringLiteral("<new page>"), QStringLiteral("<end>")}));

    // The Alpha line item by item: importance, CP, MA (the reverse of the table).
    const auto& items = t.items();
    // Four heading items and the five of the Alpha line must exist before they are indexed.
    ASSERT_GE(items.size(), 9u);
    // Only MA ends the line; the other items each move on to the next zone.
    const std::pair<const char*, PrintSep> alpha[] = {{"1", PrintSep::NextZone},
                                                      {",Alpha,", PrintSep::NextZone},
                                                      {"50.00", PrintSep::NextZone},
                                                      {"00.53", PrintSep::NextZone},
                                                      {"00.80", PrintSep::EndLine}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(items[size_t(4 + k)].text, QLatin1String(alpha[k].first));
        EXPECT_EQ(items[size_t(4 + k)].after, alpha[k].second);
    }
}

TEST(DataPrintout, NoSbusAndDamagedCounts) {
    Portfolio p;
    RecordingPrintTarget t;
    printData(p, t);
    // An empty portfolio still prints its heading, a blank company line, the count 0 and the
    // closing page break.
    EXPECT_EQ(t.document(),
              (QStringList{QStringLiteral("Quadrivel V 1.01 for Windows - Data Printout"),
                           QString(), QString(), QStringLiteral("0"), QStringLiteral("<new page>"),
                           QStringLiteral("<end>")}));

    // A count beyond the capacity prints the ten places there are.
    p.SbuCount = 12;
    // A fresh target is needed, because the first one still holds the earlier printout.
    RecordingPrintTarget big;
    EXPECT_NO_THROW(printData(p, big));
    EXPECT_EQ(big.document().size(), 4 + 10 + 2);
    // The count is printed as stored, even though only ten SBU lines follow it.
    EXPECT_EQ(big.document().at(3), QStringLiteral("12"));
}

TEST(PlotPrintout, HeadingLinesThenTheWindowImage) {
    const Portfolio p = threeSbus();
    RecordingPrintTarget t;
    bool painted = false;
    // The image is a size with a paint function, so the picture is drawn only when the function is
    // called. The flag shows that printPlot really had it drawn.
    PrintImage window{QSizeF(64, 40), [&painted](QPainter& painter) {
                          painted = true;
                          painter.fillRect(QRect(0, 0, 8, 8), Qt::red);
                      }};
    EXPECT_TRUE(printPlot(p, window, t));
    EXPECT_EQ(t.document(),
              (QStringList{QStringLiteral("Quadrivel V1.01 for Windows - Plot Printout"),
                           QStringLiteral("Company/Destination: Acme Travel"),
                           QStringLiteral("Number of Brands/SBUs/Markets: 3"), QString(),
                           QStringLiteral("<image>"), QStringLiteral("<new page>"),
                           QStringLiteral("<end>")}));
    EXPECT_TRUE(painted);
    ASSERT_EQ(t.images().size(), 1u);
    EXPECT_EQ(t.images()[0].size(), QSize(64, 40));
    // The pixel lies inside the red 8 by 8 square, so the painter's origin is the picture's top
    // left corner.
    EXPECT_EQ(t.images()[0].pixel(2, 2), qRgb(255, 0, 0));
}
