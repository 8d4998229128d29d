// SPDX-License-Identifier: MIT
#include "output/PlotDrawing.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace qdv::output {

namespace {

// Each operation is a kind byte, its position unless it shares the one of
// the operation before (SamePlace), then what the kind needs: a line its end
// (two doubles), a circle its radius, a text its length (seven bits a byte,
// the high bit set where another byte follows) and its characters. Variant
// marks a circle as a filled disc, a line that starts where the line before
// it in the run ended (a polyline's segment, which keeps no position of its
// own), and a text of Latin-1 characters, kept one byte each; any other text
// keeps its UTF-16 units at an even offset. Labels are mostly Latin-1, so a
// long one costs half of what UTF-16 would. A text drawn before in the
// drawing (an overlay of the same SBUs) is kept once: Repeat marks one that
// holds only where the first is, its run and the offset of its length.
constexpr std::uint8_t KindMask = 0x07;
constexpr std::uint8_t Repeat = 0x20;
constexpr std::uint8_t Variant = 0x40;
// Both flags lie outside KindMask, so they can be combined freely: a disc at the place of the
// operation before carries 0xC0 beside its kind.
constexpr std::uint8_t SamePlace = 0x80;

std::size_t readCount(const std::vector<std::byte>& data, std::size_t& at) {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = std::to_integer<std::uint8_t>(data[at++]);
        n |= std::size_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return n;
    }
}

void putCount(std::vector<std::byte>& data, std::size_t n) {
    do {
        data.push_back(std::byte(std::uint8_t((n & 0x7F) | (n > 0x7F ? 0x80 : 0))));
        n >>= 7;
    } while (n);
}

// One operation as RunReader decodes it. For a text, exactly one of `text` and `latin1` is set,
// and it points into the run's bytes: it is valid only while the run is neither changed nor freed.
struct Item {
    PlotOp::Kind kind = PlotOp::Kind::Line;
    std::size_t offset = 0; // where it starts in its run
    double x = 0, y = 0;
    double x2 = 0, y2 = 0;        // line end; circle radius in x2
    const QChar* text = nullptr;  // a UTF-16 text
    const char* latin1 = nullptr; // or a Latin-1 one
    qsizetype length = 0;
    bool filled = false;

    // The text in `scratch`, which keeps its room for the next one.
    const QString& textIn(QString& scratch) const {
        // Shares the run's characters without copying them, so the string must not outlive the
        // run.
        if (!latin1)
            return scratch = QString::fromRawData(text, length);
        scratch.resize(length); // a raw or shared text is copied first
        QChar* out = scratch.data();
        // The cast to uchar keeps characters above 0x7F from turning negative: byte 0xE9 becomes
        // U+00E9.
        for (qsizetype i = 0; i < length; ++i)
            out[i] = QChar(uchar(latin1[i]));
        return scratch;
    }
    // A copy of its own, for ops(), whose result may outlive the runs.
    QString textCopy() const {
        return latin1 ? QString::fromLatin1(latin1, length) : QString(text, length);
    }
};

