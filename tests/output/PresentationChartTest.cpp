// SPDX-License-Identifier: MIT
// The chart "&Export Plot..." writes: the overlays drawn since the last
// clear, laid out for a slide, through the same writers as the screen.

#include "PlotFixture.h"

#include "output/ChartGeometry.h"
#include "output/Form7.h"
#include "output/PlotPalette.h"
#include "output/PresentationChart.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace qdv;
using namespace qdv::output;
using namespace qdv::test;

namespace {

// Rectangles that share just an edge count as apart: their intersection has no width or no height,
// like that of separate ones.
bool apart(const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    return both.width() <= 0 || both.height() <= 0;
}

// Gives null when the chart has no label of that name, so check the result before reading it.
const PlotLabel* labelNamed(const Presentation& chart, const char* name) {
    return chart.scene.label(QLatin1String(name));
}

// Units in the corners and the middle of the plot, each the largest of its
// overlay, with labels as long as a label box takes.
std::vector<ChartOverlay> cornersAndMiddle(int overlays) {
    std::vector<ChartOverlay> all;
    for (int k = 0; k < overlays; ++k) {
        ChartOverlay o{QStringLiteral("Nordwind AG"), paletteColour(k), {}};
        // CP and MA of the five units. The order matters: tests take unit 0 for the bottom left
        // and unit 3 for the top right. With importance 1 throughout, the bubbles have the largest
        // radius, and the overlays repeat the same spots, which crowds the labels.
        const double at[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}};
        for (int i = 0; i < 5; ++i)
            o.sbus.push_back({QStringLiteral("Service & Ersatzteile Nord %1").arg(i + 1), at[i][0],
                              at[i][1], 1.0});
        all.push_back(o);
    }
    return all;
}

// A program that is missing, runs longer than 20 seconds or exits with a code other than 0 gives
// an empty string, which then fails to match in the caller.
QString pdfInfo(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {path});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString pdfText(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

class PresentationExport : public PlotFixture {
protected:
    // Leaves two overlays for the tests to build on: black with Alpha at CP 0.25, then dark blue
    // with Alpha at 0.3. Beta stays where it was, so its two bubbles coincide. The later company
    // name becomes the chart's title.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setSbus({{"Alpha", 0.25, 0.75, 100}, {"Beta", 0.75, 0.25, 50}},
                QStringLiteral("Nordwind Maschinenbau AG"));
        plotAnswering(ui::Answer::Yes); // black
        portfolio.CompanyDest = QStringLiteral("Nordwind 2027");
        portfolio.CPScore(1) = Value::number(0.3);
        plotAnswering(ui::Answer::Yes); // dark blue over it
        // Stands in for the save dialog: it records what it was asked with and answers with
        // chosenPath.
        output().setSaveFileChooser(
            [this](const QString& caption, const QString& filter, const QString& name) {
                asked << caption << filter << name;
                return chosenPath;
            });
    }
    QByteArray exportTo(const QString& name) {
        // Set before exportPlot(), because the chooser reads it during that call. It keeps its
        // value afterwards, which the PDF test uses to open the file.
        chosenPath = dir.filePath(name);
        window.exportPlot();
        QFile file(chosenPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString chosenPath;
    QStringList asked;
};

} // namespace

