// SPDX-License-Identifier: MIT
#include "output/PlotScene.h"
#include "output/PlotDrawing.h"
#include "output/PlotExport.h"
#include "output/PlotImage.h"
#include "output/PlotPalette.h"
#include "support/FailingDevice.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace qdv;
using namespace qdv::output;

namespace {

// Goes through PlotDrawing::pixelFont, and most fonts in these tests start from this result.
// sampleOps changes the pixel size of a copy to get a second, different font.
QFont plotFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    return PlotDrawing::pixelFont(font);
}

// One plot as the plot command draws it: the cross, then per SBU a circle,
// its point and its label in the overlay's colour.
void drawOverlay(PlotDrawing& d, int overlay, int sbus = 10) {
    // The extent 9600 by 6630 is in plot units, 15 to a pixel, which gives the 640 by 442 surface
    // that blank() makes. The cross leaves the drawing's colour black, so a colour has to be set
    // after it.
    d.cross(9600, 6630);
    d.setFont(plotFont());
    for (int i = 0; i < sbus; ++i) {
        // The fractional shift gives each overlay positions of its own between pixels. Overlay 1
        // puts its first circle at 607.3, 5994.9, which is pixel 40.49, 399.66, so rounding that
        // differs between two ways of painting can show up.
        const double x = 600 + 830.0 * i + 7.3 * overlay;
        const double y = 6000 - 560.0 * i - 5.1 * overlay;
        d.setColour(paletteColour(1 + overlay % 14));
        d.circle(x, y, 200 + 70.0 * i);
        d.point(x, y);
        d.text(x, y, QStringLiteral("SBU %1").arg(i + 1));
        // Nothing is drawn in black before the next turn sets the overlay's colour again. The SVG
        // group limit further down relies on such an idle colour change not starting a run of its
        // own.
        d.setColour(Qt::black);
    }
}

// The pixel size grows with the ratio while painter coordinates stay 640 by 442: ratio 2 gives
// 1280 by 884 pixels. The fill is needed because a new QImage holds undefined pixels.
QImage blank(qreal ratio = 1.0) {
    QImage image(QSize(640, 442) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(240, 240, 240));
    return image;
}

// The operations painted one by one, each with its own state, as a plain
// reading of what they mean: the picture the drawing must give.
QImage paintedOneByOne(const std::vector<PlotOp>& ops, qreal ratio = 1.0) {
    QImage image = blank(ratio);
    QPainter painter(&image);
    for (const PlotOp& op : ops) {
        // Saving and restoring around each operation keeps a pen or font from reaching the next
        // one, so the reference does not depend on order of state changes.
        painter.save();
        // Shapes are drawn with hard edges and text with smooth ones. The drawing must choose the
        // same hints, or the pixel comparisons fail along every edge.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setPen(QPen(op.colour, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const QPointF at(op.x1 / 15, op.y1 / 15);
        switch (op.kind) {
        case PlotOp::Kind::Line:
            painter.drawLine(at, QPointF(op.x2 / 15, op.y2 / 15));
            break;
        case PlotOp::Kind::Circle:
            // For a circle x2 carries the radius, in plot units like the centre, and y2 is not
            // used.
            painter.drawEllipse(at, op.x2 / 15, op.x2 / 15);
            break;
        case PlotOp::Kind::Point:
            // A point fills the whole pixel it falls in: 1522.4 / 15 is 101.49, so column 101.
            // Floor, unlike a cast to int, also keeps negative positions in the right pixel, -0.5
            // going to -1 and not to 0.
            painter.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), op.colour);
            break;
        case PlotOp::Kind::Text:
            painter.setFont(op.font);
            // The operation's y is the top of the text, while drawText takes the baseline, so the
            // ascent is added. Measuring against the image uses the metrics of the surface painted
            // on.
            painter.drawText(at + QPointF(0, QFontMetricsF(op.font, &image).ascent()), op.text);
            break;
        }
        painter.restore();
    }
    return image;
}

QImage paintedWhole(const PlotDrawing& d, qreal ratio = 1.0) {
    QImage image = blank(ratio);
    QPainter painter(&image);
    d.paint(painter);
    return image;
}

