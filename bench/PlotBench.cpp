// SPDX-License-Identifier: MIT
#include "AnswerYes.h"
#include "Bench.h"
#include "Records.h"

#include "app/CommandLineOutput.h"
#include "app/QDV.h"
#include "files/DataFile.h"
#include "files/DataFileReading.h"
#include "model/Portfolio.h"
#include "output/OutputCommands.h"
#include "output/PlotDrawing.h"
#include "output/PlotImage.h"
#include "output/PlotSurfaceWidget.h"
#include "output/PresentationChart.h"
#include "output/PresentationPicture.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

#include <optional>
#include <random>
#include <unistd.h>
#include <vector>

// The plot with many overlays: what the user waits for after a new window
// colour or a move to a screen of another pixel ratio, after Export Plot and
// after printing, against what the bare toolkit needs to draw the same
// circles, points, lines and texts; and what an overlay costs in memory and
// in an SVG file, with short labels and with long ones.

namespace {

using namespace qdv;

using bench::AnswerYes;
using qdv::app::QDV;
using qdv::output::ChartOverlay;
using qdv::output::OutputCommands;
using qdv::output::paintOffThePool;
using qdv::output::PlotFormat;
using qdv::output::PlotLabel;
using qdv::output::PlotOp;
using qdv::output::PlotScene;
using qdv::output::PlotSurface;
using qdv::output::plottedOverlay;
using qdv::output::Presentation;
using qdv::output::presentationChart;

constexpr int Sbus = 10;
constexpr double FrameBudgetMs = 16;

// SBU i's label: "SBU i", or a longer name of exactly `length` characters.
QString sbuLabel(int i, int length) {
    if (length <= 0)
        return QStringLiteral("SBU %1").arg(i);
    QString name = QStringLiteral("%1 Northern Europe Retail Banking and Overseas Markets Unit")
                       .arg(i, 2, 10, QLatin1Char('0'));
    while (name.size() < length)
        name += name;
    return name.left(length);
}

QString withCommas(int n) {
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

QString ms(double ns) {
    return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
}

// A main window with `overlays` plots of ten SBUs drawn over each other,
// each at slightly other scores, as after a morning of what-ifs.
struct Plotted {
    explicit Plotted(int overlays, int labelLength = 0) {
        portfolio.CompanyDest = QStringLiteral("Bench Ltd");
        portfolio.SbuCount = Sbus;
        for (int i = 1; i <= Sbus; ++i) {
            portfolio.SbuLabels(i) = sbuLabel(i, labelLength);
            portfolio.ImpValue(i) = Value::number(10.0 * i);
        }
        restart(overlays);
    }
    // A clear, then `overlays` plots.
    void restart(int overlays) {
        window.surface()->clear();
        window.surface()->drawCross(window.outerWidthTwips(), window.outerHeightTwips());
        for (int k = 0; k < overlays; ++k)
            plotOnce(k);
    }
    void plotOnce(int k) {
        for (int i = 1; i <= Sbus; ++i) {
            portfolio.CPScore(i) = Value::number(0.05 + 0.09 * i + 0.0003 * (k % 97));
            portfolio.MAScore(i) = Value::number(0.95 - 0.08 * i + 0.0002 * (k % 89));
        }
        window.plot();
        ++plots;
    }
    // On the screen, exposed and painted.
    void show() {
        window.show();
        const QDeadlineTimer deadline(5000);
        while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
               !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        window.surface()->repaint();
    }
    OutputCommands& output() { return *window.outputCommands(); }
    PlotSurface& surface() { return *window.surface(); }

    Portfolio portfolio;
    QDV window{portfolio};
    int plots = 0;
};

// The drawing as the bare toolkit would be given it: one entry per run of
// one colour, in logical pixels, texts at their baselines.
struct FloorRun {
    QColor colour;
    std::vector<QPointF> centres;
    std::vector<double> radii;
    std::vector<QPointF> points;
    std::vector<std::pair<QPointF, QString>> texts;
};

struct Floor {
    QSize size;
    QFont font;
    QLineF cross[2];
    std::vector<FloorRun> runs;
    std::vector<std::pair<QRectF, QString>> labels;
    std::vector<std::pair<QRectF, QImage>> pictures;
    int items = 0; // circles, points, lines and texts drawn
    int plots = -1;

    explicit Floor(Plotted& plotted) { take(plotted); }

    // What the window holds now.
    void take(Plotted& plotted) {
        if (plotted.plots == plots)
            return;
        plots = plotted.plots;
        QDV& window = plotted.window;
        size = window.shownPlotSize();
        runs.clear();
        labels.clear();
        pictures.clear();
        items = 0;
        const PlotScene& scene = window.surface()->scene();
        const double ascent = QFontMetricsF(window.surface()->font()).ascent();
        int lines = 0;
        for (const PlotOp& op : scene.drawing().ops()) {
            if (op.kind == PlotOp::Kind::Line) {
                // The cross, drawn once below as the drawing keeps it.
                cross[lines++ % 2] = QLineF(op.x1 / 15, op.y1 / 15, op.x2 / 15, op.y2 / 15);
                continue;
            }
            if (runs.empty() || runs.back().colour != op.colour)
                runs.push_back({op.colour, {}, {}, {}, {}});
            FloorRun& run = runs.back();
            const QPointF at(op.x1 / 15, op.y1 / 15);
            if (op.kind == PlotOp::Kind::Circle) {
                run.centres.push_back(at);
                run.radii.push_back(op.x2 / 15);
            } else if (op.kind == PlotOp::Kind::Point) {
                run.points.push_back(at);
            } else {
                font = op.font;
                run.texts.emplace_back(at + QPointF(0, ascent), op.text);
            }
            ++items;
        }
        items += 2; // the cross
        for (const PlotLabel& label : scene.labels()) {
            if (label.picture.isNull()) {
                labels.emplace_back(PlotScene::labelRect(label), label.text);
                ++items;
            } else {
                pictures.emplace_back(PlotScene::labelRect(label), label.picture);
            }
        }
    }

    // Pen and font set once per run; the marks and axis texts too where
    // `withLabels`.
    void paint(QPainter& p, const QColor& background, bool withLabels) const {
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), background);
        p.setPen(QPen(Qt::black, 1.0));
        p.drawLines(cross, 2);
        p.setFont(font);
        for (const FloorRun& run : runs) {
            p.setPen(QPen(run.colour, 1.0));
            for (size_t i = 0; i < run.centres.size(); ++i)
                p.drawEllipse(run.centres[i], run.radii[i], run.radii[i]);
            for (const auto& [at, text] : run.texts)
                p.drawText(at, text);
            p.drawPoints(run.points.data(), int(run.points.size()));
        }
        if (!withLabels)
            return;
        p.setPen(Qt::black);
        for (const auto& [rect, text] : labels)
            p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
        for (const auto& [rect, picture] : pictures)
            p.drawImage(rect, picture);
    }

