// SPDX-License-Identifier: MIT
// The number conversions, the data file codec and the comparison of analyses
// in locales whose decimal point is a comma: each gives exactly what it gives
// in the C locale. So do the system's words for a failed file.

#include "explore/Comparison.h"
#include "explore/RatingsGrid.h"
#include "explore/Robustness.h"
#include "explore/Sensitivity.h"
#include "files/DataFile.h"
#include "files/DataFileReading.h"
#include "files/DataItems.h"
#include "files/FileFixtures.h"
#include "files/RecoveryCopy.h"
#include "model/NumberFormat.h"
#include "model/Portfolio.h"
#include "output/TableText.h"
#include "ui/FileWriting.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace qdv;
using namespace qdv::explore;

namespace {

// Runs `fn` with the whole process in `name`, then back in C.
void inLocale(const char* name, const std::function<void()>& fn) {
    // ASSERT returns from inLocale alone, so when the locale cannot be set `fn` is not run and the
    // calling test goes on. That is why callers check the size of what `fn` should have filled
    // before they index it.
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr)
        << name << " cannot be set: was it built (scripts/build-locales.sh) into LOCPATH ("
        << (std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "not set") << ")?";
    fn();
    // An ASSERT that fails inside `fn` leaves just the lambda, so this line is still reached and
    // the test goes on in C. An exception would skip it; TearDown covers that case.
    std::setlocale(LC_ALL, "C");
}

// Most tests here run the same work twice, first in C and then in the locale of the parameter, and
// compare the two results. A few add fixed texts or files, because two equal results could both be
// wrong.
class CommaLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Proves that the locale really has a decimal comma; without that the tests would compare
        // C with C and pass for nothing. A fatal failure here makes gtest skip the test body.
        // inLocale ends in C, so each body starts there.
        inLocale(GetParam(), [] {
            // The C library itself now writes and reads the comma.
            char printed[16];
            std::snprintf(printed, sizeof printed, "%.1f", 2.5);
            ASSERT_STREQ(printed, "2,5");
            // strtod stops at the point, which no longer belongs to the number, and so returns
            // just the 3.
            ASSERT_EQ(std::strtod("3.5", nullptr), 3.0);
        });
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(CommaLocale, ConversionsGiveTheTextsOfTheCLocale) {
    inLocale(GetParam(), [] {
        // The zeros of a pattern are the digits shown at the least: 5.5 under "##,##00.00" gets
        // two before the point, "05.50", while 1.0 under "##,##0.00" stays "1.00". -0.0625 is
        // exact in binary, so "-0.063" shows that a tie rounds away from zero.
        const struct {
            double v;
            const char* pattern;
            const char* text;
        } formats[] = {
            {1234.5, "#,##0.00", "1,234.50"},
            {1234567.891, "#,##0.00", "1,234,567.89"},
            {0.75, "#,##0.00", "0.75"},
            {1.0, "##,##0.00", "1.00"},
            {5.5, "##,##00.00", "05.50"},
            {12345.0, "##,##00.00", "12,345.00"},
            {0.019, "0.000", "0.019"},
            {-0.0625, "0.000", "-0.063"},
            {1e20, "#,##0.00", "100,000,000,000,000,000,000.00"},
        };
        for (const auto& f : formats)
            EXPECT_EQ(format(f.v, QString::fromLatin1(f.pattern)), QString::fromLatin1(f.text))
                << f.v << " " << f.pattern;

        // str keeps a place for the sign, blank when positive, and drops the zero before the
        // point.
        EXPECT_EQ(str(0.5), QStringLiteral(" .5"));
        EXPECT_EQ(str(-1.25), QStringLiteral("-1.25"));
        EXPECT_EQ(str(1234.5), QStringLiteral(" 1234.5"));
        // The sum is 0.30000000000000004 as a double; str rounds to fewer digits than that, so "
        // .3" is left.
        EXPECT_EQ(str(0.1 + 0.2), QStringLiteral(" .3"));

        EXPECT_EQ(val(QStringLiteral("3.5")), 3.5);
        EXPECT_EQ(val(QStringLiteral("3,5")), 3.0) << "a comma is no decimal point";
        // val reads as far as the text goes on as a number and ignores the rest: the point is the
        // decimal point, the comma ends it, and 1.234 remains.
        EXPECT_EQ(val(QStringLiteral("1.234,5")), 1.234);
        EXPECT_EQ(val(QStringLiteral(" 1.5E1")), 15.0);

        // Unlike str, the texts for files have no blank in place of a plus sign.
        EXPECT_EQ(*files::formatNumber(0.75, 15), QStringLiteral(".75"));
        EXPECT_EQ(*files::formatValue(Value::single(1.0f / 3)), QStringLiteral(".3333333"));
        EXPECT_EQ(*files::parseNumber(QStringLiteral("0.75")), 0.75);
        // parseNumber wants the whole text to be a number and returns no value here, where val
        // would stop at the comma and give 0.
        EXPECT_FALSE(files::parseNumber(QStringLiteral("0,75")));
        // Compared with the float 0.1f, which is not the same number as the double 0.1.
        EXPECT_EQ(*files::parseSingle(QStringLiteral(".1")), 0.1f);
    });
}