TEST(PresentationChart, BubblesAndLabelsWholeInsideThePlotAreaAndLabelsApart) {
    const Presentation chart =
        presentationChart(QStringLiteral("Nordwind AG"), cornersAndMiddle(3));
    const QRectF& plot = chart.plotArea;
    // The plot's rule: the largest radius is sqrt(1 / 3.1416) / 4 = 0.14105
    // of the height the scores span, and that span lies at least that
    // radius inside, as far on every side.
    EXPECT_NEAR(chart.largestRadius, 0.14105 * chart.dataArea.height(), 0.001);
    const double inset = chart.dataArea.left() - plot.left();
    EXPECT_GE(inset, chart.largestRadius);
    EXPECT_EQ(chart.dataArea, plot.adjusted(inset, inset, -inset, -inset));
    EXPECT_EQ(chart.dataArea.center(), plot.center()) << "the cross through MA and CP 0.5";

    std::vector<QRectF> boxes;
    for (std::size_t o = 0; o < chart.bubbles.size(); ++o) {
        for (std::size_t i = 0; i < chart.bubbles[o].size(); ++i) {
            SCOPED_TRACE(testing::Message() << "overlay " << o << " unit " << i);
            const LabelledBubble& b = chart.bubbles[o][i];
            EXPECT_NEAR(b.radius, chart.largestRadius, 1e-9);
            const QRectF disc(b.centre - QPointF(b.radius, b.radius),
                              QSizeF(2 * b.radius, 2 * b.radius));
            EXPECT_TRUE(plot.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(disc));
            const PlacedLabel& label = chart.labels[o][i];
            // Each name once: by the newest overlay's bubble.
            if (o + 1 < chart.bubbles.size()) {
                EXPECT_TRUE(label.rect.isEmpty());
                continue;
            }
            EXPECT_TRUE(plot.contains(label.rect));
            EXPECT_TRUE(label.clear);
            for (const QRectF& other : boxes)
                EXPECT_TRUE(apart(label.rect, other));
            boxes.push_back(label.rect);
        }
    }
    // The corners' centres are the scores' corners: (0, 0) at the bottom left.
    EXPECT_EQ(chart.bubbles[0][0].centre, chart.dataArea.bottomLeft());
    EXPECT_EQ(chart.bubbles[0][3].centre, chart.dataArea.topRight());
}

// A machine builder's seven SBUs, names of up to 30 characters, in last
// year's analysis, this year's and the target, each overlay's importance
// values as the plot normalised them (of its largest). In the target,
// Packaging Systems stands at CP 0.60 in the top right, Industrial Robotics
// Division at 0.74 and Injection Moulding Machines at 0.73, beside and
// under each other's bubbles.
struct Machine {
    const char* name;
    double cp[3], ma[3], importance[3];
    Quadrant quadrant; // in the target, worked from its scores
};
const Machine Hartmann[] = {
    {"Packaging Systems",
     {0.60, 0.45, 0.60},
     {0.70, 0.68, 0.72},
     {0.7, 0.7, 0.75},
     Quadrant::TopRight},
    {"Industrial Robotics Division",
     {0.74, 0.76, 0.74},
     {0.62, 0.64, 0.66},
     {1, 1, 1},
     Quadrant::TopRight},
    {"Injection Moulding Machines",
     {0.73, 0.70, 0.73},
     {0.55, 0.52, 0.58},
     {0.85, 0.8, 0.85},
     Quadrant::TopRight},
    {"Machine Tools and Automation",
     {0.42, 0.44, 0.52},
     {0.64, 0.60, 0.62},
     {0.6, 0.6, 0.65},
     Quadrant::TopRight},
    {"Spare Parts and Field Service",
     {0.55, 0.58, 0.62},
     {0.35, 0.38, 0.40},
     {0.45, 0.5, 0.55},
     Quadrant::BottomRight},
    {"Digital Services and Software",
     {0.28, 0.33, 0.40},
     {0.78, 0.82, 0.85},
     {0.3, 0.35, 0.45},
     Quadrant::TopLeft},
    {"Precision Drives and Gearboxes",
     {0.35, 0.32, 0.38},
     {0.30, 0.27, 0.33},
     {0.55, 0.5, 0.5},
     Quadrant::BottomLeft},
};

std::vector<ChartOverlay> hartmann() {
    const char* files[3] = {"hm_2025", "hm_2026", "hm_target"};
    std::vector<ChartOverlay> overlays;
    for (int o = 0; o < 3; ++o) {
        ChartOverlay overlay{QStringLiteral("Hartmann Maschinenbau GmbH"),
                             paletteColour(o),
                             {},
                             QLatin1String(files[o])};
        for (const Machine& m : Hartmann)
            overlay.sbus.push_back({QLatin1String(m.name), m.cp[o], m.ma[o], m.importance[o]});
        overlays.push_back(overlay);
    }
    return overlays;
}

double distanceToDisc(const QRectF& box, const QPointF& centre, double radius) {
    const QPointF near(std::clamp(centre.x(), box.left(), box.right()),
                       std::clamp(centre.y(), box.top(), box.bottom()));
    return std::hypot(near.x() - centre.x(), near.y() - centre.y()) - radius;
}

