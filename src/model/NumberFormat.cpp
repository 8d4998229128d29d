// SPDX-License-Identifier: MIT
#include "model/NumberFormat.h"

#include <QByteArray>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

// Everything here goes through std::to_chars and std::from_chars, which never
// look at the locale; the C library's printf and strtod families follow the
// process locale that Qt sets from the environment, and must not be used for
// a shown or stored number.

namespace qdv {

namespace {

constexpr bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Characters of either text kind, as UTF-16 code units (bytes unsigned).
inline char16_t unit(const char* s, qsizetype i) {
    return char16_t(static_cast<unsigned char>(s[i]));
}
inline char16_t unit(const QChar* s, qsizetype i) {
    return s[i].unicode();
}

template <typename Char> ScannedNumber scanText(const Char* s, qsizetype n, Precision precision) {
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (unit(s, i) == u'+' || unit(s, i) == u'-')) {
        negative = unit(s, i) == u'-';
        ++i;
    }
    const qsizetype intStart = i;
    while (i < n && isDigit(unit(s, i)))
        ++i;
    const qsizetype intEnd = i;
    bool point = false;
    qsizetype fracStart = i;
    qsizetype fracEnd = i;
    if (i < n && unit(s, i) == u'.') {
        point = true;
        fracStart = ++i;
        while (i < n && isDigit(unit(s, i)))
            ++i;
        fracEnd = i;
    }
    if (intEnd == intStart && fracEnd == fracStart)
        return {};

    // An exponent counts only with digits: "2e" is the number 2 and an "e".
    qsizetype expStart = 0;
    qsizetype expEnd = 0;
    bool expNegative = false;
    if (i < n) {
        const char16_t e = unit(s, i);
        if (e == u'e' || e == u'E' || e == u'd' || e == u'D') {
            qsizetype j = i + 1;
            if (j < n && (unit(s, j) == u'+' || unit(s, j) == u'-')) {
                expNegative = unit(s, j) == u'-';
                ++j;
            }
            const qsizetype digitsStart = j;
            while (j < n && isDigit(unit(s, j)))
                ++j;
            if (j > digitsStart) {
                expStart = digitsStart;
                expEnd = j;
                i = j;
            }
        }
    }

    ScannedNumber out;
    out.length = i;

    // Significant digits, and the decimal exponent of the first of them.
    qsizetype fracKept = fracEnd;
    while (fracKept > fracStart && unit(s, fracKept - 1) == u'0')
        --fracKept;
    qsizetype firstInt = intStart;
    while (firstInt < intEnd && unit(s, firstInt) == u'0')
        ++firstInt;
    long long exponent = 0;
    for (qsizetype k = expStart; k < expEnd && exponent < 1000000; ++k)
        exponent = exponent * 10 + (unit(s, k) - u'0');
    if (expNegative)
        exponent = -exponent;
    long long leading = 0; // decimal exponent of the first significant digit
    bool zero = false;
    if (firstInt < intEnd) {
        out.digits =
            int(std::min<qsizetype>((intEnd - firstInt) + (fracKept - fracStart), 1 << 30));
        leading = (intEnd - firstInt - 1) + exponent;
    } else {
        qsizetype firstFrac = fracStart;
        while (firstFrac < fracKept && unit(s, firstFrac) == u'0')
            ++firstFrac;
        out.digits = int(std::min<qsizetype>(fracKept - firstFrac, 1 << 30));
        zero = firstFrac == fracKept;
        leading = -(firstFrac - fracStart + 1) + exponent;
    }
    if (zero) {
        out.value = negative ? -0.0 : 0.0;
        return out;
    }

    // Whole numbers of up to 15 digits are exact in either precision.
    if (!point && expEnd == expStart && intEnd - firstInt <= 15) {
        long long whole = 0;
        for (qsizetype k = firstInt; k < intEnd; ++k)
            whole = whole * 10 + (unit(s, k) - u'0');
        if (negative)
            whole = -whole;
        out.value = precision == Precision::Single ? double(float(whole)) : double(whole);
        return out;
    }

    // The plain form from_chars reads: "-", digits, ".", digits, "e-", digits.
    char local[64];
    std::string large;
    char* plain = local;
    if (i + 2 > qsizetype(sizeof local)) {
        large.resize(size_t(i) + 2);
        plain = large.data();
    }
    char* end = plain;
    if (negative)
        *end++ = '-';
    for (qsizetype k = intStart; k < intEnd; ++k)
        *end++ = char(unit(s, k));
    if (point) {
        *end++ = '.';
        for (qsizetype k = fracStart; k < fracEnd; ++k)
            *end++ = char(unit(s, k));
    }
    if (expEnd > expStart) {
        *end++ = 'e';
        if (expNegative)
            *end++ = '-';
        for (qsizetype k = expStart; k < expEnd; ++k)
            *end++ = char(unit(s, k));
    }

