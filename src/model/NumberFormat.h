// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <string_view>

// Number conversions shared by every window and the data file: the classic
// Str/Val pair, rounding to a 16-bit integer, the fixed format patterns and
// the scanner and digit generator under them. Every conversion here is the
// same in every locale: "." is the decimal point and "," the thousands
// separator, whatever the process or the user has chosen. Examples:
//   str(3) == " 3", str(-2) == "-2", str(0.5) == " .5"
//   val("  3 apples") == 3, val("3.5") == 3.5, val("abc") == 0
//   round16(2.5) == 2, round16(3.5) == 4, round16(40000) == nullopt
//   format(1234.5, "#,##0.00") == "1,234.50", format(5.5, "##,##00.00") == "05.50"

namespace qdv {

// Decimal text of a number, one leading space when it is not negative and no
// zero before the point ( .5).
QString str(double v);

// The number at the start of the text after leading blanks; 0 when none (or
// when it lies beyond the range of a double).
double val(const QString& text);

// Round to the nearest 16-bit integer, halves to the even neighbour.
// A value outside -32768..32767 (or not finite) has no such integer.
std::optional<qint16> round16(double v);

// Where a slider of lo..hi starts for a stored value: at `lo` when nothing
// is stored (0, empty, negative), else at the value rounded halves to even
// and kept within lo..hi, so that a damaged record cannot push it off its
// scale. startPosition(2.5, 1, 5) == 2, startPosition(7, 1, 5) == 5.
int startPosition(double stored, int lo, int hi);

// The greatest integer not above v.
double intPart(double v);

// Patterns "#,##0.00", "##,##0.00", "##,##00.00", "0.00", "0.000": the zeros
// before the point give the minimum integer digits, a comma turns on
// thousands grouping, the places after the point are the decimals shown.
// The value is rounded to those decimals, halves away from zero. A pattern
// ending in "%" shows the value times 100 by the rest of it and a "%":
// format(0.335, "0%") == "34%".
QString format(double v, const QString& pattern);

// ---- the scanner and the digits under them --------------------------------

// The number that starts a text, in the one syntax that typed numbers and
// data file items share: an optional sign, digits with an optional point
// (".5", "5.", "0.5"), an optional exponent (E or D, an optional sign,
// digits). No blanks, grouping, "inf", "nan" or hexadecimal forms.
//   "1.5E1 m" -> length 5, value 15, 2 digits
//   "2e"      -> length 1, value 2 (an exponent needs digits)
//   "-1e999"  -> length 6, overflow
//   "x"       -> length 0
struct ScannedNumber {
    qsizetype length = 0;  // characters of the number; 0 when none starts the text
    double value = 0;      // the nearest number of the precision asked for
    bool overflow = false; // beyond that precision's range; value is then 0
    // Significant digits as written: leading zeros and zeros ending a
    // fraction do not count ("0.750" and "7.5E-01" have 2, "100" has 3).
    int digits = 0;
};

enum class Precision { Double, Single };

// A value below the smallest number of the precision reads as a zero of its
// sign, as the C library's conversions read it.
ScannedNumber scanNumber(QStringView text, Precision precision = Precision::Double);
ScannedNumber scanNumber(std::string_view text, Precision precision = Precision::Double);

// The significant digits of a finite value's magnitude: |v| is
// d[0].d[1]...d[count-1] x 10^exponent, without zeros at the end; zero is
// "0" with exponent 0.
struct DecimalDigits {
    char digits[20] = {};
    int count = 0;
    int exponent = 0;
};

// Rounded to nearest at `precision` (1..17) significant digits.
DecimalDigits roundedDigits(double v, int precision);
// The fewest digits that read back as exactly v.
DecimalDigits shortestDigits(double v);

} // namespace qdv
