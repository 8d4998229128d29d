// SPDX-License-Identifier: MIT
#include "AnswerYes.h"
#include "Bench.h"
#include "Records.h"

#include "app/QDV.h"
#include "explore/ChartWidget.h"
#include "explore/SensitivityWindow.h"
#include "model/Portfolio.h"
#include "output/PlotSurfaceWidget.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QScrollBar>

#include <random>

// A slider move in the weight sensitivity window, with a sweep shown: the
// what-if recomputed, the chart redrawn and repainted, against one frame
// and against the plain repaint of the main window's plot.

namespace {

using namespace qdv;

using bench::AnswerYes;
using qdv::app::QDV;
using qdv::explore::SensitivityWindow;

double ms(double ns) {
    return ns / 1e6;
}

} // namespace

QUADRIVEL_BENCH("sensitivity: a slider move, 10 SBUs, 5 + 5 criteria, sweep shown") {
    AnswerYes answers;
    std::mt19937 rng(7);
    Portfolio portfolio = bench::ratedAnalysis(rng);
    QDV window(portfolio);
    window.show();
    window.plot();
    window.sensitivity();
    SensitivityWindow* s = window.sensitivityWindow();
    s->sweepOption(Group::MA, 1)->setChecked(true);
    QCoreApplication::processEvents();

    QScrollBar* slider = s->slider(Group::MA, 2);
    int position = 0;
    // Each move lands on another position, so that each one recomputes. The
    // repaint paints whatever the move left to paint in the window (the
    // chart, the other sliders, the weights, the list), as the next frame
    // would.
    const auto move = [&] {
        position = position % 90 + 5;
        slider->setValue(position);
        s->chart()->repaint();
    };
    const auto plain = [&] { window.surface()->repaint(); };
    const int runs = ctx.runs(200);
    move();
    const double moveNs = bench::medianNs(runs, move);
    const double plainNs = bench::medianNs(runs, plain);
    const double ratio = bench::sideBySide(runs, move, plain);
    const double wholeNs = bench::medianNs(runs, [&] {
        position = position % 90 + 5;
        slider->setValue(position);
        s->repaint();
    });

    // A frame's time, for information: what it takes depends on the machine
    // and its load as much as on the program.
    ctx.budget(QStringLiteral("slider move, recompute and chart repaint"), ms(moveNs), 16.0);
    ctx.info(QStringLiteral("plain repaint of the plot"),
             QString::number(ms(plainNs), 'f', 2) + QStringLiteral(" ms"));
    ctx.info(QStringLiteral("slider move / plain repaint of the plot"),
             QString::number(ratio, 'f', 1) + QStringLiteral("x"));
    ctx.info(QStringLiteral("slider move with the whole window repainted"),
             QString::number(ms(wholeNs), 'f', 2) + QStringLiteral(" ms"));
    delete s;
}