    std::from_chars_result r;
    if (precision == Precision::Single) {
        float f = 0;
        r = std::from_chars(plain, end, f);
        out.value = f;
    } else {
        double d = 0;
        r = std::from_chars(plain, end, d);
        out.value = d;
    }
    if (r.ec == std::errc::result_out_of_range) {
        // Too large, or so small that it rounds to zero.
        out.overflow = leading > 0;
        out.value = out.overflow || !negative ? 0.0 : -0.0;
    } else if (r.ec != std::errc()) {
        return {};
    }
    return out;
}

DecimalDigits digitsOf(const char* text, const char* end) {
    // "d.ddde+XX" or "de-XX"
    DecimalDigits d;
    if (!end)
        end = text + std::strlen(text);
    const char* p = text;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.' && d.count < int(sizeof d.digits))
            d.digits[d.count++] = *p;
    }
    if (p < end) {
        int exponent = 0;
        std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
        d.exponent = exponent;
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    if (d.count == 1 && d.digits[0] == '0')
        d.exponent = 0;
    return d;
}

// The exact value of a finite v > 0 as m x 2^q with m odd.
void binaryParts(double v, std::uint64_t& m, int& q) {
    int e = 0;
    const double fraction = std::frexp(v, &e);
    m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    q = e - 53;
    while ((m & 1) == 0) {
        m >>= 1;
        ++q;
    }
}

int decimalLength(std::uint64_t t) {
    int n = 1;
    while (t >= 10) {
        t /= 10;
        ++n;
    }
    return n;
}

// Whether the exact decimal value of v > 0 has at most n significant digits.
bool atMostSignificant(double v, int n) {
    std::uint64_t m = 0;
    int q = 0;
    binaryParts(v, m, q);
    std::uint64_t t = m;
    if (q >= 0) {
        if (q >= 64 - int(std::bit_width(m))) {
            // An integer beyond 64 bits: its own digits tell.
            std::string whole(320, '\0');
            const auto r = std::to_chars(whole.data(), whole.data() + whole.size(), v,
                                         std::chars_format::fixed, 0);
            whole.resize(size_t(r.ptr - whole.data()));
            while (whole.size() > 1 && whole.back() == '0')
                whole.pop_back();
            return int(whole.size()) <= n;
        }
        t = m << q;
        while (t % 10 == 0)
            t /= 10;
    } else {
        // m / 2^j is m x 5^j / 10^j, and m x 5^j ends in 5.
        for (int k = 0; k < -q; ++k) {
            if (t > std::numeric_limits<std::uint64_t>::max() / 5)
                return false;
            t *= 5;
        }
    }
    return decimalLength(t) <= n;
}

// Adds one to the last digit of a decimal text ("0.0149" -> "0.0150",
// "9.99" -> "10.00").
void roundUp(std::string& text) {
    for (size_t k = text.size(); k-- > 0;) {
        if (text[k] == '.')
            continue;
        if (text[k] != '9') {
            ++text[k];
            return;
        }
        text[k] = '0';
    }
    text.insert(text.begin(), '1');
}

// |v| with `places` decimals, halves away from zero.
std::string fixedRounded(double magnitude, int places) {
    std::string text(340 + size_t(places), '\0');
    auto r = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                           std::chars_format::fixed, places + 1);
    text.resize(size_t(r.ptr - text.data()));
    const char next = text.back();
    text.pop_back();
    if (places == 0)
        text.pop_back(); // the point
    std::uint64_t m = 0;
    int q = 0;
    if (magnitude > 0)
        binaryParts(magnitude, m, q);
    // Digits beyond the next one, where it is 5, decide; only an exact half
    // (nothing beyond) goes up where to_chars would go to the even digit.
    if (next > '5' || (next == '5' && magnitude > 0 && (q >= 0 || -q <= places + 1))) {
        roundUp(text);
    } else if (next == '5') {
        text.assign(340 + size_t(places), '\0');
        r = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                          std::chars_format::fixed, places);
        text.resize(size_t(r.ptr - text.data()));
    }
    return text;
}

// Plain decimal of a non-negative value with 15 significant digits, no
// exponent; beyond the magnitudes where that stays readable, 15 decimals.
QString plainDecimal(double magnitude) {
    const DecimalDigits d = roundedDigits(magnitude, 15);
    QString s;
    if (d.exponent < -4 || d.exponent >= 15) {
        std::string fixed = fixedRounded(magnitude, 15);
        while (fixed.back() == '0')
            fixed.pop_back();
        if (fixed.back() == '.')
            fixed.pop_back();
        return QString::fromLatin1(fixed.data(), qsizetype(fixed.size()));
    }
    if (d.exponent >= 0) {
        const int whole = d.exponent + 1;
        for (int k = 0; k < whole; ++k)
            s += QLatin1Char(k < d.count ? d.digits[k] : '0');
        if (d.count > whole) {
            s += QLatin1Char('.');
            s += QLatin1String(d.digits + whole, d.count - whole);
        }
    } else {
        s = QStringLiteral("0.") + QString(-d.exponent - 1, QLatin1Char('0')) +
            QLatin1String(d.digits, d.count);
    }
    return s;
}

QString notFinite(double v) {
    if (std::isnan(v))
        return QStringLiteral("nan");
    return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

} // namespace

ScannedNumber scanNumber(QStringView text, Precision precision) {
    return scanText(text.data(), text.size(), precision);
}

