// SPDX-License-Identifier: MIT
#pragma once

#include "files/CodePage.h"
#include "model/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QIODevice;

// The items of a data file: comma- or line-delimited, texts in double quotes,
// truth values "#TRUE#" / "#FALSE#", numbers with a point whatever the locale.
// The bytes are single-byte text in the Windows-1252 code page
// (files/CodePage.h).

namespace qdv::files {

// How much a data file may hold. The largest analysis has 21 texts, and a
// text box takes at most 32,767 characters, so a whole file of typed texts
// stays below 700 KiB and its numbers below 8 KiB. An item of more than
// 1 MiB or a file of more than 4 MiB is no analysis: it is refused as soon
// as the reader gets there, before it is held in memory whole, and the
// writer refuses to write what the reader would refuse.
#ifndef QUADRIVEL_SMALL_DATAFILE_BOUNDS
constexpr qsizetype MaxItemBytes = qsizetype(1) << 20;
constexpr qint64 MaxFileBytes = qint64(4) << 20;
#else
// The fuzz build's bounds, within reach of the fuzzer's inputs of 8 KiB.
constexpr qsizetype MaxItemBytes = 1000;
constexpr qint64 MaxFileBytes = 6000;
#endif

// A bound as a message gives it: "1 MiB", "1000 bytes".
QString boundText(qint64 bytes);

struct Item {
    enum class Kind { Empty, Quoted, Bare };
    Kind kind = Kind::Empty;
    // Quoted: the text between the quotes; Bare: the item without the blanks
    // around it.
    QString text;
};

// Reads items one after another; how they are spread over lines does not
// matter. An item ends at a comma or a line end (CR LF, bare LF or bare CR);
// blanks before it are skipped; a quoted item runs to the next double quote,
// commas and line ends inside belong to it. Reads no further than
// MaxFileBytes into the device and holds no item beyond MaxItemBytes.
class ItemReader {
public:
    explicit ItemReader(QIODevice& device);
    ~ItemReader();

    // The next item, or nothing with errorString() set: at the end of the
    // file, at a quote that is never closed, at characters after a closing
    // quote, at an item or a file beyond its bound, or when the device fails.
    std::optional<Item> next();

    // The same item as the file's bytes, valid until the next call.
    struct RawItem {
        Item::Kind kind = Item::Kind::Empty;
        std::string_view bytes;
    };
    std::optional<RawItem> nextRaw();

    // One line for the user, e.g. "Line 7: a text has no closing quote."
    const QString& errorString() const { return m_error; }
    // The line on which the last item began (from 1).
    int line() const { return m_itemLine; }

private:
    bool fill();
    bool atEnd() { return m_pos >= m_buffer.size() && exhausted(); }
    bool exhausted(); // fills until a byte is there; true when none comes
    char peek() const { return m_buffer[m_pos]; }
    void skipLineEnd();
    void skipSeparator();
    std::optional<RawItem> fail(const QString& why);

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_hold = -1; // start of the item being read, kept in the buffer
    qint64 m_read = 0;
    QString m_error;
    int m_line = 1;
    int m_itemLine = 1;
    bool m_afterComma = false;
    bool m_deviceFailed = false;
    bool m_tooLarge = false;
};

// A number item in the forms the writer produces and their kin: optional
// sign, digits with an optional point (a zero before it is optional), an
// optional exponent (E or D). Nothing for any other text or a number out of
// range of a double.
std::optional<double> parseNumber(const QString& text);
// The same for a single-precision field: nothing also beyond the float range.
std::optional<float> parseSingle(const QString& text);

// Significant digits of a number item as written: leading zeros and zeros
// ending a fraction do not count ("0.750" and "7.5E-01" have 2, "100" has 3).
int significantDigits(const QString& text);

// Item text of a number: whole numbers as digits, fractions without a zero
// before the point, at most `digits` significant digits, trailing zeros
// dropped, an exponent (E+nn / E-nn) only for very large or small magnitudes.
// Where those digits would read back beyond the range of a double (just
// below the largest one), the fewest digits that read back exactly.
// Nothing for a value that is not finite.
std::optional<QString> formatNumber(double v, int digits);
// The same, appended to the bytes of a file; false when not finite.
bool appendNumber(std::string& out, double v, int digits);
// The same into `out` (room for 32 bytes); its length, or -1 when not finite.
int writeNumber(char* out, double v, int digits);

// Item text of a general value: empty as nothing, truth as "#TRUE#" or
// "#FALSE#", Single with 7 and Double with 15 significant digits.
std::optional<QString> formatValue(const Value& v);
bool appendValue(std::string& out, const Value& v);

// A text for a one-line message: at most `length` characters, control
// characters as blanks, "…" where it was cut.
QString shortened(QStringView text, int length = 24);

} // namespace qdv::files