TEST_P(CommaLocale, RandomValuesConvertAsInTheCLocale) {
    // The fixed seed gives the same values in each run, so a failure can be repeated. They are
    // drawn once, before the locale changes, and both conversions use the same list.
    std::mt19937_64 rng(20240917);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::vector<double> values;
    for (int k = 0; k < 2000; ++k)
        values.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)));
    const QString patterns[] = {QStringLiteral("#,##0.00"), QStringLiteral("##,##00.00"),
                                QStringLiteral("0.000")};

    // Each value adds eight texts: str, val, three patterns, two of formatNumber and one of
    // parseNumber. A failure at "conversion 8003" is thus values[1000], text 3, the pattern
    // "##,##00.00".
    auto convert = [&] {
        QStringList out;
        for (double v : values) {
            // Seventeen significant digits tell any two doubles apart, so a difference in the last
            // bit shows in the text. QString::number itself writes the C form in any locale.
            out << str(v) << QString::number(val(str(v)), 'g', 17);
            for (const QString& pattern : patterns)
                out << format(v, pattern);
            out << *files::formatNumber(v, 15) << *files::formatNumber(v, 7);
            out << QString::number(*files::parseNumber(*files::formatNumber(v, 15)), 'g', 17);
        }
        return out;
    };
    const QStringList inC = convert();
    QStringList inTheLocale;
    inLocale(GetParam(), [&] { inTheLocale = convert(); });
    // Guards the indexing below: the list is still empty if the locale could not be set.
    ASSERT_EQ(inTheLocale.size(), inC.size());
    for (qsizetype k = 0; k < inC.size(); ++k)
        ASSERT_EQ(inTheLocale[k].toStdString(), inC[k].toStdString()) << "conversion " << k;
}

TEST_P(CommaLocale, DataFilesAreWrittenAndReadAsInTheCLocale) {
    Portfolio example;
    test::fillExample(example);
    std::mt19937 rng(77);
    // The example stands first, so front() of either result belongs to it; the random records
    // follow.
    std::vector<Portfolio> records{example};
    for (int k = 0; k < 200; ++k)
        records.push_back(test::randomAnalysis(rng));

    auto roundTrip = [&] {
        std::vector<std::pair<QByteArray, Portfolio>> out;
        for (const Portfolio& p : records) {
            const QByteArray bytes = files::encode(p).bytes;
            QBuffer buffer;
            // QBuffer takes new data only while it is closed, so setData has to come before open.
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            Portfolio loaded = test::usedRecord();
            EXPECT_TRUE(files::read(buffer, loaded).ok);
            out.emplace_back(bytes, loaded);
        }
        return out;
    };
    const auto inC = roundTrip();
    std::vector<std::pair<QByteArray, Portfolio>> inTheLocale;
    inLocale(GetParam(), [&] { inTheLocale = roundTrip(); });
    ASSERT_EQ(inTheLocale.size(), inC.size());
    // Ties the locale's bytes to a stored file as well, since the loop below would also pass if
    // both runs wrote the same wrong bytes.
    EXPECT_EQ(inTheLocale.front().first, test::bytes("example.qdv"));
    for (size_t k = 0; k < inC.size(); ++k) {
        ASSERT_EQ(inTheLocale[k].first.toStdString(), inC[k].first.toStdString()) << "record " << k;
        ASSERT_EQ(inTheLocale[k].second, inC[k].second) << "record " << k;
    }
}

