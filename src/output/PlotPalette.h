// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

// The classic 16-colour palette the plots are drawn in, the fixed swatch
// colours of the legend rows (light hues, not taken from the palette), and
// the colours a chart stands on, so that the palette stays readable on any
// desktop.

namespace qdv::output {

constexpr int PaletteSize = 16;
constexpr int LegendRows = 6;

// Palette entry 0..15; an index outside that range gives black.
QColor paletteColour(int index);

// Swatch of legend row 1..6; a row outside that range gives black.
QColor legendSwatchColour(int row);

// The WCAG contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// The contrast black strokes and texts need from what they are drawn on.
constexpr double ChartContrast = 4.5;

// The background and text colour of a chart drawn in the palette, from the
// window's colours: the window's own while black stands out from its
// background by ChartContrast, as on every light desktop; on a darker one
// (a dark colour scheme) a white background of the chart's own with black
// text, since the palette's dark hues would vanish on the window's.
struct ChartColours {
    QColor background;
    QColor text;
    bool ownBackground = false;
};
ChartColours chartColours(const QColor& window, const QColor& windowText);

// A colour that frames something on `background` with at least 3:1: the
// given text colour where it does, else black or white.
QColor frameColour(const QColor& background, const QColor& text);

} // namespace qdv::output
