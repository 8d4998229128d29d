#pragma once

#include "model/Value.h"

#include <QString>

#include <memory>
#include <optional>

class QIODevice;
class QTextCodec;
class QTextDecoder;

// The items of a data file: comma- or line-delimited, texts in double quotes,
// truth values "#TRUE#" / "#FALSE#", numbers with a point whatever the locale.
// The bytes are single-byte text in the Windows-1252 code page.

namespace qdv::datafile {

// The code page of data files (every byte has a character and back).
QTextCodec* codec();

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
// commas and line ends inside belong to it.
class ItemReader {
public:
    explicit ItemReader(QIODevice& device);
    ~ItemReader();

    // The next item, or nothing with errorString() set: at the end of the
    // file, at a quote that is never closed, or at characters after a
    // closing quote.
    std::optional<Item> next();
    const QString& errorString() const { return m_error; }

private:
    bool fill();
    bool atEnd();
    QChar peek() const { return m_buffer.at(m_pos); }
    void skipLineEnd();
    std::optional<Item> fail(const QString& why);

    QIODevice& m_device;
    std::unique_ptr<QTextDecoder> m_decoder;
    QString m_buffer;
    qsizetype m_pos = 0;
    QString m_error;
    int m_line = 1;
    bool m_afterComma = false;
    bool m_deviceFailed = false;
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
// Nothing for a value that is not finite.
std::optional<QString> formatNumber(double v, int digits);

// Item text of a general value: empty as nothing, truth as "#TRUE#" or
// "#FALSE#", Single with 7 and Double with 15 significant digits.
std::optional<QString> formatValue(const Value& v);

} // namespace qdv::datafile
