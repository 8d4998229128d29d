// SPDX-License-Identifier: MIT
// The comparison's chart where fonts are at hand: its labels placed, each
// by its own bubble, and the steps of a way told apart.

#include "explore/Comparison.h"
#include "files/DataFileReading.h"
#include "output/PlotDrawing.h"
#include "output/PlotPalette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qdv::explore {

using namespace output;

namespace {

// One analysis of six SBUs at one place.
ComparedAnalysis sixUnitsAtOnePlace() {
    ComparedAnalysis a;
    a.company = QStringLiteral("A");
    a.source = QStringLiteral("a.qdv");
    for (int i = 1; i <= 6; ++i)
        a.units.push_back({QStringLiteral("Business unit %1").arg(i), .6, .6, 50});
    a.groups[0].labels = {QStringLiteral("Growth")};
    a.groups[0].weights = {1.0};
    a.groups[1].labels = {QStringLiteral("Share")};
    a.groups[1].weights = {1.0};
    return a;
}

QFont chartFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

constexpr Comparison::Mode BothModes[] = {Comparison::Mode::Movement, Comparison::Mode::Group};

// Six SBUs at one place: their labels are placed apart, as the weight
// sensitivity chart places them, in both modes.
TEST(ComparisonChart, LabelsOfUnitsAtOnePlaceStandApart) {
    Comparison c;
    ASSERT_TRUE(c.add(sixUnitsAtOnePlace()));
    const QFont font = chartFont();
    c.setChartStyle(Qt::white, Qt::black, font);
    const QFontMetricsF metrics(font);
    for (Comparison::Mode mode : BothModes) {
        std::vector<QRectF> boxes;
        for (const PlotOp& op : c.chart(mode).drawing().ops())
            if (op.kind == PlotOp::Kind::Text && op.text.startsWith(QStringLiteral("Business")))
                boxes.emplace_back(QPointF(op.x1, op.y1) / TwipsPerPixel,
                                   QSizeF(metrics.horizontalAdvance(op.text), metrics.height()));
        ASSERT_EQ(boxes.size(), 6u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                const QRectF both = boxes[i].intersected(boxes[j]);
                EXPECT_FALSE(both.width() > 0.5 && both.height() > 0.5) << i << " and " << j;
            }
        }
    }
}

// A new style (the desktop's colours changed) reaches the charts of both
// modes, and the axis texts that the first style added are not added again.
TEST(ComparisonChart, ANewStyleRecoloursBothChartsAndAddsNoSecondAxisTexts) {
    Comparison c;
    ASSERT_TRUE(c.add(sixUnitsAtOnePlace()));
    c.setChartStyle(Qt::white, Qt::black, chartFont());
    std::vector<std::size_t> labels;
    for (Comparison::Mode mode : BothModes) {
        labels.push_back(c.chart(mode).labels().size());
        EXPECT_GT(labels.back(), 0u);
    }
    const QColor background(240, 235, 225);
    const QColor text(20, 20, 60);
    c.setChartStyle(background, text, chartFont());
    for (std::size_t m = 0; m < std::size(BothModes); ++m) {
        const PlotScene& chart = c.chart(BothModes[m]);
        EXPECT_EQ(chart.background(), background) << m;
        EXPECT_EQ(chart.textColour(), text) << m;
        EXPECT_EQ(chart.labels().size(), labels[m]) << m;
    }
}

