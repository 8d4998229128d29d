// SPDX-License-Identifier: MIT
// The "Weight sensitivity" window as the "&Plot" menu opens it: its guard,
// one window at a time, sliders that rescale their group by mouse and
// keyboard, the chart's pixels, the list's Copy, the export through the
// plot's own routine, a record that changes while it is open, and a record,
// surface and overlay count that it never touches.

#include "explore/SensitivityWindow.h"
#include "ChartScale.h"
#include "SameDrawing.h"
#include "app/QDV.h"
#include "files/DataFile.h"
#include "files/FileCommands.h"
#include "files/FileFixtures.h"
#include "output/OutputCommands.h"
#include "output/PlotPalette.h"
#include "output/PlotSurfaceWidget.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "ui/FittedTextWidgets.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qdv::explore {

using namespace app;
using namespace output;

namespace {

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(QUADRIVEL_SENSITIVITY_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing fixture");
}

QByteArray clipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QStringLiteral("text/plain")))
        return QByteArray("nothing on the clipboard");
    return data->data(QStringLiteral("text/plain"));
}

// Two units inside the plot, three MA criteria (.5, .3, .2) and two CP
// criteria (.5, .5): A at (CP .625, MA .625) with importance 100, B at
// (.75, .625) with 50. Growth rates A high and B low, Size and Margin the
// other way round.
void fillTwoUnits(Portfolio& p) {
    p.CompanyDest = QStringLiteral("Pixel Ltd");
    p.SbuCount = 2;
    p.SbuLabels(1) = QStringLiteral("A");
    p.SbuLabels(2) = QStringLiteral("B");
    p.ImpValue(1) = Value::number(100);
    p.ImpValue(2) = Value::number(50);
    p.MACount = 3;
    p.CPCount = 2;
    const QString ma[3] = {"Growth", "Size", "Margin"};
    const float maWeights[3] = {0.5f, 0.3f, 0.2f};
    const double maRatings[2][3] = {{4, 1, 1}, {1, 4, 4}};
    for (int k = 1; k <= 3; ++k) {
        p.MALabels(k) = ma[k - 1];
        p.MAWeights(k) = Value::single(maWeights[k - 1]);
        for (int i = 1; i <= 2; ++i)
            p.MAValues(i, k) = Value::number(maRatings[i - 1][k - 1]);
    }
    p.CPLabels(1) = QStringLiteral("Share");
    p.CPLabels(2) = QStringLiteral("Quality");
    p.CPWeights(1) = Value::single(0.5f);
    p.CPWeights(2) = Value::single(0.5f);
    const double cpRatings[2][2] = {{1, 4}, {4, 2}};
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 2; ++i)
            p.CPValues(i, k) = Value::number(cpRatings[i - 1][k - 1]);
    // As the score step leaves them; every column's largest rating is 4.
    for (int i = 1; i <= 2; ++i) {
        double score = 0;
        for (int k = 1; k <= 3; ++k)
            score += double(maWeights[k - 1]) * (maRatings[i - 1][k - 1] / 4);
        p.MAScore(i) = Value::number(score);
        p.CPScore(i) = Value::number(0.5 * cpRatings[i - 1][0] / 4 + 0.5 * cpRatings[i - 1][1] / 4);
    }
}

// The analysis to check by hand: MA Growth 0.75 (North 4, South 1) and Size
// 0.25 (2, 4); CP Share 0.5 (2, 4) and Quality 0.5 (4, 4). North keeps the
// top right at every weight; South's MA is 1 - 0.75 x Growth's weight,
// 0.4375, and reaches the top at 2/3, while its CP is 1 throughout.
void fillHandCheck(Portfolio& p) {
    p.CompanyDest = QStringLiteral("Board Ltd");
    p.SbuCount = 2;
    p.SbuLabels(1) = QStringLiteral("North");
    p.SbuLabels(2) = QStringLiteral("South");
    p.ImpValue(1) = Value::number(100);
    p.ImpValue(2) = Value::number(50);
    p.MACount = 2;
    p.CPCount = 2;
    const char* labels[2][2] = {{"Growth", "Size"}, {"Share", "Quality"}};
    const float weights[2][2] = {{0.75f, 0.25f}, {0.5f, 0.5f}};
    const int ratings[2][2][2] = {{{4, 1}, {2, 4}}, {{2, 4}, {4, 4}}}; // [group][criterion][unit]
    for (int g = 0; g < 2; ++g) {
        GroupFields f = p.group(g == 0 ? Group::MA : Group::CP);
        for (int k = 1; k <= 2; ++k) {
            f.Labels(k) = QLatin1String(labels[g][k - 1]);
            f.Weights(k) = Value::single(weights[g][k - 1]);
            for (int i = 1; i <= 2; ++i)
                f.Values(i, k) = Value::number(ratings[g][k - 1][i - 1]);
        }
    }
    p.MAScore(1) = Value::number(0.75 * 1 + 0.25 * 0.5);
    p.MAScore(2) = Value::number(0.75 * 0.25 + 0.25 * 1);
    p.CPScore(1) = Value::number(0.5 * 0.5 + 0.5 * 1);
    p.CPScore(2) = Value::number(1.0);
}

class SensitivityWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        window.hide();
        QGuiApplication::clipboard()->clear();
        EXPECT_EQ(dialogs.unexpected(), 0);
        delete window.sensitivityWindow();
    }

    void loadExample() {
        QFile file(test::path("example.qdv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(files::read(file, portfolio).ok);
    }

    QAction* menuItem(const char* name) {
        auto* action = window.findChild<QAction*>(QLatin1String(name));
        EXPECT_TRUE(action) << name;
        return action;
    }

    SensitivityWindow* open() {
        menuItem("Sensitivity")->trigger();
        SensitivityWindow* s = window.sensitivityWindow();
        EXPECT_TRUE(s);
        if (s) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(s));
            // The chart at its design scale, where the checks of its pixels
            // are worked out.
            EXPECT_TRUE(test::showAtDesignScale(*s, *s->chart()));
        }
        return s;
    }

    // Presses a key on a slider as a keyboard user does.
    static void press(QScrollBar* slider, Qt::Key key, int times = 1) {
        for (int n = 0; n < times; ++n)
            QTest::keyClick(slider, key);
    }

    static QImage chartImage(SensitivityWindow& s) { return s.chart()->grab().toImage(); }

    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window{portfolio};
};

TEST_F(SensitivityWindowTest, HasThePlotsGuardAndIsOneModelessWindow) {
    menuItem("Sensitivity")->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Data not yet loaded/entered."));
    EXPECT_EQ(dialogs.messages()[0].style, 16);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(window.sensitivityWindow(), nullptr);
    EXPECT_EQ(test::visibleTopLevels(), 0);

    loadExample();
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Weight sensitivity"));
    EXPECT_FALSE(s->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(s->parentWidget(), &window);
    // The main window stays usable beside it.
    EXPECT_TRUE(window.isEnabled());

    // A second command brings the same window back.
    s->showMinimized();
    s->lower();
    EXPECT_EQ(open(), s);
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += qobject_cast<SensitivityWindow*>(w) && w->isVisible();
    EXPECT_EQ(shown, 1);
}

TEST_F(SensitivityWindowTest, NothingItDoesChangesTheRecordTheSurfaceOrTheOverlayCount) {
    loadExample();
    window.show();
    dialogs.answerMessage(ui::Answer::Yes);
    window.plot();
    ASSERT_EQ(portfolio.OverlayCount, 1);
    const Portfolio before = portfolio;
    const std::vector<PlotOp> drawn = window.surface()->drawing().ops();
    const QImage surface = window.surface()->image().copy();
    QTemporaryDir dir;
    window.outputCommands()->setSaveFileChooser(
        [&dir](const QString&, const QString&, const QString&) {
            return dir.filePath(QStringLiteral("what-if.png"));
        });

    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    QPointer<SensitivityWindow> guard(s);
    press(s->slider(Group::MA, 1), Qt::Key_End);
    press(s->slider(Group::CP, 2), Qt::Key_PageUp, 3);
    QTest::mouseClick(s->sweepOption(Group::CP, 1), Qt::LeftButton);
    press(s->slider(Group::CP, 1), Qt::Key_Home);
    test::click(*s, "Copy");
    test::click(*s, "Export");
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("what-if.png"))));
    test::click(*s, "Reset");
    press(s->slider(Group::MA, 2), Qt::Key_Right, 4);
    // Esc closes it, and the what-if goes with it.
    QTest::keyClick(s->slider(Group::MA, 2), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(window.sensitivityWindow(), nullptr);

    EXPECT_TRUE(portfolio == before);
    EXPECT_EQ(portfolio.OverlayCount, 1);
    test::expectSameDrawing(window.surface()->drawing().ops(), drawn);
    EXPECT_EQ(window.surface()->image(), surface);
    EXPECT_EQ(window.surfaceLabel(3)->text(), QStringLiteral("1.00"));

    // Opened again, it starts from the analysis's weights.
    s = open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->whatIf().atAnalysisWeights());
    EXPECT_EQ(s->slider(Group::MA, 1)->value(), 75);
}

