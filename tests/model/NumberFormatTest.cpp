// SPDX-License-Identifier: MIT
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qdv;

struct FormatCase {
    const char* name;
    double value;
    // The zeros before the point are the least number of whole digits: with ##,##00.00, 5.5 gives
    // 05.50. A comma in either place used here asks for groups of three, so 12345 gives 12,345.00;
    // 0.00 has none, so 1234.5 gives 1234.50. A % multiplies by 100 before rounding: 0.12345 with
    // 0.0% gives 12.3%.
    const char* pattern;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. Without it a failure would print the row as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class FormatPatterns : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatPatterns, FormatsAsTheClassicPattern) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(format(c.value, QString::fromLatin1(c.pattern)).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatPatterns,
    ::testing::Values(
        FormatCase{"half", 0.5, "#,##0.00", "0.50"}, FormatCase{"zero", 0.0, "#,##0.00", "0.00"},
        FormatCase{"one", 1.0, "#,##0.00", "1.00"},
        FormatCase{"hundred", 100.0, "#,##0.00", "100.00"},
        FormatCase{"thousands", 1234.5, "#,##0.00", "1,234.50"},
        FormatCase{"millions", 1234567.891, "#,##0.00", "1,234,567.89"},
        FormatCase{"roundsUp", 0.6369, "#,##0.00", "0.64"},
        FormatCase{"roundsDown", 0.1048, "#,##0.00", "0.10"},
        FormatCase{"tieAwayFromZero", 0.125, "#,##0.00", "0.13"},
        FormatCase{"decimalTie", 1.005, "#,##0.00", "1.01"},
        FormatCase{"carryIntoThousands", 999.999, "#,##0.00", "1,000.00"},
        FormatCase{"justBelowTie", 0.1249951, "#,##0.00", "0.12"},
        FormatCase{"justBelowHalfCent", 0.0049996, "#,##0.00", "0.00"},
        FormatCase{"justBelowTieThree", 0.01849951, "0.000", "0.018"},
        FormatCase{"hugeValue", 1e20, "#,##0.00", "100,000,000,000,000,000,000.00"},
        FormatCase{"tinyValue", 1e-300, "0.00", "0.00"},
        FormatCase{"negative", -1234.5, "#,##0.00", "-1,234.50"},
        FormatCase{"hugeKeepsEveryDigit", 1e70, "0.00",
                   "10000000000000000725314363815292351261583744096465219555182101554790400.00"},
        FormatCase{"negativeRoundsToZero", -0.001, "#,##0.00", "0.00"},
        FormatCase{"consistency", 0.0190, "#,##0.00", "0.02"},
        FormatCase{"axisOne", 1.0, "##,##0.00", "1.00"},
        FormatCase{"axisZero", 0.0, "##,##0.00", "0.00"},
        FormatCase{"twoDigitsPadded", 5.5, "##,##00.00", "05.50"},
        FormatCase{"twoDigitsScore", 0.53, "##,##00.00", "00.53"},
        FormatCase{"twoDigitsHundred", 100.0, "##,##00.00", "100.00"},
        FormatCase{"twoDigitsFive", 5.0, "##,##00.00", "05.00"},
        FormatCase{"twoDigitsNegative", -5.5, "##,##00.00", "-05.50"},
        FormatCase{"twoDigitsGrouped", 12345.0, "##,##00.00", "12,345.00"},
        FormatCase{"percentThird", 1.0 / 3.0, "0%", "33%"},
        FormatCase{"percentWhole", 1.0, "0%", "100%"}, FormatCase{"percentNone", 0.0, "0%", "0%"},
        // 3350 of 10,000 is 0.335, a little below in binary: a half all the same.
        FormatCase{"percentHalfUp", 3350.0 / 10000.0, "0%", "34%"},
        FormatCase{"percentNearlyNone", 0.0049, "0%", "0%"},
        FormatCase{"percentDecimals", 0.12345, "0.0%", "12.3%"},
        FormatCase{"plainTwo", 0.15, "0.00", "0.15"},
        FormatCase{"plainTwoNoGrouping", 1234.5, "0.00", "1234.50"},
        FormatCase{"plainThree", 0.019, "0.000", "0.019"},
        FormatCase{"plainThreeRounded", 0.01904, "0.000", "0.019"},
        FormatCase{"plainThreeZero", 0.0, "0.000", "0.000"},
        FormatCase{"plainThreeNegative", -0.0625, "0.000", "-0.063"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(NumberConversions, FormatKeepsEveryDigitOfALargeValue) {
    // A value read from a data file may be far larger than any score.
    for (double v : {1e69, -1e300}) {
        const QString text = format(v, QStringLiteral("#,##0.00"));
        QString digits = text;
        digits.remove(QLatin1Char(',')).remove(QLatin1Char('-'));
        // For 1e69 that is 69 + 1 whole digits plus the point and two decimals, 73 characters in
        // all; the separators and the sign have been removed beforehand.
        EXPECT_EQ(digits.size(), int(std::log10(std::fabs(v))) + 1 + 3) << v;
        EXPECT_TRUE(text.endsWith(QStringLiteral(".00"))) << v;
        // Just the first 14 digits are compared: the nearest double is not exactly the power of
        // ten, and its later digits show.
        EXPECT_TRUE(text.startsWith(v < 0 ? QStringLiteral("-1,000,000,000,000,0")
                                          : QStringLiteral("1,000,000,000,000,0")))
            << text.left(40).toStdString();
    }
}

// The space stands where a minus would, and a zero before the decimal point is left out: 0.5 gives
// " .5" and -0.25 gives "-.25". A plain 0 keeps its digit.
TEST(NumberConversions, StrPutsASpaceBeforeNonNegativeNumbers) {
    EXPECT_EQ(str(3), " 3");
    EXPECT_EQ(str(0), " 0");
    EXPECT_EQ(str(-3), "-3");
    EXPECT_EQ(str(37), " 37");
    EXPECT_EQ(str(0.5), " .5");
    EXPECT_EQ(str(-0.25), "-.25");
    EXPECT_EQ(str(1.5), " 1.5");
}

TEST(NumberConversions, ValReadsTheNumberAtTheStart) {
    EXPECT_EQ(val("3"), 3);
    EXPECT_EQ(val("  3 apples"), 3);
    EXPECT_EQ(val("3apples"), 3);
    EXPECT_EQ(val(" 0"), 0);
    EXPECT_EQ(val("abc"), 0);
    EXPECT_EQ(val(""), 0);
    EXPECT_EQ(val("-3"), -3);
    EXPECT_DOUBLE_EQ(val("0.4"), 0.4);
    EXPECT_DOUBLE_EQ(val(".5"), 0.5);
    EXPECT_DOUBLE_EQ(val("10.2"), 10.2);
    EXPECT_DOUBLE_EQ(val("1.5E1"), 15);
    EXPECT_DOUBLE_EQ(val("2e"), 2);
    EXPECT_EQ(val("-"), 0);
    EXPECT_EQ(val("."), 0);
}

// The range is applied after rounding. 32767.4 rounds to 32767 and is taken; 32767.5 lies halfway,
// goes to the even 32768 and is refused; -32768.5 goes to the even -32768 and is taken. NaN and
// infinity give no value either.
TEST(NumberConversions, Round16RoundsHalvesToEvenAndRefusesOverflow) {
    const struct {
        double in;
        int out;
    } cases[] = {{2.5, 2},       {3.5, 4},         {1.5, 2},         {9.5, 10},         {0.4, 0},
                 {-2.5, -2},     {-3.5, -4},       {12.5, 12},       {2.4, 2},          {2.6, 3},
                 {32767, 32767}, {-32768, -32768}, {32767.4, 32767}, {-32768.5, -32768}};
    for (const auto& c : cases) {
        const auto r = round16(c.in);
        ASSERT_TRUE(r.has_value()) << c.in;
        EXPECT_EQ(*r, c.out) << c.in;
    }
    EXPECT_FALSE(round16(32767.5).has_value());
    EXPECT_FALSE(round16(40000).has_value());
    EXPECT_FALSE(round16(-32769).has_value());
    EXPECT_FALSE(round16(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(round16(std::numeric_limits<double>::infinity()).has_value());
}

TEST(NumberConversions, IntIsTheFloor) {
    EXPECT_EQ(intPart(3.7), 3);
    EXPECT_EQ(intPart(-3.2), -4);
    EXPECT_EQ(intPart(3.0), 3);
    // The single nearest to 1/3 is slightly above it, about 0.33333334, so its reciprocal is about
    // 2.9999999. Adding 0.5 before the floor makes this 3; the floor alone would give 2.
    EXPECT_EQ(intPart(1.0 / (1.0f / 3.0f) + 0.5), 3);
}

// ------------------------------------------------------------ the scanner

TEST(NumberScanner, ReadsTheOneSyntaxInEitherKindOfText) {
    const struct {
        const char* text;
        // Characters taken from the start, 0 where there is no number. An exponent without digits
        // is left out: 1.5e+3x gives 6, but 2e+ gives 1.
        qsizetype length;
        double value;
        // Significant digits: leading zeros and zeros at the end of a fraction do not count, nor
        // does the exponent. 007 has 1 and 0.750 has 2, while 100 has 3.
        int digits;
        // Set when the number exceeds the largest double; the value is then 0, but the length
        // still covers the whole number. A number too small, such as 1e-400, becomes 0 without it.
        bool overflow;
    } cases[] = {
        {"80", 2, 80, 2, false},
        {".75", 3, 0.75, 2, false},
        {"0.750", 5, 0.75, 2, false},
        {"-.5", 3, -0.5, 1, false},
        {"+3", 2, 3, 1, false},
        {"5.", 2, 5, 1, false},
        {"007", 3, 7, 1, false},
        {"100", 3, 100, 3, false},
        {"1.5E1 m", 5, 15, 2, false},
        {"2D2", 3, 200, 1, false},
        {"2d-1", 4, 0.2, 1, false},
        {"1.5e+3x", 6, 1500, 2, false},
        {"2e", 1, 2, 1, false},
        {"2e+", 1, 2, 1, false},
        {"3.5,1", 3, 3.5, 2, false},
        {"1.7976931348623157E+308", 23, 1.7976931348623157e308, 17, false},
        {"1.79769313486232E+308", 21, 0, 15, true},
        {"-1e999", 6, 0, 1, true},
        {"1e-400", 6, 0, 1, false},
        {"4.9E-324", 8, 4.9406564584124654e-324, 2, false},
        {"123456789012345678", 18, 123456789012345678.0, 18, false},
        {"0.000", 5, 0, 0, false},
        {"", 0, 0, 0, false},
        {".", 0, 0, 0, false},
        {"-", 0, 0, 0, false},
        {"e5", 0, 0, 0, false},
        {" 1", 0, 0, 0, false},
        {"inf", 0, 0, 0, false},
        {"0x10", 1, 0, 0, false},
        {"\u0661", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const ScannedNumber wide = scanNumber(QStringView(text));
        EXPECT_EQ(wide.length, c.length);
        EXPECT_EQ(wide.overflow, c.overflow);
        if (c.length > 0) {
            EXPECT_EQ(wide.value, c.value);
            EXPECT_EQ(wide.digits, c.digits);
        }
        // Latin-1 gives one byte per character, so both lengths count the same thing. The Arabic
        // digit has no Latin-1 byte and arrives as a substitute, which must be refused too.
        const QByteArray bytes = text.toLatin1();
        const ScannedNumber narrow =
            scanNumber(std::string_view(bytes.constData(), size_t(bytes.size())));
        EXPECT_EQ(narrow.length, wide.length);
        EXPECT_EQ(narrow.value, wide.value);
        EXPECT_EQ(narrow.overflow, wide.overflow);
        EXPECT_EQ(narrow.digits, wide.digits);
    }
    EXPECT_TRUE(std::signbit(scanNumber(u"-1e-400").value)) << "a zero keeps its sign";
    // The result is the nearest single widened to double, so it differs from the double 0.1. The
    // limits are those of singles as well: the largest is about 3.4028e38, which puts 3.5e38
    // beyond it and 3.4e38 within.
    EXPECT_EQ(scanNumber(u".1", Precision::Single).value, double(0.1f));
    EXPECT_TRUE(scanNumber(u"3.5e38", Precision::Single).overflow);
    EXPECT_FALSE(scanNumber(u"3.4e38", Precision::Single).overflow);
    EXPECT_EQ(scanNumber(u"1e-46", Precision::Single).value, 0.0);
}

TEST(NumberConversions, SinglePrecisionReadsTheNearestSingle) {
    // Above 2^24 singles lie 2 apart, above 2^25 4 apart; a number halfway
    // between two goes to the one of even last digit. Values by hand, the
    // two long ones as Python's struct.pack('f') rounds them.
    const struct {
        const char* text;
        double single;
    } cases[] = {
        {"16777216", 16777216},
        {"16777217", 16777216},
        {"-16777217", -16777216},
        {"16777218", 16777218},
        {"16777219", 16777220},
        {"33554434", 33554432},
        {"33554435", 33554436},
        {"123456789012345", 123456788103168},
        {"999999999999999", 999999986991104},
        {"16777217.0", 16777216},
        {"1.6777217E7", 16777216},
        // Just above halfway: nearer the upper single, though the nearest
        // double is the halfway point itself.
        {"16777217.0000000001", 16777218},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const ScannedNumber single = scanNumber(QStringView(text), Precision::Single);
        EXPECT_EQ(single.length, text.size());
        EXPECT_FALSE(single.overflow);
        // The text must be rounded once, straight to single. For 16777217.0000000001, going
        // through double would first give 16777217, a tie, and then 16777216 instead of 16777218.
        EXPECT_EQ(single.value, c.single);
        const QByteArray bytes = text.toLatin1();
        EXPECT_EQ(
            scanNumber(std::string_view(bytes.constData(), size_t(bytes.size())), Precision::Single)
                .value,
            c.single);
    }
    // In double precision the whole number is kept.
    EXPECT_EQ(scanNumber(u"16777217").value, 16777217.0);
    EXPECT_EQ(val(QStringLiteral("16777217")), 16777217.0);
}

TEST(NumberConversions, ValReadsWhatTheScannerReads) {
    EXPECT_EQ(val("3.5"), 3.5);
    EXPECT_EQ(val("\t 2.5x"), 2.5);
    EXPECT_EQ(val("+.5"), 0.5);
    EXPECT_EQ(val("1D2"), 100);
    EXPECT_EQ(val("1,5"), 1) << "a comma ends the number";
    EXPECT_EQ(val("1e999"), 0) << "beyond every double";
    EXPECT_EQ(val("1e-400"), 0);
    EXPECT_EQ(val(QString::fromUtf8("\u0663")), 0) << "digits of other scripts are no digits";
}

TEST(NumberConversions, DigitsRoundHalvesAwayFromZero) {
    const struct {
        double v;
        int precision;
        const char* digits;
        // Power of ten of the first digit: 13 with -1 is 1.3 x 10^-1, the 0.13 that 0.125 rounds
        // to. A carry raises it: 9.96 to 2 digits becomes 10, whose trailing zero is dropped,
        // leaving 1 with exponent 1.
        int exponent;
    } cases[] = {
        {0.125, 2, "13", -1},           // an exact half
        {2.5, 1, "3", 0},               // an exact half
        {0.98828125, 7, "9882813", -1}, // 253/256, an exact half
        {1e15 + 5, 15, "100000000000001", 15},
        {0.1 + 0.2, 15, "3", -1},
        {9.96, 2, "1", 1},
        {0.0, 15, "0", 0},
        {-1234.5678, 6, "123457", 3},
        {1.7976931348623157e308, 15, "179769313486232", 308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        const DecimalDigits d = roundedDigits(c.v, c.precision);
        // The length comes from `count`, so the comparison does not need a terminator after the
        // digits. The sign is not part of them: -1234.5678 gives 123457.
        EXPECT_EQ(std::string(d.digits, size_t(d.count)), c.digits);
        EXPECT_EQ(d.exponent, c.exponent);
    }
    // The shortest digits that still read back as the same double, here 17 of them; 15 would give
    // the 1.79769313486232E+308 that the scanner reports as overflow.
    const DecimalDigits largest = shortestDigits(1.7976931348623157e308);
    EXPECT_EQ(std::string(largest.digits, size_t(largest.count)), "17976931348623157");
    EXPECT_EQ(largest.exponent, 308);
    EXPECT_EQ(str(std::ldexp(1.0, -16)), " .000015258789063") << "15 decimals, an exact half";
}
