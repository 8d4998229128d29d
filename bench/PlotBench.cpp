#include "AnswerYes.h"
#include "Bench.h"

#include "app/QDV.h"
#include "model/Portfolio.h"
#include "output/OutputCommands.h"
#include "output/PlotDrawing.h"
#include "output/PlotImage.h"
#include "output/PlotSurfaceWidget.h"
#include "output/PresentationChart.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// The plot's output against the number of overlays, and against what the
// toolkit itself needs to draw the same circles, points, lines and texts.

namespace {

using namespace qdv;

using bench::AnswerYes;

constexpr int Sbus = 10;

// A main window with `overlays` plots of ten SBUs drawn over each other,
// each at slightly other scores, as after a morning of what-ifs.
struct Plotted {
    explicit Plotted(int overlays) {
        portfolio.CompanyDest = QStringLiteral("Bench Ltd");
        portfolio.SbuCount = Sbus;
        for (int i = 1; i <= Sbus; ++i) {
            portfolio.SbuLabels(i) = QStringLiteral("SBU %1").arg(i);
            portfolio.ImpValue(i) = Value::number(10.0 * i);
        }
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
    }
    OutputCommands& output() { return *window.outputCommands(); }

    Portfolio portfolio;
    QDV window{portfolio};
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
    std::vector<FloorRun> runs;
    std::vector<std::pair<QRectF, QString>> labels;
    std::vector<std::pair<QRectF, QImage>> pictures;
    int items = 0; // circles, points, lines and texts drawn