    // On an image of the surface's size at `ratio`, as the screen shows it.
    void raster(QImage& image, qreal ratio, const QColor& background, QSize surfaceSize) const {
        const QSize pixels(qRound(surfaceSize.width() * ratio),
                           qRound(surfaceSize.height() * ratio));
        if (image.size() != pixels)
            image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QPainter p(&image);
        paint(p, background, false);
    }

    void svg(const QString& path) const {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(96);
        QPainter p(&generator);
        paint(p, Qt::white, true);
    }

    // At `dpi`, the logical pixels scaled onto it as a printout does.
    void pdf(const QString& path, int dpi) const {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&writer);
        p.scale(dpi / 96.0, dpi / 96.0);
        paint(p, Qt::white, true);
    }
};

qint64 fileSize(const QString& path) {
    return QFileInfo(path).size();
}

// Each call gives the surface the other of two light window colours.
QColor nextColour(const QColor& now) {
    return now == QColor(Qt::white) ? QColor(250, 240, 200) : QColor(Qt::white);
}

void recolour(PlotSurface& surface) {
    QPalette palette = surface.palette();
    palette.setColor(QPalette::Window, nextColour(palette.color(QPalette::Window)));
    surface.setPalette(palette);
}

// A screen whose pixel ratio differs from the window's, if there is one.
QScreen* otherScreen(const QWidget& window) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() != window.devicePixelRatioF())
            return screen;
    return nullptr;
}

// A new window colour, and a move to a screen of another pixel ratio and
// back, each with the repaint after it, against a bare QPainter drawing the
// same items on an image of the same size at the same pixel ratio.
struct RepaintFigures {
    bench::Medians colour;
    std::optional<bench::Medians> ratio; // none without a second screen
};

