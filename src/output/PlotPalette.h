#pragma once

#include <QColor>

// The classic 16-colour palette the plots are drawn in, and the fixed swatch
// colours of the legend rows (light hues, not taken from the palette).

namespace qdv {

constexpr int PaletteSize = 16;
constexpr int LegendRows = 6;

// Palette entry 0..15; an index outside that range gives black.
QColor paletteColour(int index);

// Swatch of legend row 1..6; a row outside that range gives black.
QColor legendSwatchColour(int row);

} // namespace qdv
