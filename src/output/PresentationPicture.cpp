// SPDX-License-Identifier: MIT
#include "output/PresentationPicture.h"

#include "output/PlotPalette.h"

#include <QFileInfo>

#include <memory>

namespace qdv::output {

// Turns plotted SBU data into chart overlays and a finished chart into a picture that can be
// written. A record passes through plottedOverlay(), which copies, normalises and test-plots it
// before chartOverlay() collects the SBUs; presentationPicture() then builds the chart from such
// overlays.
QString overlayFile(const Portfolio& p) {
    return p.FilePath.isEmpty() ? QString() : QFileInfo(p.FilePath).completeBaseName();
}

ChartOverlay chartOverlay(const QString& company, const QColor& colour, const PlotCopies& copies,
                          int n, const QString& file) {
    ChartOverlay overlay{company, colour, {}, file};
    // Without the max, a negative n would become a huge unsigned size and reserve() would throw.
    overlay.sbus.reserve(std::size_t(std::max(0, n)));
    for (int i = 1; i <= n; ++i)
        overlay.sbus.push_back(
            {copies.labels(i), copies.cp(i), copies.ma(i), copies.importance(i)});
    return overlay;
}

std::optional<ChartOverlay> plottedOverlay(const Portfolio& p, int colourIndex) {
    PlotCopies copies = copyForPlot(p);
    if (!normaliseImportance(copies))
        return std::nullopt;
    const PlotBubbles drawn = plotBubbles(copies, DesignWidthTwips, DesignHeightTwips);
    if (!drawn.complete)
        return std::nullopt;
    return chartOverlay(p.CompanyDest, paletteColour(colourIndex), copies, copies.count,
                        overlayFile(p));
}

PlotPicture presentationPicture(const QString& title, const std::vector<ChartOverlay>& overlays) {
    // Held by shared_ptr because the picture's `owned` pointer shares this count while pointing at
    // the scene inside, which keeps the whole Presentation alive after return.
    auto chart = std::make_shared<Presentation>(presentationChart(title, overlays));
    const QSize size{int(Presentation::Width), int(Presentation::Height)};
    PlotPicture picture{&chart->scene, size, QImage(), title, Presentation::PixelRatio};
    // The scene lives as long as the picture does.
    picture.owned = std::shared_ptr<const PlotScene>(chart, &chart->scene);
    return picture;
}

} // namespace qdv::output
