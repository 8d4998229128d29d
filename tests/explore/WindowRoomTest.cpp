// SPDX-License-Identifier: MIT
// The chart windows on a small screen: 1600 x 900 pixels shown at a scale
// of 2, 800 x 450 logical pixels. Each opens within the screen, can be
// resized and maximised, and its chart follows its size with the whole
// scene in view and its texts as large as the window's own.

#include "app/QDV.h"
#include "explore/ChartWidget.h"
#include "explore/CompareWindow.h"
#include "explore/SensitivityWindow.h"
#include "files/DataFile.h"
#include "files/FileFixtures.h"
#include "output/OutputCommands.h"
#include "output/PlotDrawing.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// Runs before main() creates the application.
static const bool smallScreen =
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" QUADRIVEL_COMPARE_FIXTURES "/small-screen.json") &&
    qputenv("QT_SCALE_FACTOR", "2");

namespace qdv::explore {

using namespace app;
using namespace output;

namespace {

QString planner(char which) {
    return QStringLiteral(QUADRIVEL_COMPARE_FIXTURES "/planner_") + QLatin1Char(which) +
           QStringLiteral(".qdv");
}

// The pixel sizes the chart's texts are shown at: each text's font in the
// scene times the scale, the drawn labels and the axis texts alike.
QList<double> shownTextSizes(const PlotScene& scene, double scale) {
    QList<double> sizes;
    for (const PlotOp& op : scene.drawing().ops())
        if (op.kind == PlotOp::Kind::Text && !sizes.contains(op.font.pixelSize() * scale))
            sizes << op.font.pixelSize() * scale;
    for (const PlotLabel& label : scene.labels())
        if (!sizes.contains(label.font.pixelSize() * scale))
            sizes << label.font.pixelSize() * scale;
    return sizes;
}

struct ChartWindow {
    const char* name;
    std::vector<const char*> units; // the SBUs the chart names
    std::function<QDialog*(QDV&)> open;
    std::function<ChartWidget*(QDialog*)> chart;
    std::function<const PlotScene&(QDialog*)> scene;
};

class WindowRoom : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(smallScreen);
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 450));
        QFile file(test::path("example.qdv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(files::read(file, portfolio).ok);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        delete window.sensitivityWindow();
        delete window.compareWindow();
        window.hide();
        EXPECT_EQ(dialogs.unexpected(), 0);
    }

    static std::vector<ChartWindow> chartWindows() {
        return {
            {"Weight sensitivity",
             {"North", "South"},
             [](QDV& main) -> QDialog* {
                 main.sensitivity();
                 return main.sensitivityWindow();
             },
             [](QDialog* w) { return static_cast<SensitivityWindow*>(w)->chart(); },
             [](QDialog* w) -> const PlotScene& {
                 return static_cast<SensitivityWindow*>(w)->whatIf().chart();
             }},
            {"Compare analyses",
             {"Dairy", "Snacks", "Drinks", "Frozen"},
             [](QDV& main) -> QDialog* {
                 main.compareFiles({planner('a'), planner('b'), planner('c')});
                 return main.compareWindow();
             },
             [](QDialog* w) { return static_cast<CompareWindow*>(w)->chart(); },
             [](QDialog* w) -> const PlotScene& {
                 return static_cast<CompareWindow*>(w)->comparison().chart();
             }},
        };
    }

    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window{portfolio};
};

