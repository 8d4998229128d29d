// SPDX-License-Identifier: MIT
// Discs and polylines in the plot drawing: kept compactly, read back as
// circles and lines, painted with the pixels each operation draws on its own,
// and never leaving a brush behind for the outlines drawn after them.

#include "output/PlotDrawing.h"
#include "output/PlotExport.h"
#include "output/PlotImage.h"
#include "output/PlotPalette.h"
#include "output/PlotScene.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace qdv;
using namespace qdv::output;

namespace {

const QColor Background(240, 240, 240);
const QColor Translucent(0, 0, 0, 64);

QImage blank() {
    QImage image(QSize(640, 442), QImage::Format_ARGB32_Premultiplied);
    image.fill(Background);
    return image;
}

QImage painted(const PlotDrawing& d) {
    QImage image = blank();
    QPainter painter(&image);
    d.paint(painter);
    return image;
}

// Each operation on its own, as a plain reading of what it means.
QImage paintedOneByOne(const std::vector<PlotOp>& ops) {
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PlotOp& op : ops) {
        const QPointF at(op.x1 / 15, op.y1 / 15);
        painter.setPen(QPen(op.colour, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        if (op.kind == PlotOp::Kind::Line) {
            painter.drawLine(at, QPointF(op.x2 / 15, op.y2 / 15));
        } else if (op.kind == PlotOp::Kind::Circle && op.filled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(op.colour);
            painter.drawEllipse(at, op.x2 / 15, op.x2 / 15);
        } else if (op.kind == PlotOp::Kind::Circle) {
            painter.drawEllipse(at, op.x2 / 15, op.x2 / 15);
        } else if (op.kind == PlotOp::Kind::Point) {
            painter.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), op.colour);
        }
    }
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

std::vector<QPointF> zigzag(double x0, double y0, int corners) {
    std::vector<QPointF> points;
    for (int i = 0; i < corners; ++i)
        points.emplace_back(x0 + 150.0 * i, y0 + (i % 2 ? 600.0 : 0.0) + 3.7 * i);
    return points;
}

// A chart as the what-if draws one: paths, translucent discs over them,
// outlines, points and dots, in runs of several colours.
std::vector<std::function<void(PlotDrawing&)>> chartSteps() {
    return {
        [](PlotDrawing& d) { d.cross(9600, 6630); },
        [](PlotDrawing& d) {
            d.setColour(paletteColour(9));
            d.polyline(zigzag(600, 900, 30));
            d.polyline(zigzag(900, 3000, 2)); // one segment
            d.polyline({{4800, 200}, {4800, 6400}, {4800, 6400}, {300, 6400}});
        },
        [](PlotDrawing& d) {
            d.setColour(Translucent);
            d.disc(4800, 3315, 935);
            d.disc(5400, 3000, 600); // overlapping: both show
            d.setColour(Qt::black);
            d.circle(4800, 3315, 935);
            d.point(4800, 3315);
        },
        [](PlotDrawing& d) {
            d.setColour(paletteColour(12));
            d.disc(2000, 1000, 45);
            d.circle(2000, 1000, 45);
            d.disc(2600, 1000, 45); // a disc ends the run: the next outline stays empty
        },
        [](PlotDrawing& d) {
            d.setColour(paletteColour(2));
            d.circle(7000, 5000, 500);
            d.line(7000, 5000, 9000, 6000); // after a disc of another run
        },
    };
}

} // namespace

TEST(PlotShapes, PolylinesAndDiscsReadBackAsLinesAndFilledCircles) {
    PlotDrawing d;
    const std::vector<QPointF> points = zigzag(100, 200, 7);
    d.setColour(paletteColour(9));
    d.polyline(points);
    d.point(points[5].x(), points[5].y()); // where the last segment starts
    d.setColour(Translucent);
    d.disc(4800, 3315, 935.5);
    d.polyline({{1, 2}}); // nothing to join
    d.polyline({});
    d.circle(4800, 3315, 935.5); // same place, an outline

    const std::vector<PlotOp> ops = d.ops();
    ASSERT_EQ(ops.size(), 6u + 1 + 2);
    for (std::size_t s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(ops[s].kind, PlotOp::Kind::Line);
        EXPECT_EQ(ops[s].colour, paletteColour(9));
        EXPECT_EQ(QPointF(ops[s].x1, ops[s].y1), points[s]);
        EXPECT_EQ(QPointF(ops[s].x2, ops[s].y2), points[s + 1]);
    }
    EXPECT_EQ(ops[6].kind, PlotOp::Kind::Point);
    EXPECT_EQ(QPointF(ops[6].x1, ops[6].y1), points[5]);
    EXPECT_EQ(ops[7].kind, PlotOp::Kind::Circle);
    EXPECT_TRUE(ops[7].filled);
    EXPECT_EQ(ops[7].colour, Translucent);
    EXPECT_EQ(QPointF(ops[7].x1, ops[7].y1), QPointF(4800, 3315));
    EXPECT_EQ(ops[7].x2, 935.5);
    EXPECT_FALSE(ops[8].filled);
    EXPECT_EQ(QPointF(ops[8].x1, ops[8].y1), QPointF(4800, 3315));

    // Handed back in, every operation is drawn again as it was.
    PlotDrawing copy;
    for (const PlotOp& op : ops)
        copy.add(op);
    EXPECT_EQ(differingPixels(painted(copy), painted(d)), 0);
    EXPECT_EQ(copy.ops().size(), ops.size());
    EXPECT_TRUE(copy.ops()[7].filled);
}

