// SPDX-License-Identifier: MIT
#include "files/DataFile.h"
#include "files/DataItems.h"
#include "files/FileFixtures.h"
#include "model/Portfolio.h"
#include "support/FailingDevice.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace qdv;
using namespace qdv::files;

namespace {

// Wraps the bytes in a read-only buffer, so that read() gets a device as it would from an open
// file. The buffer ends with this call, so the caller keeps just the result and what was stored in
// `into`. Callers may pass a record that already holds values; that is how the tests below see
// which fields a read leaves alone.
ReadResult readBytes(const QByteArray& bytes, Portfolio& into) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return files::read(buffer, into);
}

// A refusal is recorded as a test failure but does not stop the caller. Google Test's ASSERT
// macros return without a value, so a function that returns bytes has to use EXPECT.
QByteArray encodeOk(const Portfolio& p) {
    const EncodeResult r = encode(p);
    EXPECT_FALSE(r.problem) << (r.problem ? r.problem->field.toStdString() : std::string());
    return r.bytes;
}

// ---------------------------------------------------------------- items

struct ItemCase {
    const char* name;
    QByteArray input;
    QList<Item> items; // then the reader must report an error
};

// The kind is kept beside the text because the same characters mean different things with and
// without quotes: a quoted "2" is no count, as the damaged files below show.
Item quoted(const QString& t) {
    return {Item::Kind::Quoted, t};
}
Item bare(const QString& t) {
    return {Item::Kind::Bare, t};
}
// A default Item stands for a place with nothing in it: the one between the commas in `1,,2`, the
// one after the comma in `1,` or an empty line.
Item empty() {
    return {};
}

TEST(ItemReader, SplitsItemsAsTheFileFormatSays) {
    // Longer than the 4096 bytes that the next case is built around, so the text has to be joined
    // from several chunks.
    const QByteArray longText(5000, 'x');
    // 4095 letters put the CR at byte 4096 and the LF at byte 4097, on the two sides of a
    // 4096-byte chunk end. A reader that forgot the CR would take the LF for a second line end and
    // report an empty item before the "b".
    const QByteArray crAtChunkEnd = QByteArray(4095, 'a') + "\r\nb";
    const QList<ItemCase> cases = {
        {"commas and CR LF", "1,2\r\n3\r\n", {bare("1"), bare("2"), bare("3")}},
        {"bare LF and bare CR", "a\nb\rc", {bare("a"), bare("b"), bare("c")}},
        {"comma inside quotes", "\"a,b\",c", {quoted("a,b"), bare("c")}},
        {"blanks skipped before items, kept inside quotes",
         "  \" x \"  ,  y  \r\n",
         {quoted(" x "), bare("y")}},
        {"two commas and an empty line",
         "1,,2\r\n\r\n3",
         {bare("1"), empty(), bare("2"), empty(), bare("3")}},
        {"comma before a line end", "1,\r\n2", {bare("1"), empty(), bare("2")}},
        {"comma at the very end", "1,", {bare("1"), empty()}},
        {"line end inside quotes", "\"two\r\nlines\",1", {quoted("two\r\nlines"), bare("1")}},
        {"quoted empty text", "\"\"\r\n", {quoted("")}},
        {"truth values stay items", "#TRUE#,#FALSE#", {bare("#TRUE#"), bare("#FALSE#")}},
        {"Windows-1252 bytes", "\"\x80 caf\xe9\"", {quoted(QString::fromUtf8("€ café"))}},
        {"long text over several chunks", '"' + longText + '"', {quoted(QString(longText))}},
        {"CR LF split between chunks",
         crAtChunkEnd,
         {bare(QString(QByteArray(4095, 'a'))), bare("b")}},
        {"unclosed quote", "1,\"abc", {bare("1")}},
        {"characters after a closing quote", "\"a\"b,1", {}},
        {"nothing at all", "", {}},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.input);
        buffer.open(QIODevice::ReadOnly);
        // The reader works on the buffer while items are fetched, so the buffer is declared first
        // and outlives it.
        ItemReader reader(buffer);
        for (const Item& expected : c.items) {
            const std::optional<Item> got = reader.next();
            // ASSERT, because the next lines look into `got`, which must not be done when it is
            // empty.
            ASSERT_TRUE(got) << reader.errorString().toStdString();
            EXPECT_EQ(int(got->kind), int(expected.kind));
            EXPECT_EQ(got->text, expected.text);
        }
        // Running out of input is an error even after well-formed items, so good and damaged
        // inputs share one table. It also shows that no extra item appears: in `1,2\r\n3\r\n` the
        // last CR LF ends the 3 and does not open a fourth, empty item.
        EXPECT_FALSE(reader.next());
        EXPECT_FALSE(reader.errorString().isEmpty());
    }
}