// Reads one run; `runs` are the drawing's runs, where a repeated text is.
template <class Runs> class RunReader {
public:
    RunReader(const std::vector<std::byte>& data, const Runs& runs) : m_data(data), m_runs(runs) {}

    bool next(Item& item) {
        if (m_at >= m_data.size())
            return false;
        item.offset = m_at;
        const auto head = std::to_integer<std::uint8_t>(m_data[m_at++]);
        item.kind = PlotOp::Kind(head & KindMask);
        const bool variant = head & Variant;
        if (item.kind == PlotOp::Kind::Line && variant) {
            m_x = m_lineEndX;
            m_y = m_lineEndY;
        } else if (!(head & SamePlace)) {
            m_x = number();
            m_y = number();
        }
        item.x = m_x;
        item.y = m_y;
        item.filled = false;
        switch (item.kind) {
        case PlotOp::Kind::Line:
            item.x2 = m_lineEndX = number();
            item.y2 = m_lineEndY = number();
            break;
        case PlotOp::Kind::Circle:
            item.x2 = number();
            item.filled = variant;
            break;
        case PlotOp::Kind::Point:
            break;
        case PlotOp::Kind::Text:
            if (head & Repeat) {
                const std::size_t run = readCount(m_data, m_at);
                std::size_t at = readCount(m_data, m_at);
                readText(m_runs[run].data, at, variant, item);
            } else {
                readText(m_data, m_at, variant, item);
            }
            break;
        }
        return true;
    }

private:
    // The text whose length starts at `at` in `data`; `at` goes past it.
    static void readText(const std::vector<std::byte>& data, std::size_t& at, bool latin1,
                         Item& item) {
        const std::size_t length = readCount(data, at);
        item.length = qsizetype(length);
        if (latin1) {
            item.text = nullptr;
            item.latin1 = reinterpret_cast<const char*>(data.data() + at);
            at += length;
        } else {
            at += at % 2;
            item.latin1 = nullptr;
            item.text = reinterpret_cast<const QChar*>(data.data() + at);
            at += length * sizeof(QChar);
        }
    }

    // Copied out with memcpy because a double can start at any offset, where reading it through a
    // cast pointer would be misaligned.
    double number() {
        double v = 0;
        std::memcpy(&v, m_data.data() + m_at, sizeof v);
        m_at += sizeof v;
        return v;
    }

    const std::vector<std::byte>& m_data;
    const Runs& m_runs;
    std::size_t m_at = 0;
    double m_x = 0;
    double m_y = 0;
    double m_lineEndX = 0;
    double m_lineEndY = 0;
};

// `bytes` must not point into `data` itself, since the insertion may move its storage.
void append(std::vector<std::byte>& data, const void* bytes, std::size_t size) {
    const auto* from = static_cast<const std::byte*>(bytes);
    data.insert(data.end(), from, from + size);
}

QPointF pixels(double x, double y) {
    return QPointF(x / TwipsPerPixel, y / TwipsPerPixel);
}

} // namespace

PlotDrawing::PlotDrawing() : m_colour(qRgb(0, 0, 0)) {}

// Only notes the colour. Runs already written keep theirs, and runFor() compares when the next
// operation comes.
void PlotDrawing::setColour(const QColor& colour) {
    m_colour = colour.rgba();
}

QColor PlotDrawing::colour() const {
    return QColor::fromRgba(m_colour);
}

// A new font just drops the known index. It enters m_fonts when a text is first drawn with it, so
// fonts that are set but never used take no room.
void PlotDrawing::setFont(const QFont& font) {
    if (font == m_font)
        return;
    m_font = font;
    m_fontIndex = NoFont;
}

// Finds the current font's index, adding the font only when no equal one is stored. Going back to
// an earlier font thus reuses its entry. The result is kept until setFont() or clear() resets it.
std::uint32_t PlotDrawing::currentFont() {
    if (m_fontIndex != NoFont)
        return m_fontIndex;
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == m_font)
            return m_fontIndex = std::uint32_t(i);
    m_fonts.push_back(m_font);
    return m_fontIndex = std::uint32_t(m_fonts.size() - 1);
}

// Adding to m_runs may move the runs, so a Run reference taken earlier must not be used after this
// call.
PlotDrawing::Run& PlotDrawing::newRun() {
    if (!m_runs.empty())
        m_runs.back().data.shrink_to_fit(); // it is complete
    m_runs.emplace_back();
    m_runs.back().colour = m_colour;
    return m_runs.back();
}

