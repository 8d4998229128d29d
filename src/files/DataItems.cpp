// SPDX-License-Identifier: MIT
#include "files/DataItems.h"

#include "model/NumberFormat.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace qdv::files {

namespace {

#ifndef QUADRIVEL_SMALL_DATAFILE_BOUNDS
// Splits a data file into items, and turns numbers and values into the file's text and back.
// ItemReader::fill() appends chunks of the device to m_buffer, nextRaw() moves m_pos over one item
// and its separator and gives out a view of the bytes, and next() decodes them. m_hold marks the
// start of the item being read, so that fill() can drop older bytes without losing it. On the
// writing side, writeNumber() lays out a double, and the append and format functions build on it.
constexpr qint64 ChunkSize = 16 * 1024;
// Consumed bytes are dropped from the buffer once this much has piled up.
constexpr qsizetype CompactAt = 64 * 1024;
#else
// Small enough that every fuzzed file crosses chunks and compacts.
constexpr qint64 ChunkSize = 61;
constexpr qsizetype CompactAt = 256;
#endif

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

QString boundText(qint64 bytes) {
    // Only whole multiples are given in MiB: 2097152 becomes "2 MiB", 65536 stays "65536 bytes".
    if (bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// `length` does not include the ellipsis: "abcdef" cut to 4 gives "abcd…". Control characters and
// line separators become blanks, which keeps a message on one line.
QString shortened(QStringView text, int length) {
    qsizetype kept = std::min(text.size(), qsizetype(length));
    if (kept < text.size() && kept > 0 && text[kept - 1].isHighSurrogate())
        --kept; // not half a character
    QString s = text.left(kept).toString();
    for (QChar& c : s)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    if (text.size() > length)
        s += QChar(0x2026);
    return s;
}

// ---- reading --------------------------------------------------------------

ItemReader::ItemReader(QIODevice& device) : m_device(device) {}

ItemReader::~ItemReader() = default;

// False means the end of the data, a device error or a file beyond the bound; the two flags tell
// these apart and stop further reads. The buffer may be moved or compacted, so after a call only
// m_pos and m_hold still point to the right bytes.
bool ItemReader::fill() {
    if (m_deviceFailed || m_tooLarge)
        return false;
    // Drop what was consumed, but not the item being read.
    const qsizetype keep = m_hold >= 0 ? std::min(m_hold, m_pos) : m_pos;
    // Both positions move with the bytes: with m_hold at 70000 and m_pos at 70010, 70000 bytes go
    // and the positions become 0 and 10. An m_hold of -1 means no item and stays.
    if (keep >= CompactAt) {
        m_buffer.remove(0, keep);
        m_pos -= keep;
        if (m_hold >= 0)
            m_hold -= keep;
    }
    // Never further into the device than a data file may go: at the bound,
    // one more byte tells a file that ends there from one that goes on.
    const qint64 room = MaxFileBytes - m_read;
    const qint64 want = room > 0 ? std::min(ChunkSize, room) : 1;
    const qsizetype had = m_buffer.size();
    m_buffer.resize(had + qsizetype(want));
    const qint64 n = m_device.read(m_buffer.data() + had, want);
    // Cut back to what really arrived; an error, with n below 0, adds nothing.
    m_buffer.resize(had + qsizetype(std::max<qint64>(n, 0)));
    if (n < 0)
        m_deviceFailed = true;
    if (n <= 0)
        return false;
    // The extra byte arrived, so the file goes on past the bound. The byte is taken out again so
    // that it cannot become part of an item.
    if (room <= 0) {
        m_tooLarge = true;
        m_buffer.resize(had);
        return false;
    }
    m_read += n;
    return true;
}

// Also true after a device error or at the size bound, so a caller has to look at the flags before
// it takes this for the end of the file.
bool ItemReader::exhausted() {
    while (m_pos >= m_buffer.size())
        if (!fill())
            return true;
    return false;
}

// Expects m_pos on a line end. CR LF, a lone CR and a lone LF each count as one line.
void ItemReader::skipLineEnd() {
    ++m_line;
    if (peek() == '\r') {
        ++m_pos;
        // The LF may lie in the next chunk, so the end is tested again before it is looked at.
        if (!atEnd() && peek() == '\n')
            ++m_pos;
    } else {
        ++m_pos;
    }
}

std::optional<ItemReader::RawItem> ItemReader::fail(const QString& why) {
    // The flags go before `why`, because a read error or the size bound looks like an early end to
    // the caller, and "no closing quote" would mislead. A device error names the line reached,
    // other errors the line where the item began.
    if (m_deviceFailed) {
        const QString reason = shortened(m_device.errorString(), 80);
        m_error = QStringLiteral("Line %1: the file could not be read%2")
                      .arg(m_line)
                      .arg(reason.isEmpty() ? QStringLiteral(".")
                                            : QStringLiteral(" (") + reason + QStringLiteral(")."));
    } else if (m_tooLarge) {
        m_error = QStringLiteral("The file is larger than %1, more than any analysis needs.")
                      .arg(boundText(MaxFileBytes));
    } else {
        m_error = QStringLiteral("Line %1: %2").arg(m_itemLine).arg(why);
    }
    return std::nullopt;
}

// After an item: a comma promises another, a line end is skipped.
void ItemReader::skipSeparator() {
    if (atEnd())
        return;
    if (peek() == ',') {
        ++m_pos;
        // Remembered for the next call: after "a," at the end of the file it gives an empty item,
        // not an error.
        m_afterComma = true;
    } else {
        skipLineEnd();
    }
}

// Takes one item and the separator after it. A comma or line end in place of an item is an empty
// item, so "5,,7" gives 5, empty, 7.
std::optional<ItemReader::RawItem> ItemReader::nextRaw() {
    m_error.clear();
    m_hold = -1;
    // Read and cleared at once, so each path that consumes a comma has to set the flag again.
    const bool afterComma = m_afterComma;
    m_afterComma = false;

    while (!atEnd() && isBlank(peek()))
        ++m_pos;
    m_itemLine = m_line;
    if (atEnd()) {
        // A comma at the very end still promises an (empty) item.
        if (afterComma && !m_deviceFailed && !m_tooLarge)
            return RawItem{};
        return fail(QStringLiteral("the file ends before the whole analysis was read."));
    }

    const char first = peek();
    if (first == ',') {
        ++m_pos;
        m_afterComma = true;
        return RawItem{};
    }
    if (isLineEnd(first)) {
        skipLineEnd();
        return RawItem{};
    }

    const auto tooLong = [this] {
        return fail(QStringLiteral("an item is longer than %1, more than any analysis needs.")
                        .arg(boundText(MaxItemBytes)));
    };
    Item::Kind kind = Item::Kind::Bare;
    qsizetype length = 0;
    if (first == '"') {
        kind = Item::Kind::Quoted;
        // Set before the first fill(), which would otherwise be free to drop the start of the
        // text.
        m_hold = ++m_pos;
        // Counted from m_hold because fill() may shift the buffer. It lets the search go on where
        // it stopped instead of going through the text again with each chunk.
        qsizetype searched = 0; // from m_hold
        qsizetype close = -1;
        while ((close = m_buffer.indexOf('"', m_hold + searched)) < 0) {
            searched = m_buffer.size() - m_hold;
            // Stops a text without a closing quote from pulling the rest of a long file into
            // memory.
            if (searched > MaxItemBytes)
                return tooLong();
            if (!fill())
                return fail(QStringLiteral("a text has no closing quote."));
        }
        length = close - m_hold;
        // Tested again, since the quote may turn up in the last chunk but beyond the bound.
        if (length > MaxItemBytes)
            return tooLong();
        // A quoted text may run over several lines; its LFs are counted so that messages on later
        // items name the right line.
        m_line +=
            int(std::count(m_buffer.constData() + m_hold, m_buffer.constData() + close, '\n'));
        m_pos = close + 1;
        while (!atEnd() && isBlank(peek()))
            ++m_pos;
        // Only blanks may stand between the closing quote and the separator: "a" ,5 is read, "a"b
        // is refused.
        if (!atEnd() && peek() != ',' && !isLineEnd(peek()))
            return fail(QStringLiteral("characters follow the closing quote of a text."));
    } else {
        m_hold = m_pos;
        for (;;) {
            // Fetched anew in each round, as fill() may have moved the buffer. The scan resumes at
            // m_hold + length.
            const char* data = m_buffer.constData();
            const qsizetype size = m_buffer.size();
            qsizetype end = m_hold + length;
            while (end < size && data[end] != ',' && !isLineEnd(data[end]))
                ++end;
            length = end - m_hold;
            if (length > MaxItemBytes)
                return tooLong();
            if (end < size)
                break;
            m_pos = end;
            if (!fill()) {
                if (m_deviceFailed || m_tooLarge)
                    return fail(QString());
                break; // the end of the file ends the item
            }
        }
        // Placed before the trailing blanks are cut, so that m_pos stands on the separator: for
        // "12  ," it moves 4 bytes to the comma, and the length then drops to 2.
        m_pos = m_hold + length;
        while (length > 0 && isBlank(m_buffer[m_hold + length - 1]))
            --length;
    }
    // The device may have failed while blanks after a closing quote were skipped. Without this
    // test the item would pass as the last one of the file.
    if (m_deviceFailed)
        return fail(QString());
    skipSeparator();
    // Made after the last fill() of this call, the view holds until the next.
    return RawItem{kind, std::string_view(m_buffer.constData() + m_hold, size_t(length))};
}

std::optional<Item> ItemReader::next() {
    const std::optional<RawItem> raw = nextRaw();
    if (!raw)
        return std::nullopt;
    // The decoded text is a copy and, unlike the raw view, outlives the next read.
    return Item{raw->kind, decode(raw->bytes)};
}

// ---- numbers --------------------------------------------------------------

std::optional<double> parseNumber(const QString& text) {
    const ScannedNumber n = scanNumber(QStringView(text));
    // The number has to be the whole text: in "12x" the scan covers 2 of 3 characters, so there is
    // no result.
    if (n.length == 0 || n.length != text.size() || n.overflow)
        return std::nullopt;
    return n.value;
}

std::optional<float> parseSingle(const QString& text) {
    const ScannedNumber n = scanNumber(QStringView(text), Precision::Single);
    if (n.length == 0 || n.length != text.size() || n.overflow)
        return std::nullopt;
    return float(n.value);
}

int significantDigits(const QString& text) {
    return scanNumber(QStringView(text)).digits;
}

namespace {

// Whole numbers below 10^digits (and 10^15) are written as they are.
constexpr double powersOfTen[] = {1,   1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                  1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e15, 1e15};

// Lays out digits as the file writes them into `out` (at most ~30 bytes).
char* layOut(char* out, bool negative, const DecimalDigits& d, int digits) {
    if (negative)
        *out++ = '-';
    const int exponent = d.exponent;
    // `exponent` is the power of ten of the first digit. With digits 125 and a limit of 15,
    // exponent 20 gives 1.25E+20, 2 gives 125, 0 gives 1.25, -2 gives .0125 and -5 gives 1.25E-05.
    if (exponent < -4 || exponent >= std::max(digits, d.count)) {
        *out++ = d.digits[0];
        if (d.count > 1) {
            *out++ = '.';
            std::memcpy(out, d.digits + 1, size_t(d.count - 1));
            out += d.count - 1;
        }
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        // The exponent has at least two digits.
        if (magnitude < 10)
            *out++ = '0';
        out = std::to_chars(out, out + 4, magnitude).ptr;
    } else if (exponent >= 0) {
        const int whole = exponent + 1;
        // Zeros fill up to the decimal point: digits 1235 with exponent 6 give 1235000.
        for (int k = 0; k < whole; ++k)
            *out++ = k < d.count ? d.digits[k] : '0';
        if (d.count > whole) {
            *out++ = '.';
            std::memcpy(out, d.digits + whole, size_t(d.count - whole));
            out += d.count - whole;
        }
    } else {
        *out++ = '.';
        for (int k = 0; k < -exponent - 1; ++k)
            *out++ = '0';
        std::memcpy(out, d.digits, size_t(d.count));
        out += d.count;
    }
    return out;
}

// True when the text of `d` reads back as a finite double.
bool readsBack(const DecimalDigits& d, int digits) {
    char text[48];
    const char* end = layOut(text, false, d, digits);
    return !scanNumber(std::string_view(text, size_t(end - text))).overflow;
}

} // namespace

// Returns the length, or -1 for a value that is not finite. No terminating null is written, and
// the callers here provide 32 bytes.
int writeNumber(char* out, double v, int digits) {
    if (!std::isfinite(v))
        return -1;
    digits = std::clamp(digits, 1, 17);
    char* end = out;
    // At 7 digits, 1234567 is written as it is, while 12345678 has too many digits and becomes
    // 1.234568E+07.
    const double magnitude = std::fabs(v);
    // Negative zero compares equal too and loses its sign.
    if (v == 0.0) {
        *end++ = '0';
    } else if (magnitude < powersOfTen[digits] && magnitude == std::floor(magnitude)) {
        // A whole number of no more digits than allowed: as it is.
        end = std::to_chars(out, out + 32, static_cast<long long>(v)).ptr;
    } else {
        DecimalDigits d = roundedDigits(magnitude, digits);
        // Rounding just below the largest double may round above it.
        if (d.exponent >= 308 && !readsBack(d, digits))
            d = shortestDigits(magnitude);
        end = layOut(out, v < 0, d, digits);
    }
    return int(end - out);
}

bool appendNumber(std::string& out, double v, int digits) {
    char text[32];
    const int length = writeNumber(text, v, digits);
    // `out` has not been touched yet, so a refused number leaves it as it was.
    if (length < 0)
        return false;
    out.append(text, length);
    return true;
}

std::optional<QString> formatNumber(double v, int digits) {
    char text[32];
    const int length = writeNumber(text, v, digits);
    if (length < 0)
        return std::nullopt;
    return QString::fromLatin1(text, length);
}

bool appendValue(std::string& out, const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty:
        // Success without a byte: the separators around it make the empty item.
        return true;
    case Value::Kind::Truth:
        out.append(v.isTrue() ? "#TRUE#" : "#FALSE#");
        return true;
    case Value::Kind::Single:
        // 7 digits is also the limit up to which the reader considers a weight for a single.
        return appendNumber(out, v.toDouble(), 7);
    case Value::Kind::Double:
        return appendNumber(out, v.toDouble(), 15);
    }
    return false;
}

// An empty Value gives an empty text; no result means a number that is not finite.
std::optional<QString> formatValue(const Value& v) {
    std::string bytes;
    if (!appendValue(bytes, v))
        return std::nullopt;
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

} // namespace qdv::files