TEST(NumberItems, ParseTheWritersFormsAndNothingElse) {
    // The results are compared exactly, not within a tolerance. D is an exponent letter like E, so
    // `2D2` is 2 times 10 to the power 2, which is 200. A missing digit on one side of the point
    // is allowed, as in `.75` and `5.`.
    const QList<std::pair<const char*, double>> good = {
        {"80", 80},      {".75", 0.75},      {"0.75", 0.75}, {"-.5", -0.5}, {"+3", 3},
        {"1E+20", 1e20}, {"1.5e-3", 1.5e-3}, {"2D2", 200},   {"5.", 5},     {"007", 7},
    };
    for (const auto& [text, v] : good) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(parseNumber(QString::fromLatin1(text)));
        EXPECT_EQ(*parseNumber(QString::fromLatin1(text)), v);
    }
    // Several of these are forms that the C library's own number parsing accepts, such as `inf`,
    // `nan` and `0x10`. `1e400` is well formed but beyond a double, whose largest value is about
    // 1.8E308. The last one is a digit of another script, which Unicode-aware digit tests would
    // let through.
    for (const char* text : {"", ".", "abc", "1..2", "1e", "--1", "inf", "nan", "0x10", "1 2", "4a",
                             "1e400", "#TRUE#", "\u0661"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseNumber(QString::fromUtf8(text)));
    }
    // The expected value is the single nearest to .1, which is not the same number as the double
    // 0.1.
    EXPECT_EQ(*parseSingle(QStringLiteral(".1")), 0.1f);
    EXPECT_FALSE(parseSingle(QStringLiteral("1e39"))) << "beyond the single range";

    // Zeros before the first other digit do not count, nor do zeros at the end of a fraction, nor
    // the exponent: `0.0012` and `0.750` have 2 digits and `1E+08` has 1. Zeros at the end of a
    // whole number do count, so `100` has 3.
    const QList<std::pair<const char*, int>> digits = {
        {"0", 0},      {".75", 2},          {"0.750", 2},    {"-7.5E-01", 2},
        {"100", 3},    {"1E+08", 1},        {".3333333", 7}, {".333333333333333", 15},
        {"0.0012", 2}, {"1.234568E+07", 7},
    };
    for (const auto& [text, n] : digits)
        EXPECT_EQ(significantDigits(QString::fromLatin1(text)), n) << text;
}

