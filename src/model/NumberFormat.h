#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Number conversions shared by every window: the classic Str/Val pair,
// rounding to a 16-bit integer and the fixed format patterns. Examples:
//   str(3) == " 3", str(-2) == "-2", str(0.5) == " .5"
//   val("  3 apples") == 3, val("abc") == 0
//   round16(2.5) == 2, round16(3.5) == 4, round16(40000) == nullopt
//   format(1234.5, "#,##0.00") == "1,234.50", format(5.5, "##,##00.00") == "05.50"

namespace qdv {

// Decimal text of a number, one leading space when it is not negative and no
// zero before the point ( .5).
QString str(double v);

// The number at the start of the text after leading blanks; 0 when none.
double val(const QString& text);

// Round to the nearest 16-bit integer, halves to the even neighbour.
// A value outside -32768..32767 (or not finite) has no such integer.
std::optional<qint16> round16(double v);

// The greatest integer not above v.
double intPart(double v);

// Patterns "#,##0.00", "##,##0.00", "##,##00.00", "0.00", "0.000": the zeros
// before the point give the minimum integer digits, a comma turns on
// thousands grouping, the places after the point are the decimals shown.
// The value is rounded to those decimals, halves away from zero.
QString format(double v, const QString& pattern);

} // namespace qdv