// Images of different size give -1, which fails a comparison with 0 just as a differing pixel
// does. The comparison is exact, with no tolerance for nearly equal colours.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Shared by the read-back test and the painting test. The list mixes repeated places, changes of
// colour and font, and texts of different encodings and lengths, so that each operation follows
// one that leaves different state behind.
std::vector<PlotOp> sampleOps() {
    QFont other = plotFont();
    other.setPixelSize(20);
    const auto op = [](PlotOp::Kind kind, QColor colour, double x1, double y1, double x2 = 0,
                       double y2 = 0, QString text = {}, QFont font = {}) {
        PlotOp o;
        o.kind = kind;
        o.colour = colour;
        o.x1 = x1;
        o.y1 = y1;
        o.x2 = x2;
        o.y2 = y2;
        o.text = text;
        o.font = font;
        return o;
    };
    using K = PlotOp::Kind;
    // The order matters: the first five share one start and one colour, and the last operation's
    // colour is the one the read-back test expects the drawing to be left with.
    return {
        op(K::Line, Qt::red, 0, 150, 9600, 150),
        op(K::Circle, Qt::red, 0, 150, 333.25), // at the line's start
        op(K::Point, Qt::red, 0, 150),          // the same place again
        op(K::Text, Qt::red, 0, 150, 0, 0, QStringLiteral("odd"), plotFont()),
        op(K::Text, Qt::red, 0, 150, 0, 0, QStringLiteral("even"), plotFont()),
        op(K::Text, Qt::red, 15, 30, 0, 0, QStringLiteral("other font"), other),
        op(K::Point, Qt::blue, -1e6, 7e6), // far off the surface
        op(K::Text, Qt::blue, 4800, 3315, 0, 0, QStringLiteral("\u00B4 \U0001F600 \u4E2D"),
           plotFont()),
        // Latin-1 up to its last letter, then UTF-16 at an odd offset, and
        // lengths that take two and three bytes to say.
        op(K::Text, Qt::blue, 30, 4500, 0, 0, QStringLiteral("Z\u00FCrich Stra\u00DFe \u00FF"),
           plotFont()),
        op(K::Text, Qt::blue, 30, 4700, 0, 0, QStringLiteral("\u0100 after"), plotFont()),
        op(K::Text, Qt::blue, 30, 4900, 0, 0, QString(200, QLatin1Char('w')), plotFont()),
        op(K::Text, Qt::blue, 30, 5100, 0, 0, QString(17000, QLatin1Char('i')), plotFont()),
        op(K::Text, Qt::blue, 30, 5300, 0, 0, QString(130, QChar(0x141)), plotFont()),
        op(K::Circle, QColor(0, 0, 128), 4800.5, 3315.25, 935),
        op(K::Line, QColor(0, 0, 128), 1, 2, 3, 4),
    };
}

} // namespace

// Feeds operations in through add() and compares them with ops(). Coordinates are compared for
// exact equality, so storing them in a narrower type would fail on values such as 333.25 only if
// it lost bits, but any loss is reported.
TEST(PlotDrawing, ReadsBackEveryOperationAsDrawn) {
    PlotDrawing d;
    const std::vector<PlotOp> in = sampleOps();
    for (const PlotOp& op : in)
        d.add(op);
    const std::vector<PlotOp> out = d.ops();
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].kind, in[i].kind);
        EXPECT_EQ(out[i].colour, in[i].colour);
        EXPECT_EQ(out[i].x1, in[i].x1);
        EXPECT_EQ(out[i].y1, in[i].y1);
        // The second coordinates and the font are checked just for the kinds that use them; for
        // the others ops() is free to return anything there.
        if (in[i].kind == PlotOp::Kind::Line || in[i].kind == PlotOp::Kind::Circle) {
            EXPECT_EQ(out[i].x2, in[i].x2);
        }
        if (in[i].kind == PlotOp::Kind::Line) {
            EXPECT_EQ(out[i].y2, in[i].y2);
        }
        EXPECT_EQ(out[i].text, in[i].text);
        if (in[i].kind == PlotOp::Kind::Text) {
            EXPECT_EQ(out[i].font, in[i].font);
        }
    }
    d.text(1, 2, QString()); // nothing to draw
    // An empty text adds no operation, so the count stays that of the input.
    EXPECT_EQ(d.ops().size(), in.size());
    // add() leaves the drawing's current colour at that of the last operation handed in.
    EXPECT_EQ(d.colour(), QColor(0, 0, 128));
}