TEST_F(SensitivityWindowTest, SlidersRescaleTheirGroupAndFollowWithoutRescalingAgain) {
    fillTwoUnits(portfolio);
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    const int start[3] = {50, 30, 20};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(s->slider(Group::MA, k)->value(), start[k - 1]);
        EXPECT_EQ(s->slider(Group::MA, k)->minimum(), 0);
        EXPECT_EQ(s->slider(Group::MA, k)->maximum(), 100);
    }
    EXPECT_FALSE(s->slider(Group::MA, 4)->isVisible());
    EXPECT_FALSE(s->slider(Group::CP, 3)->isVisible());

    // Right moves by 0.01; the others keep their 3 : 2 and follow.
    press(s->slider(Group::MA, 1), Qt::Key_Right);
    GroupWeights analysis{s->whatIf().analysisWeight(Group::MA, 1),
                          s->whatIf().analysisWeight(Group::MA, 2),
                          s->whatIf().analysisWeight(Group::MA, 3)};
    const GroupWeights expected = rescaledWeights(analysis, 1, 0.51);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(s->whatIf().weight(Group::MA, k), expected[std::size_t(k - 1)]) << k;
    EXPECT_EQ(s->slider(Group::MA, 2)->value(), 29);
    EXPECT_EQ(s->slider(Group::MA, 3)->value(), 20);
    EXPECT_EQ(s->weightDisplay(Group::MA, 1)->text(), QStringLiteral("0.51"));
    EXPECT_EQ(s->weightDisplay(Group::MA, 2)->text(), QStringLiteral("0.29"));
    // The other group is left alone.
    EXPECT_TRUE(s->whatIf().weight(Group::CP, 1) == 0.5);

    press(s->slider(Group::MA, 1), Qt::Key_End);
    EXPECT_EQ(s->slider(Group::MA, 2)->value(), 0);
    EXPECT_EQ(s->slider(Group::MA, 3)->value(), 0);
    press(s->slider(Group::MA, 1), Qt::Key_Home);
    EXPECT_EQ(s->slider(Group::MA, 2)->value(), 60);
    EXPECT_EQ(s->slider(Group::MA, 3)->value(), 40);
    QTreeWidgetItem* a = s->list()->topLevelItem(0);
    ASSERT_TRUE(a);
    // A's MA score: Size 0.6 x 0.25 + Margin 0.4 x 0.25.
    EXPECT_EQ(a->text(1), QStringLiteral("0.25"));

    test::click(*s, "Reset");
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(s->slider(Group::MA, k)->value(), start[k - 1]);
    EXPECT_TRUE(s->whatIf().atAnalysisWeights());
    EXPECT_EQ(a->text(1), QStringLiteral("0.63"));
}

TEST_F(SensitivityWindowTest, EveryControlIsNamedByWhatItDoesAndReachedByTab) {
    fillTwoUnits(portfolio);
    portfolio.CPLabels(2) = QStringLiteral("  ");
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(test::showActive(*s));
    const char* names[] = {"Growth", "Size", "Margin"};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(s->slider(Group::MA, k)->accessibleName(), QLatin1String(names[k - 1]));
        EXPECT_EQ(s->slider(Group::MA, k)->objectName(), QStringLiteral("MASlider_%1").arg(k - 1));
        EXPECT_EQ(s->sweepOption(Group::MA, k)->text(), QLatin1String(names[k - 1]));
    }
    EXPECT_EQ(s->slider(Group::CP, 2)->accessibleName(), QStringLiteral("Criterion 2"));
    EXPECT_TRUE(s->slider(Group::CP, 1)->accessibleDescription().contains("Competitive Position"));
    EXPECT_FALSE(s->list()->accessibleName().isEmpty());

    for (QWidget* c : s->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) ||
                             qobject_cast<QAbstractSlider*>(c) || qobject_cast<QTreeWidget*>(c);
        if (!control || c->parentWidget() != s)
            continue;
        EXPECT_FALSE(c->objectName().isEmpty()) << c->metaObject()->className();
        auto* b = qobject_cast<QAbstractButton*>(c);
        EXPECT_TRUE(!c->accessibleName().isEmpty() || (b && !b->text().isEmpty()))
            << c->objectName().toStdString();
        EXPECT_TRUE(c->focusPolicy() & Qt::TabFocus) << c->objectName().toStdString();
    }

    // Each criterion's option, then its slider, group by group; the list;
    // the buttons; and round again.
    const QStringList chain = test::tabChain(*s, s->sweepOption(Group::MA, 1), 15);
    EXPECT_EQ(chain,
              (QStringList{"MASlider_0", "MASweep_1", "MASlider_1", "MASweep_2", "MASlider_2",
                           "CPSweep_0", "CPSlider_0", "CPSweep_1", "CPSlider_1", "NoSweep", "List",
                           "Reset", "Export", "Copy", "Close"}));

    // The sweep is chosen from the keyboard too.
    s->sweepOption(Group::CP, 1)->setFocus();
    QTest::keyClick(s->sweepOption(Group::CP, 1), Qt::Key_Space);
    ASSERT_TRUE(s->whatIf().sweep());
    EXPECT_EQ(*s->whatIf().sweep(), (Criterion{Group::CP, 1}));
    EXPECT_TRUE(s->note()->text().contains(QStringLiteral("Sweep of Share")));
    s->noSweepOption()->setFocus();
    QTest::keyClick(s->noSweepOption(), Qt::Key_Space);
    EXPECT_FALSE(s->whatIf().sweep());
}