RepaintFigures repaints(Plotted& plotted, int runs) {
    plotted.show();
    PlotSurface& surface = plotted.surface();
    const QSize surfaceSize = surface.image().deviceIndependentSize().toSize();
    const Floor floor(plotted);
    QImage bare;
    QColor bareBackground = surface.palette().color(QPalette::Window);
    RepaintFigures figures;
    figures.colour = bench::compare(
        runs,
        [&] {
            recolour(surface);
            surface.repaint();
        },
        [&] {
            bareBackground = nextColour(bareBackground);
            floor.raster(bare, 1.0, bareBackground, surfaceSize);
        });

    QScreen* const home = plotted.window.screen();
    QScreen* const other = otherScreen(plotted.window);
    if (other) {
        // The toolkit repaints the moved window itself; the repaint after it
        // makes sure the surface was painted at the new ratio.
        auto moveTo = [&](QScreen* screen) {
            plotted.window.setScreen(screen);
            QCoreApplication::processEvents();
            surface.repaint();
        };
        figures.ratio = bench::compare(
            runs,
            [&] {
                moveTo(other);
                moveTo(home);
            },
            [&] {
                floor.raster(bare, other->devicePixelRatio(), bareBackground, surfaceSize);
                floor.raster(bare, home->devicePixelRatio(), bareBackground, surfaceSize);
            });
    }
    plotted.window.hide();
    return figures;
}

// Export Plot to PNG, each export the first after a plot: `many` gets one
// more overlay before each, `one` is plotted afresh.
bench::Medians pngAfterPlot(Plotted& many, Plotted& one, int runs, const QTemporaryDir& dir) {
    const QString a = dir.filePath(QStringLiteral("many.png"));
    const QString b = dir.filePath(QStringLiteral("one.png"));
    many.output().writeChart(a);
    return bench::compare(
        runs, bench::Step{[&] { many.plotOnce(many.plots); }, [&] { many.output().writeChart(a); }},
        bench::Step{[&] { one.restart(1); }, [&] { one.output().writeChart(b); }});
}

// SVG, PDF and the plot printout, each the first after a plot, against the
// bare toolkit drawing the same items on the same kind of device.
struct VectorFigures {
    bench::Medians svg, pdf, print;
    double svgBytesPerItem = 0;
    double bareSvgBytesPerItem = 0;
};

VectorFigures vectorFigures(Plotted& many, int runs, const QTemporaryDir& dir) {
    Floor floor(many);
    const QString ours = dir.filePath(QStringLiteral("ours"));
    const QString bare = dir.filePath(QStringLiteral("bare"));
    const auto plot = [&] { many.plotOnce(many.plots); };
    const auto takeFloor = [&] { floor.take(many); };
    VectorFigures figures;

    const QString oursSvg = ours + QStringLiteral(".svg");
    const QString bareSvg = bare + QStringLiteral(".svg");
    figures.svg =
        bench::compare(runs, bench::Step{plot, [&] { many.output().writeChart(oursSvg); }},
                       bench::Step{takeFloor, [&] { floor.svg(bareSvg); }});
    floor.take(many);
    figures.svgBytesPerItem = double(fileSize(oursSvg)) / floor.items;
    figures.bareSvgBytesPerItem = double(fileSize(bareSvg)) / floor.items;

    const QString oursPdf = ours + QStringLiteral(".pdf");
    const QString barePdf = bare + QStringLiteral(".pdf");
    figures.pdf =
        bench::compare(runs, bench::Step{plot, [&] { many.output().writeChart(oursPdf); }},
                       bench::Step{takeFloor, [&] { floor.pdf(barePdf, 96); }});

    // The plot printout through the print command, on a PDF printer.
    const QString printed = ours + QStringLiteral("-printout.pdf");
    many.output().setPrinterProvider([&printed] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        return printer;
    });
    const int dpi = QPrinter(QPrinter::HighResolution).resolution();
    const QString barePrinted = bare + QStringLiteral("-printout.pdf");
    figures.print = bench::compare(runs, bench::Step{plot, [&] { many.output().printPlot(); }},
                                   bench::Step{takeFloor, [&] { floor.pdf(barePrinted, dpi); }});
    return figures;
}

