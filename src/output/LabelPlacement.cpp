// SPDX-License-Identifier: MIT
#include "output/LabelPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace qdv {

namespace {

// Indices of boxes by the cells of a square grid they cover, so that a
// candidate place is checked against its neighbours only, however many
// labels a chart of many overlays holds.
class Grid {
public:
    Grid(const QRectF& area, double cell) : m_origin(area.topLeft()), m_cell(cell) {
        m_columns = std::clamp(int(std::ceil(area.width() / cell)) + 1, 1, 512);
        m_rows = std::clamp(int(std::ceil(area.height() / cell)) + 1, 1, 512);
        m_cells.resize(std::size_t(m_columns) * std::size_t(m_rows));
    }

    void insert(const QRectF& box, int index) {
        forCells(box, [&](std::vector<int>& cell) { cell.push_back(index); });
        m_seen.push_back(0);
    }

    // Calls `visit` once for each index whose box may meet `box`; `visit`
    // returns false to stop.
    template <typename Visit> void query(const QRectF& box, Visit visit) {
        ++m_stamp;
        bool going = true;
        forCells(box, [&](std::vector<int>& cell) {
            for (int index : cell) {
                if (!going)
                    return;
                std::uint32_t& seen = m_seen[std::size_t(index)];
                if (seen == m_stamp)
                    continue;
                seen = m_stamp;
                going = visit(index);
            }
        });
    }

private:
    int column(double x) const {
        return std::clamp(int(std::floor((x - m_origin.x()) / m_cell)), 0, m_columns - 1);
    }
    int row(double y) const {
        return std::clamp(int(std::floor((y - m_origin.y()) / m_cell)), 0, m_rows - 1);
    }
    template <typename Each> void forCells(const QRectF& box, Each each) {
        if (!std::isfinite(box.left()) || !std::isfinite(box.right()) ||
            !std::isfinite(box.top()) || !std::isfinite(box.bottom()))
            return;
        for (int r = row(box.top()); r <= row(box.bottom()); ++r)
            for (int c = column(box.left()); c <= column(box.right()); ++c)
                each(m_cells[std::size_t(r) * std::size_t(m_columns) + std::size_t(c)]);
    }

    QPointF m_origin;
    double m_cell;
    int m_columns = 1;
    int m_rows = 1;
    std::vector<std::vector<int>> m_cells;
    std::vector<std::uint32_t> m_seen;
    std::uint32_t m_stamp = 0;
};

double overlap(const QRectF& a, const QRectF& b) {
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return w > 0 && h > 0 ? w * h : 0.0;
}

QPointF nearestPoint(const QRectF& box, const QPointF& p) {
    return QPointF(std::clamp(p.x(), box.left(), box.right()),
                   std::clamp(p.y(), box.top(), box.bottom()));
}

bool discMeets(const LabelledBubble& b, const QRectF& box) {
    const QPointF d = nearestPoint(box, b.centre) - b.centre;
    return d.x() * d.x() + d.y() * d.y() < b.radius * b.radius;
}

// Moved the least so that it lies inside `area`; one wider or higher than
// the area keeps to its left or top edge.
QRectF inside(QRectF box, const QRectF& area) {
    if (box.right() > area.right())
        box.moveRight(area.right());
    if (box.left() < area.left())
        box.moveLeft(area.left());
    if (box.bottom() > area.bottom())
        box.moveBottom(area.bottom());
    if (box.top() < area.top())
        box.moveTop(area.top());
    return box;
}

// What a place covers: label and kept boxes (which must stay free) count
// before centre points and other bubbles, and those before the order of
// preference of the places.
struct Cost {
    double covered = 0; // area of labels and kept boxes under it
    double penalty = 0; // centre points (1000 each) and other bubbles (10 each)
    double order = 0;   // nearer rings and earlier directions first
    bool operator<(const Cost& o) const {
        return covered < o.covered ||
               (covered == o.covered && penalty + order < o.penalty + o.order);
    }
};

// The directions tried around a bubble, in order of preference: right of
// it first, as a reader looks for a name, then above and below, then left.
struct Direction {
    double dx, dy; // unit vector from the centre
    double ax, ay; // which point of the box touches: 0 left/top .. 1 right/bottom
};
constexpr double Diagonal = 0.70710678118654752;
constexpr std::array<Direction, 8> Directions = {{
    {1, 0, 0, 0.5},               // right
    {Diagonal, -Diagonal, 0, 1},  // top right
    {Diagonal, Diagonal, 0, 0},   // bottom right
    {0, -1, 0.5, 1},              // top
    {0, 1, 0.5, 0},               // bottom
    {-1, 0, 1, 0.5},              // left
    {-Diagonal, -Diagonal, 1, 1}, // top left
    {-Diagonal, Diagonal, 1, 0},  // bottom left
}};
constexpr int Rings = 4; // touching the outline, then three steps out

} // namespace

