#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

class QPainter;

// The drawing operations of the plot surface since it was last cleared, in
// twips from the top-left corner. The same list paints the screen's retained
// image, an exported SVG or PDF and a test image, so all show the same chart.
// Lines and outlines are one logical pixel wide, points one logical pixel,
// text is drawn transparently with its top-left corner at the position.

namespace qdv {

constexpr double TwipsPerPixel = 15.0;

struct PlotOp {
    enum class Kind { Line, Circle, Point, Text };
    Kind kind = Kind::Line;
    QColor colour;
    // Line: (x1, y1)-(x2, y2). Circle: centre (x1, y1), radius x2.
    // Point and Text: (x1, y1).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
    QFont font;
};

class PlotDrawing {
public:
    void clear() { m_ops.clear(); }
    void add(PlotOp op) { m_ops.push_back(std::move(op)); }
    const std::vector<PlotOp>& ops() const { return m_ops; }

    // Paints every operation in order, in logical pixels of the painter.
    void paint(QPainter& painter) const;
    static void paintOp(QPainter& painter, const PlotOp& op);

    // The font with its size fixed in pixels, so that every device draws
    // text at the size the screen shows.
    static QFont pixelFont(const QFont& font);

private:
    std::vector<PlotOp> m_ops;
};

} // namespace qdv