// Gives the run the next operation goes into. Only the last run is ever extended, so the drawing
// order holds. A red circle and a red text share a run; a red text in another font starts a second
// one.
PlotDrawing::Run& PlotDrawing::runFor(bool usesFont) {
    if (!m_runs.empty()) {
        Run& last = m_runs.back();
        if (last.data.empty()) { // only the cross so far: it takes any style
            last.colour = m_colour;
            if (usesFont)
                last.font = currentFont();
            return last;
        }
        if (last.colour == m_colour) {
            if (!usesFont)
                return last;
            const std::uint32_t font = currentFont();
            // A run without a font so far takes this one, because its earlier operations need
            // none.
            if (last.font == NoFont || last.font == font) {
                last.font = font;
                return last;
            }
        }
    }
    Run& run = newRun();
    if (usesFont)
        run.font = currentFont();
    return run;
}

void PlotDrawing::put(Run& run, PlotOp::Kind kind, double x, double y, bool variant,
                      std::uint8_t flags) {
    const bool same = !run.data.empty() && x == m_lastX && y == m_lastY;
    const auto head =
        std::uint8_t(std::uint8_t(kind) | (same ? SamePlace : 0) | (variant ? Variant : 0) | flags);
    run.data.push_back(std::byte(head));
    if (!same) {
        putDouble(run, x);
        putDouble(run, y);
        m_lastX = x;
        m_lastY = y;
    }
}

// Stored as the bytes lie in memory, with no alignment; RunReader::number() reads them back the
// same way.
void PlotDrawing::putDouble(Run& run, double v) {
    append(run.data, &v, sizeof v);
}

void PlotDrawing::line(double x1, double y1, double x2, double y2) {
    Run& run = runFor(false);
    put(run, PlotOp::Kind::Line, x1, y1);
    putDouble(run, x2);
    putDouble(run, y2);
    // paintRun() chooses the pen's cap by this flag and by hasPoints.
    run.hasLines = true;
}

void PlotDrawing::circle(double x, double y, double radius) {
    Run& run = runFor(false);
    put(run, PlotOp::Kind::Circle, x, y);
    putDouble(run, radius);
}

void PlotDrawing::disc(double x, double y, double radius) {
    Run& run = runFor(false);
    put(run, PlotOp::Kind::Circle, x, y, true);
    putDouble(run, radius);
}

// Fewer than two points draw nothing. The first segment is an ordinary line; each further one
// takes 17 bytes, a head and its end, where a separate line could take 33.
void PlotDrawing::polyline(const std::vector<QPointF>& points) {
    if (points.size() < 2)
        return;
    // One run holds the whole polyline, so each segment follows the one it
    // joins.
    Run& run = runFor(false);
    put(run, PlotOp::Kind::Line, points[0].x(), points[0].y());
    putDouble(run, points[1].x());
    putDouble(run, points[1].y());
    for (std::size_t i = 2; i < points.size(); ++i) {
        // Written without put(): the reader takes the start from the end of the line before, so no
        // other operation may come in between.
        run.data.push_back(std::byte(std::uint8_t(PlotOp::Kind::Line) | Variant));
        putDouble(run, points[i].x());
        putDouble(run, points[i].y());
    }
    // After the last segment the reader stands at that segment's start, not its end. For A, B, C
    // that is B. The writer has to agree, or a following operation marked SamePlace would be read
    // at the wrong place.
    m_lastX = points[points.size() - 2].x();
    m_lastY = points[points.size() - 2].y();
    run.hasLines = true;
}

void PlotDrawing::point(double x, double y) {
    Run& run = runFor(false);
    put(run, PlotOp::Kind::Point, x, y);
    run.hasPoints = true;
}

void PlotDrawing::text(double x, double y, const QString& text) {
    if (text.isEmpty())
        return;
    Run& run = runFor(true);
    const bool latin1 =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    // The same text kept before, found by its hash and checked letter by
    // letter: only where it is goes in.
    const std::size_t hash = qHash(text);
    KeptText& kept = m_keptTexts[hash % m_keptTexts.size()];
    if (kept.length == text.size() && kept.hash == hash && kept.latin1 == latin1 &&
        keptTextIs(kept, text)) {
        put(run, PlotOp::Kind::Text, x, y, latin1, Repeat);
        putCount(run.data, kept.run);
        putCount(run.data, kept.offset);
        return;
    }
    put(run, PlotOp::Kind::Text, x, y, latin1);
    kept = {hash, text.size(), std::uint32_t(m_runs.size() - 1), run.data.size(), latin1};
    putCount(run.data, std::size_t(text.size()));
    if (latin1) {
        const std::size_t at = run.data.size();
        run.data.resize(at + std::size_t(text.size()));
        for (qsizetype i = 0; i < text.size(); ++i)
            run.data[at + std::size_t(i)] = std::byte(std::uint8_t(text[i].unicode()));
        return;
    }
    if (run.data.size() % 2)
        run.data.push_back(std::byte(0));
    append(run.data, text.constData(), std::size_t(text.size()) * sizeof(QChar));
}

