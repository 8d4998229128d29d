// SPDX-License-Identifier: MIT
#include "output/PlotPalette.h"

#include <algorithm>
#include <cmath>

namespace qdv::output {

namespace {
// Supplies fixed colours by number and chooses others by measured contrast. The two lookups fall
// back on their first entry, black, while chartColours() and frameColour() decide through
// contrastRatio(), which compares the luminance() of both colours. No state is kept between calls.
constexpr QRgb Palette[PaletteSize] = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};
constexpr QRgb Swatches[LegendRows] = {
    qRgb(0, 0, 0),     qRgb(0, 0, 255), qRgb(0, 255, 0),
    qRgb(0, 255, 255), qRgb(255, 0, 0), qRgb(255, 0, 255),
};
} // namespace

QColor paletteColour(int index) {
    return QColor(index >= 0 && index < PaletteSize ? Palette[index] : Palette[0]);
}

QColor legendSwatchColour(int row) {
    // Rows count from 1 and the table from 0: row 6 reads Swatches[5].
    return QColor(row >= 1 && row <= LegendRows ? Swatches[row - 1] : Swatches[0]);
}

namespace {
// Relative luminance of an sRGB colour (WCAG 2).
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        // Undoes the sRGB curve, since the weights below apply to linear light: 0.5 becomes about
        // 0.214.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}
} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the lighter over the darker makes the argument order irrelevant, and 0.05 keeps the
    // divisor above zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ChartColours chartColours(const QColor& window, const QColor& windowText) {
    if (contrastRatio(Qt::black, window) >= ChartContrast)
        return {window, windowText, false};
    return {QColor(Qt::white), QColor(Qt::black), true};
}

QColor frameColour(const QColor& background, const QColor& text) {
    if (contrastRatio(text, background) >= 3.0)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The two ratios multiply to 21, so the larger is at least 4.58 and the promised 3:1 holds.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

} // namespace qdv::output