// Heap per overlay while `overlays` are plotted, and what a clear keeps of
// it, in bytes.
struct MemoryFigures {
    double perOverlay = 0;
    double keptAfterClear = 0;
};

// The process's resident size in bytes (/proc/self/statm).
double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

void plotAll(Plotted& plotted, int overlays) {
    for (int k = 0; k < overlays; ++k)
        plotted.plotOnce(k);
    QCoreApplication::processEvents();
}

MemoryFigures memory(int overlays, int labelLength) {
    Plotted plotted(2, labelLength);
    // A clear, and the events a plot posts to the window handled, as the
    // event loop would between two commands.
    auto restart = [&] {
        plotted.restart(0);
        plotted.surface().image();
        QCoreApplication::processEvents();
    };
    // One round first, so that what the toolkit makes once is made.
    plotAll(plotted, overlays);
    restart();
    const long long before = bench::heapInUse();
    plotAll(plotted, overlays);
    const long long after = bench::heapInUse();
    restart();
    const long long cleared = bench::heapInUse();
    return {double(after - before) / overlays, double(cleared - before)};
}

// The growth of the resident size per overlay over a fresh process's first
// round of plots, what a system monitor shows of a morning of plots: a
// process of its own, since pages once touched stay resident and a later
// round reuses them. Arguments: the overlays, the labels' length.
const bench::Apart residentPerOverlay("resident per overlay", [](const QStringList& args) {
    AnswerYes answers;
    const int overlays = std::max(1, args.value(0).toInt());
    Plotted plotted(2, args.value(1).toInt());
    const double before = residentBytes();
    plotAll(plotted, overlays);
    return (residentBytes() - before) / overlays;
});

double svgBytesPerItem(int overlays, int labelLength, const QTemporaryDir& dir) {
    Plotted plotted(overlays, labelLength);
    const Floor floor(plotted);
    const QString path = dir.filePath(QStringLiteral("labels.svg"));
    plotted.output().writeChart(path);
    return double(fileSize(path)) / floor.items;
}

QString labelName(int length) {
    return length <= 0 ? QStringLiteral("short labels (\"SBU 1\")")
                       : QStringLiteral("%1-character labels").arg(length);
}

} // namespace

QUADRIVEL_BENCH("plot: a new window colour or pixel ratio and the repaint after it, 1,000 "
                "overlays, against a bare QPainter") {
    AnswerYes answers;
    const int overlays = ctx.size(1000, 20);
    Plotted many(overlays);
    const RepaintFigures figures = repaints(many, ctx.runs(15));
    ctx.ratio(QStringLiteral("a new window colour and the repaint after it / bare QPainter"),
              figures.colour.ratio(), 2.0);
    ctx.budget(QStringLiteral("a new window colour and the repaint after it, %1 overlays")
                   .arg(withCommas(overlays)),
               figures.colour.a / 1e6, FrameBudgetMs);
    ctx.info(QStringLiteral("bare QPainter drawing the same items"), ms(figures.colour.b));
    if (!figures.ratio) {
        ctx.info(QStringLiteral("a new pixel ratio"),
                 QStringLiteral("skipped: no screen of another pixel ratio"));
        return;
    }
    ctx.ratio(QStringLiteral("a move to a screen of pixel ratio 2 and back, each with the "
                             "repaint after it / bare QPainter at both ratios"),
              figures.ratio->ratio(), 2.0);
    ctx.budget(QStringLiteral("the move there and back, each with its repaint, %1 overlays")
                   .arg(withCommas(overlays)),
               figures.ratio->a / 1e6, 2 * FrameBudgetMs);
    ctx.info(QStringLiteral("bare QPainter at both ratios"), ms(figures.ratio->b));
}

QUADRIVEL_BENCH("plot: PNG export, the first after a plot, 1,000 overlays against one") {
    AnswerYes answers;
    QTemporaryDir dir;
    Plotted one(1);
    Plotted many(ctx.size(1000, 20));
    const bench::Medians png = pngAfterPlot(many, one, ctx.runs(15), dir);
    ctx.ratio(QStringLiteral("PNG, 1,000 overlays / one"), png.ratio(), 2.0);
    ctx.info(QStringLiteral("PNG with 1,000 overlays / with one"),
             ms(png.a) + QStringLiteral(" / ") + ms(png.b));
}