TEST_F(SensitivityWindowTest, TheChartShowsTheWhatIfBesideTheAnalysis) {
    fillTwoUnits(portfolio);
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    const QColor background = s->palette().color(QPalette::Window);
    const QColor black(Qt::black);
    const QColor grey = paletteColour(8);
    // The plot's rules on the chart's W x H, in pixels: x = CP x W and
    // y = H - MA x H from its top-left corner, the largest bubble's radius
    // sqrt(1 / 3.1416) x H / 4.
    using W = WeightSensitivity;
    const auto px = [](double cp) { return int((W::PlotLeft + cp * W::PlotWidth) / 15); };
    const auto py = [](double ma) {
        return (W::PlotTop + W::PlotHeight - ma * W::PlotHeight) / 15;
    };
    const double radius = std::sqrt(1 / 3.1416) * W::PlotHeight / 4 / 15;
    const int ax = px(0.625); // A
    const int bx = px(0.75);  // B
    const int crossX = px(0.5);

    // At the analysis's weights: A's centre point, its bubble filled
    // translucently, its outline where the plot's radius puts it.
    QImage chart = chartImage(*s);
    ASSERT_EQ(chart.size(), QSize(576, 428));
    EXPECT_EQ(chart.pixelColor(ax, int(py(0.625))), black);
    EXPECT_EQ(chart.pixelColor(bx, int(py(0.625))), black);
    const QColor fill = chart.pixelColor(ax - 15, int(py(0.625)) + 15);
    EXPECT_NEAR(fill.red(), background.red() * 191 / 255, 2);
    EXPECT_NEAR(fill.blue(), background.blue() * 191 / 255, 2);
    const auto firstFrom = [&chart](int x, int y, int dx, int dy, const QColor& colour) {
        for (; x >= 0 && y >= 0 && x < chart.width() && y < chart.height(); x += dx, y += dy)
            if (chart.pixelColor(x, y) == colour)
                return QPoint(x, y);
        return QPoint(-1, -1);
    };
    EXPECT_NEAR(firstFrom(crossX + 5, int(py(0.625)), 1, 0, black).x(), ax - radius, 1.5);

    // Growth down to 0.2: A falls to MA 0.4, B rises to 0.85.
    press(s->slider(Group::MA, 1), Qt::Key_PageUp, 3);
    ASSERT_EQ(s->slider(Group::MA, 1)->value(), 20);
    chart = chartImage(*s);
    EXPECT_EQ(chart.pixelColor(ax, int(py(0.4))), black);
    EXPECT_EQ(chart.pixelColor(bx, int(py(0.85))), black);
    EXPECT_NE(chart.pixelColor(ax, int(py(0.625))), black);
    // A thin grey outline where A stood, and a grey line from there.
    EXPECT_NEAR(firstFrom(crossX + 5, int(py(0.625)), 1, 0, grey).x(), ax - radius, 1.5);
    EXPECT_NEAR(firstFrom(ax - 3, int(py(0.625) - radius) - 15, 0, 1, grey).y(), py(0.625) - radius,
                1.5);
    const int between = int(py(0.625)) + 12;
    EXPECT_EQ(chart.pixelColor(ax, between), grey);
    EXPECT_EQ(chart.pixelColor(ax - 1, between), background);
    EXPECT_EQ(chart.pixelColor(ax + 1, between), background);

    // The sweep of Growth: A's path runs up its x from MA 0.25 to 1, and
    // both units cross MA 0.5, where a red dot marks it.
    QTest::mouseClick(s->sweepOption(Group::MA, 1), Qt::LeftButton);
    ASSERT_TRUE(s->whatIf().sweep());
    chart = chartImage(*s);
    const QColor path = paletteColour(9);
    const QColor dot = paletteColour(12);
    for (double ma : {0.98, 0.93, 0.87})
        EXPECT_EQ(chart.pixelColor(ax, int(py(ma))), path) << ma;
    EXPECT_EQ(chart.pixelColor(ax + 1, int(py(0.93))), background);
    EXPECT_NE(chart.pixelColor(ax, int(py(1)) - 8), path); // not beyond MA 1
    EXPECT_EQ(chart.pixelColor(ax, int(py(0.5))), dot);
    EXPECT_EQ(chart.pixelColor(ax + 2, int(py(0.5)) + 1), dot);
    EXPECT_EQ(chart.pixelColor(bx, int(py(0.5))), dot);
    EXPECT_EQ(s->whatIf().paths().size(), 2u);

    // Export and screen are the same picture.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.png"));
    window.outputCommands()->setSaveFileChooser(
        [&file](const QString&, const QString&, const QString&) { return file; });
    test::click(*s, "Export");
    const QImage png(file);
    ASSERT_EQ(png.size(), chart.size());
    int differing = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            differing += png.pixel(x, y) != chart.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(SensitivityWindowTest, OnADarkSchemeTheChartKeepsAWhiteBackgroundOfItsOwn) {
    fillTwoUnits(portfolio);
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    QPalette dark = s->palette();
    dark.setColor(QPalette::Window, QColor(0x42, 0x42, 0x45)); // black 2.1:1
    dark.setColor(QPalette::WindowText, Qt::white);
    s->setPalette(dark);
    const QImage chart = chartImage(*s);
    using W = WeightSensitivity;
    // An empty corner of the chart, outside the plot, and the plot's cross.
    EXPECT_EQ(chart.pixelColor(2, 2), QColor(Qt::white));
    const int crossX = int((W::PlotLeft + 0.5 * W::PlotWidth) / 15);
    const int nearTop = int((W::PlotTop + 0.1 * W::PlotHeight) / 15);
    EXPECT_EQ(chart.pixelColor(crossX, nearTop), QColor(Qt::black));
    // The axis captions are drawn in black on it, not in the window's white.
    EXPECT_EQ(s->whatIf().chart().textColour(), QColor(Qt::black));
}

TEST_F(SensitivityWindowTest, CopyOfTheExampleIsTheFixture) {
    loadExample();
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(test::showActive(*s));
    QGuiApplication::clipboard()->clear();
    test::click(*s, "Copy");
    EXPECT_EQ(clipboardText(), fixture("example_sensitivity.tsv"));
    // Ctrl+C wherever the focus is in the window.
    QGuiApplication::clipboard()->clear();
    s->slider(Group::CP, 1)->setFocus();
    QTest::keyClick(s->slider(Group::CP, 1), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), fixture("example_sensitivity.tsv"));

    // The list shows what is copied.
    ASSERT_EQ(s->list()->topLevelItemCount(), 2);
    const QStringList lines = QString::fromUtf8(clipboardText()).split('\n');
    for (int i = 0; i < 2; ++i) {
        QStringList shown;
        for (int c = 0; c < s->list()->columnCount(); ++c)
            shown << s->list()->topLevelItem(i)->text(c);
        EXPECT_EQ(shown.join('\t'), lines.at(i + 1));
    }

    // After a move: South to MA 1 when Growth has nothing.
    press(s->slider(Group::MA, 1), Qt::Key_Home);
    test::click(*s, "Copy");
    EXPECT_TRUE(clipboardText().contains("South\t1.00\t1.00\ttop right\ttop right\tnone\t100%\n"));
}

