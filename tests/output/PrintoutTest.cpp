#include "output/Printout.h"
#include "model/Portfolio.h"

#include <gtest/gtest.h>

using namespace qdv;

namespace {

Portfolio threeSbus() {
    Portfolio p;
    p.CompanyDest = QStringLiteral("Acme Travel");
    p.SbuCount = 3;
    const struct {
        const char* label;
        double imp, cp, ma;
    } rows[] = {{"Alpha", 50, 0.53, 0.8}, {"Beta", 100, 0.125, 1}, {"Gamma", 5, 0, 0.005}};
    for (int i = 1; i <= 3; ++i) {
        p.SbuLabels(i) = QLatin1String(rows[i - 1].label);
        p.ImpValue(i) = Value::number(rows[i - 1].imp);
        p.CPScore(i) = Value::number(rows[i - 1].cp);
        p.MAScore(i) = Value::number(rows[i - 1].ma);
    }
    p.SbuLabels(4) = QStringLiteral("not used");
    return p;
}

} // namespace

TEST(ZoneComposer, ItemsStartInTheNextZone) {
    ZoneComposer z;
    EXPECT_FALSE(z.add(QStringLiteral("1"), PrintSep::NextZone));
    EXPECT_FALSE(z.add(QStringLiteral("abc"), PrintSep::Stay));
    EXPECT_FALSE(z.add(QStringLiteral("d"), PrintSep::NextZone));
    // A text that fills its zone exactly, and one that runs over it.
    EXPECT_FALSE(z.add(QStringLiteral("12345678901234"), PrintSep::NextZone));
    EXPECT_FALSE(z.add(QStringLiteral("123456789012345"), PrintSep::NextZone));
    EXPECT_EQ(z.add(QStringLiteral("x"), PrintSep::EndLine),
              QStringLiteral("1             abcd          12345678901234"
                             "              123456789012345"
                             "             x"));
    // Trailing zone padding is dropped, the text's own blanks are kept.
    z.add(QStringLiteral("end  "), PrintSep::NextZone);
    EXPECT_EQ(z.takePartialLine(), QStringLiteral("end  "));
    EXPECT_FALSE(z.hasPartialLine());
}

TEST(DataPrintout, HeadingCompanyCountAndOneZonedLinePerSbu) {
    const Portfolio p = threeSbus();
    RecordingPrintTarget t;
    EXPECT_TRUE(printData(p, t));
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
    ASSERT_GE(items.size(), 9u);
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
    EXPECT_EQ(t.document(),
              (QStringList{QStringLiteral("Quadrivel V 1.01 for Windows - Data Printout"),
                           QString(), QString(), QStringLiteral("0"), QStringLiteral("<new page>"),
                           QStringLiteral("<end>")}));

    // A count beyond the capacity prints the ten places there are.
    p.SbuCount = 12;
    RecordingPrintTarget big;
    EXPECT_NO_THROW(printData(p, big));
    EXPECT_EQ(big.document().size(), 4 + 10 + 2);
    EXPECT_EQ(big.document().at(3), QStringLiteral("12"));
}

TEST(PlotPrintout, HeadingLinesThenTheWindowImage) {
    const Portfolio p = threeSbus();
    RecordingPrintTarget t;
    bool painted = false;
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
    EXPECT_EQ(t.images()[0].pixel(2, 2), qRgb(255, 0, 0));
}