TEST(NumberItems, FormatWithThePrecisionOfTheValue) {
    struct Case {
        double v;
        int digits;
        const char* text;
    };
    // A whole number with more places than `digits` goes to exponent form: 12345678 has eight, so
    // with 7 digits it becomes 1.234568E+07, while 123456789012345 just fits into 15. Small values
    // change over between .0001 and 1E-05. The single 0.1f is about 0.10000000149 as a double, so
    // 15 digits would show the excess and 7 give back `.1`.
    const Case cases[] = {
        {80, 15, "80"},
        {-80, 15, "-80"},
        {1, 15, "1"},
        {0, 15, "0"},
        {-0.0, 15, "0"},
        {0.75, 15, ".75"},
        {0.625, 15, ".625"},
        {1.5, 15, "1.5"},
        {-0.5, 15, "-.5"},
        {double(0.1f), 7, ".1"},
        {double(0.3f), 7, ".3"},
        {double(1.0f / 3), 7, ".3333333"},
        {1.0 / 3, 15, ".333333333333333"},
        {2.0 / 3, 15, ".666666666666667"},
        {0.9999999999999999, 15, "1"},
        {12345678, 7, "1.234568E+07"},
        {123456789012345, 15, "123456789012345"},
        {1e15, 15, "1E+15"},
        {1e100, 15, "1E+100"},
        {0.0001, 15, ".0001"},
        {0.00001, 15, "1E-05"},
        {-1.25e-7, 7, "-1.25E-07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(formatNumber(c.v, c.digits));
        EXPECT_EQ(*formatNumber(c.v, c.digits), QString::fromLatin1(c.text));
        // What is written reads back as the same text.
        EXPECT_EQ(*formatNumber(*parseNumber(QString::fromLatin1(c.text)), c.digits),
                  QString::fromLatin1(c.text));
    }
    // These have no text in the file format, so the result is empty. An empty Value, two lines on,
    // does have one: the empty text.
    EXPECT_FALSE(formatNumber(std::numeric_limits<double>::quiet_NaN(), 15));
    EXPECT_FALSE(formatNumber(std::numeric_limits<double>::infinity(), 15));
    EXPECT_EQ(*formatValue(Value()), QString());
    EXPECT_EQ(*formatValue(Value::truth(true)), QStringLiteral("#TRUE#"));
    EXPECT_EQ(*formatValue(Value::truth(false)), QStringLiteral("#FALSE#"));
    EXPECT_EQ(*formatValue(Value::single(0.75f)), QStringLiteral(".75"));
    EXPECT_EQ(*formatValue(Value::number(0.1)), QStringLiteral(".1"));
}

// ------------------------------------------------------ whole files

TEST(DataFile, ExampleIsWrittenByteForByteAndReadBackExactly) {
    // The model starts as a default record, as `loaded` does below. The final comparison covers
    // the whole record, so fields that the file does not carry have to match by being untouched on
    // both sides.
    Portfolio model;
    test::fillExample(model);
    EXPECT_EQ(encodeOk(model), test::bytes("example.qdv"));
    // Checks the sample file itself, apart from the encoder: a copy whose line ends had been
    // turned into bare LF would be noticed here.
    EXPECT_EQ(test::bytes("example.qdv").count("\r\n"), 21);

    Portfolio loaded;
    const ReadResult r = readBytes(test::bytes("example.qdv"), loaded);
    ASSERT_TRUE(r.ok) << r.errorString.toStdString();
    EXPECT_TRUE(r.marked);
    EXPECT_EQ(loaded, model);
}

// Ties a sample file to the function that fills the matching record. `readsBackExactly` is false
// where reading gives other values than were written, although the bytes still have to match.
struct WrittenFixture {
    const char* file;
    void (*fill)(Portfolio&);
    bool readsBackExactly;
};

TEST(DataFile, EdgeCaseFilesAreWrittenAndReadAsTheLayoutSays) {
    const WrittenFixture cases[] = {
        {"nothing_entered.qdv", test::fillNothingEntered, true},
        {"one_sbu.qdv", test::fillOneSbu, true},
        {"five_criteria.qdv", test::fillFiveCriteria, true},
        {"quoted_comma.qdv", test::fillQuotedComma, true},
        {"reciprocal_pairs.qdv", test::fillReciprocalPairs, false},
    };
    for (const WrittenFixture& c : cases) {
        SCOPED_TRACE(c.file);
        Portfolio model;
        c.fill(model);
        EXPECT_EQ(encodeOk(model), test::bytes(c.file));

        // Read over a record that holds an earlier analysis: only the
        // layout's fields, up to the counts read, change.
        Portfolio loaded = test::usedRecord();
        // Built from the same earlier record as `loaded`, then filled directly and not through the
        // file. The two agree if reading sets the same fields as the fill function and no others.
        Portfolio expected = test::usedRecord();
        c.fill(expected);
        const ReadResult r = readBytes(test::bytes(c.file), loaded);
        ASSERT_TRUE(r.ok) << r.errorString.toStdString();
        if (c.readsBackExactly) {
            EXPECT_EQ(loaded, expected);
        }
    }
}

// The file with reciprocal judgements does not restore the record that was written, so the values
// expected after reading are listed here one by one.
TEST(DataFile, ReciprocalPairsAreReadAsTheirMagnitude) {
    Portfolio loaded;
    ASSERT_TRUE(readBytes(test::bytes("reciprocal_pairs.qdv"), loaded).ok);
    // Pairs count from 1 and the array from 0, hence the `k - 1` below.
    const double magnitudes[] = {3, 3, 1, 5, 9, 7};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(loaded.MAPair(k), Value::number(magnitudes[k - 1])) << k;
    EXPECT_EQ(loaded.MADir(1), Value::truth(false));
    EXPECT_EQ(loaded.MADir(3), Value::truth(true));
    EXPECT_EQ(loaded.MAPair(7), Value::number(1)) << "beyond the pairs read";
}

// The file does not say whether a weight was a single or a double, so the reader goes by the
// number of digits. 1/3 as a single is written as `.3333333`, seven digits, and comes back as a
// single; 2/3 as a double has fifteen digits and stays a double.
TEST(DataFile, WeightsAreSinglesWhenWrittenWithASinglesDigits) {
    Portfolio p;
    test::fillExample(p);
    p.MAWeights(1) = Value::single(1.0f / 3);
    p.MAWeights(2) = Value::number(2.0 / 3);
    Portfolio loaded;
    ASSERT_TRUE(readBytes(encodeOk(p), loaded).ok);
    // Seven digits do not pin every single down, so compare as written.
    EXPECT_EQ(loaded.MAWeights(1).kind(), Value::Kind::Single);
    EXPECT_EQ(*formatValue(loaded.MAWeights(1)), QStringLiteral(".3333333"));
    EXPECT_EQ(loaded.MAWeights(2).kind(), Value::Kind::Double);
    // The text .666666666666667 is about 3.3E-16 away from 2/3, so the tolerance has to allow for
    // the rounding to 15 digits.
    EXPECT_NEAR(loaded.MAWeights(2).toDouble(), 2.0 / 3, 1e-15);
}

// As singles, 2E-76 would become 0 and 3.4E+39 would overflow, the largest single being about
// 3.4E+38. The single nearest to 1E-45 is about 1.401298E-45, and the one nearest to 8589973000 is
// 8589973504, which seven digits show as 8.589974E+09.
TEST(DataFile, WeightsASingleCannotHoldStayDoubles) {
    // Seven digits or fewer, but beyond what a single holds: reading them as
    // singles would save 0 or another value the next time.
    for (const char* weight : {"2E-76", "3.4E+39", "1E-45", "8589973000"}) {
        Portfolio p;
        test::fillExample(p);
        QByteArray bytes = encodeOk(p);
        // The weights are changed in the encoded bytes and not in the record, so the text reaches
        // the reader exactly as listed, whatever form the writer would have chosen.
        bytes.replace(".75,.25", QByteArray(weight) + ",.25");
        Portfolio loaded;
        ASSERT_TRUE(readBytes(bytes, loaded).ok) << weight;
        EXPECT_EQ(loaded.MAWeights(1).kind(), Value::Kind::Double) << weight;
        EXPECT_EQ(encodeOk(loaded), bytes) << weight;
    }
}

TEST(DataFile, UnmarkedFileTakesItsFirstItemAsTheCompany) {
    Portfolio loaded;
    const ReadResult r = readBytes(test::bytes("unmarked.qdv"), loaded);
    ASSERT_TRUE(r.ok) << r.errorString.toStdString();
    // Together the two flags say that a first item was there but was not the mark. That is no
    // error: the item is used as the company, and the rest is read as in a marked file.
    EXPECT_TRUE(r.firstItemRead);
    EXPECT_FALSE(r.marked);
    Portfolio expected;
    test::fillExample(expected);
    EXPECT_EQ(loaded, expected);
}

TEST(DataFile, AcceptsTheReadersLooserForms) {
    QByteArray example = test::bytes("example.qdv");
    // QByteArray::replace() changes the array it is called on, so each variant works on a copy of
    // the sample. The case with content after the last item ends in an open quote, which would be
    // an error if the reader went on past the items that the counts call for.
    const QList<std::pair<const char*, QByteArray>> variants = {
        {"bare LF line ends", QByteArray(example).replace("\r\n", "\n")},
        {"zeros before the point and exponents",
         QByteArray(example).replace(".75,.25", "0.75,2.5E-1").replace("2,4\r\n", "2e0,4\r\n")},
        {"blanks before items", QByteArray(example).replace("\"Growth\"", "   \"Growth\"")},
        {"several items per line",
         QByteArray(example).replace("\"Growth\"\r\n\"Size\"", "\"Growth\",\"Size\"")},
        {"content after the last item", example + "whatever\r\n\"x"},
        {"lower-case truth values", QByteArray(example).replace("#TRUE#", "#true#")},
    };
    Portfolio expected;
    test::fillExample(expected);
    for (const auto& [name, bytes] : variants) {
        SCOPED_TRACE(name);
        Portfolio loaded;
        const ReadResult r = readBytes(bytes, loaded);
        ASSERT_TRUE(r.ok) << r.errorString.toStdString();
        EXPECT_EQ(loaded, expected);
    }
}

TEST(DataFile, DamagedFilesAreErrorsThatChangeNothing) {
    // Holds the company as well as the mark, so what a case adds starts at the three counts: SBUs,
    // MA criteria, CP criteria.
    const QByteArray mark = "\"*QDV V1.0 Win*\"\r\n\"Co\"\r\n";
    const QByteArray example = test::bytes("example.qdv");
    // 65537 is there because it would wrap to 1 in 16 bits (65537 - 65536), a count that looks
    // valid. The cases made from the sample go wrong only after many good items, when a reader
    // that stored values as it went would already have changed the record.
    const QList<std::pair<const char*, QByteArray>> damaged = {
        {"empty file", ""},
        {"cut off", test::bytes("cut_off.qdv")},
        {"cut off inside a text", example.left(example.indexOf("South") + 2)},
        {"SBU count above 10", mark + "11\r\n0\r\n0\r\n"},
        {"MA count above 5",
         mark + "1\r\n6\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n\"e\"\r\n\"f\"\r\n"},
        {"CP count above 5", mark + "0\r\n0\r\n6\r\n"},
        {"negative count", mark + "-1\r\n0\r\n0\r\n"},
        {"count too large for 16 bits", mark + "65537\r\n0\r\n0\r\n"},
        {"fractional count", mark + "2.5\r\n0\r\n0\r\n"},
        {"text where a count is expected", mark + "\"2\"\r\n0\r\n0\r\n"},
        {"truth value as a count", mark + "#TRUE#\r\n0\r\n0\r\n"},
        {"word as a count", mark + "two\r\n0\r\n0\r\n"},
        {"text where a rating is expected", QByteArray(example).replace("4,2", "\"4\",2")},
        {"word where a weight is expected", QByteArray(example).replace(".75,.25", ".75,abc")},
        {"score beyond double precision", QByteArray(example).replace(",.625", ",1e999")},
        {"unclosed quote in a label", QByteArray(example).replace("\"Size\"", "\"Size")},
        {"characters after a quote", QByteArray(example).replace("\"Size\"", "\"Si\"ze")},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        // Starts from a record with contents, so a value stored before the error was found would
        // show in the comparison at the end.
        Portfolio loaded = test::usedRecord();
        const ReadResult r = readBytes(bytes, loaded);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.errorString.isEmpty());
        EXPECT_EQ(loaded, test::usedRecord());
    }
}