TEST_P(CommaLocale, HowSureEachQuadrantIsReadsAsInTheCLocale) {
    std::mt19937 rng(78);
    std::vector<Portfolio> records;
    for (int k = 0; k < 40; ++k)
        records.push_back(test::randomAnalysis(rng));
    const auto lists = [&records] {
        QStringList out;
        for (const Portfolio& p : records) {
            // Built anew from the record in each run, so the weight set in the first run cannot
            // carry over into the second.
            WeightSensitivity w(p);
            w.setWeight(Group::MA, 1, 0.37);
            for (const QStringList& row : w.list().rows)
                out << row.join(QLatin1Char('\t'));
            out << w.mostCritical();
        }
        return out;
    };
    const QStringList inC = lists();
    inLocale(GetParam(), [&] {
        // 1.0 / 12 is 0.0833, shown as 0.08, and the false of the move reads as "down".
        EXPECT_EQ(moveText(WeightMove{Group::MA, 1, 1.0 / 12, false}, QStringLiteral("Growth")),
                  QStringLiteral("0.08 (Growth down)"));
        EXPECT_EQ(shareText(1.0 / 3), QStringLiteral("33%"));
        EXPECT_EQ(format(0.125, QStringLiteral("0.0%")), QStringLiteral("12.5%"));
        const QStringList inTheLocale = lists();
        // This ASSERT leaves only the lambda; inLocale then sets C again as usual.
        ASSERT_EQ(inTheLocale.size(), inC.size());
        for (qsizetype k = 0; k < inC.size(); ++k)
            ASSERT_EQ(inTheLocale[k].toStdString(), inC[k].toStdString()) << "line " << k;
    });
}

TEST_P(CommaLocale, RecoveryCopiesAreWrittenAndReadAsInTheCLocale) {
    Portfolio example;
    test::fillExample(example);
    std::mt19937 rng(4711);
    std::vector<Portfolio> records{example};
    for (int k = 0; k < 20; ++k)
        records.push_back(test::randomAnalysis(rng));

    // Each record's copy file, and the record a restore makes of it.
    auto writeAndRestore = [&] {
        std::vector<std::pair<QByteArray, Portfolio>> out;
        // A new folder for each run, so nothing the C run left can be found by the run in the
        // locale.
        QTemporaryDir dir;
        EXPECT_TRUE(dir.isValid());
        for (const Portfolio& p : records) {
            QByteArray file;
            {
                files::RecoveryCopy copy(dir.path());
                // A fixed clock gives both runs the same moment; otherwise the time of the run
                // could make the files differ when their bytes are compared.
                copy.setClock(
                    [] { return QDateTime(QDate(2024, 12, 24), QTime(17, 45, 30, 125), Qt::UTC); });
                copy.recordChanged(p, QStringLiteral("Quadrivel V 1.1 for Windows"));
                // Flushed before the file is opened by its path, so that the bytes read are those
                // of this record.
                copy.flush();
                QFile written(copy.path());
                EXPECT_TRUE(written.open(QIODevice::ReadOnly));
                file = written.readAll();
            }
            // The RecoveryCopy is gone by now, and its file is expected to outlive it. Exactly one
            // copy is found because each turn of the loop discards its own before the next record
            // is written.
            std::vector<files::StaleCopy> stale = files::staleCopies(dir.path());
            EXPECT_EQ(stale.size(), 1u);
            Portfolio restored = test::usedRecord();
            // EXPECT does not stop the test, so the test for empty has to come first to keep
            // stale[0] from being read out of an empty vector.
            EXPECT_TRUE(!stale.empty() && stale[0].restoreInto(restored));
            EXPECT_TRUE(!stale.empty() && stale[0].discard());
            out.emplace_back(file, restored);
        }
        return out;
    };
    const auto inC = writeAndRestore();
    std::vector<std::pair<QByteArray, Portfolio>> inTheLocale;
    inLocale(GetParam(), [&] { inTheLocale = writeAndRestore(); });
    ASSERT_EQ(inTheLocale.size(), records.size());
    ASSERT_EQ(inC.size(), records.size());
    // The copy file ends with exactly the bytes of the example's data file; whatever stands before
    // them is compared only between the two runs.
    EXPECT_TRUE(inTheLocale.front().first.endsWith(test::bytes("example.qdv")));
    // Starts from usedRecord like the restored record, so that a field which neither fillExample
    // nor the restore touches is equal on both sides.
    Portfolio expected = test::usedRecord();
    test::fillExample(expected);
    EXPECT_EQ(inTheLocale.front().second, expected);
    for (size_t k = 0; k < records.size(); ++k) {
        ASSERT_EQ(inTheLocale[k].first.toStdString(), inC[k].first.toStdString()) << "record " << k;
        ASSERT_EQ(inTheLocale[k].second, inC[k].second) << "record " << k;
    }
}