TEST_F(SensitivityWindowTest, ExportWritesPngSvgAndPdfThroughThePlotsRoutine) {
    loadExample();
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    QTemporaryDir dir;
    QString chosen;
    QStringList asked;
    window.outputCommands()->setSaveFileChooser(
        [&](const QString& caption, const QString& filter, const QString& name) {
            asked << caption << filter << name;
            return chosen;
        });
    const auto exportAs = [&](const QString& name) {
        chosen = name.isEmpty() ? QString() : dir.filePath(name);
        test::click(*s, "Export");
        if (chosen.isEmpty())
            return QByteArray();
        QFile file(chosen);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    const QImage png = QImage::fromData(exportAs(QStringLiteral("what-if.png")));
    EXPECT_EQ(asked, (QStringList{"Export Sensitivity Chart",
                                  "PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)",
                                  "sensitivity.png"}));
    EXPECT_EQ(png.size(), QSize(576, 428));
    const QByteArray svg = exportAs(QStringLiteral("what-if.svg"));
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("North"));
    EXPECT_TRUE(svg.contains("1.00"));
    EXPECT_TRUE(svg.contains("Weight sensitivity"));
    EXPECT_TRUE(exportAs(QStringLiteral("what-if.pdf")).startsWith("%PDF-"));
    EXPECT_TRUE(exportAs(QStringLiteral("plain")).isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("plain.png"))));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // As for the plot: a name of another kind is refused, Cancel writes nothing.
    exportAs(QStringLiteral("what-if.txt"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt,
              QStringLiteral("Please choose a file name ending in .png, .svg or .pdf."));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Export Sensitivity Chart"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("what-if.txt"))));
    exportAs(QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(SensitivityWindowTest, ANewAnalysisInTheRecordIsShownAndSaidSo) {
    loadExample();
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    press(s->slider(Group::MA, 1), Qt::Key_Home);
    QTest::mouseClick(s->sweepOption(Group::CP, 2), Qt::LeftButton);
    ASSERT_FALSE(s->whatIf().atAnalysisWeights());
    EXPECT_FALSE(s->note()->text().contains(QStringLiteral("changed")));

    // A load through the menu: the window follows at once.
    window.fileCommands()->setFileChooser([](Portfolio& p) {
        p.Cancelled = false;
        p.FilePath = test::path("five_criteria.qdv");
    });
    dialogs.answerMessage(ui::Answer::Ok);
    menuItem("LoadPortf")->trigger();
    ASSERT_EQ(portfolio.MACount, 5);
    EXPECT_EQ(window.sensitivityWindow(), s);
    EXPECT_TRUE(s->whatIf().atAnalysisWeights());
    EXPECT_EQ(s->whatIf().criteria(Group::MA), 5);
    EXPECT_TRUE(s->slider(Group::MA, 5)->isVisibleTo(s));
    EXPECT_EQ(s->slider(Group::MA, 5)->accessibleName(), QStringLiteral("M5"));
    EXPECT_EQ(s->sweepOption(Group::CP, 2)->text(), QStringLiteral("C2"));
    EXPECT_TRUE(s->sweepOption(Group::CP, 2)->isChecked()); // still there, still swept
    EXPECT_EQ(s->list()->topLevelItem(0)->text(0), QStringLiteral("X"));
    EXPECT_TRUE(s->note()->text().contains(QStringLiteral("The analysis has changed")));
    // Its scores are not what its weights give, and the window says so.
    EXPECT_TRUE(s->note()->text().contains(QStringLiteral("stored scores")));

    // A change the window did not hear of is seen when it is next active.
    portfolio.CPLabels(1) = QStringLiteral("Brand");
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(s, &activate);
    EXPECT_EQ(s->sweepOption(Group::CP, 1)->text(), QStringLiteral("Brand"));
    // Moving on clears the note; coming back without a change keeps the what-if.
    press(s->slider(Group::MA, 2), Qt::Key_Right);
    EXPECT_FALSE(s->note()->text().contains(QStringLiteral("The analysis has changed")));
    QApplication::sendEvent(s, &activate);
    EXPECT_FALSE(s->whatIf().atAnalysisWeights());
    // The command itself looks again too.
    portfolio.SbuLabels(1) = QStringLiteral("Xavier");
    EXPECT_EQ(open(), s);
    EXPECT_EQ(s->list()->topLevelItem(0)->text(0), QStringLiteral("Xavier"));
}

TEST_F(SensitivityWindowTest, HowSureEachQuadrantIsShownInTheListTheLineAndTheChart) {
    fillHandCheck(portfolio);
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    const auto cells = [s](int row) {
        QTreeWidgetItem* item = s->list()->topLevelItem(row);
        return item ? QStringList{item->text(5), item->text(6)} : QStringList();
    };
    ASSERT_EQ(s->list()->columnCount(), 7);
    EXPECT_EQ(cells(0), (QStringList{"none", "100%"}));
    EXPECT_EQ(cells(1), (QStringList{"0.08 (Growth down)", "33%"}));
    EXPECT_EQ(ui::fittedText(s->critical()),
              QStringLiteral("Most critical: Growth (South leaves bottom right at 0.08 down)"));
    EXPECT_TRUE(s->critical()->isVisible());
    // Every column is in view: the units' names keep their room.
    const QHeaderView* header = s->list()->header();
    EXPECT_LE(header->sectionPosition(6) + header->sectionSize(6), s->list()->viewport()->width());
    EXPECT_GE(header->sectionSize(0), header->fontMetrics().horizontalAdvance("Brand/SBU"));

    // The chart: left of where each label starts, wherever it is placed, a
    // ring: a full disc for North's 100% and for South's 33% a ring of a
    // third, its middle open. Its centre is 60 + 105 twips left of the
    // label's top-left corner and 15 + 105 below it.
    const auto mark = [s](const QString& unit) {
        for (const PlotOp& op : s->whatIf().chart().drawing().ops())
            if (op.kind == PlotOp::Kind::Text && op.text == unit)
                return QPointF((op.x1 - 60 - 105) / 15, (op.y1 + 15 + 105) / 15);
        ADD_FAILURE() << "no label " << unit.toStdString();
        return QPointF();
    };
    QImage chart = chartImage(*s);
    const QColor black(Qt::black);
    const QPointF north = mark(QStringLiteral("North"));
    for (double dx : {-5.0, -3.0, 0.0, 3.0, 5.0})
        EXPECT_EQ(chart.pixelColor((north + QPointF(dx, 0)).toPoint()), black) << dx;
    const QPointF south = mark(QStringLiteral("South"));
    EXPECT_EQ(chart.pixelColor((south + QPointF(-6, 0)).toPoint()), black);
    EXPECT_EQ(chart.pixelColor((south + QPointF(6, 0)).toPoint()), black);
    EXPECT_EQ(chart.pixelColor((south + QPointF(0, -6)).toPoint()), black);
    for (double dx : {-2.0, 0.0, 2.0})
        EXPECT_NE(chart.pixelColor((south + QPointF(dx, 0)).toPoint()), black) << dx;

    // Growth up to 0.55 by keyboard: South's MA 0.5875 in the top right,
    // 2/3 - 0.55 below the boundary; two thirds of the draws keep it there.
    press(s->slider(Group::MA, 1), Qt::Key_PageUp, 2);
    ASSERT_EQ(s->slider(Group::MA, 1)->value(), 55);
    EXPECT_EQ(cells(1), (QStringList{"0.12 (Growth up)", "67%"}));
    EXPECT_EQ(ui::fittedText(s->critical()),
              QStringLiteral("Most critical: Growth (South leaves top right at 0.12 up)"));
    chart = chartImage(*s);
    const QPointF up = mark(QStringLiteral("South"));
    EXPECT_EQ(chart.pixelColor((up + QPointF(-4, 0)).toPoint()), black);
    EXPECT_NE(chart.pixelColor((up + QPointF(-1, 0)).toPoint()), black);
    test::click(*s, "Copy");
    EXPECT_TRUE(clipboardText().contains(
        "South\t0.59\t1.00\ttop right\tbottom right\t0.12 (Growth up)\t67%\n"));
    EXPECT_TRUE(clipboardText().startsWith("Brand/SBU/Market\tMarket Attractiveness Score\t"
                                           "Competitive Position Score\tQuadrant\tQuadrant in "
                                           "the analysis\tSmallest move\tKeeps quadrant\n"));

    // A long criterion's move is cut to its column, whole in its tip.
    test::click(*s, "Reset");
    portfolio.MALabels(1) = QStringLiteral("Growth of the market over the next five years");
    s->followRecord();
    QTreeWidgetItem* item = s->list()->topLevelItem(1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->toolTip(5), QStringLiteral("0.08 (Growth of the market over the next five "
                                               "years down)"));
    EXPECT_LE(header->sectionPosition(6) + header->sectionSize(6), s->list()->viewport()->width());
    // A unit's name longer than the room the other columns leave is whole,
    // the list scrolling across; one longer than two thirds of the list is
    // cut, and whole in its tip; a short one needs no tip.
    const QString longName = QStringLiteral("Spare Parts, Field Service, Retrofits and Training "
                                            "in Central and Eastern Europe");
    const QFontMetrics metrics(s->list()->font());
    const int viewport = s->list()->viewport()->width();
    ASSERT_LT(metrics.horizontalAdvance(longName), viewport * 2 / 3);
    portfolio.SbuLabels(2) = longName;
    s->followRecord();
    item = s->list()->topLevelItem(1);
    ASSERT_TRUE(item);
    ASSERT_EQ(item->text(0), longName);
    EXPECT_GT(header->sectionSize(0), metrics.horizontalAdvance(longName));
    EXPECT_GT(header->sectionPosition(6) + header->sectionSize(6), viewport);
    EXPECT_TRUE(item->toolTip(0).isEmpty());
    const QString longer = longName + QStringLiteral(", and in the Baltic States and Scandinavia");
    ASSERT_GT(metrics.horizontalAdvance(longer), viewport * 2 / 3);
    portfolio.SbuLabels(2) = longer;
    s->followRecord();
    item = s->list()->topLevelItem(1);
    ASSERT_TRUE(item);
    EXPECT_LT(header->sectionSize(0), metrics.horizontalAdvance(longer));
    EXPECT_EQ(item->toolTip(0), longer);
    EXPECT_TRUE(s->list()->topLevelItem(0)->toolTip(0).isEmpty());
}

} // namespace
} // namespace qdv::explore

