#include "output/PlotPalette.h"

namespace qdv {

namespace {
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
    return QColor(row >= 1 && row <= LegendRows ? Swatches[row - 1] : Swatches[0]);
}

} // namespace qdv