QUADRIVEL_BENCH("plot: SVG and PDF export and printing with 1,000 overlays against the toolkit") {
    AnswerYes answers;
    QTemporaryDir dir;
    Plotted many(ctx.size(1000, 20));
    // Vector output draws every item again: its cost grows with what it
    // draws, and the goal is no overhead over the toolkit drawing the same.
    const VectorFigures figures = vectorFigures(many, ctx.runs(5), dir);
    ctx.ratio(QStringLiteral("SVG / bare QSvgGenerator"), figures.svg.ratio(), 2.0);
    ctx.ratio(QStringLiteral("PDF / bare QPdfWriter"), figures.pdf.ratio(), 2.0);
    ctx.ratio(QStringLiteral("printing / bare QPdfWriter"), figures.print.ratio(), 2.0);
    ctx.info(QStringLiteral("SVG, PDF, printing"),
             ms(figures.svg.a) + QStringLiteral(", ") + ms(figures.pdf.a) + QStringLiteral(", ") +
                 ms(figures.print.a) + QStringLiteral(" (their cost grows with what they draw)"));
    ctx.info(QStringLiteral("SVG bytes per item, bare QSvgGenerator"),
             QString::number(figures.bareSvgBytesPerItem, 'f', 1));
}

QUADRIVEL_BENCH("plot: memory per overlay and SVG bytes per item, short and 32-character labels") {
    AnswerYes answers;
    QTemporaryDir dir;
    const int overlays = ctx.size(1000, 50);
    for (int length : {0, 32}) {
        const MemoryFigures heap = memory(overlays, length);
        ctx.value(QStringLiteral("heap per overlay of 10 SBUs, %1").arg(labelName(length)),
                  heap.perOverlay, 1024, QStringLiteral("bytes"));
        ctx.value(QStringLiteral("heap kept after a clear, %1").arg(labelName(length)),
                  heap.keptAfterClear, 1024, QStringLiteral("bytes"));
        ctx.value(QStringLiteral("resident size per overlay of 10 SBUs, a fresh process's "
                                 "first round, %1")
                      .arg(labelName(length)),
                  bench::measureApart(QStringLiteral("resident per overlay"),
                                      {QString::number(overlays), QString::number(length)}),
                  1024, QStringLiteral("bytes"));
        ctx.value(
            QStringLiteral("SVG bytes per circle, point, line or text, %1").arg(labelName(length)),
            svgBytesPerItem(overlays, length, dir), 100, QStringLiteral("bytes"));
    }
    // How both grow with the length of the labels.
    const int lengths[] = {8, 16, 32, 64};
    std::vector<double> heap;
    std::vector<double> svg;
    for (int length : lengths) {
        heap.push_back(memory(overlays, length).perOverlay);
        svg.push_back(svgBytesPerItem(overlays, length, dir));
    }
    QStringList heapLine;
    QStringList svgLine;
    for (size_t i = 0; i < heap.size(); ++i) {
        heapLine << QStringLiteral("%1 at %2").arg(heap[i], 0, 'f', 0).arg(lengths[i]);
        svgLine << QStringLiteral("%1 at %2").arg(svg[i], 0, 'f', 1).arg(lengths[i]);
    }
    const double span = lengths[3] - lengths[0];
    ctx.info(QStringLiteral("heap per overlay by label length"),
             heapLine.join(QStringLiteral(", ")) +
                 QStringLiteral(": %1 bytes per character of each label")
                     .arg((heap[3] - heap[0]) / span / Sbus, 0, 'f', 2));
    ctx.info(QStringLiteral("SVG bytes per item by label length"),
             svgLine.join(QStringLiteral(", ")) +
                 QStringLiteral(": %1 bytes per character of each label")
                     .arg((svg[3] - svg[0]) / span * 3, 0, 'f', 2));
}

