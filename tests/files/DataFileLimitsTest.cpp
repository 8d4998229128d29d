// SPDX-License-Identifier: MIT
// The data file codec at its limits: numbers at the edges of their range,
// items and files at and beyond the bounds of what the reader takes, devices
// that never end or fail, and the reasons a failed read gives.

#include "files/DataFile.h"
#include "files/DataItems.h"
#include "files/FileFixtures.h"
#include "model/Portfolio.h"
#include "support/FailingDevice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace qdv;
using namespace qdv::files;

namespace {

// The bytes are served from memory, and ok and errorString come back untested, so this serves
// reads that should succeed and reads that should fail alike.
ReadResult readBytes(const QByteArray& bytes, Portfolio& into) {
    QBuffer buffer;
    // setData must come before open: QBuffer ignores new data while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer, into);
}

// A problem is recorded as a test failure, yet the bytes are returned all the same. The caller
// therefore goes on, and its own checks on those bytes may fail as well.
QByteArray encodeOk(const Portfolio& p) {
    const EncodeResult r = encode(p);
    EXPECT_FALSE(r.problem) << (r.problem ? r.problem->field.toStdString() : std::string());
    return r.bytes;
}

// The file saved loads, and saving what it loaded gives the same bytes.
void expectSavesLoadsAndSavesAlike(const Portfolio& p, Portfolio* loaded = nullptr) {
    // What is compared is the two saved files, not the two records, so rounding in the first save
    // is allowed as long as the second save repeats it. The target starts as a used record:
    // anything of it that the reader left standing would turn up in the second save. The ASSERT
    // leaves only this helper, and the calling test runs on.
    const QByteArray first = encodeOk(p);
    Portfolio back = test::usedRecord();
    const ReadResult r = readBytes(first, back);
    ASSERT_TRUE(r.ok) << r.errorString.toStdString() << "\n" << first.toStdString();
    EXPECT_EQ(encodeOk(back).toStdString(), first.toStdString());
    if (loaded)
        *loaded = back;
}

// ------------------------------------------------------ numbers at the edges

TEST(NumberEdges, TheLargestDoubleLoadsSavesAndLoadsAgain) {
    // A file with the largest double as an importance value; saved with 15
    // digits it would read as 1.79769313486232E+308, beyond every double.
    const QByteArray file = QByteArray::fromHex(
        "222a5144562056312e302057696e2a220d0a22220d0a310d0a300d0a300d0a312c2273222c312e373937"
        "36393331333438363233313537452b3330382c2c0d0a");
    // fromHex skips characters that are no hex digits, so a slip in the literal would quietly
    // change the file. The size check catches that before the reader is blamed.
    ASSERT_EQ(file.size(), 64);
    Portfolio loaded = test::usedRecord();
    ASSERT_TRUE(readBytes(file, loaded).ok);
    EXPECT_EQ(loaded.ImpValue(1), Value::number(DBL_MAX));

    const QByteArray saved = encodeOk(loaded);
    // The commas on both sides pin the item as a whole: no sign before it, no digit missing or
    // added.
    EXPECT_TRUE(saved.contains(",1.7976931348623157E+308,")) << saved.toStdString();
    Portfolio again = test::usedRecord();
    const ReadResult r = readBytes(saved, again);
    ASSERT_TRUE(r.ok) << r.errorString.toStdString();
    EXPECT_EQ(again.ImpValue(1), Value::number(DBL_MAX));
    // After one save the text has settled. Loading and saving again must not shift a single byte.
    EXPECT_EQ(encodeOk(again), saved);
}

TEST(NumberEdges, ExtremeValuesInEveryKindOfFieldLoadAgain) {
    const double doubles[] = {
        DBL_MAX,
        -DBL_MAX,
        std::nextafter(DBL_MAX, 0.0),
        1.797693134862315e308,
        1.79769313486231e308,
        1e308,
        DBL_MIN,
        std::nextafter(DBL_MIN, 0.0),
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        5e-324 * 3,
        double(FLT_MAX),
        double(std::nextafter(FLT_MAX, 0.0f)),
        1.0 / DBL_MAX,
        std::nextafter(1.0, 0.0),
        0.1 + 0.2,
    };
    const float singles[] = {
        FLT_MAX,
        -FLT_MAX,
        std::nextafter(FLT_MAX, 0.0f),
        FLT_MIN,
        std::nextafter(FLT_MIN, 0.0f),
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        std::nextafter(1.0f, 0.0f),
        1.0f / 3,
    };
    // Both kinds of Value are tried, because doubles and singles are written with different
    // numbers of digits.
    std::vector<Value> values;
    for (double d : doubles)
        values.push_back(Value::number(d));
    for (float f : singles)
        values.push_back(Value::single(f));

    // Each value goes into weights, values and scores at once, so a failure names the value
    // through the trace but not the field. The negated copies are built with Value::number and are
    // therefore doubles even when v is a single.
    for (const Value& v : values) {
        SCOPED_TRACE(testing::Message() << (v.isSingle() ? "single " : "double ") << v.toDouble());
        Portfolio p;
        test::fillExample(p);
        p.MAWeights(1) = v;
        p.CPWeights(2) = Value::number(-v.toDouble());
        p.MAValues(2, 1) = v;
        p.ImpValue(1) = v;
        p.CPScore(2) = v;
        p.MAScore(1) = Value::number(-v.toDouble());
        expectSavesLoadsAndSavesAlike(p);
        // A judgement's reciprocal: refused when beyond every double, else
        // saved so that it loads.
        Portfolio pair;
        test::fillExample(pair);
        pair.MAPair(1) = v;
        // Either outcome is accepted here, but each has to be the right one: a file that is
        // written must load and save alike, and a refusal must be due to a reciprocal that
        // overflows.
        const EncodeResult r = encode(pair);
        if (!r.problem) {
            Portfolio back;
            EXPECT_TRUE(readBytes(r.bytes, back).ok);
            EXPECT_EQ(encodeOk(back), r.bytes);
        } else {
            // A refusal is right only for a positive value whose reciprocal is not finite. 1.0 /
            // DBL_MAX is such a case: it rounds to 2^-1024, and its reciprocal 2^1024 lies just
            // beyond DBL_MAX. DBL_MIN is not, as 1 / 2.2E-308 is about 4.5E+307. The added 0.5 is
            // lost in rounding at that size and cannot make a finite number overflow.
            EXPECT_GT(v.toDouble(), 0.0);
            EXPECT_FALSE(std::isfinite(1.0 / v.toDouble() + 0.5));
        }
    }
}

// The digits asked for are exceeded only where rounding to them would leave the range.
// 1.7976931348623155E+308 cut to 15 digits would round up to 1.79769313486232E+308, above DBL_MAX,
// so it keeps 17. 1.79769313486231E+308 fits in its 15. Zeros at the end are dropped, which is why
// DBL_MIN shows 14 digits.
TEST(NumberEdges, OnlyNumbersJustBelowTheLargestTakeMoreThanTheirDigits) {
    const struct {
        double v;
        int digits;
        const char* text;
    } cases[] = {
        {DBL_MAX, 15, "1.7976931348623157E+308"},
        {-DBL_MAX, 15, "-1.7976931348623157E+308"},
        {std::nextafter(DBL_MAX, 0.0), 15, "1.7976931348623155E+308"},
        {1.79769313486231e308, 15, "1.79769313486231E+308"},
        {1e308, 15, "1E+308"},
        {double(FLT_MAX), 7, "3.402823E+38"},
        {double(FLT_MAX), 15, "3.40282346638529E+38"},
        {std::numeric_limits<double>::denorm_min(), 15, "4.94065645841247E-324"},
        {double(std::numeric_limits<float>::denorm_min()), 7, "1.401298E-45"},
        {DBL_MIN, 15, "2.2250738585072E-308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QString> text = formatNumber(c.v, c.digits);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, QString::fromLatin1(c.text));
        // Only that the text can be read is checked, not the value: seven digits of FLT_MAX do not
        // give FLT_MAX back.
        ASSERT_TRUE(parseNumber(*text));
    }
}

TEST(NumberEdges, EveryFiniteNumberIsWrittenSoThatItReadsBackAndWritesAlike) {
    // A fixed seed makes a failing number turn up again on the next run.
    std::mt19937_64 rng(8);
    std::uniform_int_distribution<std::uint64_t> bits;
    // Exponents near both ends as often as any other, and mantissas of ones.
    const std::uint64_t edges[] = {0, 1, 2, 0x3FF, 0x7FC, 0x7FD, 0x7FE};
    for (int k = 0; k < 200000; ++k) {
        std::uint64_t b = bits(rng);
        // For odd k the sign and the 52 mantissa bits are kept and the exponent is replaced from
        // the table. Exponent 0 gives the subnormal numbers and 0x7FE the largest finite ones.
        if (k % 2)
            b = (b & 0x800FFFFFFFFFFFFFull) | (edges[k % 7] << 52);
        // This sets the upper 44 mantissa bits. Together with exponent 0x7FE, as at k = 55, it
        // gives numbers within 255 steps of the largest double, where rounding to 15 digits may go
        // out of range.
        if (k % 5 == 0)
            b |= 0x000FFFFFFFFFFF00ull;
        double d = 0;
        // memcpy takes over the bit pattern as it is; a pointer cast would break the aliasing
        // rules.
        std::memcpy(&d, &b, sizeof d);
        // Random bits also form infinities and NaNs. They have to be left out before the result of
        // formatNumber is dereferenced.
        if (!std::isfinite(d))
            continue;
        const QString text = *formatNumber(d, 15);
        const std::optional<double> back = parseNumber(text);
        ASSERT_TRUE(back) << text.toStdString();
        // The texts are compared, not the doubles, since 15 digits do not identify every double.
        // 0.1 + 0.2 is written with the digits of 0.3 and reads back as the double next to it, yet
        // it is written the same again.
        ASSERT_EQ(*formatNumber(*back, 15), text) << d;

        float f = 0;
        // The first four bytes of the same pattern serve as a single. On a little-endian machine
        // these are the low mantissa bits, which the exponent table above does not touch.
        std::memcpy(&f, &b, sizeof f);
        if (!std::isfinite(f))
            continue;
        const QString single = *formatNumber(f, 7);
        ASSERT_TRUE(parseSingle(single) || parseNumber(single)) << single.toStdString();
        ASSERT_TRUE(parseNumber(single)) << single.toStdString();
    }
}

// ------------------------------------------------------------- the bounds

QByteArray exampleWithCompany(const QByteArray& name) {
    // The replacement works on the quoted name exactly as it stands in the fixture. The new name
    // goes in as it is, so a quote inside it would end the text early.
    QByteArray bytes = test::bytes("example.qdv");
    return bytes.replace("\"Example Ltd\"", '"' + name + '"');
}

TEST(Bounds, AnItemUpToTheBoundIsReadAndOneByteMoreIsRefused) {
    const QByteArray atBound(MaxItemBytes, 'C');
    Portfolio loaded;
    const ReadResult ok = readBytes(exampleWithCompany(atBound), loaded);
    ASSERT_TRUE(ok.ok) << ok.errorString.toStdString();
    // The bound counts the characters between the quotes, not the quotes themselves.
    EXPECT_EQ(loaded.CompanyDest.size(), MaxItemBytes);
    expectSavesLoadsAndSavesAlike(loaded);

    // The first three break the bound of a single item. Blanks belong to no item, so five times
    // the item bound is needed to run past the 4 MiB of a whole file; this is why either message
    // is accepted below.
    const QList<std::pair<const char*, QByteArray>> over = {
        {"quoted", exampleWithCompany(atBound + 'C')},
        {"bare", "\"*QDV V1.0 Win*\"\r\n" + atBound + "C\r\n0\r\n0\r\n0\r\n"},
        {"quoted, never closed", "\"*QDV V1.0 Win*\"\r\n\"" + atBound + atBound},
        {"blanks after a text", "\"*QDV V1.0 Win*\"\r\n\"x\"" + QByteArray(MaxItemBytes * 5, ' ')},
    };
    for (const auto& [name, bytes] : over) {
        SCOPED_TRACE(name);
        Portfolio untouched = test::usedRecord();
        const ReadResult r = readBytes(bytes, untouched);
        EXPECT_FALSE(r.ok);
        // A refused file must leave the target as it was, even though the items before the fault
        // had already been read.
        EXPECT_EQ(untouched, test::usedRecord());
        EXPECT_TRUE(r.errorString.contains(QStringLiteral("1 MiB")) ||
                    r.errorString.contains(QStringLiteral("4 MiB")))
            << r.errorString.toStdString();
    }
}

TEST(Bounds, AFileIsReadNoFurtherThanTheBound) {
    // Five texts of almost 1 MiB: the last ends beyond 4 MiB.
    const QByteArray label(MaxItemBytes - 1, 'L');
    // The label is one byte short of the item bound, so no item can be refused for itself. Used
    // for the company and for five MA labels, it takes only the sum past the file bound.
    QByteArray big = "\"*QDV V1.0 Win*\"\r\n\"" + label + "\"\r\n0\r\n5\r\n";
    for (int c = 0; c < 5; ++c)
        big += '"' + label + "\"\r\n";
    big += "0\r\n";
    Portfolio untouched = test::usedRecord();
    const ReadResult r = readBytes(big, untouched);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorString, QStringLiteral("The file is larger than 4 MiB, more than any "
                                            "analysis needs."));
    EXPECT_EQ(untouched, test::usedRecord());

    // What follows the last item is not read, however long it is.
    Portfolio loaded;
    // The bound applies to the bytes the reader takes, not to the size of the device.
    EXPECT_TRUE(readBytes(test::bytes("example.qdv") + QByteArray(MaxFileBytes, 'x'), loaded).ok);

    // A file of exactly the bound whose last item ends at its end is read;
    // one byte more is refused.
    const QByteArray tail = "0\r\n#TRUE#,#TRUE#,#TRUE#,#TRUE#,#TRUE#,#TRUE#\r\n1,1,1,1,1,1\r\n"
                            ".25,.25,.25,.5";
    QByteArray exact = "\"*QDV V1.0 Win*\"\r\n\"\"\r\n0\r\n4\r\n";
    for (int c = 0; c < 4; ++c)
        exact += '"' + QByteArray(MaxItemBytes - 4096, char('a' + c)) + "\"\r\n";
    // The company name fills the gap to the exact size. The four labels leave 4 x 4096 = 16384
    // bytes; less 16 for their quotes and line ends, 28 for the lines before them and 73 for the
    // tail, the name gets 16267. The tail is subtracted here because it is appended only
    // afterwards.
    exact.insert(exact.indexOf("\"\"") + 1,
                 QByteArray(MaxFileBytes - exact.size() - tail.size(), 'C'));
    exact += tail;
    ASSERT_EQ(exact.size(), MaxFileBytes);
    const ReadResult atBound = readBytes(exact, loaded);
    ASSERT_TRUE(atBound.ok) << atBound.errorString.toStdString();
    // The last weight has no line end after it, so the end of the file has to close the item.
    EXPECT_EQ(loaded.MAWeights(4), Value::single(0.5f));
    // The extra digit turns the last item into .51, still a number, so only the size can be the
    // reason for refusing it.
    EXPECT_FALSE(readBytes(exact + "1", loaded).ok);
}

TEST(Bounds, WhatTheReaderWouldRefuseIsNotWritten) {
    Portfolio p;
    test::fillExample(p);
    p.SbuLabels(2) = QString(MaxItemBytes + 1, QLatin1Char('s'));
    EncodeResult r = encode(p);
    ASSERT_TRUE(r.problem);
    EXPECT_EQ(r.problem->field, QStringLiteral("SBU label 2"));
    EXPECT_LE(r.problem->shown.size(), 41) << "a text for a message box";
    EXPECT_TRUE(r.bytes.isEmpty());

    // Filling the example again takes back the overlong label. Now five texts stand exactly at the
    // item bound: none is at fault alone, but together they come to 5 MiB, so the problem names
    // the analysis and not a field.
    test::fillExample(p);
    for (int c = 1; c <= 2; ++c) {
        p.MALabels(c) = QString(MaxItemBytes, QLatin1Char('m'));
        p.CPLabels(c) = QString(MaxItemBytes, QLatin1Char('c'));
    }
    p.CompanyDest = QString(MaxItemBytes, QLatin1Char('x'));
    r = encode(p);
    ASSERT_TRUE(r.problem);
    EXPECT_EQ(r.problem->field, QStringLiteral("The analysis"));
    EXPECT_TRUE(r.bytes.isEmpty());
}

// Hands out a pattern for ever, and counts what it gave.
class EndlessDevice : public QIODevice {
public:
    explicit EndlessDevice(QByteArray head, QByteArray pattern)
        : m_head(std::move(head)), m_pattern(std::move(pattern)) {
        // Unbuffered: what it gives is what the reader asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A sequential device has no size to ask for, so the reader has to stop by its own count.
    bool isSequential() const override { return true; }
    qint64 given = 0;

protected:
    qint64 readData(char* data, qint64 max) override {
        // The count runs on from call to call and doubles as the position. With a head of 19 bytes
        // and a pattern of 6, byte 19 is the first of the pattern and byte 25 is the first again.
        for (qint64 i = 0; i < max; ++i, ++given)
            data[i] = given < m_head.size() ? m_head[given]
                                            : m_pattern[(given - m_head.size()) % m_pattern.size()];
        // Each request is met in full, with no short read and no end or error to stop the reader.
        return max;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_head;
    QByteArray m_pattern;
};

TEST(Bounds, ADeviceThatNeverEndsIsReadNoFurtherThanTheBounds) {
    const QByteArray mark = "\"*QDV V1.0 Win*\"\r\n";
    const struct {
        const char* name;
        QByteArray head;
        QByteArray pattern;
        // An endless item is stopped at the item bound, with 128 KiB allowed for reading ahead.
        // Endless blanks are stopped only by the file bound, and one byte past it is enough to
        // tell that it was crossed.
        qint64 limit; // bytes the reader may take
    } devices[] = {
        {"zero bytes", {}, QByteArray(1, '\0'), MaxItemBytes + 128 * 1024},
        {"one letter", mark, "x", MaxItemBytes + 128 * 1024},
        {"an open quote", mark + '"', "text, ", MaxItemBytes + 128 * 1024},
        {"blanks", mark, " ", MaxFileBytes + 1},
        {"blanks and tabs after a text", mark + "\"x\"", " \t", MaxFileBytes + 1},
    };
    for (const auto& d : devices) {
        SCOPED_TRACE(d.name);
        EndlessDevice device(d.head, d.pattern);
        Portfolio untouched = test::usedRecord();
        const ReadResult r = read(device, untouched);
        EXPECT_FALSE(r.ok);
        EXPECT_LE(device.given, d.limit);
        EXPECT_FALSE(r.errorString.isEmpty());
        EXPECT_EQ(untouched, test::usedRecord());
    }
    // Empty items for ever are an analysis of nothing, read at once.
    EndlessDevice commas(mark, ",");
    Portfolio loaded;
    EXPECT_TRUE(read(commas, loaded).ok);
    // The reader must stop after the last item it needs without looking for an end of the device.
    EXPECT_LT(commas.given, 64 * 1024);
}

TEST(Bounds, DevZeroIsRefusedAfterOneItem) {
    QFile zero(QStringLiteral("/dev/zero"));
    // Systems without this device skip the test instead of failing it.
    if (!zero.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no /dev/zero";
    Portfolio untouched = test::usedRecord();
    const ReadResult r = read(zero, untouched);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorString, QStringLiteral("Line 1: an item is longer than 1 MiB, more than any "
                                            "analysis needs."));
    EXPECT_LE(zero.pos(), MaxItemBytes + 128 * 1024);
}

// Hands out its bytes a few at a time, as a pipe or a slow disk may.
class DribbleDevice : public QIODevice {
public:
    // most must be at least 1, the lower end of the random range. The seed makes the same cuts
    // come back on every run.
    DribbleDevice(QByteArray bytes, int most, unsigned seed)
        : m_bytes(std::move(bytes)), m_most(most), m_rng(seed) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override {
        // The smallest of three limits: the room given, a random portion and what is left. The
        // last keeps m_at from passing the end, where the device gives 0 bytes.
        const qint64 n = std::min<qint64>(
            {max, std::uniform_int_distribution<qint64>(1, m_most)(m_rng), m_bytes.size() - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    int m_most;
    std::mt19937 m_rng;
    qint64 m_at = 0;
};

TEST(Bounds, ReadingInDribblesGivesWhatReadingAtOnceGives) {
    std::mt19937 rng(5);
    std::vector<QByteArray> files = {test::bytes("example.qdv")};
    for (int k = 0; k < 100; ++k)
        files.push_back(encodeOk(test::randomAnalysis(rng)));
    // Long texts, so that the reader drops what it has read on the way.
    Portfolio longTexts;
    test::fillExample(longTexts);
    // The labels differ in letter and length, 70001 times b and 70002 times c, so that mixed up or
    // shortened texts show in the comparison.
    for (int s = 1; s <= 2; ++s)
        longTexts.SbuLabels(s) = QString(70000 + s, QLatin1Char('a' + s));
    longTexts.CompanyDest = QString(150000, QLatin1Char('c'));
    files.push_back(encodeOk(longTexts));

    for (size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE(k);
        Portfolio atOnce = test::usedRecord();
        ASSERT_TRUE(readBytes(files[k], atOnce).ok);
        // With 1 the device hands over single bytes, so items, quotes and line ends are cut at
        // every possible place. 5000 lets many items through in one piece.
        for (int most : {1, 3, 61, 5000}) {
            DribbleDevice device(files[k], most, unsigned(k));
            Portfolio dribbled = test::usedRecord();
            const ReadResult r = read(device, dribbled);
            ASSERT_TRUE(r.ok) << most << ": " << r.errorString.toStdString();
            ASSERT_EQ(dribbled, atOnce) << most;
        }
    }
}

// ------------------------------------------------------------- reasons

TEST(Reasons, EveryFailedReadSaysWhyOnOneShortLine) {
    const QByteArray mark = "\"*QDV V1.0 Win*\"\r\n\"Co\"\r\n";
    const QByteArray example = test::bytes("example.qdv");
    const QList<std::pair<QByteArray, QString>> cases = {
        {"", "Line 1: the file ends before the whole analysis was read."},
        {example.left(example.indexOf("#TRUE#")),
         "Line 10: the file ends before the whole analysis was read."},
        {mark + "11\r\n0\r\n0\r\n", "Line 3: the number of SBUs is \u201C11\u201D, outside 0..10."},
        {mark + "2\r\n6\r\n", "Line 4: the number of MA criteria is \u201C6\u201D, outside 0..5."},
        {mark + "two\r\n", "Line 3: \u201Ctwo\u201D is no whole number for the number of SBUs."},
        {mark + "2.5\r\n", "Line 3: \u201C2.5\u201D is no whole number for the number of SBUs."},
        {mark + "\"2\"\r\n", "Line 3: a text stands where the number of SBUs is expected."},
        {QByteArray(example).replace("4,2", "\"4\",2"),
         "Line 13: a text stands where a number is expected."},
        {QByteArray(example).replace(".75,.25", ".75,abc"),
         "Line 12: \u201Cabc\u201D is no number."},
        {QByteArray(example).replace(",.625", ",1e999"),
         "Line 21: \u201C1e999\u201D lies beyond the range of numbers."},
        {"\"*QDV V1.0 Win*\"\r\n\"unclosed, ", "Line 2: a text has no closing quote."},
        {QByteArray(example).replace("\"Size\"", "\"Size"),
         "Line 6: characters follow the closing quote of a text."},
        {QByteArray(example).replace("\"Size\"", "\"Si\"ze"),
         "Line 6: characters follow the closing quote of a text."},
        {mark + QByteArray(300, '7') + "\r\n",
         "Line 3: the number of SBUs is \u201C777777777777777777777777\u2026\u201D, outside "
         "0..10."},
        {mark + "0\r\n1\r\n\"la\r\nbel\" x",
         "Line 5: characters follow the closing quote of a text."},
        {mark + "0\r\n1\r\n\"la\r\nbel\"\r\nx\r\n",
         "Line 7: \u201Cx\u201D is no whole number for the number of CP criteria."},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason.toStdString());
        Portfolio p;
        const ReadResult r = readBytes(bytes, p);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorString, reason);
    }

    test::FailingDevice failing(example, 40, QStringLiteral("Input/output error"));
    Portfolio p;
    const ReadResult r = read(failing, p);
    EXPECT_FALSE(r.ok);
    // A device error must not pass for a file that ends early: the reason carries the device's own
    // message and the line reached.
    EXPECT_EQ(r.errorString,
              QStringLiteral("Line 5: the file could not be read (Input/output error)."));
}

TEST(Reasons, DamagedFixturesAndFuzzSeedsGiveOneLineEach) {
    QStringList reasons;
    for (const QString& name : QDir(QStringLiteral(QUADRIVEL_FUZZ_CORPUS)).entryList(QDir::Files)) {
        QFile file(QStringLiteral(QUADRIVEL_FUZZ_CORPUS "/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Portfolio p;
        const ReadResult r = readBytes(file.readAll(), p);
        // Seeds that load have no reason to give and are passed over.
        if (!r.ok)
            reasons << r.errorString;
    }
    // Without this, a missing or empty folder would pass with nothing checked.
    ASSERT_FALSE(reasons.isEmpty());
    for (const QString& reason : reasons) {
        SCOPED_TRACE(reason.toStdString());
        // Reasons quote parts of the file, and a line end among them must not get into the
        // message.
        EXPECT_FALSE(reason.contains(QLatin1Char('\n')) || reason.contains(QLatin1Char('\r')));
        EXPECT_LE(reason.size(), 120);
        EXPECT_TRUE(reason.endsWith(QLatin1Char('.')));
    }
}

// --------------------------------------------------------- the fuzz seeds

TEST(FuzzSeeds, EverySeedThatLoadsSavesToAFileThatLoadsAndSavesAlike) {
    const QStringList names = QDir(QStringLiteral(QUADRIVEL_FUZZ_CORPUS)).entryList(QDir::Files);
    // An expected name proves that the folder was found; an empty list would let the loop pass
    // unseen.
    ASSERT_TRUE(names.contains(QStringLiteral("largest_double.qdv")));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(QStringLiteral(QUADRIVEL_FUZZ_CORPUS "/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Portfolio loaded = test::usedRecord();
        if (!readBytes(file.readAll(), loaded).ok)
            continue;
        // encode is called directly here, because a seed that loads but cannot be saved is no
        // failure of this test and is left out.
        const EncodeResult first = encode(loaded);
        if (first.problem)
            continue;
        Portfolio again = test::usedRecord();
        const ReadResult back = readBytes(first.bytes, again);
        ASSERT_TRUE(back.ok) << back.errorString.toStdString();
        // The second save has to match the first, not the seed, whose spacing and number formats
        // may differ from what encode writes.
        EXPECT_EQ(encodeOk(again), first.bytes);
    }
}

} // namespace
