// SPDX-License-Identifier: MIT
#include "output/PresentationChart.h"

#include "output/ChartGeometry.h"
#include "output/ChartNames.h"
#include "output/PlotPalette.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace qdv::output {

namespace {

constexpr double Margin = 20;
constexpr double Tick = 5;
constexpr double LegendRow = 20;
constexpr double Swatch = 6; // radius of a legend swatch
// Between a label and the cross's lines, and between a label and the frame.
constexpr double LabelGap = 2;

double twips(double pixels) {
    return pixels * TwipsPerPixel;
}

QFont chartFont(int pixels, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                      QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return PlotDrawing::pixelFont(font);
}

// As PlotScene measures a label.
QSizeF labelSize(const QFont& font, const QString& text) {
    return QFontMetrics(font).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text).size();
}

double relativeLuminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void addText(PlotScene& scene, const QString& name, const QString& text, const QPointF& topLeft,
             const QFont& font) {
    PlotLabel label;
    label.name = name;
    label.text = text;
    label.topLeft = QPointF(twips(topLeft.x()), twips(topLeft.y()));
    label.font = font;
    scene.addLabel(label);
}

// The legend's names: the company, and its file where two would read the
// same.
std::vector<LegendName> overlayNames(const std::vector<ChartOverlay>& overlays) {
    std::vector<std::pair<QString, QString>> entries;
    for (const ChartOverlay& o : overlays)
        entries.emplace_back(o.company, o.file);
    return legendNames(entries);
}

} // namespace

QColor readableOn(const QColor& colour, const QColor& background) {
    QColor c = colour.toRgb();
    c.setAlpha(255);
    // Towards black on a light background, towards white on a dark one.
    const bool darken = relativeLuminance(background) > 0.18;
    for (int step = 0; step < 20 && contrast(c, background) < 4.5; ++step) {
        if (darken)
            c = QColor::fromRgbF(c.redF() * 0.85f, c.greenF() * 0.85f, c.blueF() * 0.85f);
        else
            c = QColor::fromRgbF(1 - (1 - c.redF()) * 0.85f, 1 - (1 - c.greenF()) * 0.85f,
                                 1 - (1 - c.blueF()) * 0.85f);
    }
    return c;
}