QUADRIVEL_BENCH_ON_REQUEST("scale: 10,000 overlays against 1,000") {
    AnswerYes answers;
    QTemporaryDir dir;
    const int small = ctx.size(1000, 20);
    const int big = ctx.size(10000, 200);
    const QString smallName = QStringLiteral("%1 overlays").arg(withCommas(small));
    const QString bigName = QStringLiteral("%1 overlays").arg(withCommas(big));
    const int runs = ctx.runs(5);
    auto grows = [&](const QString& what, double from, double to) {
        ctx.growth(what, from / 1e6, to / 1e6, QStringLiteral("ms"), smallName, bigName);
    };

    Plotted one(1);
    Plotted smaller(small);
    Plotted bigger(big);
    const RepaintFigures a = repaints(smaller, runs);
    const RepaintFigures b = repaints(bigger, runs);
    grows(QStringLiteral("a new window colour and the repaint after it"), a.colour.a, b.colour.a);
    grows(QStringLiteral("bare QPainter drawing the same"), a.colour.b, b.colour.b);
    if (a.ratio && b.ratio) {
        grows(QStringLiteral("a move to pixel ratio 2 and back, with the repaints"), a.ratio->a,
              b.ratio->a);
        grows(QStringLiteral("bare QPainter at both ratios"), a.ratio->b, b.ratio->b);
    }
    grows(QStringLiteral("PNG export, the first after a plot"),
          pngAfterPlot(smaller, one, runs, dir).a, pngAfterPlot(bigger, one, runs, dir).a);
    const VectorFigures va = vectorFigures(smaller, runs, dir);
    const VectorFigures vb = vectorFigures(bigger, runs, dir);
    grows(QStringLiteral("SVG export"), va.svg.a, vb.svg.a);
    grows(QStringLiteral("bare QSvgGenerator"), va.svg.b, vb.svg.b);
    grows(QStringLiteral("PDF export"), va.pdf.a, vb.pdf.a);
    grows(QStringLiteral("printing"), va.print.a, vb.print.a);
    ctx.growth(QStringLiteral("SVG bytes per item"), va.svgBytesPerItem, vb.svgBytesPerItem,
               QStringLiteral("bytes"), smallName, bigName);
    ctx.growth(QStringLiteral("heap per overlay"), memory(small, 0).perOverlay,
               memory(big, 0).perOverlay, QStringLiteral("bytes"), smallName, bigName);
}

// The presentation chart places every label of every overlay; its cost per
// label must not grow with the labels already placed (a quadratic placement
// would take a hundred times as long for ten times the overlays).
QUADRIVEL_BENCH("plot: presentation chart, 1,000 overlays against 100, 30-character labels") {
    const auto overlays = [](int count) {
        std::vector<ChartOverlay> all;
        for (int k = 0; k < count; ++k) {
            ChartOverlay o{QStringLiteral("Bench Ltd"), QColor(0, 0, 128), {}};
            for (int i = 1; i <= Sbus; ++i)
                o.sbus.push_back({sbuLabel(i, 30), 0.05 + 0.09 * i + 0.0003 * (k % 97),
                                  0.95 - 0.08 * i + 0.0002 * (k % 89), i / 10.0});
            all.push_back(o);
        }
        return all;
    };
    const std::vector<ChartOverlay> many = overlays(ctx.size(1000, 20));
    const std::vector<ChartOverlay> fewer = overlays(ctx.size(100, 2));
    const double ratio = bench::sideBySide(
        ctx.runs(5), [&] { presentationChart(QStringLiteral("Bench"), many); },
        [&] { presentationChart(QStringLiteral("Bench"), fewer); });
    ctx.ratio(QStringLiteral("presentation chart, 1,000 overlays / 100"), ratio, 25.0);
    ctx.info(
        QStringLiteral("presentation chart of %1 overlays").arg(many.size()),
        QString::number(bench::medianNs(ctx.runs(3),
                                        [&] { presentationChart(QStringLiteral("Bench"), many); }) /
                            1e6,
                        'f', 0) +
            QStringLiteral(" ms"));
}

namespace {

// The presentation chart's items as a bare QPainter would be given them:
// the same discs, circles, lines and texts in logical pixels, smooth, one
// pen or brush set where the colour changes.
struct ChartFloor {
    QSize size{int(Presentation::Width), int(Presentation::Height)};
    std::vector<PlotOp> ops;
    std::vector<PlotLabel> labels;

    explicit ChartFloor(const Presentation& chart)
        : ops(chart.scene.drawing().ops()), labels(chart.scene.labels()) {}