std::vector<PlacedLabel> placeLabels(const std::vector<LabelledBubble>& bubbles,
                                     const QFontMetricsF& metrics, const QRectF& area,
                                     const LabelPlacementOptions& options) {
    std::vector<PlacedLabel> placed(bubbles.size());
    const double height = metrics.height();
    const double gap = std::max(0.0, options.gap);
    const double cell = std::max({2.0 * height, area.width() / 96, area.height() / 96, 1.0});

    Grid centres(area, cell);
    Grid discs(area, cell);
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        const LabelledBubble& b = bubbles[i];
        centres.insert(QRectF(b.centre, QSizeF(0, 0)), int(i));
        const double r = std::isfinite(b.radius) ? std::max(0.0, b.radius) : 0.0;
        discs.insert(QRectF(b.centre - QPointF(r, r), QSizeF(2 * r, 2 * r)), int(i));
    }
    Grid labels(area, cell);
    std::vector<QRectF> labelBoxes;
    labelBoxes.reserve(bubbles.size());

    const auto costOf = [&](const QRectF& box, std::size_t own, double order, const Cost& best) {
        Cost cost;
        cost.order = order;
        // Labels keep the gap between them too.
        const QRectF spaced = box.adjusted(-gap, -gap, gap, gap);
        for (const QRectF& kept : options.keepClear)
            cost.covered += overlap(spaced, kept);
        // Covered whole is as bad as it gets: no need to count on.
        const double enough = spaced.width() * spaced.height();
        labels.query(spaced, [&](int j) {
            cost.covered += overlap(spaced, labelBoxes[std::size_t(j)]);
            return cost.covered < enough && !(best < cost);
        });
        if (best < cost)
            return cost;
        // A few covered count; beyond them a place is bad enough, and a
        // chart of many overlays need not count them all.
        const QRectF around = box.adjusted(-1, -1, 1, 1);
        int points = 0;
        centres.query(around, [&](int j) {
            if (around.contains(bubbles[std::size_t(j)].centre)) {
                cost.penalty += 1000;
                ++points;
            }
            return points < 3 && !(best < cost);
        });
        int others = 0;
        discs.query(box, [&](int j) {
            if (std::size_t(j) != own && discMeets(bubbles[std::size_t(j)], box)) {
                cost.penalty += 10;
                ++others;
            }
            return others < 5 && !(best < cost);
        });
        return cost;
    };

    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        const LabelledBubble& b = bubbles[i];
        if (b.text.isEmpty())
            continue;
        const double lead = std::isfinite(b.lead) ? std::max(0.0, b.lead) : 0.0;
        const QSizeF size(lead + std::max(metrics.horizontalAdvance(b.text),
                                          metrics.boundingRect(b.text).width()),
                          height);
        const double r = std::isfinite(b.radius) ? std::max(0.0, b.radius) : 0.0;

        std::vector<QRectF> candidates;
        if (options.startAtCentre)
            candidates.push_back(QRectF(b.centre + QPointF(gap - lead, gap), size));
        for (int ring = 0; ring < Rings; ++ring) {
            const double reach = r + gap + ring * 1.5 * height;
            for (const Direction& d : Directions) {
                const QPointF touch = b.centre + QPointF(d.dx, d.dy) * reach;
                candidates.push_back(
                    QRectF(touch - QPointF(d.ax * size.width(), d.ay * size.height()), size));
            }
        }

        Cost best{std::numeric_limits<double>::infinity(), 0, 0};
        QRectF chosen;
        const std::size_t first = options.startAtCentre ? 1 : 0;
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            const QRectF box = inside(candidates[k], area);
            // A further ring costs more than any place of the ring before.
            const double ring = k < first ? 0.0 : double((k - first) / Directions.size());
            const Cost cost = costOf(box, i, ring * 3 + double(k) * 0.01, best);
            if (cost < best) {
                best = cost;
                chosen = box;
            }
            if (best.covered == 0 && best.penalty == 0)
                break; // free: every place left is further or less preferred
        }

        PlacedLabel& label = placed[i];
        label.rect = chosen.adjusted(lead, 0, 0, 0);
        label.clear = best.covered == 0 && best.penalty < 1000;
        const QPointF near = nearestPoint(chosen, b.centre);
        const QPointF away = near - b.centre;
        const double distance = std::hypot(away.x(), away.y());
        if (distance > r + 2 * gap + 1 && distance > 0)
            label.leader = QLineF(b.centre + away * (r / distance), near);
        labels.insert(chosen, int(labelBoxes.size()));
        labelBoxes.push_back(chosen);
    }
    return placed;
}

} // namespace qdv