ScannedNumber scanNumber(std::string_view text, Precision precision) {
    return scanText(text.data(), qsizetype(text.size()), precision);
}

DecimalDigits roundedDigits(double v, int precision) {
    precision = std::clamp(precision, 1, 17);
    const double magnitude = std::fabs(v);
    if (magnitude == 0)
        return digitsOf("0", nullptr);
    // One digit more than kept, correctly rounded: "d.ddd5e-07".
    char longer[48];
    auto r = std::to_chars(longer, longer + sizeof longer, magnitude, std::chars_format::scientific,
                           precision);
    const char* e = std::find(longer, r.ptr, 'e');
    const char next = e[-1];
    if (next == '5' && !atMostSignificant(magnitude, precision + 1)) {
        // Not an exact half: to_chars rounds it the right way.
        char buffer[48];
        r = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                          precision - 1);
        return digitsOf(buffer, r.ptr);
    }
    // Halves away from zero, as the format patterns round.
    std::string kept(longer, size_t(e - 1 - longer));
    if (precision == 1)
        kept.pop_back(); // the point
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), r.ptr, exponent);
    if (next >= '5') {
        roundUp(kept);
        if (kept.size() > size_t(precision) + (precision > 1)) {
            // 9.99 became 10.00
            ++exponent;
            kept.pop_back();
            if (precision > 1) {
                kept.erase(2, 1);
                kept.insert(1, 1, '.');
            }
        }
    }
    DecimalDigits d;
    for (const char c : kept)
        if (c != '.')
            d.digits[d.count++] = c;
    d.exponent = exponent;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

DecimalDigits shortestDigits(double v) {
    char buffer[48];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific);
    return digitsOf(buffer, r.ptr);
}

QString str(double v) {
    if (!std::isfinite(v))
        return (v < 0 ? QString() : QStringLiteral(" ")) + notFinite(v);
    const bool negative = v < 0;
    QString digits = plainDecimal(std::fabs(v));
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

double val(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const ScannedNumber n = scanNumber(QStringView(text).mid(i));
    return n.overflow ? 0.0 : n.value;
}

std::optional<qint16> round16(double v) {
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v); // default rounding mode: halves to even
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(r);
}

int startPosition(double stored, int lo, int hi) {
    if (!(stored > 0.0))
        return lo;
    const auto rounded = round16(stored);
    if (!rounded)
        return hi;
    return std::clamp<int>(*rounded, lo, hi);
}

double intPart(double v) {
    return std::floor(v);
}

QString format(double v, const QString& pattern) {
    // A share in hundredths: "0%" shows 0.333 as "33%".
    if (pattern.endsWith(QLatin1Char('%')))
        return format(v * 100.0, pattern.chopped(1)) + QLatin1Char('%');
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    const int minDigits = int(integerPart.count(QLatin1Char('0')));
    const bool grouped = integerPart.contains(QLatin1Char(','));

    if (!std::isfinite(v))
        return notFinite(v);

    // Round once, on the decimal text of 15 significant digits, so that 1.005
    // behaves as written and 0.1249951 does not round up twice.
    const double magnitude = std::fabs(v);
    int places = decimals + 3;
    if (magnitude > 0) {
        const int exponent = int(std::floor(std::log10(magnitude)));
        // Far below the last shown place a value only rounds to zero.
        places = std::clamp(14 - exponent, decimals, decimals + 20);
    }
    std::string fixed(330 + size_t(places), '\0');
    const auto r = std::to_chars(fixed.data(), fixed.data() + fixed.size(), magnitude,
                                 std::chars_format::fixed, places);
    const QByteArray text(fixed.data(), qsizetype(r.ptr - fixed.data()));
    // Round half away from zero at 'decimals'.
    const qsizetype dot = text.indexOf('.');
    QByteArray kept = dot < 0 ? text : text.left(dot) + text.mid(dot + 1, decimals);
    const QByteArray rest = dot < 0 ? QByteArray() : text.mid(dot + 1 + decimals);
    const bool roundUp = !rest.isEmpty() && rest[0] >= '5';
    if (roundUp) {
        qsizetype k = kept.size() - 1;
        while (k >= 0) {
            if (kept[k] == '9') {
                kept[k] = '0';
                --k;
            } else {
                kept[k] = char(kept[k] + 1);
                break;
            }
        }
        if (k < 0)
            kept.prepend('1');
    }
    QByteArray whole = kept.left(kept.size() - decimals);
    const QByteArray fraction = kept.right(decimals);
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove(0, 1);
    if (whole == "0" && minDigits == 0)
        whole.clear();
    while (whole.size() < minDigits)
        whole.prepend('0');
    if (grouped) {
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
            whole.insert(pos, ',');
    }
    QString result = QString::fromLatin1(whole);
    if (decimals > 0)
        result += QLatin1Char('.') + QString::fromLatin1(fraction);
    const bool allZero = std::all_of(kept.cbegin(), kept.cend(), [](char c) { return c == '0'; });
    if (v < 0 && !allZero)
        result.prepend(QLatin1Char('-'));
    return result;
}

} // namespace qdv