// ------------------------------------------------------------- writing

TEST(DataFile, TextsTheFormatCannotHoldAreRefusedNotAltered) {
    // `field` is the exact name that the problem has to report, since that is how the user finds
    // the text. `set` puts the text into that one place.
    struct Case {
        const char* field;
        void (*set)(Portfolio&, const QString&);
    };
    const Case fields[] = {
        {"Company / Destination", [](Portfolio& p, const QString& t) { p.CompanyDest = t; }},
        {"MA criterion label 2", [](Portfolio& p, const QString& t) { p.MALabels(2) = t; }},
        {"CP criterion label 1", [](Portfolio& p, const QString& t) { p.CPLabels(1) = t; }},
        {"SBU label 2", [](Portfolio& p, const QString& t) { p.SbuLabels(2) = t; }},
    };
    // A double quote would end a quoted item early. The other texts hold characters that
    // Windows-1252 lacks; in the second, the Ł alone is enough, as ó could be stored.
    const QString texts[] = {
        QStringLiteral("Say \"hi\""),
        QString::fromUtf8("Łódź"),
        QString::fromUtf8("北京"),
        QString::fromUtf8("rocket \U0001F680"),
    };
    for (const Case& f : fields) {
        for (const QString& t : texts) {
            SCOPED_TRACE(std::string(f.field) + " = " + t.toStdString());
            Portfolio p;
            test::fillExample(p);
            f.set(p, t);
            const EncodeResult r = encode(p);
            ASSERT_TRUE(r.problem);
            EXPECT_TRUE(r.bytes.isEmpty());
            EXPECT_EQ(r.problem->field, QString::fromLatin1(f.field));
            EXPECT_EQ(r.problem->shown, t);
        }
    }

    // Places beyond the counts are not written, so they do not matter; every
    // Windows-1252 character does survive.
    Portfolio p;
    test::fillExample(p);
    p.MALabels(5) = QStringLiteral("\"unused\"");
    p.SbuLabels(1) = QString::fromUtf8("€ Ÿ ÿ œ – café, \u0081");
    Portfolio loaded;
    ASSERT_TRUE(readBytes(encodeOk(p), loaded).ok);
    EXPECT_EQ(loaded.SbuLabels(1), p.SbuLabels(1));
}

