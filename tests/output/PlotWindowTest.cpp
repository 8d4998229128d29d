// SPDX-License-Identifier: MIT
#include "PlotFixture.h"

#include "output/Form7.h"
#include "output/PlotPalette.h"
#include "output/PlotScene.h"
#include "output/PlotWindow.h"
#include "output/Printout.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>

using namespace qdv;
using namespace qdv::output;
using namespace qdv::test;

namespace {

// Writes the chart, then reads it back from disk. A failed write is reported but does not stop the
// test; if the file cannot be opened the result is empty, and the checks for its content fail as
// well. The caller owns the directory, which must live until the bytes are read.
QByteArray exportedSvg(OutputCommands& output, const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    const PlotExportResult written = output.writeChart(path);
    EXPECT_TRUE(written) << written.reason.toStdString();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using AxisLabels = PlotFixture;

// A text of another width must move the label's left edge, not its right one. " 0.0" becomes
// "1.00", which is wider, so x has to shrink by as much as the width grows.
TEST_F(AxisLabels, TheRightAlignedLabelKeepsItsRightEdge) {
    QLabel* right = window.surfaceLabel(4);
    ASSERT_EQ(right->text(), QStringLiteral(" 0.0"));
    const QRect design = right->geometry();
    ASSERT_EQ(design.topLeft(), QPoint(595, 248)); // 8925, 3720 twips
    // Places are noted before the plot, because plotting changes the texts and may resize the
    // labels.
    std::vector<std::pair<QLabel*, QPoint>> leftAligned;
    for (int n : {3, 5, 6})
        leftAligned.emplace_back(window.surfaceLabel(n), window.surfaceLabel(n)->pos());

    setSbus({{"", 0.5, 0.5, 100}});
    plotAnswering(ui::Answer::Yes);
    ASSERT_EQ(right->text(), QStringLiteral("1.00"));
    EXPECT_EQ(right->geometry().right(), design.right());
    EXPECT_EQ(right->y(), design.y());
    EXPECT_GT(right->width(), design.width()); // the digit is wider than the space
    EXPECT_LT(right->x(), design.x());
    EXPECT_GE(right->width(), right->fontMetrics().horizontalAdvance(right->text()));
    for (const auto& [label, pos] : leftAligned) // these grow to the right from their place
        EXPECT_EQ(label->pos(), pos) << label->objectName().toStdString();

    // The printed picture puts the text where the window shows it.
    RecordingPrintTarget target;
    ASSERT_TRUE(printPlot(portfolio, output().plotAreaPicture(), target));
    const QImage& picture = target.images().at(0);
    const QRect inWindow = right->geometry();
    // Starting values outside the picture: if no ink is found, rightmostInk stays -1 and the check
    // against the right edge fails.
    int rightmostInk = -1, leftmostInk = picture.width();
    // The scan begins 20 pixels left of the label and goes on to the picture's edge, so text
    // printed too far to either side is found too. The bubble in the middle ends near x 382 and
    // does not get in the way.
    for (int y = inWindow.top(); y <= inWindow.bottom(); ++y)
        for (int x = inWindow.left() - 20; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 100) {
                rightmostInk = std::max(rightmostInk, x);
                leftmostInk = std::min(leftmostInk, x);
            }
    EXPECT_LE(rightmostInk, design.right());
    // The last digit may leave a few blank pixels before the edge, so the ink need only come
    // within 3 of it.
    EXPECT_GE(rightmostInk, design.right() - 3);
    EXPECT_GE(leftmostInk, right->x());
}

// The controls are altered after the plot, because plotting writes the scene's texts into them
// again.
TEST_F(AxisLabels, PrintAndExportShowTheScenesTextsNotTheControls) {
    setSbus({{"Alpha", 0.25, 0.75, 100}});
    plotAnswering(ui::Answer::Yes);
    // Whatever happens to the controls, the picture is drawn from the scene.
    window.surfaceLabel(3)->setText(QStringLiteral("control text"));
    window.surfaceLabel(5)->hide();
    window.findChild<QLabel*>(QStringLiteral("Bild1"))->hide();

    QTemporaryDir dir;
    const QByteArray svg = exportedSvg(output(), dir);
    EXPECT_FALSE(svg.contains("control text"));
    // The pattern takes in the closing tag, so only texts that end in exactly 1.00 are counted.
    EXPECT_EQ(svg.count(">1.00</text>"), 2); // top and right
    EXPECT_EQ(svg.count(">0.00</text>"), 2); // bottom and left
    EXPECT_TRUE(svg.contains(">?</text>"));
    EXPECT_TRUE(svg.contains(">$</text>"));
    EXPECT_EQ(svg.count("<image "), 2); // both faces

    const PlotScene& scene = window.surface()->scene();
    for (const char* name : {"Bezeichnung3", "Bezeichnung4"})
        EXPECT_EQ(scene.label(QLatin1String(name))->text, QStringLiteral("1.00")) << name;
    EXPECT_EQ(scene.label(QStringLiteral("Bezeichnung1"))->text, QStringLiteral("?"));
    // The next plot shows the scene's text in the control again.
    plotAnswering(ui::Answer::Yes);
    EXPECT_EQ(window.surfaceLabel(3)->text(), QStringLiteral("1.00"));
}

namespace {

// A window of its own making: the commands need nothing of the main window.
class BareWindow : public PlotWindow {
public:
    // Adds just the four axis labels by name, since plotting looks them up to set their texts.
    // They all stand at 1500 twips, or pixel 100, because no check here depends on their place.
    BareWindow() {
        host.resize(640, 420);
        for (const char* name : {"Bezeichnung3", "Bezeichnung4", "Bezeichnung5", "Bezeichnung6"}) {
            PlotLabel label;
            label.name = QLatin1String(name);
            label.text = QStringLiteral("0.0");
            label.font = PlotDrawing::pixelFont(host.font());
            label.topLeft = QPointF(1500, 1500);
            surface.addLabel(label);
        }
    }
    PlotSurface& plotSurface() override { return surface; }
    // 9600 by 6630 twips is 640 by 442 pixels. The cross and the bubbles are placed by this size,
    // not by the 420 rows shown.
    QSize outerSizeTwips() const override { return QSize(9600, 6630); }
    QSize shownPlotSize() const override { return QSize(640, 420); }
    QString caption() const override { return QStringLiteral("Bare caption"); }
    QWidget* dialogParent() override {
        // Counts the requests so the test can tell that the commands got their parent widget
        // through this interface.
        ++parentsAsked;
        return &host;
    }

    // Must be declared before surface, which is its child. Members are destroyed in reverse order,
    // so surface goes first and takes itself off the host; the other way round, the host would try
    // to delete a member.
    QWidget host;
    PlotSurface surface{9600, 6630, &host};
    int parentsAsked = 0;
};

} // namespace

// Runs without the fixture or its main window. The commands are declared after the portfolio and
// the window they are given, so they are destroyed first.
TEST(OutputCommandsOnAnyWindow, PlotExportAndPrintThroughTheNarrowInterface) {
    ScriptedDialogs dialogs;
    Portfolio portfolio;
    portfolio.CompanyDest = QStringLiteral("Bare Ltd");
    portfolio.SbuCount = 1;
    portfolio.SbuLabels(1) = QStringLiteral("Solo");
    portfolio.CPScore(1) = Value::number(0.75);
    portfolio.MAScore(1) = Value::number(0.25);
    // The only SBU is also the largest, so its share is 60 / 60 = 1 and it gets the full radius.
    portfolio.ImpValue(1) = Value::number(60);
    BareWindow window;
    OutputCommands output(portfolio, window);

    dialogs.answerMessage(ui::Answer::Yes);
    output.plot();
    EXPECT_EQ(portfolio.OverlayCount, 1);
    EXPECT_EQ(output.legend()->parentWidget(), &window.host);
    EXPECT_EQ(output.legend()->rowText(1), QStringLiteral("Bare Ltd"));
    const PlotScene& scene = window.surface.scene();
    EXPECT_EQ(scene.label(QStringLiteral("Bezeichnung4"))->text, QStringLiteral("1.00"));
    EXPECT_EQ(scene.label(QStringLiteral("Bezeichnung5"))->text, QStringLiteral("0.00"));
    // The cross at the middle of the outer size, the bubble at (0.75, 0.25).
    const QImage& image = window.surface.image();
    EXPECT_EQ(image.pixel(320, 5), qRgb(0, 0, 0));
    // 0.75 * 640 = 480 and (1 - 0.25) * 442 = 331.5. Had the shown height of 420 been used, the
    // point would be at row 315.
    EXPECT_EQ(image.pixel(480, 331), qRgb(0, 0, 0));

    QTemporaryDir dir;
    const QByteArray svg = exportedSvg(output, dir);
    EXPECT_TRUE(svg.contains("<title>Bare caption</title>"));
    EXPECT_TRUE(svg.contains(">Solo</text>"));
    // 640 / 96 = 6.667 inches, times 25.4 is 169.333 mm.
    EXPECT_TRUE(svg.contains("width=\"169.333mm\"")); // 640 pixels at 96 per inch

    RecordingPrintTarget target;
    ASSERT_TRUE(printPlot(portfolio, output.plotAreaPicture(), target));
    // The printed picture has the shown size, so its lower 22 rows are cut off, not squeezed in:
    // the point stays on row 331.
    EXPECT_EQ(target.images().at(0).size(), QSize(640, 420));
    EXPECT_EQ(target.images().at(0).pixel(480, 331), qRgb(0, 0, 0));
    EXPECT_GE(window.parentsAsked, 1);
    EXPECT_EQ(dialogs.unexpected(), 0);
}