TEST(PlotDrawing, AnOverlayCostsLittleAndAClearGivesItBack) {
    PlotDrawing d;
    // An empty drawing may already report some bytes. Taking them as the base keeps them out of
    // the cost per overlay, and clear() must come back to exactly this figure.
    const std::size_t empty = d.memoryUsed();
    const int overlays = 200;
    for (int k = 0; k < overlays; ++k)
        drawOverlay(d, k);
    // Averaging over 200 overlays spreads costs that are paid once, such as the cross, until they
    // hardly count.
    const double perOverlay = double(d.memoryUsed() - empty) / overlays;
    EXPECT_LE(perOverlay, 1024.0);
    // 10 circles, points and labels: far below one full record per operation.
    EXPECT_LE(perOverlay, 10 * 3 * double(sizeof(PlotOp)) / 4);
    d.clear();
    EXPECT_TRUE(d.isEmpty());
    EXPECT_EQ(d.memoryUsed(), empty);
    EXPECT_TRUE(d.ops().empty());
}

// Ten labels of `length` characters, `letter` but for a number that makes
// each of overlay `k` its own.
QString ownLabel(int k, int i, int length, QChar letter) {
    // Because i stays below 10, k * 10 + i is different for each label: overlay 3, label 4 gives
    // 34, followed by 30 letters at length 32. Distinct texts keep the sharing of repeated labels
    // from hiding their real cost. The length must be at least the number's digits, four at most
    // here for 1999.
    const QString number = QString::number(k * 10 + i);
    return number + QString(length - number.size(), letter);
}