TEST(PresentationChart, EachNameOnceByItsOwnBubbleOnItsSideOfTheCross) {
    const std::vector<ChartOverlay> overlays = hartmann();
    const Presentation chart = presentationChart(QStringLiteral("Hartmann"), overlays);
    const QRectF& data = chart.dataArea;
    const QPointF cross = chart.plotArea.center();
    // The plot's rule on the scores' area: x = left + CP x width, y = bottom
    // - MA x height, radius sqrt(share / 3.1416) x height / 4.
    const auto centre = [&](double cp, double ma) {
        return QPointF(data.left() + cp * data.width(), data.bottom() - ma * data.height());
    };
    const auto radius = [&](double share) { return std::sqrt(share / 3.1416) * data.height() / 4; };

    // Each name drawn once: 7 texts for 7 SBUs, not 21.
    for (const Machine& m : Hartmann) {
        int drawn = 0;
        for (const PlotOp& op : chart.scene.drawing().ops())
            drawn += op.kind == PlotOp::Kind::Text && op.text == QLatin1String(m.name);
        EXPECT_EQ(drawn, 1) << m.name;
    }
    ASSERT_EQ(chart.labels.size(), 3u);
    std::vector<QRectF> boxes;
    for (std::size_t i = 0; i < std::size(Hartmann); ++i) {
        const Machine& m = Hartmann[i];
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(chart.labels[0][i].rect.isEmpty());
        EXPECT_TRUE(chart.labels[1][i].rect.isEmpty());
        const PlacedLabel& label = chart.labels[2][i];
        const QRectF& box = label.rect;
        const QPointF at = centre(m.cp[2], m.ma[2]);
        const double r = radius(m.importance[2]);
        EXPECT_NEAR(chart.bubbles[2][i].centre.x(), at.x(), 1e-9);
        EXPECT_NEAR(chart.bubbles[2][i].centre.y(), at.y(), 1e-9);
        EXPECT_TRUE(label.clear);
        EXPECT_TRUE(chart.plotArea.contains(box));
        // On the bubble's side of both lines of the cross.
        if (isRight(m.quadrant))
            EXPECT_GT(box.left(), cross.x());
        else
            EXPECT_LT(box.right(), cross.x());
        if (isUpper(m.quadrant))
            EXPECT_LT(box.bottom(), cross.y());
        else
            EXPECT_GT(box.top(), cross.y());
        // Touching its own bubble, or tied to it by a line from its outline.
        if (label.leader) {
            EXPECT_NEAR(QLineF(at, label.leader->p1()).length(), r, 1e-6);
            EXPECT_TRUE(box.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(label.leader->p2()));
            EXPECT_FALSE(label.leaderParts.empty());
        } else {
            EXPECT_LE(distanceToDisc(box, at, r), 2 + 1 + 1e-9);
        }
        // On no other SBU's bubble, in any overlay, and on no other label.
        for (std::size_t o = 0; o < 3; ++o) {
            for (std::size_t j = 0; j < std::size(Hartmann); ++j) {
                if (j == i)
                    continue;
                EXPECT_GT(distanceToDisc(box, centre(Hartmann[j].cp[o], Hartmann[j].ma[o]),
                                         radius(Hartmann[j].importance[o])),
                          0)
                    << "on " << Hartmann[j].name << " of overlay " << o;
            }
        }
        for (const QRectF& other : boxes)
            EXPECT_TRUE(apart(box, other));
        boxes.push_back(box);
    }

    // The legend tells the overlays apart by their files.
    EXPECT_EQ(chart.legend, (QStringList{"Hartmann Maschinenbau GmbH (hm_2025)",
                                         "Hartmann Maschinenbau GmbH (hm_2026)",
                                         "Hartmann Maschinenbau GmbH (hm_target)"}));
    QStringList shown;
    for (int o = 1; o <= 3; ++o) {
        const PlotLabel* row = chart.scene.label(QStringLiteral("Legend%1").arg(o));
        ASSERT_TRUE(row);
        shown << row->text;
        EXPECT_TRUE(row->text.startsWith(QStringLiteral("Hart"))) << row->text.toStdString();
        EXPECT_TRUE(chart.legendArea.adjusted(0, -1, 0, 1).contains(PlotScene::labelRect(*row)));
    }
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" (hm_2025)")));
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral(" (hm_2026)")));
    EXPECT_TRUE(shown[2].endsWith(QStringLiteral(" (hm_target)")));
}

