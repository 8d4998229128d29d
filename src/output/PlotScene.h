// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotDrawing.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

// The whole plot as the main window shows it, without any widget: the
// drawing (PlotDrawing), the background, and the labels that stand on the
// surface: the quadrant marks and the axis texts. The window's own label
// controls show these texts; print and export paint them from here, so
// nothing is read back from the window.
//
// drawPlot() is the one routine that paints it, on the screen's retained
// image (PlotImage), a printer, a PDF or SVG file, or a PNG image.

namespace qdv::output {

// A text or a picture standing on the surface.
struct PlotLabel {
    QString name;       // the control's name, e.g. "Bezeichnung4"
    QString text;       // empty for a picture
    QImage picture;     // null for a text
    QPointF topLeft;    // design position, twips
    QSizeF pictureSize; // twips; a text takes the size of its text
    Qt::Alignment alignment = Qt::AlignLeft;
    QFont font; // for a text: with a pixel size (PlotDrawing::pixelFont)
    // For a right-aligned text, the width of its design text in pixels: its
    // right edge stays at left + that width whatever text it shows.
    double designWidth = 0;
};

enum class PlotPart {
    Background = 0x1, // the window colour over the area
    Drawing = 0x2,    // what PlotDrawing holds
    Labels = 0x4,     // marks and axis texts, over the drawing
};
Q_DECLARE_FLAGS(PlotParts, PlotPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(PlotParts)
constexpr PlotParts AllPlotParts = PlotParts(0x7);

class PlotScene {
public:
    PlotDrawing& drawing() { return m_drawing; }
    const PlotDrawing& drawing() const { return m_drawing; }

    // A label at its design place; its text now is its design text.
    void addLabel(PlotLabel label);
    // Every label goes, for a chart that sets its texts afresh in another font.
    void clearLabels() { m_labels.clear(); }
    // False when there is no label of that name.
    bool setLabelText(const QString& name, const QString& text);
    const PlotLabel* label(const QString& name) const;
    const std::vector<PlotLabel>& labels() const { return m_labels; }
    // Where a label stands, in logical pixels: a text as wide and high as it
    // needs, a right-aligned one ending at its design right edge.
    static QRectF labelRect(const PlotLabel& label);

    void setBackground(const QColor& colour) { m_background = colour; }
    QColor background() const { return m_background; }
    // The colour of the labels' texts.
    void setTextColour(const QColor& colour) { m_textColour = colour; }
    QColor textColour() const { return m_textColour; }

private:
    PlotDrawing m_drawing;
    std::vector<PlotLabel> m_labels;
    QColor m_background = Qt::white;
    QColor m_textColour = Qt::black;
};

// Paints the parts of the scene in the painter's logical pixels (15 twips a
// pixel), clipped to `area`. Raster devices get the exact pixels of the
// screen; vector devices (printer, PDF, SVG) the same picture with each
// run of one colour drawn under one pen.
void drawPlot(QPainter& painter, const PlotScene& scene, const QRectF& area,
              PlotParts parts = AllPlotParts);

// A painter just begun on an image of a pixel ratio below 1 paints it as if
// it were 1 (Qt applies only ratios from 1 up): this scales it to `ratio`,
// the image's, so that logical pixels fill the image at every ratio.
void paintAtPixelRatio(QPainter& painter, qreal ratio);

} // namespace qdv::output