TEST(PlotShapes, APolylineKeepsOneCornerPerSegment) {
    // Bytes of a path with `corners` corners, its run complete.
    const auto bytes = [](int corners, bool joined) {
        const std::vector<QPointF> points = zigzag(0, 0, corners);
        PlotDrawing d;
        if (joined) {
            d.polyline(points);
        } else {
            for (std::size_t s = 1; s < points.size(); ++s)
                d.line(points[s - 1].x(), points[s - 1].y(), points[s].x(), points[s].y());
        }
        d.setColour(Qt::red);
        d.point(1, 1);
        return double(d.memoryUsed());
    };
    // A kind byte and the corner, where a line of its own takes its start too.
    EXPECT_EQ((bytes(201, true) - bytes(101, true)) / 100, 1 + 2 * sizeof(double));
    EXPECT_EQ((bytes(201, false) - bytes(101, false)) / 100, 1 + 4 * sizeof(double));

    const std::vector<QPointF> points = zigzag(0, 0, 101);
    PlotDrawing joined;
    joined.polyline(points);
    PlotDrawing separate;
    for (std::size_t s = 1; s < points.size(); ++s)
        separate.line(points[s - 1].x(), points[s - 1].y(), points[s].x(), points[s].y());
    // The same picture as its segments drawn one by one.
    EXPECT_EQ(differingPixels(painted(joined), painted(separate)), 0);
}

TEST(PlotShapes, PaintsEachShapeAsDrawnOnItsOwnWholeAndAsItGrows) {
    PlotDrawing whole;
    for (const auto& step : chartSteps())
        step(whole);
    const QImage reference = paintedOneByOne(whole.ops());
    EXPECT_EQ(differingPixels(painted(whole), reference), 0);

    PlotDrawing growing;
    QImage image = blank();
    for (const auto& step : chartSteps()) {
        const PlotDrawing::Position since = growing.end();
        step(growing);
        QPainter painter(&image);
        growing.paintSince(painter, since);
    }
    EXPECT_EQ(differingPixels(image, reference), 0);

    // What the shapes look like: a filled inside, translucent where two discs
    // overlap, empty outlines after discs.
    const QImage& p = reference;
    const QColor one = p.pixelColor(4800 / 15 - 20, 3315 / 15 + 20);
    EXPECT_LT(one.red(), Background.red());
    EXPECT_NEAR(one.red(), Background.red() * 3 / 4, 2);
    EXPECT_LT(p.pixelColor(5400 / 15 - 5, 3000 / 15).red(), one.red()); // both discs
    EXPECT_EQ(p.pixelColor(2600 / 15, 1000 / 15), paletteColour(12));
    EXPECT_EQ(p.pixelColor(7000 / 15 - 10, 5000 / 15 + 10), Background); // not filled
    EXPECT_EQ(p.pixelColor(4800 / 15, 200 / 15 + 50), paletteColour(9)); // a path's segment
}

TEST(PlotShapes, VectorOutputFillsTheDiscs) {
    PlotScene scene;
    scene.setBackground(Qt::white);
    scene.drawing().setColour(paletteColour(12));
    scene.drawing().disc(4800, 3315, 1500);
    scene.drawing().setColour(Qt::black);
    scene.drawing().circle(1500, 1500, 600); // stays empty
    scene.drawing().polyline({{0, 6000}, {3000, 6000}, {3000, 4500}});
    PlotImage retained(scene, QSize(640, 442));
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writePlot(svg, PlotFormat::Svg,
                          PlotPicture{&scene, QSize(640, 442), retained.image(), QString()}));
    QSvgRenderer renderer(svg.data());
    ASSERT_TRUE(renderer.isValid());
    QImage image(QSize(640, 442), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    EXPECT_EQ(image.pixelColor(320, 221), paletteColour(12));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::white));
    EXPECT_LT(image.pixelColor(100, 400).red(), 128); // the polyline's first segment
    EXPECT_LT(image.pixelColor(200, 350).red(), 128); // and its second
}