namespace qdv::explore {
namespace {

// WCAG's contrast of two colours, worked from its definition.
double contrastOf(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto lin = [](double v) {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(SensitivityWindowTest, SweepPathsRunOverTheBubbles) {
    fillTwoUnits(portfolio);
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    QTest::mouseClick(s->sweepOption(Group::MA, 1), Qt::LeftButton);
    ASSERT_TRUE(s->whatIf().sweep());
    using W = WeightSensitivity;
    const int ax = int((W::PlotLeft + 0.625 * W::PlotWidth) / 15);
    const auto py = [](double ma) {
        return int((W::PlotTop + W::PlotHeight - ma * W::PlotHeight) / 15);
    };
    const QImage chart = chartImage(*s);
    // A's path runs up its own x from MA 0.25 to 1, through its bubble
    // (radius 37 pixels round MA 0.625): there, too, in the path's colour.
    for (double ma : {0.7, 0.66, 0.58, 0.55})
        EXPECT_EQ(chart.pixelColor(ax, py(ma)), paletteColour(9)) << ma;
    // The unit's own point stays on top.
    EXPECT_EQ(chart.pixelColor(ax, py(0.625)), QColor(Qt::black));
}

TEST_F(SensitivityWindowTest, ARowInAnotherQuadrantIsMarkedInColourAndInWords) {
    fillTwoUnits(portfolio);
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    // Growth down to 0.2: A falls to MA 0.4 (bottom right), B rises to 0.85.
    press(s->slider(Group::MA, 1), Qt::Key_PageUp, 3);
    QTreeWidgetItem* a = s->list()->topLevelItem(0);
    QTreeWidgetItem* b = s->list()->topLevelItem(1);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->text(3), QStringLiteral("bottom right"));
    ASSERT_EQ(a->text(4), QStringLiteral("top right"));
    const auto marked = [](QTreeWidgetItem* item) {
        const QVariant colour = item->data(0, Qt::ForegroundRole);
        return colour.isValid() && item->font(0).bold();
    };
    EXPECT_TRUE(marked(a));
    EXPECT_FALSE(marked(b)) << "B stays top right";
    const QColor shown = a->data(0, Qt::ForegroundRole).value<QColor>();
    const QColor base = s->list()->palette().color(QPalette::Base);
    EXPECT_GE(contrastOf(shown, base), 4.5);
    EXPECT_GT(shown.red(), 2 * std::max(shown.green(), shown.blue())) << "a red";
    // A screen reader hears it with the quadrant.
    const QString spoken = a->data(3, Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(spoken.startsWith(QStringLiteral("bottom right"))) << spoken.toStdString();
    EXPECT_TRUE(spoken.contains(QStringLiteral("another quadrant than in the analysis")));
    EXPECT_FALSE(a->data(0, Qt::AccessibleDescriptionRole).toString().isEmpty());
    EXPECT_FALSE(b->data(3, Qt::AccessibleTextRole).isValid());

    // On a dark list the mark is a red that reads there.
    QPalette dark = s->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    s->setPalette(dark);
    const QColor onDark = a->data(0, Qt::ForegroundRole).value<QColor>();
    EXPECT_GE(contrastOf(onDark, QColor(30, 30, 30)), 4.5);
    EXPECT_GT(onDark.red(), onDark.green());

    test::click(*s, "Reset");
    EXPECT_FALSE(marked(a));
    EXPECT_FALSE(a->data(3, Qt::AccessibleTextRole).isValid());
}

TEST_F(SensitivityWindowTest, CopyGivesTheWhatIfWeightsByCriterionAfterTheList) {
    fillTwoUnits(portfolio);
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    press(s->slider(Group::MA, 1), Qt::Key_PageUp, 3); // Growth 0.2; Size and Margin 3 : 2
    test::click(*s, "Copy");
    const QString text = QString::fromUtf8(clipboardText());
    const QStringList parts = text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(parts.size(), 2) << text.toStdString();
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("Brand/SBU/Market\t")));
    EXPECT_EQ(parts[1], QStringLiteral("Criterion\tGroup\tWhat-if weight\tWeight in the analysis\n"
                                       "Growth\tMarket Attractiveness\t0.20\t0.50\n"
                                       "Size\tMarket Attractiveness\t0.48\t0.30\n"
                                       "Margin\tMarket Attractiveness\t0.32\t0.20\n"
                                       "Share\tCompetitive Position\t0.50\t0.50\n"
                                       "Quality\tCompetitive Position\t0.50\t0.50\n"));
}

TEST_F(SensitivityWindowTest, LabelsStayInsideTheChartClearOfTheAxisCaptions) {
    fillTwoUnits(portfolio);
    portfolio.SbuLabels(1) = QStringLiteral("Antriebe & Getriebe Nord");
    portfolio.SbuLabels(2) = QStringLiteral("Service & Ersatzteile Nordeuropa");
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    using W = WeightSensitivity;
    const QRectF plot(W::PlotLeft / 15, W::PlotTop / 15, W::PlotWidth / 15, W::PlotHeight / 15);
    const PlotScene& chart = s->whatIf().chart();
    std::vector<QRectF> captions;
    for (const PlotLabel& caption : chart.labels()) {
        captions.push_back(PlotScene::labelRect(caption));
        EXPECT_FALSE(captions.back().intersects(plot)) << caption.name.toStdString();
    }
    // Both with the CP caption right of the plot, and after moves that
    // take B to the right edge.
    for (int moves : {0, 3}) {
        SCOPED_TRACE(moves);
        press(s->slider(Group::CP, 1), Qt::Key_PageUp, moves);
        std::vector<QRectF> texts;
        for (const PlotOp& op : chart.drawing().ops()) {
            if (op.kind != PlotOp::Kind::Text)
                continue;
            const QFontMetricsF m(op.font);
            const QRectF box(op.x1 / 15, op.y1 / 15, m.horizontalAdvance(op.text), m.height());
            // In the plot, or in the margin round it: B's name has no room
            // beside B that lies nearer to B than to A's bubble.
            EXPECT_TRUE(QRectF(0, 0, W::ChartWidth / 15, W::ChartHeight / 15).contains(box))
                << op.text.toStdString();
            for (const QRectF& caption : captions)
                EXPECT_FALSE(box.intersects(caption)) << op.text.toStdString();
            for (const QRectF& other : texts)
                EXPECT_FALSE(box.intersects(other)) << op.text.toStdString();
            texts.push_back(box);
        }
        EXPECT_EQ(texts.size(), 2u);
    }
}

} // namespace
} // namespace qdv::explore