Presentation presentationChart(const QString& title, const std::vector<ChartOverlay>& overlays) {
    Presentation chart;
    PlotScene& scene = chart.scene;
    scene.setBackground(Qt::white);
    scene.setTextColour(Qt::black);
    PlotDrawing& d = scene.drawing();
    d.setSmooth(true);

    const QFont titleFont = chartFont(22, true);
    const QFont axisFont = chartFont(14, true);
    const QFont tickFont = chartFont(12, false);
    const QFont labelFont = chartFont(12, true);
    const QFont legendFont = chartFont(13, false);
    const QFontMetricsF legendMetrics(legendFont);
    const QString xTitle = QStringLiteral("Competitive position");
    const QString yTitle = QStringLiteral("Market attractiveness");
    const auto& tickValues = ChartGeometry::Ticks;
    QStringList ticks;
    for (double v : tickValues)
        ticks << ChartGeometry::tickText(v);

    // The legend column at the right, as wide as its longest name needs,
    // within three tenths of the chart.
    const std::vector<LegendName> names = overlayNames(overlays);
    for (const LegendName& name : names)
        chart.legend << name.text();
    double legendText = 0;
    for (const QString& name : chart.legend)
        legendText = std::max(legendText, legendMetrics.horizontalAdvance(name));
    const double legendWidth =
        std::clamp(2 * Swatch + 8 + legendText + 2, 100.0, Presentation::Width * 0.3);

    // Top to bottom: title, the vertical axis's name, the plot area, the
    // ticks and the horizontal axis's name.
    const double titleTop = 14;
    const double titleHeight = labelSize(titleFont, QStringLiteral("Ag")).height();
    const double yTitleTop = titleTop + titleHeight + 8;
    const double axisHeight = labelSize(axisFont, yTitle).height();
    const double tickHeight = labelSize(tickFont, ticks[0]).height();
    double tickWidth = 0;
    for (const QString& t : ticks)
        tickWidth = std::max(tickWidth, labelSize(tickFont, t).width());

    const double plotLeft = Margin + tickWidth + Tick + 4;
    const double plotTop = yTitleTop + axisHeight + 8;
    const double plotRight = Presentation::Width - Margin - legendWidth - Margin;
    const double plotBottom = Presentation::Height - 14 - axisHeight - 6 - tickHeight - 4 - Tick;
    chart.plotArea = QRectF(QPointF(plotLeft, plotTop), QPointF(plotRight, plotBottom));
    // The largest radius is 0.141 of the height the scores span, and the
    // scores span the plot area less that radius on either side, or less
    // the room of three lines of labels where that is more: the margin a
    // label goes to with a leader line.
    const QFontMetricsF labelMetrics(labelFont);
    const double band = 3 * labelMetrics.height() + 3 * LabelGap;
    const double k = std::sqrt(1 / BubblePi) / 4;
    double spanH = chart.plotArea.height() / (1 + 2 * k);
    if (k * spanH < band)
        spanH = chart.plotArea.height() - 2 * band;
    chart.largestRadius = k * spanH;
    const double inset = std::max(chart.largestRadius, band);
    chart.dataArea = chart.plotArea.adjusted(inset, inset, -inset, -inset);
    const ChartGeometry geometry(chart.dataArea, chart.plotArea);
    const QRectF& plot = chart.plotArea;
    const QRectF& data = chart.dataArea;
    chart.legendArea = QRectF(plotRight + Margin, plotTop, legendWidth, chart.plotArea.height());

    // Title over the plot area, cut to its width.
    const QString shownTitle = QFontMetricsF(titleFont).elidedText(
        title, Qt::ElideRight, chart.plotArea.width() + chart.legendArea.width() + Margin);
    if (!shownTitle.isEmpty())
        addText(scene, QStringLiteral("Title"), shownTitle, QPointF(plotLeft, titleTop), titleFont);
    addText(scene, QStringLiteral("MATitle"), yTitle, QPointF(plotLeft, yTitleTop), axisFont);
    addText(scene, QStringLiteral("CPTitle"), xTitle,
            QPointF(chart.plotArea.center().x() - labelSize(axisFont, xTitle).width() / 2,
                    plotBottom + Tick + 4 + tickHeight + 6),
            axisFont);

    // Frame, ticks with their values, and the cross.
    drawFrame(d, geometry, paletteColour(8), TwipsPerPixel);
    d.setColour(paletteColour(0));
    const char* tickNames[3] = {"0", "50", "100"};
    for (std::size_t t = 0; t < tickValues.size(); ++t) {
        const double v = tickValues[t];
        const QPointF x = geometry.place(v, 0);
        d.line(twips(x.x()), twips(plotBottom), twips(x.x()), twips(plotBottom + Tick));
        const QSizeF size = labelSize(tickFont, ticks[int(t)]);
        addText(scene, QStringLiteral("CPTick") + QLatin1String(tickNames[t]), ticks[int(t)],
                QPointF(x.x() - size.width() / 2, plotBottom + Tick + 4), tickFont);
        const QPointF y = geometry.place(0, v);
        d.line(twips(plotLeft - Tick), twips(y.y()), twips(plotLeft), twips(y.y()));
        addText(scene, QStringLiteral("MATick") + QLatin1String(tickNames[t]), ticks[int(t)],
                QPointF(plotLeft - Tick - 4 - size.width(), y.y() - size.height() / 2), tickFont);
    }
    drawCross(d, geometry, paletteColour(0), TwipsPerPixel);

    // Each SBU is one unit across the overlays, matched by its label (the
    // second of one name in an overlay with the second in another); its
    // name goes by the bubble of the newest overlay that holds it.
    QHash<QString, int> unitOf;
    std::vector<std::pair<std::size_t, std::size_t>> newest; // per unit: overlay, SBU
    std::vector<std::vector<int>> units;
    for (std::size_t o = 0; o < overlays.size(); ++o) {
        QHash<QString, int> seen;
        std::vector<int>& inOverlay = units.emplace_back();
        for (std::size_t i = 0; i < overlays[o].sbus.size(); ++i) {
            const QString key = matchKey(overlays[o].sbus[i].label);
            const QString nth = key + QLatin1Char('\n') + QString::number(seen[key]++);
            const auto found = unitOf.constFind(nth);
            const int unit = found == unitOf.constEnd() ? int(newest.size()) : found.value();
            if (found == unitOf.constEnd()) {
                unitOf.insert(nth, unit);
                newest.emplace_back();
            }
            newest[std::size_t(unit)] = {o, i};
            inOverlay.push_back(unit);
        }
    }

    // The bubbles, overlay after overlay as they were plotted: first every
    // light fill, so that none hides another overlay's outline or centre,
    // then the outlines and centres.
    std::vector<LabelledBubble> all;
    for (std::size_t o = 0; o < overlays.size(); ++o) {
        const ChartOverlay& overlay = overlays[o];
        std::vector<LabelledBubble>& bubbles = chart.bubbles.emplace_back();
        for (std::size_t i = 0; i < overlay.sbus.size(); ++i) {
            const ChartSbu& sbu = overlay.sbus[i];
            const int unit = units[o][i];
            LabelledBubble b;
            b.centre = geometry.place(sbu.cp, sbu.ma);
            b.radius = std::isfinite(sbu.importance) && sbu.importance > 0
                           ? geometry.radius(sbu.importance)
                           : 0.0;
            b.unit = unit;
            if (newest[std::size_t(unit)] == std::pair{o, i}) {
                b.text = sbu.label;
                b.side = geometry.side(quadrantOf(sbu.ma, sbu.cp), LabelGap);
            }
            bubbles.push_back(b);
            all.push_back(b);
        }
        QColor fill = overlay.colour;
        fill.setAlpha(48);
        d.setColour(fill);
        for (const LabelledBubble& b : bubbles)
            if (b.radius > 0)
                d.disc(twips(b.centre.x()), twips(b.centre.y()), twips(b.radius));
    }
    for (std::size_t o = 0; o < overlays.size(); ++o) {
        d.setColour(overlays[o].colour);
        for (const LabelledBubble& b : chart.bubbles[o]) {
            if (b.radius > 0)
                d.circle(twips(b.centre.x()), twips(b.centre.y()), twips(b.radius));
            d.disc(twips(b.centre.x()), twips(b.centre.y()), twips(2));
        }
    }

    // The margins round the scores' range, inside the frame.
    const QRectF inner = plot.adjusted(LabelGap, LabelGap, -LabelGap, -LabelGap);
    chart.margins = {
        QRectF(QPointF(inner.left(), inner.top()), QPointF(inner.right(), data.top())),
        QRectF(QPointF(inner.left(), data.bottom()), QPointF(inner.right(), inner.bottom())),
        QRectF(QPointF(inner.left(), data.top()), QPointF(data.left(), data.bottom())),
        QRectF(QPointF(data.right(), data.top()), QPointF(inner.right(), data.bottom())),
    };

    // The names, each in its overlay's colour where that can be read on
    // white.
    LabelPlacementOptions options;
    options.margins = chart.margins;
    options.cross = geometry.crossing();
    options.gap = LabelGap;
    const std::vector<PlacedLabel> placed = placeLabels(all, labelMetrics, inner, options);
    d.setFont(labelFont);
    std::size_t next = 0;
    for (std::size_t o = 0; o < overlays.size(); ++o) {
        std::vector<PlacedLabel>& labels = chart.labels.emplace_back();
        const QColor ink = readableOn(overlays[o].colour, Qt::white);
        d.setColour(ink);
        for (std::size_t i = 0; i < chart.bubbles[o].size(); ++i) {
            const PlacedLabel& label = placed[next++];
            labels.push_back(label);
            for (const QLineF& part : label.leaderParts)
                d.line(twips(part.x1()), twips(part.y1()), twips(part.x2()), twips(part.y2()));
            if (!label.rect.isEmpty())
                d.text(twips(label.rect.left()), twips(label.rect.top()), chart.bubbles[o][i].text);
        }
    }

    // The legend: a swatch in each overlay's colour beside its name, as many
    // rows as the plot area's height holds, the rest counted.
    const int rows = std::max(1, int(chart.legendArea.height() / LegendRow));
    const int shown = int(overlays.size()) <= rows ? int(overlays.size()) : rows - 1;
    const double textLeft = chart.legendArea.left() + 2 * Swatch + 8;
    const double textWidth = chart.legendArea.right() - textLeft;
    for (int o = 0; o < shown; ++o) {
        const double middleY = chart.legendArea.top() + (o + 0.5) * LegendRow;
        const double swatchX = chart.legendArea.left() + Swatch + 1;
        // Filled whole, with a rim that shows a light colour on white too.
        const QColor colour = overlays[std::size_t(o)].colour;
        d.setColour(colour);
        d.disc(twips(swatchX), twips(middleY), twips(Swatch));
        d.setColour(readableOn(colour, Qt::white));
        d.circle(twips(swatchX), twips(middleY), twips(Swatch));
        const QString name = elidedLegendName(names[std::size_t(o)], legendMetrics, textWidth);
        addText(scene, QStringLiteral("Legend%1").arg(o + 1), name,
                QPointF(textLeft, middleY - labelSize(legendFont, name).height() / 2), legendFont);
    }
    if (shown < int(overlays.size())) {
        const QString more = QStringLiteral("and %1 more").arg(int(overlays.size()) - shown);
        addText(scene, QStringLiteral("LegendMore"), more,
                QPointF(textLeft, chart.legendArea.top() + (shown + 0.5) * LegendRow -
                                      labelSize(legendFont, more).height() / 2),
                legendFont);
    }
    return chart;
}

} // namespace qdv::output