// Names too long for their half of the chart, and a small unit boxed in by
// its neighbours (the analysis of tests/explore/fixtures/crowded.qdv, its
// importance over the largest, 100): a label that cannot stand on its
// bubble's side of the cross is tied to it by a leader line, and no leader
// runs through another unit's centre point, where it would read as a line
// from that unit.
TEST(PresentationChart, ALabelAwayFromItsSideIsTiedAndNoLeaderRunsFromAnotherUnit) {
    const struct {
        const char* name;
        double cp, ma, importance;
    } units[] = {
        {"Nordic Retail Banking and Wealth Management Services", 1, 1, 1},
        {"Versicherungsdienstleistungsgesellschaft", .2, .2, .3},
        {"Alpha", .6, .82, .6},
        {"Beta, Gamma & Delta", 1, .4, .45},
        {"Energy", .4, .38, .8},
        {"Logistics Hub East", .6, .6, .25},
        {"Digital", .7, .62, .7},
    };
    ChartOverlay overlay{QStringLiteral("Crowded Holdings International"), paletteColour(0), {}};
    for (const auto& u : units)
        overlay.sbus.push_back({QLatin1String(u.name), u.cp, u.ma, u.importance});
    const Presentation chart = presentationChart(overlay.company, {overlay});
    const QPointF cross = chart.plotArea.center();
    const std::vector<LabelledBubble>& bubbles = chart.bubbles.at(0);
    const std::vector<PlacedLabel>& labels = chart.labels.at(0);
    ASSERT_EQ(labels.size(), std::size(units));
    for (std::size_t i = 0; i < std::size(units); ++i) {
        SCOPED_TRACE(units[i].name);
        const QRectF& box = labels[i].rect;
        const bool right = units[i].cp >= .5;
        const bool upper = units[i].ma >= .5;
        const bool onItsSide = (right ? box.left() > cross.x() : box.right() < cross.x()) &&
                               (upper ? box.bottom() < cross.y() : box.top() > cross.y());
        EXPECT_TRUE(onItsSide || labels[i].leader);
        if (!labels[i].leader)
            continue;
        for (std::size_t j = 0; j < bubbles.size(); ++j) {
            if (j == i)
                continue;
            // The nearest point of the leader to the other centre point.
            const QLineF& l = *labels[i].leader;
            const QPointF d = l.p2() - l.p1();
            const double t = std::clamp(QPointF::dotProduct(bubbles[j].centre - l.p1(), d) /
                                            QPointF::dotProduct(d, d),
                                        0.0, 1.0);
            EXPECT_GT(QLineF(l.p1() + d * t, bubbles[j].centre).length(), 4)
                << "from " << units[j].name;
        }
    }
}

