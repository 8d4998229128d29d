// SPDX-License-Identifier: MIT
#include "AnswerYes.h"
#include "Bench.h"
#include "Records.h"

#include "app/QDV.h"
#include "explore/ChartWidget.h"
#include "explore/CompareWindow.h"
#include "files/DataFile.h"
#include "model/Portfolio.h"
#include "output/PlotPalette.h"
#include "output/PlotRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <vector>

// The compare window with 50 analyses of 10 SBUs: switching the mode and
// removing an analysis, each recomputed and repainted as the next frame
// would, against one plain paint of the same 500 bubbles as the plot draws
// them, and beside the 16 ms of one frame.

namespace {

using namespace qdv;

using bench::AnswerYes;
using qdv::app::QDV;
using qdv::explore::ComparedAnalysis;
using qdv::explore::CompareWindow;
using qdv::explore::Comparison;
using qdv::explore::ExploreChart;
using qdv::output::Bubble;
using qdv::output::bubbleFor;
using qdv::output::drawPlot;
using qdv::output::normaliseImportance;
using qdv::output::paletteColour;
using qdv::output::PlotCopies;
using qdv::output::PlotDrawing;
using qdv::output::PlotScene;

constexpr int Analyses = 50;

// The same bubbles as the plot draws them, one overlay per analysis: circle,
// point and label in the analysis's colour, on the chart's W x H.
PlotScene plainPlot(const Comparison& c, const QFont& font) {
    PlotScene scene;
    PlotDrawing& d = scene.drawing();
    d.setFont(font);
    d.cross(ExploreChart::ChartWidth, ExploreChart::ChartHeight);
    for (int a = 0; a < c.count(); ++a) {
        PlotCopies copies;
        copies.count = int(c.analysis(a).units.size());
        for (int i = 1; i <= copies.count; ++i) {
            const ComparedAnalysis::Unit& u = c.analysis(a).units[std::size_t(i - 1)];
            copies.labels(i) = u.label;
            copies.cp(i) = u.cp;
            copies.ma(i) = u.ma;
            copies.importance(i) = u.importance;
        }
        normaliseImportance(copies);
        d.setColour(paletteColour(Comparison::colourIndex(a)));
        for (int i = 1; i <= copies.count; ++i) {
            const std::optional<Bubble> b =
                bubbleFor(copies, i, ExploreChart::PlotWidth, ExploreChart::PlotHeight);
            if (!b)
                continue;
            const double x = b->x + ExploreChart::PlotLeft;
            const double y = b->y + ExploreChart::PlotTop;
            d.circle(x, y, b->radius);
            d.point(x, y);
            d.text(x, y, copies.labels(i));
        }
    }
    return scene;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double ms(double ns) {
    return ns / 1e6;
}

} // namespace

QUADRIVEL_BENCH("compare: mode switch and removal, 50 analyses of 10 SBUs") {
    AnswerYes answers;
    QTemporaryDir dir;
    std::mt19937 rng(11);
    QStringList files;
    for (int a = 0; a < Analyses; ++a) {
        const QString path = dir.filePath(QStringLiteral("year%1.qdv").arg(a + 1));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !files::write(file, bench::ratedAnalysis(rng)).ok) {
            ctx.info(QStringLiteral("setting up"), QStringLiteral("cannot write ") + path);
            return;
        }
        files << path;
    }
    Portfolio portfolio;
    QDV window(portfolio);
    window.show();
    window.compareFiles(files);
    CompareWindow* c = window.compareWindow();
    QCoreApplication::processEvents();
    if (c->comparison().count() != Analyses) {
        ctx.info(QStringLiteral("setting up"), QStringLiteral("the files were not all added"));
        return;
    }

    // The baseline: the same bubbles painted afresh as the plot paints them,
    // on an image of the chart's size.
    const PlotScene plain = plainPlot(c->comparison(), PlotDrawing::pixelFont(c->font()));
    const QSize size = c->chart()->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const auto plainPaint = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        drawPlot(painter, plain, QRectF(QPointF(0, 0), QSizeF(size)));
    };

    // A switch of the mode, either way: recomputed, redrawn, and repainted
    // as the next frame would: the repaint of the chart paints whatever the
    // change left to paint in the window (the chart, the tables, the note).
    bool group = false;
    const auto switchMode = [&] {
        group = !group;
        c->setMode(group ? Comparison::Mode::Group : Comparison::Mode::Movement);
        c->chart()->repaint();
    };
    const int runs = ctx.runs(60);
    switchMode();
    const double switchNs = bench::medianNs(runs, switchMode);
    const double switchRatio = bench::sideBySide(runs, switchMode, plainPaint);

    // A removal, the analysis put back between the measured removals; the
    // side that goes first alternates, as in bench::compare.
    std::vector<double> removals;
    std::vector<double> plains;
    QElapsedTimer timer;
    for (int r = 0; r < runs; ++r) {
        const auto removal = [&] {
            c->select(r % Analyses);
            timer.start();
            c->removeSelected();
            c->chart()->repaint();
            removals.push_back(double(timer.nsecsElapsed()));
            c->addFiles({files[r % Analyses]});
        };
        const auto plainOnce = [&] {
            timer.start();
            plainPaint();
            plains.push_back(double(timer.nsecsElapsed()));
        };
        if (r % 2 == 0) {
            removal();
            plainOnce();
        } else {
            plainOnce();
            removal();
        }
    }
    const double wholeNs = bench::medianNs(runs, [&] {
        group = !group;
        c->setMode(group ? Comparison::Mode::Group : Comparison::Mode::Movement);
        c->repaint();
    });
    const double removeNs = median(removals);
    const double plainNs = median(plains);
    const double removeRatio = plainNs > 0 ? removeNs / plainNs : 0;

    // Within a frame's time of plain drawing, as the plot's own output is.
    ctx.ratio(QStringLiteral("mode switch / plain paint of the same 500 bubbles"), switchRatio,
              3.0);
    ctx.ratio(QStringLiteral("removal / plain paint of the same 500 bubbles"), removeRatio, 3.0);
    ctx.info(QStringLiteral("mode switch, recompute and repaint"),
             QString::number(ms(switchNs), 'f', 2) + QStringLiteral(" ms (a frame: 16 ms)"));
    ctx.info(QStringLiteral("removal, recompute and repaint"),
             QString::number(ms(removeNs), 'f', 2) + QStringLiteral(" ms (a frame: 16 ms)"));
    ctx.info(QStringLiteral("mode switch with the whole window repainted"),
             QString::number(ms(wholeNs), 'f', 2) + QStringLiteral(" ms"));
    ctx.info(QStringLiteral("plain paint of the same bubbles"),
             QString::number(ms(plainNs), 'f', 2) + QStringLiteral(" ms"));
    delete c;
}