TEST_P(CommaLocale, ComparedPlannersReadAndShowAsInTheCLocale) {
    auto tables = [] {
        Comparison c;
        for (const char* name : {"planner_a.qdv", "planner_b.qdv", "planner_c.qdv"}) {
            Portfolio p;
            const QString path =
                QStringLiteral(QUADRIVEL_COMPARE_FIXTURES "/") + QLatin1String(name);
            EXPECT_TRUE(files::readDataFile(path, p).ok) << name;
            c.add(comparedAnalysis(p, QLatin1String(name)));
        }
        QString text = tabSeparated(c.tables());
        // The first text must be taken before the mode changes; the result holds the tables of
        // both modes, one after the other.
        c.setMode(Comparison::Mode::Group);
        return text + tabSeparated(c.tables());
    };
    const QString inC = tables();
    QString inTheLocale;
    inLocale(GetParam(), [&] { inTheLocale = tables(); });
    EXPECT_EQ(inTheLocale.toStdString(), inC.toStdString());
    // Worked out by hand (tests/explore/ComparisonTest.cpp).
    EXPECT_TRUE(inTheLocale.contains(
        QStringLiteral("Dairy\t0.70\t0.52\ttop right\t1 of 3\tShare (2..4)\t0.08\t0.13\n")));
    // The line is matched up to its fifth tab; what follows is covered by the comparison with C.
    EXPECT_TRUE(inTheLocale.contains(QStringLiteral("planner_a\t0.64\t0.26\t0.10\t0.03\t")));
}

TEST_P(CommaLocale, TheRatingsGridShowsAndReadsItsNumbersAsInTheCLocale) {
    // The example's grid after a CSV of weights and ratings written with
    // points; what it shows and what it refuses, as text.
    auto grid = [] {
        Portfolio p;
        EXPECT_TRUE(files::readDataFile(test::path("example.qdv"), p).ok);
        RatingsGrid g(p);
        g.setDirect(Group::CP);
        // The points in this CSV must be read as decimal points although the locale writes commas,
        // while the commas keep separating the fields.
        const RatingsGrid::Edit read = g.importTable(
            tableOfFile("SBU,Share,Quality,Importance\nWeight,0.35,.65,\nNorth,3,5,77\n"),
            QStringLiteral("t.csv"));
        QString text = read.line + QLatin1Char('\n');
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c = 0; c < g.columnCount(); ++c)
                text += g.text(r, c) + QLatin1Char(c + 1 < g.columnCount() ? '\t' : '\n');
        // Row 2 is the row of weights and column 2 is Share, as the refusal names them. The text
        // comes after the grid was read, so it shows in the message alone.
        text += g.setText(2, 2, QStringLiteral("0,5")).line;
        return text;
    };
    const QString inC = grid();
    QString inTheLocale;
    inLocale(GetParam(), [&] { inTheLocale = grid(); });
    EXPECT_EQ(inTheLocale.toStdString(), inC.toStdString());
    EXPECT_EQ(inTheLocale.toStdString(), "Imported 6 cells from t.csv.\n"
                                         "4\t4\t3\t5\t77\n"
                                         "2\t4\t4\t4\t40\n"
                                         "0.750\t0.250\t0.35\t0.65\t\n"
                                         "Weight, Share: “0,5” is not a number");
}

TEST_P(CommaLocale, SystemErrorsAreNamedInEnglishAsTheMessagesAroundThem) {
    // The first two letters name the language's folder: "de_DE.UTF-8" gives
    // /usr/share/locale/de/LC_MESSAGES/libc.mo.
    const QString catalog = QStringLiteral("/usr/share/locale/%1/LC_MESSAGES/libc.mo")
                                .arg(QString::fromLatin1(GetParam()).left(2));
    inLocale(GetParam(), [&] {
        // With the C library's translations (libc-l10n) strerror now speaks
        // the locale's language.
        if (QFile::exists(catalog)) {
            // Checked only where the catalog is installed, since strerror stays English without it
            // and this line would then fail.
            EXPECT_STRNE(std::strerror(EROFS), "Read-only file system");
        }
        EXPECT_EQ(ui::systemErrorText(ENOSPC), QStringLiteral("No space left on device"));
        EXPECT_EQ(ui::systemErrorText(EROFS), QStringLiteral("Read-only file system"));
        EXPECT_EQ(ui::systemErrorText(ENOTDIR), QStringLiteral("Not a directory"));
    });
}

INSTANTIATE_TEST_SUITE_P(Locales, CommaLocale, ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so "de_DE.UTF-8" is cut to "de_DE". The names must also differ: two
                             // locales with the same first five characters would clash.
                             return std::string(info.param).substr(0, 5);
                         });

} // namespace