bool PlotDrawing::keptTextIs(const KeptText& kept, const QString& text) const {
    std::size_t at = kept.offset;
    const std::vector<std::byte>& data = m_runs[kept.run].data;
    if (readCount(data, at) != std::size_t(text.size()))
        return false;
    if (kept.latin1) {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (std::to_integer<char16_t>(data[at + std::size_t(i)]) != text[i].unicode())
                return false;
        return true;
    }
    at += at % 2;
    return std::memcmp(data.data() + at, text.constData(),
                       std::size_t(text.size()) * sizeof(QChar)) == 0;
}

// A cross of the kept size is only counted in its run, not stored as two lines, so repeated plots
// cost next to nothing. Black stays the current colour afterwards.
void PlotDrawing::cross(double w, double h) {
    setColour(Qt::black);
    if (m_hasCross && (w != m_crossW || h != m_crossH)) {
        // Another size does not cover the kept cross: plain lines then.
        line(w / 2, 0, w / 2, h);
        line(0, h / 2, w, h / 2);
        return;
    }
    m_hasCross = true;
    m_crossW = w;
    m_crossH = h;
    // A run's crosses come before its operations, so a run that already holds some cannot take
    // another cross. Cross, circle, cross gives two runs with one cross each.
    Run& run = (m_runs.empty() || !m_runs.back().data.empty()) ? newRun() : m_runs.back();
    // Stops at 65535 instead of wrapping round to 0, which would make the cross disappear.
    if (run.crossesBefore < std::numeric_limits<std::uint16_t>::max())
        ++run.crossesBefore;
    // paint() draws the cross only here, at its latest place.
    m_lastCrossRun = m_runs.size() - 1;
}

// Takes an operation in the form ops() gives, with a circle's radius in x2. The operation's
// colour, and for a text its font, stay current afterwards.
void PlotDrawing::add(const PlotOp& op) {
    setColour(op.colour);
    switch (op.kind) {
    case PlotOp::Kind::Line:
        line(op.x1, op.y1, op.x2, op.y2);
        break;
    case PlotOp::Kind::Circle:
        if (op.filled)
            disc(op.x1, op.y1, op.x2);
        else
            circle(op.x1, op.y1, op.x2);
        break;
    case PlotOp::Kind::Point:
        point(op.x1, op.y1);
        break;
    case PlotOp::Kind::Text:
        setFont(op.font);
        text(op.x1, op.y1, op.text);
        break;
    }
}

void PlotDrawing::clear() {
    std::vector<Run>().swap(m_runs);
    std::vector<QFont>().swap(m_fonts);
    m_keptTexts = {};
    m_fontIndex = NoFont;
    m_hasCross = false;
    m_lastCrossRun = 0;
    ++m_clears;
}

// Counts capacity, not size, so room reserved but unused is included. What the QFont objects hold
// elsewhere is not.
std::size_t PlotDrawing::memoryUsed() const {
    std::size_t bytes =
        sizeof *this + m_runs.capacity() * sizeof(Run) + m_fonts.capacity() * sizeof(QFont);
    for (const Run& run : m_runs)
        bytes += run.data.capacity();
    return bytes;
}

