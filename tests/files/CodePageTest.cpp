// SPDX-License-Identifier: MIT
#include "files/CodePage.h"

#include <gtest/gtest.h>

#include <string>

using namespace qdv::files;

namespace {

// Windows-1252 as the published mapping table gives it (CP1252.TXT of the
// Unicode Consortium): the Latin-1 character of the byte's number for
// 0x00..0x7F and 0xA0..0xFF, and these for 0x80..0x9F. The table leaves
// five bytes undefined; they are kept as the control characters of the same
// number.
constexpr char16_t High[32] = {
    0x20AC, // 0x80 EURO SIGN
    0x0081, // 0x81 undefined
    0x201A, // 0x82 SINGLE LOW-9 QUOTATION MARK
    0x0192, // 0x83 LATIN SMALL LETTER F WITH HOOK
    0x201E, // 0x84 DOUBLE LOW-9 QUOTATION MARK
    0x2026, // 0x85 HORIZONTAL ELLIPSIS
    0x2020, // 0x86 DAGGER
    0x2021, // 0x87 DOUBLE DAGGER
    0x02C6, // 0x88 MODIFIER LETTER CIRCUMFLEX ACCENT
    0x2030, // 0x89 PER MILLE SIGN
    0x0160, // 0x8A LATIN CAPITAL LETTER S WITH CARON
    0x2039, // 0x8B SINGLE LEFT-POINTING ANGLE QUOTATION MARK
    0x0152, // 0x8C LATIN CAPITAL LIGATURE OE
    0x008D, // 0x8D undefined
    0x017D, // 0x8E LATIN CAPITAL LETTER Z WITH CARON
    0x008F, // 0x8F undefined
    0x0090, // 0x90 undefined
    0x2018, // 0x91 LEFT SINGLE QUOTATION MARK
    0x2019, // 0x92 RIGHT SINGLE QUOTATION MARK
    0x201C, // 0x93 LEFT DOUBLE QUOTATION MARK
    0x201D, // 0x94 RIGHT DOUBLE QUOTATION MARK
    0x2022, // 0x95 BULLET
    0x2013, // 0x96 EN DASH
    0x2014, // 0x97 EM DASH
    0x02DC, // 0x98 SMALL TILDE
    0x2122, // 0x99 TRADE MARK SIGN
    0x0161, // 0x9A LATIN SMALL LETTER S WITH CARON
    0x203A, // 0x9B SINGLE RIGHT-POINTING ANGLE QUOTATION MARK
    0x0153, // 0x9C LATIN SMALL LIGATURE OE
    0x009D, // 0x9D undefined
    0x017E, // 0x9E LATIN SMALL LETTER Z WITH CARON
    0x0178, // 0x9F LATIN CAPITAL LETTER Y WITH DIAERESIS
};

char16_t published(int byte) {
    return byte >= 0x80 && byte <= 0x9F ? High[byte - 0x80] : char16_t(byte);
}

TEST(CodePage, EveryByteReadsAsItsCharacterAndIsWrittenBackAsItself) {
    std::string bytes;
    QString characters;
    for (int b = 0; b < 256; ++b) {
        bytes += char(b);
        characters += QChar(published(b));
    }
    const QString read = decode(bytes);
    ASSERT_EQ(read.size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(read[b].unicode(), published(b)) << "byte " << std::hex << b;

    std::string written = "kept ";
    ASSERT_TRUE(encodeTo(written, characters));
    EXPECT_EQ(written, "kept " + bytes);
    // One at a time, so that a wrong byte is named.
    for (int b = 0; b < 256; ++b) {
        std::string one;
        ASSERT_TRUE(encodeTo(one, QString(QChar(published(b))))) << "byte " << std::hex << b;
        EXPECT_EQ(one, std::string(1, char(b))) << "byte " << std::hex << b;
    }
}

TEST(CodePage, CharactersWithoutAByteAreRefusedAndNothingIsWritten) {
    // Of the control characters U+0080..U+009F only the five that stand for
    // the undefined bytes have one.
    for (char16_t c = 0x80; c <= 0x9F; ++c) {
        const bool undefinedByte = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        std::string out;
        EXPECT_EQ(encodeTo(out, QString(QChar(c))), undefinedByte) << std::hex << int(c);
    }
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"a letter beyond Latin-1", QStringLiteral("a\u0100b")},
        {"the replacement character", QStringLiteral("\uFFFD")},
        {"a sign next to the euro's", QStringLiteral("\u20AC\u20AD")},
        {"a character beyond the first plane", QStringLiteral("x \U0001F680")},
        {"a text ending in one", QStringLiteral("caf\u00E9 \u2122 \u4E2D")},
    };
    for (const auto& c : cases) {
        std::string out = "kept";
        EXPECT_FALSE(encodeTo(out, c.text)) << c.name;
        EXPECT_EQ(out, "kept") << c.name;
    }
}

} // namespace