TEST_F(WindowRoom, EachOpensWithinTheScreenAndItsChartFollowsItsSize) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const ChartWindow& c : chartWindows()) {
        SCOPED_TRACE(c.name);
        QDialog* w = c.open(window);
        ASSERT_TRUE(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        ChartWidget* chart = c.chart(w);
        // The texts of the chart stand as large as the window's own at
        // every scale: 11 pixels shown at 0.45 are drawn at 24 in the scene.
        const double own = PlotDrawing::pixelFont(w->font()).pixelSize();
        const auto expectLegible = [&](const char* when) {
            SCOPED_TRACE(when);
            const QRect shown = chart->shownRect();
            EXPECT_TRUE(QRect(QPoint(0, 0), chart->size()).contains(shown))
                << "the whole scene in view";
            ASSERT_FALSE(shown.isEmpty());
            for (double size : shownTextSizes(c.scene(w), chart->scale()))
                EXPECT_NEAR(size, own, 0.5 + chart->scale() / 2) << "at " << chart->scale();
            // Every SBU named, however little room the texts leave.
            QStringList texts;
            for (const PlotOp& op : c.scene(w).drawing().ops())
                if (op.kind == PlotOp::Kind::Text)
                    texts << op.text;
            for (const char* unit : c.units)
                EXPECT_EQ(texts.count(QLatin1String(unit)), 1) << unit;
            // The drawing at the scale shown: the cross's upright at CP 0.5,
            // (720 + 3600) / 15 = 288 design pixels from the left, near the
            // bottom at MA 0.05, (720 + 0.95 x 4980) / 15 = 363 down.
            // The screen's pixels are two to a logical pixel.
            const QImage screen = chart->grab().toImage();
            const qreal ratio = screen.devicePixelRatio();
            EXPECT_EQ(ratio, 2.0);
            const QColor cross = c.scene(w).textColour();
            const double across = (shown.left() + 288 * chart->scale()) * ratio;
            const int y = int((shown.top() + 363.4 * chart->scale()) * ratio);
            bool found = false;
            for (int dx = -2; dx <= 2; ++dx)
                found |= screen.pixelColor(int(across) + dx, y) == cross;
            EXPECT_TRUE(found) << "no cross at " << across;
            // The export writes what is shown, pixel for pixel.
            const QString file = folder.filePath(QStringLiteral("shown.png"));
            window.outputCommands()->setSaveFileChooser(
                [&file](const QString&, const QString&, const QString&) { return file; });
            test::click(*w, "Export");
            const QImage png(file);
            const QImage part =
                screen.copy(QRect((QPointF(shown.topLeft()) * ratio).toPoint(), png.size()));
            ASSERT_EQ(png.size(), part.size());
            int differing = 0;
            for (int py = 0; py < png.height(); ++py)
                for (int px = 0; px < png.width(); ++px)
                    differing += png.pixel(px, py) != part.pixel(px, py);
            EXPECT_EQ(differing, 0);
        };

        // Laid out to be resized and maximised, never minimised away.
        EXPECT_NE(w->minimumSize(), w->maximumSize());
        EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        // It opens within the screen, its design (a chart of 576 or 776
        // pixels beside its controls) scaled down to the room.
        EXPECT_TRUE(available.contains(w->frameGeometry()))
            << w->frameGeometry().width() << "x" << w->frameGeometry().height();
        EXPECT_TRUE(available.size().expandedTo(w->minimumSizeHint()) == available.size());
        EXPECT_LT(chart->scale(), 1.0);
        expectLegible("opened");

        // Larger, the chart grows with it.
        const double opened = chart->scale();
        const QSize openedChart = chart->size();
        w->resize(available.size() - QSize(10, 10));
        EXPECT_TRUE(QTest::qWaitFor([&] { return chart->size() != openedChart; }));
        EXPECT_GT(chart->scale(), opened);
        expectLegible("enlarged");

        // Maximised it fills the screen; the chart grows again.
        const double enlarged = chart->scale();
        w->showMaximized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->frameGeometry() == available; }))
            << w->frameGeometry().width() << "x" << w->frameGeometry().height();
        EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
        EXPECT_GT(chart->scale(), enlarged);
        expectLegible("maximised");

        // And back, small: it keeps the whole chart in view, smaller.
        w->showNormal();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(w->windowState() & Qt::WindowMaximized); }));
        w->resize(w->minimumSizeHint());
        EXPECT_TRUE(QTest::qWaitFor([&] { return chart->scale() < opened; }));
        expectLegible("small");

        test::click(*w, "Close");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace qdv::explore