    void paint(QPainter& p) const {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
        QColor colour;
        for (const PlotOp& op : ops) {
            if (op.colour != colour) {
                colour = op.colour;
                p.setPen(QPen(colour, 1.0));
                p.setBrush(colour);
            }
            const QPointF at(op.x1 / 15, op.y1 / 15);
            switch (op.kind) {
            case PlotOp::Kind::Line:
                p.drawLine(at, QPointF(op.x2 / 15, op.y2 / 15));
                break;
            case PlotOp::Kind::Circle:
                if (op.filled) {
                    p.setPen(Qt::NoPen);
                    p.drawEllipse(at, op.x2 / 15, op.x2 / 15);
                    p.setPen(QPen(colour, 1.0));
                } else {
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(at, op.x2 / 15, op.x2 / 15);
                    p.setBrush(colour);
                }
                break;
            case PlotOp::Kind::Point:
                p.drawPoint(at);
                break;
            case PlotOp::Kind::Text:
                p.setFont(op.font);
                p.drawText(at + QPointF(0, QFontMetricsF(op.font).ascent()), op.text);
                break;
            }
        }
        p.setPen(Qt::black);
        for (const PlotLabel& label : labels) {
            p.setFont(label.font);
            p.drawText(PlotScene::labelRect(label), Qt::AlignLeft | Qt::AlignVCenter, label.text);
        }
    }

    // The same file the export writes, by the toolkit alone: painted where
    // its fills are not split over its pool when `offThePool`.
    void write(PlotFormat format, const QString& path, bool offThePool = true) const {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        if (format == PlotFormat::Png) {
            QImage image(size * 2, QImage::Format_RGB32);
            image.setDevicePixelRatio(2);
            const auto draw = [&] {
                QPainter p(&image);
                paint(p);
            };
            if (offThePool)
                paintOffThePool(draw);
            else
                draw();
            QImageWriter writer(&file, "png");
            writer.setQuality(50);
            writer.write(image);
        } else if (format == PlotFormat::Svg) {
            QSvgGenerator generator;
            generator.setOutputDevice(&file);
            generator.setSize(size);
            generator.setViewBox(QRect(QPoint(0, 0), size));
            generator.setResolution(96);
            QPainter p(&generator);
            paint(p);
        } else {
            QPdfWriter writer(&file);
            writer.setResolution(96);
            writer.setPageSize(
                QPageSize(QSizeF(size) * 0.75, QPageSize::Point, QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&writer);
            paint(p);
        }
        file.close();
    }
};

struct ExportSides {
    bench::Medians sides;      // Export Plot / the toolkit's floor
    double onThisThreadNs = 0; // the floor painted where it is called (PNG)
};

// Export Plot as the menu runs it (its dialog answered with `path`): the
// presentation chart of the overlays laid out, its labels placed, painted,
// encoded and written whole, against the toolkit drawing the same items on
// the same device and writing them.
ExportSides exportSides(Plotted& plotted, PlotFormat format, int runs, const QTemporaryDir& dir) {
    const QString suffix = format == PlotFormat::Png   ? QStringLiteral("png")
                           : format == PlotFormat::Svg ? QStringLiteral("svg")
                                                       : QStringLiteral("pdf");
    const QString ours = dir.filePath(QStringLiteral("export.") + suffix);
    const QString bare = dir.filePath(QStringLiteral("floor.") + suffix);
    plotted.output().setSaveFileChooser(
        [ours](const QString&, const QString&, const QString&) { return ours; });
    const std::vector<ChartOverlay> overlays = plotted.output().overlays();
    const ChartFloor floor(presentationChart(overlays.back().company, overlays));
    ExportSides figures;
    figures.sides = bench::compare(
        runs, [&] { plotted.window.exportPlot(); }, [&] { floor.write(format, bare); });
    if (format == PlotFormat::Png)
        figures.onThisThreadNs =
            bench::medianNs(std::max(1, runs / 2), [&] { floor.write(format, bare, false); });
    return figures;
}

QString formatName(PlotFormat format) {
    return format == PlotFormat::Png   ? QStringLiteral("PNG")
           : format == PlotFormat::Svg ? QStringLiteral("SVG")
                                       : QStringLiteral("PDF");
}

} // namespace

QUADRIVEL_BENCH("export: Export Plot's presentation chart as PNG, SVG and PDF, 100 and 1,000 "
                "overlays of 30-character labels, against the toolkit's floor") {
    AnswerYes answers;
    QTemporaryDir dir;
    Plotted fewer(ctx.size(100, 5), 30);
    Plotted many(ctx.size(1000, 20), 30);
    for (PlotFormat format : {PlotFormat::Png, PlotFormat::Svg, PlotFormat::Pdf}) {
        const QString name = formatName(format);
        const ExportSides small = exportSides(fewer, format, ctx.runs(9), dir);
        const ExportSides big = exportSides(many, format, ctx.runs(5), dir);
        ctx.ratio(QStringLiteral("%1, 100 overlays / bare QPainter and writer").arg(name),
                  small.sides.ratio(), 2.0);
        ctx.ratio(QStringLiteral("%1, 1,000 overlays / bare QPainter and writer").arg(name),
                  big.sides.ratio(), 2.0);
        ctx.ratio(QStringLiteral("%1 growth from 100 to 1,000 overlays").arg(name),
                  small.sides.a > 0 ? big.sides.a / small.sides.a : 0, 12.0);
        ctx.info(QStringLiteral("%1 export, 100 / 1,000 overlays").arg(name),
                 ms(small.sides.a) + QStringLiteral(" / ") + ms(big.sides.a) +
                     QStringLiteral(" (floor ") + ms(small.sides.b) + QStringLiteral(" / ") +
                     ms(big.sides.b) + QStringLiteral(")"));
        if (format == PlotFormat::Png)
            ctx.info(QStringLiteral("the PNG floor painted where it is called, 100 / 1,000"),
                     ms(small.onThisThreadNs) + QStringLiteral(" / ") + ms(big.onThisThreadNs) +
                         QStringLiteral(" (Qt splits each fill over its pool and waits)"));
    }
}

QUADRIVEL_BENCH("export: --export-plot and --report of a data file on the command's own path") {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.qdv"));
    {
        std::mt19937 rng(7);
        Portfolio p = bench::ratedAnalysis(rng);
        for (int i = 1; i <= Sbus; ++i)
            p.SbuLabels(i) = sbuLabel(i, 30);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || !files::write(out, p).ok) {
            ctx.info(QStringLiteral("setting up"), QStringLiteral("cannot write ") + file);
            return;
        }
    }
    const auto request = [&](app::Output output, const QString& name) {
        app::Request r;
        r.action = app::Action::Write;
        r.output = output;
        r.file = file;
        r.target = dir.filePath(name);
        return r;
    };
    const app::Request png = request(app::Output::Plot, QStringLiteral("chart.png"));
    const app::Request pdf = request(app::Output::Report, QStringLiteral("report.pdf"));
    const app::Request odt = request(app::Output::Report, QStringLiteral("report.odt"));
    int failed = 0;
    const auto say = [&failed](const QString&) { ++failed; };
    const auto write = [&](const app::Request& r) { failed += app::writeOutput(r, say); };

