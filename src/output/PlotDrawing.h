// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;

// What has been drawn on the plot surface since it was last cleared: lines,
// circle outlines and discs, points and texts, in twips from the top-left corner, each
// in the colour (and, for a text, the font) current when it was drawn, and
// the quadrant cross. Lines and outlines are one logical pixel wide, points
// one logical pixel, texts are drawn transparently with their top-left
// corner at the position.
//
// It is kept compact, so that a thousand overlays cost little: operations
// that follow each other in one colour and font form a run that holds the
// colour and font once, and a run keeps its operations packed in one block.
// An operation at the position of the one before it does not repeat it, and
// a text of Latin-1 characters (most labels) keeps one byte for each. The
// cross is kept once: drawn again over older overlays it covers them just as
// its last drawing does, so only where it was drawn last matters for the
// picture (its earlier drawings are only counted, for ops()).
//
// It knows nothing of widgets; drawPlot() (PlotScene.h) paints it on any
// device, and PlotImage keeps it as the screen shows it.

namespace qdv::output {

constexpr double TwipsPerPixel = 15.0;

// One drawing operation, as handed in and as read back by ops().
struct PlotOp {
    enum class Kind { Line, Circle, Point, Text };
    Kind kind = Kind::Line;
    QColor colour;
    // Line: (x1, y1)-(x2, y2). Circle: centre (x1, y1), radius x2.
    // Point and Text: (x1, y1).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
    QFont font;
    // Circle: a disc filled in the colour, without an outline.
    bool filled = false;
};

class PlotDrawing {
public:
    PlotDrawing();

    // The colour of what is drawn from now on (black at first).
    void setColour(const QColor& colour);
    QColor colour() const;
    // The font of the texts drawn from now on; give it a pixel size
    // (pixelFont()) so every device draws it at the size the screen shows.
    void setFont(const QFont& font);
    const QFont& font() const { return m_font; }

    void line(double x1, double y1, double x2, double y2);
    void circle(double x, double y, double radius);
    // A disc filled in the current colour, without an outline; draw a circle
    // over it for one. A translucent colour lets what lies below show.
    void disc(double x, double y, double radius);
    // Lines through the points in order, kept as compactly as one point per
    // corner; ops() reads it back as one line per segment. Fewer than two
    // points draw nothing.
    void polyline(const std::vector<QPointF>& points);
    void point(double x, double y);
    // Nothing is drawn for an empty text.
    void text(double x, double y, const QString& text);
    // The black cross through the middle of a w x h surface: (w/2, 0)-(w/2, h)
    // and (0, h/2)-(w, h/2). The colour is black afterwards.
    void cross(double w, double h);
    // One operation in its own colour and font, which become the current ones.
    void add(const PlotOp& op);

    // Everything drawn vanishes and its memory is given back; the colour and
    // the font stay.
    void clear();
    bool isEmpty() const { return m_runs.empty(); }
    // Bytes held, for the memory goals.
    std::size_t memoryUsed() const;

    // Every operation in the order drawn, with the two lines of the cross
    // wherever it was drawn. Made on demand, for checks and inspection.
    std::vector<PlotOp> ops() const;

    // Paints the drawing, in logical pixels of the painter.
    void paint(QPainter& painter) const;
    // Smooth edges (antialiased) instead of the hard-edged pixels of the
    // classic surface, for a chart drawn for print or slides.
    void setSmooth(bool on) { m_smooth = on; }
    bool smooth() const { return m_smooth; }

    // A place in the drawing: what was drawn up to then.
    struct Position {
        std::uint32_t clears = 0; // how often the drawing had been cleared
        std::size_t run = 0;
        std::size_t offset = 0;
        std::uint16_t crosses = 0;
        bool operator==(const Position&) const = default;
    };
    Position end() const;
    // Paints only what was drawn after `since`, in the order drawn.
    void paintSince(QPainter& painter, const Position& since) const;

    // The font with its size fixed in pixels, so that every device draws
    // text at the size the screen shows.
    static QFont pixelFont(const QFont& font);

private:
    static constexpr std::uint32_t NoFont = 0xFFFFFFFFu;

    // Operations drawn one after another in one colour and font.
    struct Run {
        QRgb colour = 0;
        std::uint32_t font = NoFont;     // index into m_fonts, once it holds a text
        std::uint16_t crossesBefore = 0; // the cross was drawn this often just before it
        bool hasLines = false;
        bool hasPoints = false;
        std::vector<std::byte> data;
    };

    Run& newRun();
    Run& runFor(bool usesFont);
    std::uint32_t currentFont();
    void put(Run& run, PlotOp::Kind kind, double x, double y, bool variant = false,
             std::uint8_t flags = 0);
    static void putDouble(Run& run, double v);
    void paintRuns(QPainter& painter, const Position* since) const;
    void paintCross(QPainter& painter) const;
    void paintRun(QPainter& painter, const Run& run, std::size_t from, bool raster,
                  std::vector<double>& ascents) const;

    // A text kept in full in the drawing, where a text of the same hash
    // finds it (one per slot, the latest).
    struct KeptText {
        std::size_t hash = 0;
        qsizetype length = -1;
        std::uint32_t run = 0;
        std::size_t offset = 0; // of its length in the run
        bool latin1 = false;
    };
    bool keptTextIs(const KeptText& kept, const QString& text) const;

    std::vector<Run> m_runs;
    std::vector<QFont> m_fonts;
    std::array<KeptText, 64> m_keptTexts{};
    QRgb m_colour;
    QFont m_font;
    std::uint32_t m_fontIndex = NoFont; // m_font in m_fonts, once looked up
    // The one cross: its size and the run before which it was drawn last.
    double m_crossW = 0;
    double m_crossH = 0;
    bool m_hasCross = false;
    std::size_t m_lastCrossRun = 0;
    std::uint32_t m_clears = 0;
    // Position of the latest operation, which the next one may share.
    double m_lastX = 0;
    double m_lastY = 0;
    bool m_smooth = false;
};

} // namespace qdv::output
