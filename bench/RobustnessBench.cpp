#include "AnswerYes.h"
#include "Bench.h"

#include "app/QDV.h"
#include "entry/Scoring.h"
#include "explore/Robustness.h"
#include "explore/SensitivityWindow.h"
#include "model/Portfolio.h"
#include "output/PlotSurfaceWidget.h"

#include <QCoreApplication>
#include <QScrollBar>

#include <random>

// How sure each position is, at a slider move in the weight sensitivity
// window: both columns (the smallest move of every SBU, the share of the
// 10,000 weight sets that keep its quadrant) for 10 SBUs and 5 + 5
// criteria, against the plain repaint of the main window's plot. The move
// keeps the weight sets of the analysis; the worst case draws them afresh
// as well, as a move would if it kept nothing.

namespace {

using namespace qdv;

using bench::AnswerYes;

// Ten SBUs rated on five criteria per group, scored as the analysis does.
void fillAnalysis(Portfolio& p) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> rating(1, 5);
    p.CompanyDest = QStringLiteral("Bench Ltd");
    p.SbuCount = MaxSbus;
    for (int i = 1; i <= MaxSbus; ++i) {
        p.SbuLabels(i) = QStringLiteral("SBU %1").arg(i);
        p.ImpValue(i) = Value::number(10.0 * i);
    }
    for (Group g : {Group::MA, Group::CP}) {
        GroupFields f = p.group(g);
        f.Count = MaxCriteria;
        for (int k = 1; k <= MaxCriteria; ++k) {
            f.Labels(k) = QStringLiteral("Criterion %1").arg(k);
            f.Weights(k) = Value::single(0.2f);
            for (int i = 1; i <= MaxSbus; ++i)
                p.WorkValues(i, k) = rating(rng);
            normaliseColumn(p, f, k, MaxSbus);
        }
        computeScores(f, MaxSbus, MaxCriteria);
    }
}

QString ms(double ns) {
    return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
}

} // namespace

QUADRIVEL_BENCH("robustness: both columns at a slider move, 10 SBUs, 5 + 5 criteria") {
    AnswerYes answers;
    Portfolio portfolio;
    fillAnalysis(portfolio);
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
    const auto plain = [&] { window.surface()->repaint(); };

    const int runs = ctx.runs(100);
    move();
    // Each by itself: a repaint of the plot right after a move of the other
    // window's slider paints more than a plain one does.
    const double plainNs = bench::medianNs(runs, plain);
    const double moveNs = bench::medianNs(runs, move);
    const double sampleNs = bench::medianNs(runs, sample);
    const double worstNs = bench::medianNs(runs, worst);

    // A plain repaint takes about 0.08 ms on the machines measured so far,
    // so the goal is some 12 ms there, inside a frame of 16 ms.
    ctx.ratio(QStringLiteral("slider move with the weight sets drawn afresh / plain repaint"),
              plainNs > 0 ? worstNs / plainNs : 0, 150.0);
    ctx.info(QStringLiteral("slider move / plain repaint"),
             QString::number(plainNs > 0 ? moveNs / plainNs : 0, 'f', 1) + QStringLiteral("x"));
    ctx.info(QStringLiteral("slider move: scores, both columns, the line, the chart"), ms(moveNs));
    ctx.info(QStringLiteral("10,000 weight sets drawn and counted"), ms(sampleNs));
    ctx.info(QStringLiteral("slider move with the weight sets drawn afresh"), ms(worstNs));
    ctx.info(QStringLiteral("plain repaint of the plot"), ms(plainNs));
    ctx.info(QStringLiteral("one frame, beside them (not graded)"), QStringLiteral("16.00 ms"));
    delete s;
}