TEST(PlotDrawing, ALabelCostsOneByteACharacterWhereLatin1HoldsIt) {
    // Bytes of 200 overlays of ten labels of `length` characters.
    const auto bytes = [](int length, QChar letter) {
        // The shapes and places are the same for both lengths measured, so the label text is the
        // one thing that changes the total.
        PlotDrawing d;
        d.setFont(plotFont());
        for (int k = 0; k < 200; ++k) {
            d.setColour(paletteColour(1 + k % 14));
            for (int i = 0; i < 10; ++i) {
                d.circle(600 + 830.0 * i, 6000 - 560.0 * i, 200 + 70.0 * i);
                d.point(600 + 830.0 * i, 6000 - 560.0 * i);
                d.text(600 + 830.0 * i, 6000 - 560.0 * i, ownLabel(k, i, length, letter));
            }
        }
        return double(d.memoryUsed()) / 200;
    };
    const struct {
        const char* name;
        QChar letter;
        double perCharacter; // bytes, per character of each of the ten labels
    } cases[] = {
        {"ASCII", QLatin1Char('a'), 1},
        {"Latin-1", QChar(0xE9), 1},
        {"beyond Latin-1", QChar(0x141), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Subtracting the two lengths cancels whatever does not grow with the text. With one byte
        // a character, 32 more characters in ten labels add 320 bytes, and 320 / 32 / 10 is 1. The
        // tolerance of 0.05 leaves 16 bytes an overlay for things like longer length fields.
        EXPECT_NEAR((bytes(64, c.letter) - bytes(32, c.letter)) / 32 / 10, c.perCharacter, 0.05);
    }
    // A long real SBU name still keeps an overlay within a kilobyte.
    EXPECT_LE(bytes(32, QLatin1Char('a')), 1024.0);
}

// Overlays of the same SBUs draw the same labels again: each is kept once,
// and every overlay still reads and paints its own.
TEST(PlotDrawing, ALabelDrawnAgainIsKeptOnceAndReadBackWhole) {
    const QString names[] = {QStringLiteral("Industrial Robotics Division"),
                             QString(30, QChar(0x141)), QStringLiteral("North")};
    // With same set, the three names repeat in each overlay; otherwise the overlay number is
    // appended so that no text recurs. The rest of the two drawings is identical, which makes
    // their sizes comparable.
    const auto draw = [&](PlotDrawing& d, int overlays, bool same) {
        d.setFont(plotFont());
        for (int k = 0; k < overlays; ++k) {
            d.setColour(paletteColour(1 + k % 14));
            for (int i = 0; i < 3; ++i) {
                d.circle(1000 + 2000.0 * i, 3000, 300);
                // The overlay number goes into y, so the read-back can tell which overlay a shared
                // text was drawn for.
                d.text(1000 + 2000.0 * i, 3000 + k,
                       same ? names[i] : names[i] + QString::number(k));
            }
        }
    };
    // The three names take 93 bytes, and the limit below asks for 70 of them to be saved per later
    // overlay. That leaves about 23 bytes for the three references.
    PlotDrawing again;
    draw(again, 100, true);
    PlotDrawing own;
    draw(own, 100, false);
    // Each of the 99 later overlays keeps a reference of a few bytes instead
    // of the 28 + 60 + 5 bytes of its three names.
    EXPECT_LT(double(again.memoryUsed()), double(own.memoryUsed()) - 99 * 70);

    const std::vector<PlotOp> ops = again.ops();
    int texts = 0;
    for (const PlotOp& op : ops) {
        if (op.kind != PlotOp::Kind::Text)
            continue;
        // Texts come back in drawing order, three to an overlay. Text 100 is therefore names[1] of
        // overlay 33, at y 3033.
        EXPECT_EQ(op.text, names[texts % 3]) << texts;
        EXPECT_EQ(op.y1, 3000 + texts / 3) << texts;
        ++texts;
    }
    EXPECT_EQ(texts, 300);

    // A text of the same hash slot but other letters is kept whole.
    PlotDrawing mixed;
    mixed.setFont(plotFont());
    // 200 texts over 70 different numbers repeat each number at least twice, with the others in
    // between, so a lookup that confused two texts would return a wrong number.
    for (int k = 0; k < 200; ++k)
        mixed.text(0, k, QString::number(k % 70));
    int k = 0;
    for (const PlotOp& op : mixed.ops())
        EXPECT_EQ(op.text, QString::number(k++ % 70));
}

TEST(PlotDrawing, KeepsTheCrossOnceAndCountsWhereItWasDrawn) {
    PlotDrawing once;
    once.cross(9600, 6630);
    PlotDrawing often;
    for (int k = 0; k < 500; ++k) // plots that failed after their cross
        often.cross(9600, 6630);
    // Equal memory after 500 crosses means that a repeat costs nothing extra, while ops() still
    // reports two lines for each.
    EXPECT_EQ(often.memoryUsed(), once.memoryUsed());
    EXPECT_EQ(often.ops().size(), 1000u);
    // Opaque black lines painted again over themselves change no pixel, so painting a repeated
    // cross once gives the same picture.
    EXPECT_EQ(differingPixels(paintedWhole(often), paintedWhole(once)), 0);

    // Read back where it was drawn: two black lines through the middle.
    PlotDrawing d;
    d.cross(9600, 6630);
    d.setColour(Qt::red);
    d.point(30, 30);
    d.cross(9600, 6630);
    const auto ops = d.ops();
    ASSERT_EQ(ops.size(), 5u);
    // A cross reads back as a vertical line and then a horizontal one. The five operations are
    // thus a pair at 0 and 1, the red point at 2, and a pair at 3 and 4.
    for (int i : {0, 3}) {
        EXPECT_EQ(ops[i].kind, PlotOp::Kind::Line);
        EXPECT_EQ(ops[i].colour, QColor(Qt::black));
        EXPECT_EQ(QLineF(ops[i].x1, ops[i].y1, ops[i].x2, ops[i].y2), QLineF(4800, 0, 4800, 6630));
        EXPECT_EQ(QLineF(ops[i + 1].x1, ops[i + 1].y1, ops[i + 1].x2, ops[i + 1].y2),
                  QLineF(0, 3315, 9600, 3315));
    }
    // Red was set before the second cross, so black here shows that cross() changes the current
    // colour and not just its own lines.
    EXPECT_EQ(d.colour(), QColor(Qt::black));
}

TEST(PlotDrawing, PaintsWhatEachOperationDrawsInTheOrderDrawn) {
    // Overlays that cross the cross and each other, in other colours, with
    // labels over older outlines, a text-only stretch, a cross of another
    // size, and the cross drawn twice in a row.
    std::vector<std::function<void(PlotDrawing&)>> steps;
    // The steps are kept as functions so that the same sequence can be played into one drawing at
    // once and into another bit by bit.
    for (int k = 0; k < 12; ++k) {
        // k is captured by value because the step runs after the loop has ended. The number of
        // SBUs goes from 1 to 10 and starts over at k = 10.
        steps.push_back([k](PlotDrawing& d) { drawOverlay(d, k, 1 + k % 10); });
        // Overlay 5 begins with a cross of its own, so this one makes two in a row with nothing
        // between them.
        if (k == 4)
            steps.push_back([](PlotDrawing& d) { d.cross(9600, 6630); });
        if (k == 7)
            steps.push_back([](PlotDrawing& d) { d.cross(6000, 4000); });
    }
    steps.push_back([](PlotDrawing& d) {
        d.setColour(paletteColour(4));
        d.setFont(plotFont());
        for (int i = 0; i < 5; ++i)
            d.text(4700 + 40 * i, 3200 + 30 * i, QStringLiteral("over the cross"));
    });
    // Each sample is a step of its own and copies its operation, since the vector being looped
    // over is gone by the time the steps run.
    for (const PlotOp& op : sampleOps())
        steps.push_back([op](PlotDrawing& d) { d.add(op); });
    PlotDrawing whole;
    for (const auto& step : steps)
        step(whole);

    for (qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // The reference is built from what ops() returns, so this test rests on the read-back
        // being right, which ReadsBackEveryOperationAsDrawn checks by itself.
        const QImage reference = paintedOneByOne(whole.ops(), ratio);
        EXPECT_EQ(differingPixels(paintedWhole(whole, ratio), reference), 0);

        // Painted as it grows, only what is new each time, as the screen does.
        PlotDrawing growing;
        QImage image = blank(ratio);
        for (const auto& step : steps) {
            // The position must be taken before the step, as it marks where the new operations
            // begin. Taken too early, it would paint smooth text twice and darken its edges; taken
            // after, it would paint nothing new.
            const PlotDrawing::Position since = growing.end();
            step(growing);
            // The painter lives for one turn, because an image can have just one active painter at
            // a time.
            QPainter painter(&image);
            growing.paintSince(painter, since);
        }
        EXPECT_EQ(differingPixels(image, reference), 0);
    }
}

TEST(PlotDrawing, VectorOutputKeepsOnePenPerRunAndPointsInTheirPixel) {
    PlotScene scene;
    const PlotDrawing& d = scene.drawing();
    const int overlays = 50;
    for (int k = 0; k < overlays; ++k)
        drawOverlay(scene.drawing(), k);

    // SVG: each run opens one group, not each operation.
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    PlotImage retained(scene, QSize(640, 442));
    const PlotExportResult written = writePlot(
        svg, PlotFormat::Svg, PlotPicture{&scene, QSize(640, 442), retained.image(), QString()});
    ASSERT_TRUE(written) << written.reason.toStdString();
    const QByteArray bytes = svg.data();
    const int groups = int(bytes.count("<g "));
    // Line operations are left out of the count since ops() lists the cross once per overlay. The
    // other kinds give 50 * 30 = 1500, so the size limit is 100 bytes for each of 1502 items.
    int items = 2; // the cross, once
    for (const PlotOp& op : d.ops())
        items += op.kind != PlotOp::Kind::Line;
    EXPECT_LE(groups, 2 * overlays + 4) << "one run of one colour per overlay";
    EXPECT_LE(double(bytes.size()) / items, 100.0);
    // An exact count shows that no circle was dropped and that points are not written as circle
    // elements.
    EXPECT_EQ(int(bytes.count("<circle")), overlays * 10);

    // Replayed from a vector recording, every point covers its own pixel.
    PlotDrawing points;
    points.setColour(paletteColour(12));
    // These fall in pixels (100, 100), (101, 100), (200, 3) and (0, 0). The first two are
    // neighbours, so a point that spilled or rounded up would change the count of lit pixels.
    const QPointF at[] = {{1500, 1500}, {1522.4, 1514.9}, {3000.2, 45}, {0, 0}};
    for (const QPointF& p : at)
        points.point(p.x(), p.y());
    QPicture picture;
    {
        // The recording is complete when its painter ends, so the painter is closed before the
        // picture is replayed.
        QPainter painter(&picture);
        points.paint(painter);
    }
    QImage image = blank();
    {
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
    }
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += image.pixel(x, y) == paletteColour(12).rgb();
    // Four lit pixels rule out points that are lost, merged or larger than a pixel; the loop after
    // it checks their places.
    EXPECT_EQ(lit, 4);
    for (const QPointF& p : at)
        EXPECT_EQ(image.pixel(int(p.x() / 15), int(p.y() / 15)), paletteColour(12).rgb())
            << p.x() << "," << p.y();
}

TEST(PlotImage, PaintsAfreshOnlyWhenAskedAfterAChange) {
    PlotScene scene;
    scene.setBackground(Qt::white);
    PlotImage image(scene, QSize(640, 442));
    // Drawn after the image was constructed, so the first request must pick up the operations and
    // the background together.
    drawOverlay(scene.drawing(), 0);
    EXPECT_EQ(image.image().pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_FALSE(image.isStale());

    // New operations are painted the next time it is asked for.
    drawOverlay(scene.drawing(), 1);
    // Added operations do not make the image stale: they can be painted on top of what it holds.
    // Stale is for changes that need a full repaint.
    EXPECT_FALSE(image.isStale());
    EXPECT_EQ(differingPixels(image.image(),
                              [&] {
                                  // The expected picture is painted from the whole drawing in one
                                  // go, so it also checks that adding overlay 1 to the kept image
                                  // loses nothing and repeats nothing.
                                  QImage expected(QSize(640, 442),
                                                  QImage::Format_ARGB32_Premultiplied);
                                  expected.fill(Qt::white);
                                  QPainter p(&expected);
                                  scene.drawing().paint(p);
                                  return expected;
                              }()),
              0);

    // The same colour again is no change; another one, a clear or a new
    // ratio are, and cost nothing until the image is asked for.
    image.backgroundChanged();
    EXPECT_FALSE(image.isStale());
    // Two changes come before the image is asked for, and just the second may show: the pixel
    // below must be 200, 250, 240.
    scene.setBackground(QColor(250, 240, 200));
    image.backgroundChanged();
    scene.setBackground(QColor(200, 250, 240));
    image.backgroundChanged();
    EXPECT_TRUE(image.isStale());
    drawOverlay(scene.drawing(), 2); // drawn while stale
    const QImage& recoloured = image.image();
    EXPECT_FALSE(image.isStale());
    EXPECT_EQ(recoloured.pixel(5, 5), qRgb(200, 250, 240));
    // The vertical line of the cross stands at 4800 / 15 = 320, so black here shows that the old
    // operations were painted again over the new background.
    EXPECT_EQ(recoloured.pixel(320, 5), qRgb(0, 0, 0));

    image.setPixelRatio(2.0);
    EXPECT_TRUE(image.isStale());
    EXPECT_EQ(image.image().size(), QSize(1280, 884));
    EXPECT_EQ(image.image().devicePixelRatio(), 2.0);

    scene.drawing().clear();
    EXPECT_TRUE(image.isStale());
    const QImage& cleared = image.image();
    // At ratio 2 these are device pixels: x 640 is twice 320 and y 442 twice 221, where the lines
    // of the cross were. The last is the bottom right corner, so the fill must reach the full
    // enlarged size.
    for (QPoint p : {QPoint(640, 10), QPoint(10, 442), QPoint(1279, 883)})
        EXPECT_EQ(cleared.pixel(p), qRgb(200, 250, 240)) << p.x() << "," << p.y();
}

TEST(PlotScene, LabelsStandAtTheirDesignPlaces) {
    PlotScene scene;
    const QFont font = plotFont();
    const auto add = [&](const char* name, const char* text, QPointF at, Qt::Alignment align) {
        PlotLabel label;
        label.name = QLatin1String(name);
        label.text = QLatin1String(text);
        label.topLeft = at;
        label.alignment = align;
        label.font = font;
        scene.addLabel(label);
    };
    add("Left", "0.0", {5160, 120}, Qt::AlignLeft);
    // 8925 / 15 = 595 and 3720 / 15 = 248, the left and top expected below.
    add("Right", " 0.0", {8925, 3720}, Qt::AlignRight);
    PlotLabel face;
    face.name = QStringLiteral("Face");
    // The pixels are left unset because the test does not look at them. The picture is painted on
    // rows 8 to 39, away from the strip that is searched for text.
    face.picture = QImage(32, 32, QImage::Format_ARGB32);
    face.topLeft = {8880, 120};
    face.pictureSize = {480, 480};
    scene.addLabel(face);

    // Measured as an auto-sized label measures its caption.
    const auto widthOf = [&font](const QString& text) {
        QLabel probe(text);
        probe.setFont(font);
        return probe.sizeHint().width();
    };
    // Taken from the caption the label was added with. Its width fixes the right edge at 595 +
    // designWidth, and later texts must end there.
    const int designWidth = widthOf(QStringLiteral(" 0.0"));
    const QRectF right = PlotScene::labelRect(*scene.label(QStringLiteral("Right")));
    EXPECT_EQ(right.left(), 595);
    EXPECT_EQ(right.top(), 248);

    EXPECT_TRUE(scene.setLabelText(QStringLiteral("Right"), QStringLiteral("1.00")));
    EXPECT_TRUE(scene.setLabelText(QStringLiteral("Left"), QStringLiteral("1.00")));
    EXPECT_FALSE(scene.setLabelText(QStringLiteral("Nowhere"), QStringLiteral("1.00")));
    // The longer caption keeps the right edge and grows to the left, past the place where the
    // label was added.
    const QRectF grown = PlotScene::labelRect(*scene.label(QStringLiteral("Right")));
    EXPECT_DOUBLE_EQ(grown.right(), 595 + designWidth); // the right edge stays
    EXPECT_DOUBLE_EQ(grown.width(), widthOf(QStringLiteral("1.00")));
    EXPECT_LT(grown.left(), 595);
    const QRectF left = PlotScene::labelRect(*scene.label(QStringLiteral("Left")));
    EXPECT_EQ(left.topLeft(), QPointF(344, 8)); // the left edge stays
    EXPECT_EQ(PlotScene::labelRect(*scene.label(QStringLiteral("Face"))), QRectF(592, 8, 32, 32));

    // Painted with the labels, the text ends at the right edge.
    QImage image = blank();
    {
        QPainter painter(&image);
        drawPlot(painter, scene, QRectF(0, 0, 640, 442), PlotPart::Labels);
    }
    // Stays -1 if no dark pixel is found, which then fails the lower bound below instead of
    // passing unnoticed.
    int rightmost = -1;
    for (int x = 560; x < 640; ++x)
        for (int y = 248; y < 262; ++y)
            if (qGray(image.pixel(x, y)) < 128)
                rightmost = std::max(rightmost, x);
    // Glyphs may leave a small gap at the side, so the last dark column can be up to three pixels
    // short of the final column, but must not pass the edge.
    EXPECT_GT(rightmost, 595 + designWidth - 4);
    EXPECT_LT(rightmost, 595 + designWidth);
}

TEST(PlotExport, SvgNamesTheFontOnceForEachGroupAndDrawsTheSamePicture) {
    PlotScene scene;
    // arg(i, 2) pads the number to two places, so each label starts with a space, as in " 0
    // Northern". That space has to survive in the SVG for the two renderings to agree.
    for (int k = 0; k < 20; ++k) {
        scene.drawing().cross(9600, 6630);
        scene.drawing().setFont(plotFont());
        scene.drawing().setColour(paletteColour(1 + k % 14));
        for (int i = 0; i < 10; ++i) {
            const double x = 600 + 830.0 * i + 7.3 * k;
            const double y = 6000 - 560.0 * i - 5.1 * k;
            scene.drawing().circle(x, y, 200 + 70.0 * i);
            scene.drawing().point(x, y);
            // A long real SBU name.
            scene.drawing().text(x, y, QStringLiteral("%1 Northern Europe Retail Bank").arg(i, 2));
        }
    }
    // Differs from the overlays' font in weight, so the label cannot share their group.
    QFont plain(QStringLiteral("DejaVu Sans"));
    plain.setPixelSize(13);
    // The values are matched to PlotLabel's fields by position, so reordering those fields changes
    // what this label means.
    scene.addLabel({QStringLiteral("Bezeichnung3"),
                    QStringLiteral("1.00"),
                    {},
                    {9000, 100},
                    {},
                    Qt::AlignLeft,
                    plain});
    PlotImage retained(scene, QSize(640, 442));
    const PlotPicture picture{&scene, QSize(640, 442), retained.image(), QString()};
    QBuffer ours;
    ours.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writePlot(ours, PlotFormat::Svg, picture));
    // The toolkit's own drawing of the same scene.
    QBuffer toolkits;
    toolkits.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&toolkits);
        generator.setSize(picture.size);
        generator.setViewBox(QRect(QPoint(0, 0), picture.size));
        generator.setResolution(96);
        // The generator writes its document when the painter ends, so the painter must be gone
        // before the buffer is read.
        QPainter painter(&generator);
        drawPlot(painter, scene, QRectF(QPointF(0, 0), QSizeF(picture.size)));
    }
    const QByteArray svg = ours.data();
    ASSERT_EQ(svg.count("<text"), toolkits.data().count("<text"));
    // 20 overlays of 10 labels and the single label make 201.
    ASSERT_EQ(svg.count("<text"), 201);
    EXPECT_EQ(svg.count("font-family="), svg.count("<g ") - 1); // each group but the outermost
    EXPECT_TRUE(svg.contains("font-size=\"13\"")); // the label's font, in a group of its own
    // Both documents go through the same renderer onto the same white surface, so a difference can
    // come just from the SVG itself. The validity check is EXPECT, as ASSERT cannot be used in a
    // function that returns a value.
    const auto rendered = [](const QByteArray& bytes) {
        QSvgRenderer renderer(bytes);
        EXPECT_TRUE(renderer.isValid());
        QImage image(QSize(640, 442), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    };
    EXPECT_EQ(differingPixels(rendered(svg), rendered(toolkits.data())), 0);
    // 30 circles, points and labels an overlay, the cross and the label.
    EXPECT_LE(double(svg.size()) / (20 * 30 + 2 + 1), 100.0);
}