TEST(PresentationChart, TitleAxesTicksCrossAndLegend) {
    std::vector<ChartOverlay> overlays = cornersAndMiddle(2);
    overlays[1].company = QStringLiteral("Nordwind 2027");
    overlays.push_back(overlays[0]); // the same company again: numbered
    const Presentation chart = presentationChart(QStringLiteral("Nordwind 2027"), overlays);

    ASSERT_TRUE(labelNamed(chart, "Title"));
    EXPECT_EQ(labelNamed(chart, "Title")->text, QStringLiteral("Nordwind 2027"));
    ASSERT_TRUE(labelNamed(chart, "CPTitle") && labelNamed(chart, "MATitle"));
    EXPECT_EQ(labelNamed(chart, "CPTitle")->text, QStringLiteral("Competitive position"));
    EXPECT_EQ(labelNamed(chart, "MATitle")->text, QStringLiteral("Market attractiveness"));
    const struct {
        const char* name;
        const char* text;
        double cp, ma; // where the tick stands
    } ticks[] = {{"CPTick0", "0.00", 0, 0},    {"CPTick50", "0.50", 0.5, 0},
                 {"CPTick100", "1.00", 1, 0},  {"MATick0", "0.00", 0, 0},
                 {"MATick50", "0.50", 0, 0.5}, {"MATick100", "1.00", 0, 1}};
    const QRectF& data = chart.dataArea;
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.name);
        const PlotLabel* tick = labelNamed(chart, t.name);
        ASSERT_TRUE(tick);
        EXPECT_EQ(tick->text, QLatin1String(t.text));
        const QRectF r = PlotScene::labelRect(*tick);
        // Under the plot area, centred on its place, or left of it, level with it.
        if (t.name[0] == 'C') {
            EXPECT_NEAR(r.center().x(), data.left() + t.cp * data.width(), 1.0);
            EXPECT_GT(r.top(), chart.plotArea.bottom());
        } else {
            EXPECT_NEAR(r.center().y(), data.bottom() - t.ma * data.height(), 1.0);
            EXPECT_LT(r.right(), chart.plotArea.left());
        }
        EXPECT_TRUE(apart(r, chart.plotArea)) << "ticks stand outside the plot area";
    }

    // The cross: black lines through the plot area's middle, end to end.
    const double twips = TwipsPerPixel;
    const QPointF middle = chart.plotArea.center() * twips;
    int crossLines = 0;
    for (const PlotOp& op : chart.scene.drawing().ops()) {
        if (op.kind != PlotOp::Kind::Line || op.colour != QColor(Qt::black))
            continue;
        // A line counts if both its ends are on the middle x and it has the plot's full height, or
        // both are on the middle y and it has the full width. Black lines elsewhere are not
        // counted.
        if ((op.x1 == middle.x() && op.x2 == middle.x() &&
             std::fabs(op.y2 - op.y1) == chart.plotArea.height() * twips) ||
            (op.y1 == middle.y() && op.y2 == middle.y() &&
             std::fabs(op.x2 - op.x1) == chart.plotArea.width() * twips))
            ++crossLines;
    }
    EXPECT_EQ(crossLines, 2);

    // Each overlay named beside a swatch in its colour.
    EXPECT_EQ(chart.legend, (QStringList{"Nordwind AG", "Nordwind 2027", "Nordwind AG (2)"}));
    for (int o = 0; o < 3; ++o) {
        SCOPED_TRACE(o);
        const PlotLabel* name = chart.scene.label(QStringLiteral("Legend%1").arg(o + 1));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text, chart.legend[o]);
        const QRectF r = PlotScene::labelRect(*name);
        EXPECT_TRUE(chart.legendArea.adjusted(0, -1, 0, 1).contains(r));
        // The swatch is a filled circle in the overlay's colour, left of the name and within 2
        // pixels of its middle height. The height matters: the first and third overlays are both
        // black, and their rows tell them apart.
        bool swatch = false;
        for (const PlotOp& op : chart.scene.drawing().ops())
            swatch = swatch ||
                     (op.kind == PlotOp::Kind::Circle && op.filled &&
                      op.colour == overlays[std::size_t(o)].colour &&
                      std::fabs(op.y1 / twips - r.center().y()) < 2 && op.x1 / twips < r.left());
        EXPECT_TRUE(swatch);
    }
}

TEST(PresentationChart, ALegendTooLongForThePlotsHeightCountsTheRest) {
    std::vector<ChartOverlay> overlays(
        40,
        ChartOverlay{QStringLiteral("Scenario"), Qt::black, {{QStringLiteral("A"), 0.5, 0.5, 1}}});
    const Presentation chart = presentationChart(QStringLiteral("Scenarios"), overlays);
    // One row of 20 pixels per name, the last row for the count.
    const int rows = int(chart.legendArea.height() / 20);
    // Guards the test itself: if 40 rows fitted, there would be nothing left to count.
    ASSERT_LT(rows, 40);
    EXPECT_TRUE(chart.scene.label(QStringLiteral("Legend%1").arg(rows - 1)));
    EXPECT_FALSE(chart.scene.label(QStringLiteral("Legend%1").arg(rows)));
    ASSERT_TRUE(labelNamed(chart, "LegendMore"));
    EXPECT_EQ(labelNamed(chart, "LegendMore")->text,
              QStringLiteral("and %1 more").arg(40 - (rows - 1)));
}