std::vector<PlotOp> PlotDrawing::ops() const {
    std::vector<PlotOp> ops;
    for (const Run& run : m_runs) {
        for (int k = 0; k < run.crossesBefore; ++k) {
            PlotOp op;
            op.colour = Qt::black;
            op.x1 = m_crossW / 2;
            op.x2 = m_crossW / 2;
            op.y2 = m_crossH;
            ops.push_back(op);
            op.x1 = 0;
            op.y1 = m_crossH / 2;
            op.x2 = m_crossW;
            op.y2 = m_crossH / 2;
            ops.push_back(op);
        }
        RunReader reader(run.data, m_runs);
        Item item;
        while (reader.next(item)) {
            PlotOp op;
            op.kind = item.kind;
            op.colour = QColor::fromRgba(run.colour);
            op.x1 = item.x;
            op.y1 = item.y;
            op.x2 = item.x2;
            op.y2 = item.y2;
            op.filled = item.filled;
            if (item.kind == PlotOp::Kind::Text) {
                op.text = item.textCopy();
                op.font = m_fonts[run.font];
            }
            ops.push_back(std::move(op));
        }
    }
    return ops;
}

// Marks the present end: the last run, the bytes in it and its crosses. Whatever is drawn later
// lies behind the mark, even when it goes into the same run.
PlotDrawing::Position PlotDrawing::end() const {
    if (m_runs.empty())
        return {m_clears, 0, 0, 0};
    return {m_clears, m_runs.size() - 1, m_runs.back().data.size(), m_runs.back().crossesBefore};
}

void PlotDrawing::paint(QPainter& painter) const {
    paintRuns(painter, nullptr);
}

// Only run, offset and crosses of `since` are used, not clears. The caller must first make sure
// that no clear() came after the position was taken.
void PlotDrawing::paintSince(QPainter& painter, const Position& since) const {
    paintRuns(painter, &since);
}

// With `since` null it paints everything, the cross once at its latest place, where it covers the
// earlier ones. Otherwise it paints only what came after that position.
void PlotDrawing::paintRuns(QPainter& painter, const Position* since) const {
    if (m_runs.empty())
        return;
    painter.save();
    // The classic surface draws hard-edged pixels in the exact palette colours.
    painter.setRenderHint(QPainter::Antialiasing, m_smooth);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const QPaintEngine* engine = painter.paintEngine();
    const bool raster = engine && engine->type() == QPaintEngine::Raster;
    // NaN stands for an ascent not yet measured. Each font is measured at most once per call, as
    // the value depends on the device.
    std::vector<double> ascents(m_fonts.size(), std::numeric_limits<double>::quiet_NaN());

    for (std::size_t i = since ? since->run : 0; i < m_runs.size(); ++i) {
        const Run& run = m_runs[i];
        std::size_t from = 0;
        if (since) {
            // In the order drawn: the cross wherever it was drawn since.
            const int before = i == since->run ? since->crosses : 0;
            // Several crosses in one run look like one, so a single painting will do. The count of
            // the run in `since` can have grown only if that run was still empty then.
            if (m_hasCross && run.crossesBefore > before)
                paintCross(painter);
            // The offset belongs to this run alone; later runs are painted from their start.
            if (i == since->run)
                from = since->offset;
        } else if (m_hasCross && i == m_lastCrossRun) {
            paintCross(painter);
        }
        paintRun(painter, run, from, raster, ascents);
    }
    painter.restore();
}

namespace {

// One logical pixel, or as many as make one pixel of a device that shows
// the drawing smaller than its logical size: a line thinner than a pixel
// would be painted in a paler colour.
qreal strokeWidth(const QPainter& painter) {
    const qreal scale = painter.deviceTransform().m11();
    return scale > 0 && scale < 1 ? 1 / scale : 1.0;
}

// A pen of that width: on such a device one that is one of its pixels wide
// whatever the scale (cosmetic), in the full colour.
QPen strokePen(const QPainter& painter, const QColor& colour, Qt::PenCapStyle cap) {
    QPen pen(colour, 1.0, Qt::SolidLine, cap, Qt::MiterJoin);
    if (strokeWidth(painter) > 1.0)
        pen.setCosmetic(true);
    return pen;
}

} // namespace