TEST(DataFile, RecordsThatCannotBeWrittenFaithfullyAreRefused) {
    // Dividing by 1E-320 gives about 1E320, which overflows a double, so that judgement cannot be
    // written as its reciprocal. The two counts have to be caught before they are used to step
    // through the labels.
    const QList<std::pair<const char*, void (*)(Portfolio&)>> cases = {
        {"score not a number", [](Portfolio& p) { p.MAScore(2) = Value::number(std::nan("")); }},
        {"infinite weight",
         [](Portfolio& p) {
             p.CPWeights(1) = Value::single(std::numeric_limits<float>::infinity());
         }},
        {"tiny reciprocal judgement", [](Portfolio& p) { p.MAPair(1) = Value::number(1e-320); }},
        {"SBU count above 10", [](Portfolio& p) { p.SbuCount = 11; }},
        {"negative criteria count", [](Portfolio& p) { p.CPCount = -1; }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        Portfolio p;
        test::fillExample(p);
        damage(p);
        const EncodeResult r = encode(p);
        EXPECT_TRUE(r.problem);
        EXPECT_TRUE(r.bytes.isEmpty());
    }
}

TEST(DataFile, WriteReportsADeviceThatTakesLessThanTheFile) {
    Portfolio p;
    test::fillExample(p);
    const qint64 size = encodeOk(p).size();
    // Nothing taken, a part taken, and everything but the last byte: the last limit fails if a
    // write is accepted that is one byte short.
    for (qint64 limit : {qint64(0), qint64(10), size - 1}) {
        SCOPED_TRACE(limit);
        // Given the rest after taking part, the device says why it fails.
        test::FailingDevice device(limit, QStringLiteral("disk full"),
                                   test::FailingDevice::Overflow::TakePart);
        const WriteResult r = write(device, p);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorString, QStringLiteral("disk full"));
        // This device gives no reason of its own, so write() has to make the message from the
        // numbers of bytes taken and expected.
        test::FailingDevice stalling(limit, QString(), test::FailingDevice::Overflow::Stall);
        const WriteResult stalled = write(stalling, p);
        EXPECT_FALSE(stalled.ok);
        EXPECT_EQ(stalled.errorString,
                  QStringLiteral("the device took %1 of %2 bytes").arg(limit).arg(size));
    }
    // Room for exactly the whole file is enough, which fixes the other side of the limit tested
    // above.
    test::FailingDevice enough(size, QStringLiteral("disk full"));
    EXPECT_TRUE(write(enough, p).ok);
    EXPECT_EQ(enough.written(), test::bytes("example.qdv"));

    // The record is encoded in full before the device is used. A text that cannot be stored
    // therefore leaves the device without a single byte, although it has room.
    p.CompanyDest = QStringLiteral("\"quoted\"");
    test::FailingDevice untouched(size, QStringLiteral("disk full"));
    const WriteResult refused = write(untouched, p);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.problem);
    EXPECT_TRUE(untouched.written().isEmpty());
}