TEST(PresentationChart, ColoursTooLightForWhiteAreDarkenedForText) {
    const QColor yellow = paletteColour(14); // 255, 255, 0
    // Yellow has luminance 0.2126 + 0.7152 = 0.9278, so its contrast to white is 1.05 / 0.9778 =
    // 1.07, far below 4.5.
    const QColor text = readableOn(yellow, Qt::white);
    // WCAG contrast: (1 + 0.05) / (L + 0.05) >= 4.5, so L <= 0.1833.
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB curve for a channel of 0 to 255, because luminance is a weighted sum of
        // linear light. Small values lie on the curve's straight part.
        const auto lin = [](double v) {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
    };
    EXPECT_LE(luminance(text), 0.1834);
    EXPECT_EQ(text.red(), text.green()) << "the same hue, darker";
    EXPECT_EQ(text.blue(), 0);
    // Colours that already have enough contrast must come back unchanged.
    for (int dark : {0, 1, 2, 4, 9})
        EXPECT_EQ(readableOn(paletteColour(dark), Qt::white), paletteColour(dark)) << dark;
}

TEST_F(PresentationExport, ExportPlotWritesThePresentationChartAsPng) {
    const QByteArray bytes = exportTo(QStringLiteral("board.png"));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Export Plot"), plotFileFilter(),
                                  QStringLiteral("plot.png")}));
    EXPECT_EQ(plotFileFilter(),
              QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"));
    const QImage png = QImage::fromData(bytes);
    ASSERT_FALSE(png.isNull());
    EXPECT_GE(png.width(), 1600);
    // Twice the chart's 800 by 500 pixels.
    EXPECT_EQ(png.size(), QSize(1600, 1000));
    EXPECT_EQ(png.pixelColor(4, 4), QColor(Qt::white)) << "paper, whatever the desktop";
    EXPECT_TRUE(dialogs.messages().size() == 2); // only the two overlay questions

    // Both overlays, each bubble's centre in its colour, at twice the chart's pixels.
    const std::vector<ChartOverlay> overlays = output().overlays();
    ASSERT_EQ(overlays.size(), 2u);
    // Laid out again from the same overlays, so the test knows where the centres lie without
    // measuring the picture.
    const Presentation chart = presentationChart(overlays.back().company, overlays);
    const auto pixel = [&png](const QPointF& at) {
        return png.pixelColor(int(std::floor(at.x() * 2)), int(std::floor(at.y() * 2)));
    };
    const QRectF& data = chart.dataArea;
    // From scores to chart pixels: CP 0.3 is three tenths of the data width from the left, MA 0.75
    // three quarters of the height up from the bottom.
    const QPointF alpha2(data.left() + 0.3 * data.width(), data.bottom() - 0.75 * data.height());
    const QPointF beta(data.left() + 0.75 * data.width(), data.bottom() - 0.25 * data.height());
    EXPECT_EQ(pixel(alpha2), paletteColour(1));
    EXPECT_EQ(pixel(beta), paletteColour(1)) << "the later overlay lies over the earlier";
    const QPointF alpha1(data.left() + 0.25 * data.width(), data.bottom() - 0.75 * data.height());
    // Alpha moved from 0.25 to 0.3, so the later overlay does not paint over its earlier centre,
    // which stays black.
    EXPECT_EQ(pixel(alpha1), paletteColour(0));
}

