// SPDX-License-Identifier: MIT
#include "AnswerYes.h"
#include "Bench.h"
#include "Records.h"

#include "app/QDV.h"
#include "explore/ChartWidget.h"
#include "explore/Robustness.h"
#include "explore/SensitivityWindow.h"
#include "model/Portfolio.h"
#include "output/PlotScene.h"
#include "output/PlotSurfaceWidget.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <random>

// How sure each position is, at a slider move in the weight sensitivity
// window: both columns (the smallest move of every SBU, the share of the
// 10,000 weight sets that keep its quadrant) for 10 SBUs and 5 + 5
// criteria, against a bare paint of the chart it shows. The move
// keeps the weight sets of the analysis; the worst case draws them afresh
// as well, as a move would if it kept nothing.

namespace {

using namespace qdv;

using bench::AnswerYes;
using qdv::app::QDV;
using qdv::explore::QuadrantCounts;
using qdv::explore::SensitivityWindow;
using qdv::explore::WeightSensitivity;
using qdv::output::drawPlot;

QString ms(double ns) {
    return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
}

} // namespace

QUADRIVEL_BENCH("robustness: both columns at a slider move, 10 SBUs, 5 + 5 criteria") {
    AnswerYes answers;
    std::mt19937 rng(11);
    Portfolio portfolio = bench::ratedAnalysis(rng);
    QDV window(portfolio);
    window.show();
    window.plot();
    window.sensitivity();
    SensitivityWindow* s = window.sensitivityWindow();
    QCoreApplication::processEvents();
    const WeightSensitivity& whatIf = s->whatIf();

    QScrollBar* slider = s->slider(Group::CP, 3);
    int position = 0;
    // Each move lands on another position, so that each one recomputes the
    // scores, both columns, the line under the list and the chart.
    const auto move = [&] {
        position = position % 90 + 5;
        slider->setValue(position);
        s->chart()->repaint();
    };
    const auto sample = [&] {
        const QuadrantCounts counts(whatIf.units(), whatIf.ratings(Group::MA),
                                    whatIf.ratings(Group::CP));
    };
    const auto worst = [&] {
        move();
        sample();
    };
    // What any move costs at least: painting the chart it shows, bare, on
    // an image of the chart's size and pixel ratio. A move also scores the
    // units, works out both columns, and refreshes the list, its line and
    // the chart's retained image: some paints' worth, not dozens.
    const QSize chartSize = s->chart()->size();
    const qreal ratio = s->chart()->devicePixelRatioF();
    QImage bare(chartSize * ratio, QImage::Format_ARGB32_Premultiplied);
    bare.setDevicePixelRatio(ratio);
    const auto paint = [&] {
        QPainter painter(&bare);
        drawPlot(painter, whatIf.chart(), QRectF(QPointF(0, 0), QSizeF(chartSize)));
    };

    const int runs = ctx.runs(100);
    move();
    paint();
    const bench::Medians moved = bench::compare(runs, move, paint);
    const bench::Medians afresh = bench::compare(runs, worst, paint);
    const double sampleNs = bench::medianNs(runs, sample);

    ctx.ratio(QStringLiteral("slider move with both columns / bare paint of the chart"),
              moved.ratio(), 10.0);
    ctx.ratio(QStringLiteral("the same with the weight sets drawn afresh / bare paint"),
              afresh.ratio(), 20.0);
    ctx.budget(QStringLiteral("slider move: scores, both columns, the line, the chart"),
               moved.a / 1e6, 16.0);
    ctx.budget(QStringLiteral("slider move with the weight sets drawn afresh"), afresh.a / 1e6,
               16.0);
    ctx.info(QStringLiteral("10,000 weight sets drawn and counted"), ms(sampleNs));
    ctx.info(QStringLiteral("bare paint of the chart"), ms(moved.b));
    delete s;
}