// ------------------------------------------------------------ property

TEST(DataFile, SaveLoadSaveIsByteIdenticalForRandomAnalyses) {
    // The fixed seed repeats the same sequence of numbers in each run, so a failing round can be
    // found again by its number.
    std::mt19937 rng(20261220);
    for (int round = 0; round < 3000; ++round) {
        const Portfolio original = test::randomAnalysis(rng);
        const QByteArray first = encodeOk(original);
        ASSERT_FALSE(first.isEmpty()) << "round " << round;

        Portfolio loaded = test::usedRecord();
        const ReadResult r = readBytes(first, loaded);
        ASSERT_TRUE(r.ok) << "round " << round << ": " << r.errorString.toStdString() << "\n"
                          << first.toStdString();
        const QByteArray second = encodeOk(loaded);
        // The bytes are compared and not the records, because weights are rounded to 7 or 15
        // digits when first written. After that one rounding, saving again must change nothing.
        ASSERT_EQ(second.toStdString(), first.toStdString()) << "round " << round;

        // Texts and counts come back exactly.
        ASSERT_EQ(loaded.CompanyDest, original.CompanyDest);
        ASSERT_EQ(loaded.SbuCount, original.SbuCount);
        ASSERT_EQ(loaded.MACount, original.MACount);
        ASSERT_EQ(loaded.CPCount, original.CPCount);
        for (int s = 1; s <= original.SbuCount; ++s)
            ASSERT_EQ(loaded.SbuLabels(s), original.SbuLabels(s));
        for (int c = 1; c <= original.MACount; ++c)
            ASSERT_EQ(loaded.MALabels(c), original.MALabels(c));
    }
}

} // namespace