void PlotDrawing::paintCross(QPainter& painter) const {
    painter.setPen(strokePen(painter, Qt::black, Qt::SquareCap));
    painter.drawLine(pixels(m_crossW / 2, 0), pixels(m_crossW / 2, m_crossH));
    painter.drawLine(pixels(0, m_crossH / 2), pixels(m_crossW, m_crossH / 2));
}

void PlotDrawing::paintRun(QPainter& painter, const Run& run, std::size_t from, bool raster,
                           std::vector<double>& ascents) const {
    if (run.data.size() <= from)
        return;
    const QColor colour = QColor::fromRgba(run.colour);
    // A vector device gets each point as a one-pixel stroke with flat ends,
    // gathered in one path, so the run keeps one pen and stays compact.
    const bool flatPoints = !raster && run.hasPoints;
    const qreal width = strokeWidth(painter);
    QPen pen =
        strokePen(painter, colour, flatPoints && !run.hasLines ? Qt::FlatCap : Qt::SquareCap);
    painter.setPen(pen);
    double ascent = 0;
    if (run.font != NoFont) {
        const QFont& font = m_fonts[run.font];
        painter.setFont(font);
        double& known = ascents[run.font];
        if (std::isnan(known))
            known = QFontMetricsF(font, painter.device()).ascent();
        ascent = known;
    }

    QPainterPath points;
    QString text;
    RunReader reader(run.data, m_runs);
    Item item;
    bool filling = false; // discs are drawn by the brush alone
    while (reader.next(item)) {
        if (item.offset < from)
            continue;
        const QPointF at = pixels(item.x, item.y);
        const bool fill = item.kind == PlotOp::Kind::Circle && item.filled;
        if (fill != filling) {
            filling = fill;
            painter.setPen(fill ? QPen(Qt::NoPen) : pen);
            painter.setBrush(fill ? QBrush(colour) : QBrush(Qt::NoBrush));
        }
        switch (item.kind) {
        case PlotOp::Kind::Line:
            painter.drawLine(at, pixels(item.x2, item.y2));
            break;
        case PlotOp::Kind::Circle: {
            const double r = item.x2 / TwipsPerPixel;
            painter.drawEllipse(at, r, r);
            break;
        }
        case PlotOp::Kind::Point: {
            const QPointF cell(std::floor(at.x()), std::floor(at.y()));
            if (flatPoints) {
                points.moveTo(cell.x(), cell.y() + 0.5);
                points.lineTo(cell.x() + 1.0, cell.y() + 0.5);
            } else {
                painter.fillRect(QRectF(cell, QSizeF(width, width)), colour);
            }
            break;
        }
        case PlotOp::Kind::Text:
            painter.drawText(QPointF(at.x(), at.y() + ascent), item.textIn(text));
            break;
        }
    }
    if (filling) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pen);
    }
    if (!points.isEmpty()) {
        if (pen.capStyle() != Qt::FlatCap) {
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
        }
        painter.drawPath(points);
    }
}

// Gives the font with its size in pixels, so that it does not depend on a device's resolution.
QFont PlotDrawing::pixelFont(const QFont& font) {
    QFont f = font;
    // The face the screen really uses comes first: an exported drawing names
    // only the first family, and a viewer without the classic face would
    // otherwise pick a face of its own.
    QStringList families = font.families();
    const QString used = QFontInfo(font).family();
    // Removed first, so that the face is not listed twice once it is put in front.
    families.removeAll(used);
    families.prepend(used);
    f.setFamilies(families);
    // pixelSize() is -1 for a font set in points. At 96 pixels and 72 points to the inch, 9 pt
    // gives 12 pixels and 8.25 pt gives 11; the lower limit of 1 is there because setPixelSize()
    // needs a positive size.
    if (font.pixelSize() <= 0)
        f.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    return f;
}

} // namespace qdv::output