// A board member's question of the movement chart: did Packaging Systems go
// back where it was? Top right in 2025 (CP .60, MA .70), top left in 2026
// (.45, .68), top right again in the target (.60, .70): the table names
// every change, and the two arrows between the same places bend to either
// side instead of lying on one line.
TEST(ComparisonChart, EveryStepOfAWayShowsApart) {
    const auto year = [](const char* file, double cp, double ma) {
        ComparedAnalysis a;
        a.company = QStringLiteral("Hartmann Maschinenbau GmbH");
        a.source = QLatin1String(file);
        // Without importance values, as dots: the arrows run from place to place.
        a.units.push_back({QStringLiteral("Packaging Systems"), ma, cp, 0});
        a.groups[0].labels = {QStringLiteral("Growth")};
        a.groups[0].weights = {1.0};
        a.groups[1].labels = {QStringLiteral("Share")};
        a.groups[1].weights = {1.0};
        return a;
    };
    Comparison c;
    ASSERT_TRUE(c.add(year("hm_2025.qdv", .60, .70)));
    ASSERT_TRUE(c.add(year("hm_2026.qdv", .45, .68)));
    ASSERT_TRUE(c.add(year("hm_target.qdv", .60, .70)));
    EXPECT_EQ(c.movementTable().rows.at(0).last(),
              QStringLiteral("top right \u2192 top left \u2192 top right"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    c.setChartStyle(Qt::white, Qt::black, font);

    // Where the two places stand, and the middle of the straight way between.
    const QPointF there = ExploreChart::onChart(QPointF(.60, .70));
    const QPointF back = ExploreChart::onChart(QPointF(.45, .68));
    const QPointF middle = (there + back) / 2;
    const QPointF along = (back - there) / QLineF(there, back).length();
    // Of the lines drawn in a colour, the point nearest the middle, and on
    // which side of the way from `there` to `back` it lies (+ to the right
    // of it on the screen, y downwards).
    const auto nearest = [&](const PlotScene& chart, const QColor& colour) {
        double best = 1e9;
        double side = 0;
        for (const PlotOp& op : chart.drawing().ops()) {
            if (op.kind != PlotOp::Kind::Line || op.colour != colour)
                continue;
            // The point of the segment nearest to the middle.
            const QPointF a(op.x1, op.y1);
            const QPointF d = QPointF(op.x2, op.y2) - a;
            const double length2 = QPointF::dotProduct(d, d);
            const double t =
                length2 > 0 ? std::clamp(QPointF::dotProduct(middle - a, d) / length2, 0.0, 1.0)
                            : 0.0;
            const QPointF p = a + d * t;
            const double distance = QLineF(p, middle).length();
            if (distance < best) {
                best = distance;
                const QPointF off = p - middle;
                side = off.y() * along.x() - off.x() * along.y() < 0 ? -1 : 1;
            }
        }
        return std::pair{best, side};
    };
    const QColor to2026 = paletteColour(Comparison::colourIndex(1));
    const QColor toTarget = paletteColour(Comparison::colourIndex(2));
    const auto [out, outSide] = nearest(c.chart(Comparison::Mode::Movement), to2026);
    const auto [home, homeSide] = nearest(c.chart(Comparison::Mode::Movement), toTarget);
    // Each bends to the right of its own way, the first 150 twips (10
    // pixels), the second twice as far, so that the two lie on either side
    // of the straight way.
    EXPECT_GT(out, 100);
    EXPECT_GT(home, 100);
    EXPECT_NE(outSide, homeSide);

    // One step alone goes straight.
    c.remove(2);
    EXPECT_EQ(c.movementTable().rows.at(0).last(), QStringLiteral("top right \u2192 top left"));
    EXPECT_LT(nearest(c.chart(Comparison::Mode::Movement), to2026).first, 1);
}

// The names of the compare chart: each once, beside its own bubble on its
// side of the cross, or tied to it by a line from its outline; on no other
// label and on no other SBU's bubble. Seven SBUs of up to 30 characters,
// three planners who agree, so that each group position is each planner's.
TEST(ComparisonChart, EachLabelByItsOwnBubbleOnItsSideOfTheCross) {
    const struct {
        const char* name;
        double cp, ma, importance;
    } units[] = {
        {"Packaging Systems", .60, .72, 75},
        {"Industrial Robotics Division", .74, .66, 100},
        {"Injection Moulding Machines", .73, .58, 85},
        {"Machine Tools and Automation", .52, .62, 65},
        {"Spare Parts and Field Service", .62, .40, 55},
        {"Digital Services and Software", .40, .85, 45},
        {"Precision Drives and Gearboxes", .38, .33, 50},
    };
    Comparison c;
    for (const char* file : {"a.qdv", "b.qdv", "c.qdv"}) {
        ComparedAnalysis a;
        a.company = QStringLiteral("Hartmann Maschinenbau GmbH");
        a.source = QLatin1String(file);
        for (const auto& u : units)
            a.units.push_back({QLatin1String(u.name), u.ma, u.cp, u.importance});
        a.groups[0].labels = {QStringLiteral("Growth")};
        a.groups[0].weights = {1.0};
        a.groups[1].labels = {QStringLiteral("Share")};
        a.groups[1].weights = {1.0};
        ASSERT_TRUE(c.add(a));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    c.setChartStyle(Qt::white, Qt::black, font);
    const QFontMetricsF metrics(font);
    // The plot's rule on the chart's W x H: radius sqrt(share / 3.1416) x H / 4.
    using G = ExploreChart;
    const QPointF cross = G::onChart(QPointF(.5, .5));
    const auto radius = [](double importance) {
        return std::max(std::sqrt(importance / 100 / 3.1416) * G::PlotHeight / 4, 45.0);
    };
    const auto distance = [](const QRectF& box, const QPointF& centre, double r) {
        const QPointF near(std::clamp(centre.x(), box.left(), box.right()),
                           std::clamp(centre.y(), box.top(), box.bottom()));
        return QLineF(near, centre).length() - r;
    };
    for (Comparison::Mode mode : {Comparison::Mode::Movement, Comparison::Mode::Group}) {
        const std::vector<PlotOp> ops = c.chart(mode).drawing().ops();
        std::vector<QRectF> boxes;
        for (const auto& u : units) {
            SCOPED_TRACE(testing::Message()
                         << u.name << (mode == Comparison::Mode::Group ? " in the group" : ""));
            std::vector<QRectF> found;
            for (const PlotOp& op : ops)
                if (op.kind == PlotOp::Kind::Text && op.text == QLatin1String(u.name))
                    found.emplace_back(
                        QPointF(op.x1, op.y1),
                        QSizeF(metrics.horizontalAdvance(op.text) * 15, metrics.height() * 15));
            ASSERT_EQ(found.size(), 1u) << "each name once";
            const QRectF box = found[0];
            const QPointF at = G::onChart(QPointF(u.cp, u.ma));
            const double r = radius(u.importance);
            // Its side of the cross: all these scores lie clear of 0.5.
            EXPECT_EQ(box.left() > cross.x(), u.cp > .5);
            EXPECT_EQ(box.right() < cross.x(), u.cp < .5);
            EXPECT_EQ(box.bottom() < cross.y(), u.ma > .5);
            EXPECT_EQ(box.top() > cross.y(), u.ma < .5);
            // Touching or over its own bubble, or a line from its outline to
            // it (broken where it runs under another label: a part from the
            // outline and a part to the box, on one line from the centre).
            if (distance(box, at, r) > 3 * 15) {
                const auto onRay = [&](const QPointF& from, const QPointF& p) {
                    const QPointF d = from - at;
                    const QPointF e = p - at;
                    return std::fabs(d.x() * e.y() - d.y() * e.x()) < QLineF(at, p).length() &&
                           QPointF::dotProduct(d, e) > 0;
                };
                bool tied = false;
                for (const PlotOp& start : ops) {
                    if (start.kind != PlotOp::Kind::Line ||
                        std::fabs(QLineF(at, QPointF(start.x1, start.y1)).length() - r) >= 1)
                        continue;
                    for (const PlotOp& end : ops)
                        tied =
                            tied || (end.kind == PlotOp::Kind::Line &&
                                     distance(box, QPointF(end.x2, end.y2), 0) < 1 &&
                                     onRay(QPointF(start.x1, start.y1), QPointF(end.x2, end.y2)));
                }
                EXPECT_TRUE(tied);
            }
            for (const auto& other : units) {
                if (other.name == u.name)
                    continue;
                EXPECT_GT(distance(box, G::onChart(QPointF(other.cp, other.ma)),
                                   radius(other.importance)),
                          0)
                    << "on " << other.name;
            }
            for (const QRectF& b : boxes)
                EXPECT_FALSE(b.intersected(box).width() > 0 && b.intersected(box).height() > 0);
            boxes.push_back(box);
        }
    }
}

// In "Group" each planner's places have a shape of the planner's own as
// well as a colour, so that black and dark blue are told apart without
// colour; and the group position of an SBU that not all the planners place
// in its quadrant has a dashed outline. Of the three planners of Alpine
// Foods (worked in ComparisonTest.cpp) Dairy (1 of 3), Snacks (2 of 3) and
// Frozen (1 of 2) are dashed, Drinks (3 of 3) is whole.
TEST(ComparisonChart, PlannersHaveShapesOfTheirOwnAndDisagreementIsDashed) {
    Comparison c;
    for (const char* name : {"planner_a.qdv", "planner_b.qdv", "planner_c.qdv"}) {
        Portfolio p;
        ASSERT_TRUE(files::readDataFile(
                        QStringLiteral(QUADRIVEL_COMPARE_FIXTURES "/") + QLatin1String(name), p)
                        .ok);
        ASSERT_TRUE(c.add(comparedAnalysis(p, QLatin1String(name))));
    }
    c.setChartStyle(Qt::white, Qt::black, chartFont());
    const std::vector<PlotOp> ops = c.chart(Comparison::Mode::Group).drawing().ops();

    // What is drawn in a colour within `reach` of a place: discs, outlines,
    // lines.
    struct Seen {
        int discs = 0, circles = 0, lines = 0;
        bool operator==(const Seen&) const = default;
    };
    const auto around = [&ops](const QPointF& at, const QColor& colour, double reach) {
        Seen seen;
        for (const PlotOp& op : ops) {
            if (op.colour != colour || QLineF(at, QPointF(op.x1, op.y1)).length() > reach)
                continue;
            if (op.kind == PlotOp::Kind::Circle && op.x2 <= reach)
                ++(op.filled ? seen.discs : seen.circles);
            else if (op.kind == PlotOp::Kind::Line &&
                     QLineF(at, QPointF(op.x2, op.y2)).length() <= reach)
                ++seen.lines;
        }
        return seen;
    };
    // Each planner's Drinks, far from the others' (A .20 .20, B .30 .10, C
    // .10 .30): A a disc, B a square, C a triangle, each drawn twice a
    // pixel apart.
    const struct {
        double cp, ma;
        Seen seen;
    } drinks[] = {
        {.20, .20, {1, 1, 0}},
        {.10, .30, {0, 0, 8}},
        {.30, .10, {0, 0, 6}},
    };
    for (int a = 0; a < 3; ++a) {
        const QColor colour = paletteColour(Comparison::colourIndex(a));
        const Seen seen =
            around(ExploreChart::onChart(QPointF(drinks[a].cp, drinks[a].ma)), colour, 150);
        EXPECT_EQ(seen, drinks[a].seen) << "planner " << a << ": " << seen.discs << " discs, "
                                        << seen.circles << " circles, " << seen.lines << " lines";
    }
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < a; ++b)
            EXPECT_NE(markShape(a), markShape(b)) << a << " and " << b;
    EXPECT_EQ(markShape(8), markShape(0));

    // The group positions: a whole outline where all agree, else dashes on
    // the outline's circle and no whole one.
    const std::vector<Comparison::GroupPosition>& group = c.groupPositions();
    ASSERT_EQ(group.size(), 4u);
    for (std::size_t t = 0; t < group.size(); ++t) {
        const Comparison::GroupPosition& g = group[t];
        SCOPED_TRACE(c.tracks()[t].label.toStdString());
        const QPointF at = ExploreChart::onChart(QPointF(g.cp, g.ma));
        const double r = std::sqrt(g.importance / c.largestMeanImportance() / 3.1416) *
                         ExploreChart::PlotHeight / 4;
        int whole = 0;
        int dashes = 0;
        for (const PlotOp& op : ops) {
            if (op.colour != QColor(Qt::black))
                continue;
            if (op.kind == PlotOp::Kind::Circle && !op.filled &&
                QLineF(at, QPointF(op.x1, op.y1)).length() < 1 && std::fabs(op.x2 - r) < 1)
                ++whole;
            if (op.kind == PlotOp::Kind::Line &&
                std::fabs(QLineF(at, QPointF(op.x1, op.y1)).length() - r) < 1 &&
                std::fabs(QLineF(at, QPointF(op.x2, op.y2)).length() - r) < 1)
                ++dashes;
        }
        EXPECT_EQ(whole, g.agreed() ? 1 : 0);
        EXPECT_EQ(dashes > 0, !g.agreed());
    }
    EXPECT_FALSE(group[0].agreed());
    EXPECT_TRUE(group[2].agreed());
}

// Every bubble whole inside the chart and no label on an axis text, in both
// modes, at the size of the texts of a window shown at its design scale (11
// pixels) and of one shown at 0.45 and 0.35 (24 and 32 pixels in the chart,
// shown at 11); every axis text whole within the chart.
// North stands at the top (CP .75, MA 1) with the largest importance:
// radius sqrt(1 / 3.1416) x 4980 / 4 = 702 twips, within the margin of
// 720 above the W x H. South stands at the right end of the cross (1, .625),
// beside "1.00" and "CP"; four more SBUs stand in the corners.
TEST(ComparisonChart, EveryBubbleIsWholeAndNoLabelStandsOnAnAxisText) {
    const struct {
        const char* name;
        double ma, cp, importance;
    } units[] = {
        {"North", 1, .75, 100},   {"South", .625, 1, 50},     {"Top left", 1, 0, 100},
        {"Top right", 1, 1, 100}, {"Bottom left", 0, 0, 100}, {"Bottom right", 0, 1, 100},
    };
    Comparison c;
    for (const char* file : {"last_year.qdv", "this_year.qdv"}) {
        ComparedAnalysis a;
        a.company = QStringLiteral("Example Ltd");
        a.source = QLatin1String(file);
        // Last year a little lower and to the left, within the W x H.
        const double d = a.source.startsWith(QLatin1String("last")) ? .05 : 0;
        for (const auto& u : units)
            a.units.push_back({QLatin1String(u.name), std::max(0.0, u.ma - d),
                               std::max(0.0, u.cp - d), u.importance});
        a.groups[0].labels = {QStringLiteral("Growth")};
        a.groups[0].weights = {1.0};
        a.groups[1].labels = {QStringLiteral("Share")};
        a.groups[1].weights = {1.0};
        ASSERT_TRUE(c.add(a));
    }
    const QRectF chart(0, 0, ExploreChart::ChartWidth, ExploreChart::ChartHeight);
    for (int pixels : {11, 24, 32}) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        c.setChartStyle(Qt::white, Qt::black, font);
        const QFontMetricsF metrics(font);
        for (Comparison::Mode mode : BothModes) {
            SCOPED_TRACE(testing::Message()
                         << pixels << " pixels, "
                         << (mode == Comparison::Mode::Group ? "group" : "movement"));
            const PlotScene& scene = c.chart(mode);
            ASSERT_EQ(scene.labels().size(), 6u);
            // Every axis text whole within the chart, also where it is too
            // large for the margin beside the cross.
            for (const PlotLabel& caption : scene.labels())
                EXPECT_TRUE(QRectF(chart.topLeft() / TwipsPerPixel, chart.size() / TwipsPerPixel)
                                .contains(PlotScene::labelRect(caption)))
                    << caption.name.toStdString();
            for (const PlotOp& op : scene.drawing().ops()) {
                if (op.x1 >= chart.right())
                    continue; // the legend beside the plot
                if (op.kind == PlotOp::Kind::Circle) {
                    const QRectF bubble(op.x1 - op.x2, op.y1 - op.x2, 2 * op.x2, 2 * op.x2);
                    EXPECT_TRUE(chart.contains(bubble)) << op.x1 << ", " << op.y1 << " r " << op.x2;
                }
                if (op.kind != PlotOp::Kind::Text)
                    continue;
                const QRectF label(QPointF(op.x1, op.y1) / TwipsPerPixel,
                                   QSizeF(metrics.horizontalAdvance(op.text), metrics.height()));
                for (const PlotLabel& caption : scene.labels()) {
                    const QRectF both = label.intersected(PlotScene::labelRect(caption));
                    EXPECT_FALSE(both.width() > 0.5 && both.height() > 0.5)
                        << op.text.toStdString() << " on " << caption.text.toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace qdv::explore
