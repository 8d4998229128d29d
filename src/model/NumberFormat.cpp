#include "model/NumberFormat.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qdv {

namespace {

// Shortest decimal text with at most 15 significant digits, no exponent for
// the magnitudes the program meets.
QString plainDecimal(double v) {
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e')))
        s = QString::number(v, 'f', 15);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

} // namespace

QString str(double v) {
    const bool negative = v < 0;
    QString digits = plainDecimal(std::fabs(v));
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

double val(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QByteArray number;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number += text[i++].toLatin1();
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        number += text[i++].toLatin1();
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        number += '.';
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            number += text[i++].toLatin1();
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < n && (text[i].toLower() == QLatin1Char('e') || text[i].toLower() == QLatin1Char('d'))) {
        QByteArray exponent = "e";
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            exponent += text[j++].toLatin1();
        bool expDigits = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            exponent += text[j++].toLatin1();
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    const double v = std::strtod(number.constData(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

std::optional<qint16> round16(double v) {
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v); // default rounding mode: halves to even
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(r);
}

double intPart(double v) {
    return std::floor(v);
}

QString format(double v, const QString& pattern) {
    const int point = pattern.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    const int minDigits = int(integerPart.count(QLatin1Char('0')));
    const bool grouped = integerPart.contains(QLatin1Char(','));

    if (!std::isfinite(v))
        return QString::number(v);

    // Round once, on the decimal text of 15 significant digits, so that 1.005
    // behaves as written and 0.1249951 does not round up twice.
    const double magnitude = std::fabs(v);
    int places = decimals + 3;
    if (magnitude > 0) {
        const int exponent = int(std::floor(std::log10(magnitude)));
        // Far below the last shown place a value only rounds to zero.
        places = std::clamp(14 - exponent, decimals, decimals + 20);
    }
    const int length = std::snprintf(nullptr, 0, "%.*f", places, magnitude);
    QByteArray text(length, '\0');
    std::snprintf(text.data(), size_t(length) + 1, "%.*f", places, magnitude);
    // Round half away from zero at 'decimals'.
    const int dot = int(text.indexOf('.'));
    QByteArray kept = text.left(dot) + text.mid(dot + 1, decimals);
    const QByteArray rest = text.mid(dot + 1 + decimals);
    bool roundUp = !rest.isEmpty() && rest[0] >= '5';
    if (roundUp) {
        int k = int(kept.size()) - 1;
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
        for (int pos = int(whole.size()) - 3; pos > 0; pos -= 3)
            whole.insert(pos, ',');
    }
    QString result = QString::fromLatin1(whole);
    if (decimals > 0)
        result += QLatin1Char('.') + QString::fromLatin1(fraction);
    const bool allZero = !kept.contains('1') && !kept.contains('2') && !kept.contains('3') &&
                         !kept.contains('4') && !kept.contains('5') && !kept.contains('6') &&
                         !kept.contains('7') && !kept.contains('8') && !kept.contains('9');
    if (v < 0 && !allZero)
        result.prepend(QLatin1Char('-'));
    return result;
}

} // namespace qdv
