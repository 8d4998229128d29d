// SPDX-License-Identifier: MIT
#include "output/PresentationChart.h"

#include "model/NumberFormat.h"
#include "output/PlotPalette.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace qdv {

namespace {

constexpr double Margin = 20;
constexpr double Tick = 5;
constexpr double LegendRow = 20;
constexpr double Swatch = 6; // radius of a legend swatch
// The plot's bubble rule: radius = sqrt(importance / 3.1416) x H / 4, with
// H the height the scores 0..1 span.
constexpr double Pi = 3.1416;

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

void frame(PlotDrawing& d, const QRectF& r) {
    d.line(twips(r.left()), twips(r.top()), twips(r.right()), twips(r.top()));
    d.line(twips(r.right()), twips(r.top()), twips(r.right()), twips(r.bottom()));
    d.line(twips(r.right()), twips(r.bottom()), twips(r.left()), twips(r.bottom()));
    d.line(twips(r.left()), twips(r.bottom()), twips(r.left()), twips(r.top()));
}

// The names of the legend: a name that an earlier overlay has too is
// numbered by its plot, so that every row can be told apart.
QStringList legendNames(const std::vector<ChartOverlay>& overlays) {
    QStringList names;
    for (std::size_t k = 0; k < overlays.size(); ++k) {
        const QString& company = overlays[k].company;
        const QString name = company.trimmed().isEmpty() ? QStringLiteral("(no name)") : company;
        int same = 0;
        for (std::size_t j = 0; j < k; ++j)
            same += overlays[j].company == company;
        names << (same == 0 ? name : QStringLiteral("%1 (%2)").arg(name).arg(same + 1));
    }
    return names;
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
    const QFontMetricsF tickMetrics(tickFont);
    const QFontMetricsF legendMetrics(legendFont);
    const QString xTitle = QStringLiteral("Competitive position");
    const QString yTitle = QStringLiteral("Market attractiveness");
    const QString ticks[3] = {format(0.0, QStringLiteral("0.00")),
                              format(0.5, QStringLiteral("0.00")),
                              format(1.0, QStringLiteral("0.00"))};

    // The legend column at the right, as wide as its longest name needs,
    // within three tenths of the chart.
    chart.legend = legendNames(overlays);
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
    // scores span the plot area less that radius on either side.
    const double k = std::sqrt(1 / Pi) / 4;
    const double spanH = chart.plotArea.height() / (1 + 2 * k);
    chart.largestRadius = k * spanH;
    const double r = chart.largestRadius;
    chart.dataArea = chart.plotArea.adjusted(r, r, -r, -r);
    const QRectF& data = chart.dataArea;
    const auto at = [&data](double cp, double ma) {
        return QPointF(data.left() + cp * data.width(), data.bottom() - ma * data.height());
    };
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
    d.setColour(paletteColour(8));
    frame(d, chart.plotArea);
    d.setColour(paletteColour(0));
    const char* names[3] = {"0", "50", "100"};
    for (int t = 0; t < 3; ++t) {
        const double v = t * 0.5;
        const QPointF x = at(v, 0);
        d.line(twips(x.x()), twips(plotBottom), twips(x.x()), twips(plotBottom + Tick));
        const QSizeF size = labelSize(tickFont, ticks[t]);
        addText(scene, QStringLiteral("CPTick") + QLatin1String(names[t]), ticks[t],
                QPointF(x.x() - size.width() / 2, plotBottom + Tick + 4), tickFont);
        const QPointF y = at(0, v);
        d.line(twips(plotLeft - Tick), twips(y.y()), twips(plotLeft), twips(y.y()));
        addText(scene, QStringLiteral("MATick") + QLatin1String(names[t]), ticks[t],
                QPointF(plotLeft - Tick - 4 - size.width(), y.y() - size.height() / 2), tickFont);
    }
    const QPointF middle = chart.plotArea.center();
    d.line(twips(middle.x()), twips(plotTop), twips(middle.x()), twips(plotBottom));
    d.line(twips(plotLeft), twips(middle.y()), twips(plotRight), twips(middle.y()));

    // The bubbles, overlay after overlay as they were plotted: first every
    // light fill, so that none hides another overlay's outline or centre,
    // then the outlines and centres.
    std::vector<LabelledBubble> all;
    for (const ChartOverlay& overlay : overlays) {
        std::vector<LabelledBubble>& bubbles = chart.bubbles.emplace_back();
        for (const ChartSbu& sbu : overlay.sbus) {
            const double radius = std::isfinite(sbu.importance) && sbu.importance > 0
                                      ? std::sqrt(sbu.importance / Pi) * spanH / 4
                                      : 0.0;
            bubbles.push_back({at(sbu.cp, sbu.ma), radius, sbu.label});
            all.push_back(bubbles.back());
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

    // Labels over every bubble, each in its overlay's colour where that can
    // be read on white.
    const QFontMetricsF labelMetrics(labelFont);
    const std::vector<PlacedLabel> placed =
        placeLabels(all, labelMetrics, chart.plotArea.adjusted(2, 2, -2, -2));
    d.setFont(labelFont);
    std::size_t next = 0;
    for (std::size_t o = 0; o < overlays.size(); ++o) {
        std::vector<PlacedLabel>& labels = chart.labels.emplace_back();
        const QColor ink = readableOn(overlays[o].colour, Qt::white);
        d.setColour(ink);
        for (std::size_t i = 0; i < chart.bubbles[o].size(); ++i) {
            const PlacedLabel& label = placed[next++];
            labels.push_back(label);
            if (label.leader)
                d.line(twips(label.leader->x1()), twips(label.leader->y1()),
                       twips(label.leader->x2()), twips(label.leader->y2()));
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
        const QString name = legendMetrics.elidedText(chart.legend[o], Qt::ElideRight, textWidth);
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

} // namespace qdv