    explicit Floor(QDV& window) {
        size = window.shownPlotSize();
        const PlotScene& scene = window.surface()->scene();
        const double ascent = QFontMetricsF(window.surface()->font()).ascent();
        for (const PlotOp& op : scene.drawing().ops()) {
            if (op.kind == PlotOp::Kind::Line)
                continue; // the cross, drawn once below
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

    // Pen and font set once per run.
    void paint(QPainter& p) const {
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
        p.setPen(QPen(Qt::black, 1.0));
        p.drawLine(QPointF(320, 0), QPointF(320, 442));
        p.drawLine(QPointF(0, 221), QPointF(640, 221));
        p.setFont(font);
        for (const FloorRun& run : runs) {
            p.setPen(QPen(run.colour, 1.0));
            for (size_t i = 0; i < run.centres.size(); ++i)
                p.drawEllipse(run.centres[i], run.radii[i], run.radii[i]);
            for (const auto& [at, text] : run.texts)
                p.drawText(at, text);
            p.drawPoints(run.points.data(), int(run.points.size()));
        }
        p.setPen(Qt::black);
        for (const auto& [rect, text] : labels)
            p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
        for (const auto& [rect, picture] : pictures)
            p.drawImage(rect, picture);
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
        paint(p);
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
        paint(p);
    }
};

qint64 fileSize(const QString& path) {
    return QFileInfo(path).size();
}

// A smoke run draws a few overlays, too few for the goals, which are set
// for a thousand: it only shows the figures.
void reportRatio(bench::Context& ctx, const QString& what, double value, double goal) {
    if (ctx.smoke())
        ctx.info(what, QString::number(value, 'f', 2) + QStringLiteral("x"));
    else
        ctx.ratio(what, value, goal);
}

void reportValue(bench::Context& ctx, const QString& what, double value, double limit,
                 const QString& unit) {
    if (ctx.smoke())
        ctx.info(what, QString::number(value, 'f', 1) + QLatin1Char(' ') + unit);
    else
        ctx.value(what, value, limit, unit);
}

} // namespace

QUADRIVEL_BENCH("plot: PNG export, 1,000 overlays against one") {
    AnswerYes answers;
    QTemporaryDir dir;
    Plotted one(1);
    Plotted many(ctx.size(1000, 20));
    const QString a = dir.filePath(QStringLiteral("many.png"));
    const QString b = dir.filePath(QStringLiteral("one.png"));
    const double ratio = bench::sideBySide(
        ctx.runs(15), [&] { many.output().writeChart(a); }, [&] { one.output().writeChart(b); });
    reportRatio(ctx, QStringLiteral("PNG, 1,000 overlays / one"), ratio, 2.0);
}

QUADRIVEL_BENCH("plot: SVG and PDF export and printing with 1,000 overlays against the toolkit") {
    AnswerYes answers;
    QTemporaryDir dir;
    Plotted many(ctx.size(1000, 20));
    const Floor floor(many.window);
    const QString ours = dir.filePath(QStringLiteral("ours"));
    const QString bare = dir.filePath(QStringLiteral("bare"));
    const int runs = ctx.runs(5);

    const double svg = bench::sideBySide(
        runs, [&] { many.output().writeChart(ours + QStringLiteral(".svg")); },
        [&] { floor.svg(bare + QStringLiteral(".svg")); });
    reportRatio(ctx, QStringLiteral("SVG / bare QSvgGenerator"), svg, 2.0);
    const double perItem = double(fileSize(ours + QStringLiteral(".svg"))) / floor.items;
    reportValue(ctx, QStringLiteral("SVG bytes per circle, point, line or text"), perItem, 100,
                "bytes");
    ctx.info(
        QStringLiteral("bare QSvgGenerator bytes per item"),
        QString::number(double(fileSize(bare + QStringLiteral(".svg"))) / floor.items, 'f', 1));

    const double pdf = bench::sideBySide(
        runs, [&] { many.output().writeChart(ours + QStringLiteral(".pdf")); },
        [&] { floor.pdf(bare + QStringLiteral(".pdf"), 96); });
    reportRatio(ctx, QStringLiteral("PDF / bare QPdfWriter"), pdf, 2.0);

    // The plot printout through the print command, on a PDF printer.
    const QString printed = ours + QStringLiteral("-printout.pdf");
    many.output().setPrinterProvider([&printed] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        return printer;
    });
    const int dpi = QPrinter(QPrinter::HighResolution).resolution();
    const double print = bench::sideBySide(
        runs, [&] { many.output().printPlot(); },
        [&] { floor.pdf(bare + QStringLiteral("-printout.pdf"), dpi); });
    reportRatio(ctx, QStringLiteral("printing / bare QPdfWriter"), print, 2.0);
}

QUADRIVEL_BENCH("plot: memory per overlay, and after a clear") {
    AnswerYes answers;
    const int overlays = ctx.size(1000, 50);
    Plotted window(2);
    PlotSurface& surface = *window.window.surface();
    // A clear, and the events a plot posts to the window handled, as the
    // event loop would between two commands.
    auto restart = [&] {
        surface.clear();
        surface.drawCross(window.window.outerWidthTwips(), window.window.outerHeightTwips());
        surface.image();
        QCoreApplication::processEvents();
    };
    auto plotAll = [&] {
        for (int k = 0; k < overlays; ++k)
            window.plotOnce(k);
        QCoreApplication::processEvents();
    };
    // One round first, so that what the toolkit makes once is made.
    plotAll();
    restart();
    const long long before = bench::heapInUse();
    plotAll();
    const long long after = bench::heapInUse();
    restart();
    const long long cleared = bench::heapInUse();
    reportValue(ctx, QStringLiteral("heap per overlay of 10 SBUs"),
                double(after - before) / overlays, 1024, "bytes");
    reportValue(ctx, QStringLiteral("heap kept after a clear"), double(cleared - before), 1024,
                "bytes");
}

QUADRIVEL_BENCH("plot: new window colour or pixel ratio, 1,000 overlays against one") {
    AnswerYes answers;
    Plotted one(1);
    Plotted many(ctx.size(1000, 20));
    // Each call gives the window the other of two colours.
    auto recolour = [](QDV& window) {
        PlotSurface& surface = *window.surface();
        QPalette palette = surface.palette();
        const QColor next = palette.color(QPalette::Window) == Qt::white ? QColor(250, 240, 200)
                                                                         : QColor(Qt::white);
        palette.setColor(QPalette::Window, next);
        surface.setPalette(palette);
    };
    const int runs = ctx.runs(15);
    const double change = bench::sideBySide(
        runs, [&] { recolour(many.window); }, [&] { recolour(one.window); });
    reportRatio(ctx, QStringLiteral("a new window colour, 1,000 overlays / one"), change, 2.0);

    // The image is painted afresh once, at the next repaint, however many
    // changes came before it: exact pixels need every circle and text again.
    auto showNew = [&](QDV& window) {
        recolour(window);
        window.surface()->image();
    };
    const double repaint = bench::sideBySide(
        runs, [&] { showNew(many.window); }, [&] { showNew(one.window); });
    const double ms = bench::medianNs(runs, [&] { showNew(many.window); }) / 1e6;
    ctx.info(QStringLiteral("the repaint after it, 1,000 overlays / one"),
             QStringLiteral("%1x (%2 ms)").arg(repaint, 0, 'f', 1).arg(ms, 0, 'f', 1));

    PlotImage image(many.window.surface()->scene(), many.window.shownPlotSize());
    image.image();
    qreal ratio = 1.0;
    const double moved = bench::medianNs(runs, [&] {
        ratio = ratio == 1.0 ? 2.0 : 1.0;
        image.setPixelRatio(ratio);
    });
    const double movedOne = bench::medianNs(runs, [&] {
        ratio = ratio == 1.0 ? 2.0 : 1.0;
        image.setPixelRatio(ratio);
        image.image();
    });
    ctx.info(
        QStringLiteral("a new pixel ratio / the repaint at it, 1,000 overlays"),
        QStringLiteral("%1 us / %2 ms").arg(moved / 1e3, 0, 'f', 1).arg(movedOne / 1e6, 0, 'f', 1));
}

// The presentation chart places every label of every overlay; its cost per
// label must not grow with the labels already placed (a quadratic placement
// would take a hundred times as long for ten times the overlays).
QUADRIVEL_BENCH("plot: presentation chart, 1,000 overlays against 100") {
    const auto overlays = [](int count) {
        std::vector<ChartOverlay> all;
        for (int k = 0; k < count; ++k) {
            ChartOverlay o{QStringLiteral("Bench Ltd"), QColor(0, 0, 128), {}};
            for (int i = 1; i <= Sbus; ++i)
                o.sbus.push_back({QStringLiteral("SBU %1").arg(i),
                                  0.05 + 0.09 * i + 0.0003 * (k % 97),
                                  0.95 - 0.08 * i + 0.0002 * (k % 89), i / 10.0});
            all.push_back(o);
        }
        return all;
    };
    const std::vector<ChartOverlay> many = overlays(ctx.size(1000, 20));
    const std::vector<ChartOverlay> fewer = overlays(ctx.size(100, 2));
    presentationChart(QStringLiteral("Bench"), fewer); // the fonts, once
    const double ratio = bench::sideBySide(
        ctx.runs(5), [&] { presentationChart(QStringLiteral("Bench"), many); },
        [&] { presentationChart(QStringLiteral("Bench"), fewer); });
    reportRatio(ctx, QStringLiteral("presentation chart, 1,000 overlays / 100"), ratio, 25.0);
    ctx.info(
        QStringLiteral("presentation chart of %1 overlays").arg(many.size()),
        QString::number(bench::medianNs(ctx.runs(3),
                                        [&] { presentationChart(QStringLiteral("Bench"), many); }) /
                            1e6,
                        'f', 0) +
            QStringLiteral(" ms"));
}