TEST(PlotExport, EveryFormatReportsADeviceThatFails) {
    PlotScene scene;
    drawOverlay(scene.drawing(), 0);
    PlotImage retained(scene, QSize(640, 442));
    const PlotPicture picture{&scene, QSize(640, 420), retained.image(), QStringLiteral("T")};
    for (PlotFormat format : {PlotFormat::Png, PlotFormat::Svg, PlotFormat::Pdf}) {
        SCOPED_TRACE(int(format));
        QBuffer whole;
        whole.open(QIODevice::WriteOnly);
        ASSERT_TRUE(writePlot(whole, format, picture));
        // The complete file's size sets the limits below, and a minimum length keeps those limits
        // well apart.
        ASSERT_GT(whole.size(), 100);
        // The device fails at the first byte, halfway, and one byte short of the end. The last
        // catches a writer that does not notice a failure in its final write.
        for (qint64 limit : {qint64(0), whole.size() / 2, whole.size() - 1}) {
            test::FailingDevice device(limit);
            const PlotExportResult result = writePlot(device, format, picture);
            EXPECT_FALSE(result) << limit;
            EXPECT_EQ(result.reason, QStringLiteral("FAILDEVICE")) << limit;
        }
        // A limit of exactly the full size must succeed, which relies on a second export having
        // the same length as the first.
        test::FailingDevice roomy(whole.size());
        EXPECT_TRUE(writePlot(roomy, format, picture));
    }
    QBuffer none;
    none.open(QIODevice::WriteOnly);
    // A default picture must be turned down with a failed result, even though the device itself
    // works.
    EXPECT_FALSE(writePlot(none, PlotFormat::Png, PlotPicture{}));
    // The format comes from the suffix, whatever its case and with or without a folder in front.
    // An unknown suffix, or a name such as "png" with no dot, gives no format.
    EXPECT_EQ(plotFormatOf(QStringLiteral("a/b.SVG")), PlotFormat::Svg);
    EXPECT_EQ(plotFormatOf(QStringLiteral("chart.png")), PlotFormat::Png);
    EXPECT_EQ(plotFormatOf(QStringLiteral("chart.Pdf")), PlotFormat::Pdf);
    EXPECT_FALSE(plotFormatOf(QStringLiteral("chart.bmp")));
    EXPECT_FALSE(plotFormatOf(QStringLiteral("png")));
}
