// SPDX-License-Identifier: MIT
#include "files/CodePage.h"

#include <algorithm>
#include <array>

namespace qdv::files {

namespace {

// The characters of 0x80..0x9F; every other byte is the Latin-1 character
// of its number.
constexpr std::array<char16_t, 32> High = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

// One comparison tests both ends, as the unsigned subtraction wraps below 0x80: 0x41 gives a huge
// number, 0x9F gives 31 and passes, 0xA0 gives 32 and does not.
constexpr bool isHigh(unsigned code) {
    return code - 0x80 < High.size();
}

} // namespace

QString decode(std::string_view bytes) {
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        // A plain char may be signed, and 0x80 would then be negative instead of 128.
        const unsigned char b = static_cast<unsigned char>(c);
        *out++ = QChar(isHigh(b) ? High[b - 0x80] : char16_t(b));
    }
    return text;
}

// Appends one byte per UTF-16 unit to what out already holds. On a character without a byte it
// returns false with out as long as before, so the caller keeps its earlier text.
bool encodeTo(std::string& out, QStringView text) {
    const size_t start = out.size();
    out.resize(start + size_t(text.size()));
    char* p = out.data() + start;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x100 && !isHigh(c)) {
            *p++ = char(c);
            continue;
        }
        // The five undefined bytes are found here as themselves.
        const auto found = std::find(High.begin(), High.end(), c);
        // Half of a surrogate pair ends here too, so characters beyond U+FFFF are refused.
        if (found == High.end()) {
            out.resize(start);
            return false;
        }
        *p++ = char(0x80 + (found - High.begin()));
    }
    return true;
}

} // namespace qdv::files
