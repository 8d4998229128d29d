#include "files/DataItems.h"

#include <QIODevice>
#include <QtCore5Compat/QTextCodec>
#include <QtCore5Compat/QTextDecoder>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>

namespace qdv::datafile {

namespace {

constexpr qint64 ChunkSize = 4096;
// Consumed text is dropped from the buffer once this much has piled up.
constexpr qsizetype CompactAt = 64 * 1024;

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool isLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The number syntax, checked before conversion so that the C library sees
// plain decimal forms only (no "inf", "nan" or hexadecimal). Returns the
// text in the C library's form, or an empty array.
QByteArray numberSyntax(const QString& text) {
    QByteArray out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        out += text[i++].toLatin1();
    bool digits = false;
    while (i < n && isAsciiDigit(text[i])) {
        out += text[i++].toLatin1();
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        out += '.';
        ++i;
        while (i < n && isAsciiDigit(text[i])) {
            out += text[i++].toLatin1();
            digits = true;
        }
    }
    if (!digits)
        return {};
    if (i < n && QStringLiteral("eEdD").contains(text[i])) {
        out += 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            out += text[i++].toLatin1();
        bool exponentDigits = false;
        while (i < n && isAsciiDigit(text[i])) {
            out += text[i++].toLatin1();
            exponentDigits = true;
        }
        if (!exponentDigits)
            return {};
    }
    return i == n ? out : QByteArray();
}

// The C library's conversions read the point only in the "C" locale, and a
// Qt program runs in the user's locale, so they get a locale of their own.
#if defined(_WIN32)
_locale_t cLocale() {
    static const _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}
double toDouble(const char* s) {
    return _strtod_l(s, nullptr, cLocale());
}
float toFloat(const char* s) {
    return _strtof_l(s, nullptr, cLocale());
}
#else
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}
double toDouble(const char* s) {
    return strtod_l(s, nullptr, cLocale());
}
float toFloat(const char* s) {
    return strtof_l(s, nullptr, cLocale());
}
#endif

} // namespace

QTextCodec* codec() {
    static QTextCodec* const windows1252 = QTextCodec::codecForName("Windows-1252");
    return windows1252;
}

ItemReader::ItemReader(QIODevice& device) : m_device(device), m_decoder(codec()->makeDecoder()) {}

ItemReader::~ItemReader() = default;

bool ItemReader::fill() {
    if (m_deviceFailed)
        return false;
    char chunk[ChunkSize];
    const qint64 n = m_device.read(chunk, ChunkSize);
    if (n < 0)
        m_deviceFailed = true;
    if (n <= 0)
        return false;
    m_buffer += m_decoder->toUnicode(chunk, int(n));
    return true;
}

bool ItemReader::atEnd() {
    while (m_pos >= m_buffer.size())
        if (!fill())
            return true;
    return false;
}

void ItemReader::skipLineEnd() {
    ++m_line;
    if (peek() == QLatin1Char('\r')) {
        ++m_pos;
        if (!atEnd() && peek() == QLatin1Char('\n'))
            ++m_pos;
    } else {
        ++m_pos;
    }
}

std::optional<Item> ItemReader::fail(const QString& why) {
    m_error = QStringLiteral("line %1: %2").arg(m_line).arg(why);
    if (m_deviceFailed)
        m_error += QStringLiteral(" (") + m_device.errorString() + QStringLiteral(")");
    return std::nullopt;
}