    Portfolio record;
    files::readDataFile(file, record);
    const ChartFloor floor(presentationChart(record.CompanyDest, {*plottedOverlay(record)}));
    const QString bare = dir.filePath(QStringLiteral("floor.png"));
    const int runs = ctx.runs(15);
    const bench::Medians chart = bench::compare(
        runs, [&] { write(png); }, [&] { floor.write(PlotFormat::Png, bare); });
    const bench::Medians report = bench::compare(
        runs, [&] { write(pdf); }, [&] { write(png); });
    const bench::Medians text = bench::compare(
        runs, [&] { write(odt); }, [&] { write(png); });
    ctx.ratio(QStringLiteral("--export-plot PNG (read, chart, paint, encode, write) / bare "
                             "QPainter and writer"),
              chart.ratio(), 2.0);
    ctx.ratio(QStringLiteral("--report PDF / --export-plot PNG of the same analysis"),
              report.ratio(), 3.0);
    ctx.ratio(QStringLiteral("--report ODT / --export-plot PNG of the same analysis"), text.ratio(),
              3.0);
    ctx.info(QStringLiteral("--export-plot PNG, --report PDF, --report ODT"),
             ms(chart.a) + QStringLiteral(", ") + ms(report.a) + QStringLiteral(", ") + ms(text.a));
    if (failed > 0)
        ctx.info(QStringLiteral("error"), QStringLiteral("a write failed"));
}