namespace qdv::explore {
namespace {

// While a slider moves a unit a little, its label stays where it stood, as
// long as that place is free and by its bubble; a move that takes the unit
// away takes the label with it.
TEST_F(SensitivityWindowTest, ALabelKeepsItsPlaceWhileASliderMovesAndItStaysFree) {
    fillTwoUnits(portfolio);
    window.show();
    SensitivityWindow* s = open();
    ASSERT_TRUE(s);
    const auto textAt = [s](const char* name) {
        for (const PlotOp& op : s->whatIf().chart().drawing().ops())
            if (op.kind == PlotOp::Kind::Text && op.text == QLatin1String(name))
                return QPointF(op.x1, op.y1);
        ADD_FAILURE() << "no label " << name;
        return QPointF();
    };
    const QPointF a = textAt("A");
    const QPointF b = textAt("B");
    const double maA = s->whatIf().score(Group::MA, 1);
    // Growth from 0.50 to 0.53 a step at a time: A, rated high on it, rises
    // by 0.03 x (1 - 0.25) = 0.0225 of MA, 112 twips; its label stays.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        press(s->slider(Group::MA, 1), Qt::Key_Right);
        ASSERT_EQ(s->slider(Group::MA, 1)->value(), 50 + step);
        EXPECT_GT(s->whatIf().score(Group::MA, 1), maA);
        EXPECT_EQ(textAt("A"), a);
        EXPECT_EQ(textAt("B"), b);
    }
    EXPECT_NEAR(s->whatIf().score(Group::MA, 1) - maA, 0.0225, 1e-6);

    // Growth to 0: A falls to MA 0.25, far below; its label follows it.
    press(s->slider(Group::MA, 1), Qt::Key_Home);
    ASSERT_EQ(s->slider(Group::MA, 1)->value(), 0);
    const QPointF moved = textAt("A");
    EXPECT_NE(moved, a);
    const QPointF centre = WeightSensitivity::onChart(QPointF(0.625, 0.25));
    EXPECT_LT(QLineF(moved, centre).length(), 1500) << "by its bubble";
}

} // namespace
} // namespace qdv::explore