TEST_F(PresentationExport, SvgAndPdfHaveTheSameProportionsAndRealText) {
    const QByteArray svg = exportTo(QStringLiteral("board.svg"));
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 800 500\"")) << svg.left(400).constData();
    // Finding the words right after a bracket shows that they were written as text; lettering
    // turned into outlines would not be found.
    for (const char* text : {"Nordwind 2027", "Competitive position", "Market attractiveness",
                             "0.00", "0.50", "1.00", "Alpha", "Beta", "Nordwind Maschinenbau AG"})
        EXPECT_TRUE(svg.contains(QByteArray(">") + text)) << text;
    EXPECT_TRUE(svg.contains("<title>Nordwind 2027</title>"));

    exportTo(QStringLiteral("board.pdf"));
    // The SVG has been checked by now, so a machine without the tools skips just the PDF part.
    // pdftotext comes in the same package.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto match = size.match(pdfInfo(chosenPath));
    ASSERT_TRUE(match.hasMatch());
    // The ratio 1.6 is compared, which leaves the page's size in points open.
    EXPECT_NEAR(match.captured(1).toDouble() / match.captured(2).toDouble(), 800.0 / 500.0, 0.001);
    const QString text = pdfText(chosenPath);
    for (const char* t : {"Nordwind 2027", "Competitive position", "Market attractiveness", "Alpha",
                          "Beta", "Nordwind Maschinenbau AG"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t;
}

TEST_F(PresentationExport, OverlaysAreThoseDrawnSinceTheLastClear) {
    std::vector<ChartOverlay> overlays = output().overlays();
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays[0].company, QStringLiteral("Nordwind Maschinenbau AG"));
    EXPECT_EQ(overlays[0].colour, paletteColour(0));
    EXPECT_EQ(overlays[1].company, QStringLiteral("Nordwind 2027"));
    EXPECT_EQ(overlays[1].colour, paletteColour(1));
    ASSERT_EQ(overlays[1].sbus.size(), 2u);
    EXPECT_EQ(overlays[1].sbus[0].label, QStringLiteral("Alpha"));
    EXPECT_DOUBLE_EQ(overlays[1].sbus[0].cp, 0.3);
    // Beta's 50 divided by the largest importance, 100.
    EXPECT_DOUBLE_EQ(overlays[1].sbus[1].importance, 0.5) << "as the plot normalised it";

    // Exporting draws nothing on the screen.
    const std::vector<PlotOp> before = window.surface()->drawing().ops();
    exportTo(QStringLiteral("board.png"));
    EXPECT_EQ(window.surface()->drawing().ops().size(), before.size());

    // No: the surface is cleared and the plot drawn alone.
    plotAnswering(ui::Answer::No);
    overlays = output().overlays();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].colour, paletteColour(0));

    // A plot that fails before its bubbles adds none.
    for (int i = 1; i <= 2; ++i)
        portfolio.ImpValue(i) = Value::number(0);
    // With both importances at 0 this plot ends in the plotting error and its one beep, and the
    // list keeps the overlay from before.
    plotAnswering(ui::Answer::Yes);
    EXPECT_EQ(output().overlays().size(), 1u);
    EXPECT_EQ(dialogs.beeps(), 1);

    // A clearing by anyone else empties the list too.
    window.surface()->clear();
    EXPECT_TRUE(output().overlays().empty());
    const QImage png = QImage::fromData(exportTo(QStringLiteral("empty.png")));
    EXPECT_EQ(png.size(), QSize(1600, 1000)) << "the frame and the axes alone";
}

// Last year and this year of one company, loaded from their files and
// overlaid: the exported chart names each file; the legend window keeps its
// text, the company alone.
using OneCompany = PlotFixture;

TEST_F(OneCompany, TwoOverlaysNameTheirFilesInTheExportedLegend) {
    QTemporaryDir dir;
    const QString company = QStringLiteral("Hartmann Maschinenbau GmbH");
    setSbus({{"Packaging Systems", 0.6, 0.7, 80}, {"Service", 0.3, 0.3, 40}}, company);
    portfolio.FilePath = dir.filePath(QStringLiteral("hm_2025.qdv"));
    plotAnswering(ui::Answer::Yes);
    portfolio.FilePath = dir.filePath(QStringLiteral("hm_2026.qdv"));
    portfolio.CPScore(1) = Value::number(0.45);
    plotAnswering(ui::Answer::Yes);

    const std::vector<ChartOverlay> overlays = output().overlays();
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays[0].file, QStringLiteral("hm_2025"));
    EXPECT_EQ(overlays[1].file, QStringLiteral("hm_2026"));
    const Presentation chart = presentationChart(company, overlays);
    EXPECT_EQ(chart.legend, (QStringList{company + " (hm_2025)", company + " (hm_2026)"}));
    EXPECT_EQ(output().legend()->rowText(1), company);
    EXPECT_EQ(output().legend()->rowText(2), company);
}