std::optional<Item> ItemReader::next() {
    m_error.clear();
    if (m_pos >= CompactAt) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const bool afterComma = m_afterComma;
    m_afterComma = false;

    while (!atEnd() && isBlank(peek()))
        ++m_pos;
    if (atEnd()) {
        // A comma at the very end still promises an (empty) item.
        if (afterComma)
            return Item{};
        return fail(QStringLiteral("end of the file before all items were read"));
    }

    Item item;
    const QChar first = peek();
    if (first == QLatin1Char(',')) {
        ++m_pos;
        m_afterComma = true;
        return item;
    }
    if (isLineEnd(first)) {
        skipLineEnd();
        return item;
    }

    if (first == QLatin1Char('"')) {
        item.kind = Item::Kind::Quoted;
        const qsizetype start = ++m_pos;
        qsizetype close = m_buffer.indexOf(QLatin1Char('"'), start);
        while (close < 0) {
            const qsizetype searched = m_buffer.size();
            if (!fill())
                return fail(QStringLiteral("a text whose closing quote is missing"));
            close = m_buffer.indexOf(QLatin1Char('"'), searched);
        }
        item.text = m_buffer.mid(start, close - start);
        m_line += int(item.text.count(QLatin1Char('\n')));
        m_pos = close + 1;
        while (!atEnd() && isBlank(peek()))
            ++m_pos;
        if (atEnd())
            return item;
        if (peek() == QLatin1Char(',')) {
            ++m_pos;
            m_afterComma = true;
            return item;
        }
        if (isLineEnd(peek())) {
            skipLineEnd();
            return item;
        }
        return fail(QStringLiteral("characters after the closing quote of a text"));
    }

    item.kind = Item::Kind::Bare;
    while (!atEnd() && peek() != QLatin1Char(',') && !isLineEnd(peek()))
        item.text += m_buffer.at(m_pos++);
    while (!item.text.isEmpty() && isBlank(item.text.back()))
        item.text.chop(1);
    if (!atEnd()) {
        if (peek() == QLatin1Char(',')) {
            ++m_pos;
            m_afterComma = true;
        } else {
            skipLineEnd();
        }
    }
    return item;
}

std::optional<double> parseNumber(const QString& text) {
    const QByteArray plain = numberSyntax(text);
    if (plain.isEmpty())
        return std::nullopt;
    const double v = toDouble(plain.constData());
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<float> parseSingle(const QString& text) {
    const QByteArray plain = numberSyntax(text);
    if (plain.isEmpty())
        return std::nullopt;
    const float v = toFloat(plain.constData());
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

int significantDigits(const QString& text) {
    QString mantissa;
    for (QChar c : text) {
        if (QStringLiteral("eEdD").contains(c))
            break;
        if (isAsciiDigit(c) || c == QLatin1Char('.'))
            mantissa += c;
    }
    if (mantissa.contains(QLatin1Char('.'))) {
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
    }
    mantissa.remove(QLatin1Char('.'));
    qsizetype lead = 0;
    while (lead < mantissa.size() && mantissa[lead] == QLatin1Char('0'))
        ++lead;
    return int(mantissa.size() - lead);
}

std::optional<QString> formatNumber(double v, int digits) {
    if (!std::isfinite(v))
        return std::nullopt;
    if (v == 0.0)
        return QStringLiteral("0");

    // "d.ddddde-xx": the significant digits, correctly rounded, and the
    // decimal exponent, independent of the locale.
    const QString scientific = QString::number(std::fabs(v), 'e', digits - 1);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString mantissa = scientific.left(e);
    mantissa.remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    const int kept = int(mantissa.size());

    QString out = v < 0 ? QStringLiteral("-") : QString();
    if (exponent < -4 || exponent >= digits) {
        out += mantissa.front();
        if (kept > 1)
            out += QLatin1Char('.') + mantissa.mid(1);
        out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    } else if (exponent >= 0) {
        const int whole = exponent + 1;
        out += mantissa.left(whole).leftJustified(whole, QLatin1Char('0'));
        if (kept > whole)
            out += QLatin1Char('.') + mantissa.mid(whole);
    } else {
        out += QLatin1Char('.') + QString(-exponent - 1, QLatin1Char('0')) + mantissa;
    }
    return out;
}

std::optional<QString> formatValue(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty:
        return QString();
    case Value::Kind::Truth:
        return v.isTrue() ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    case Value::Kind::Single:
        return formatNumber(v.toDouble(), 7);
    case Value::Kind::Double:
        return formatNumber(v.toDouble(), 15);
    }
    return std::nullopt;
}

} // namespace qdv::datafile
