// SPDX-License-Identifier: MIT
#include "output/LabelPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <tuple>
#include <utility>

namespace qdv::output {

namespace {

// Indices of boxes by the cells of a square grid they cover, so that a
// candidate place is checked against its neighbours only, however many
// bubbles a chart of many overlays holds.
class Grid {
public:
    Grid(const QRectF& area, double cell) : m_origin(area.topLeft()), m_cell(cell) {
        m_columns = std::clamp(int(std::ceil(area.width() / cell)) + 1, 1, 512);
        m_rows = std::clamp(int(std::ceil(area.height() / cell)) + 1, 1, 512);
        m_cells.resize(std::size_t(m_columns) * std::size_t(m_rows));
    }

    void insert(const QRectF& box, int index) {
        forCells(box, [&](std::vector<int>& cell) { cell.push_back(index); });
        if (std::size_t(index) >= m_seen.size())
            m_seen.resize(std::size_t(index) + 1, 0);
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

double length(const QPointF& d) {
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

// From the box to the disc's outline; below 0 where they overlap.
double distanceToDisc(const QRectF& box, const QPointF& centre, double radius) {
    return length(nearestPoint(box, centre) - centre) - radius;
}

// The leader line from a bubble's outline to a box, where the two are
// apart.
std::optional<QLineF> leaderTo(const QRectF& box, const QPointF& centre, double radius,
                               double gap) {
    const QPointF near = nearestPoint(box, centre);
    const QPointF away = near - centre;
    const double distance = length(away);
    if (!(distance > radius + 2 * gap + 1))
        return std::nullopt;
    return QLineF(centre + away * (radius / distance), near);
}

// From a point to the nearest point of a line's segment.
double distanceToSegment(const QPointF& p, const QLineF& line) {
    const QPointF d = line.p2() - line.p1();
    const double squared = d.x() * d.x() + d.y() * d.y();
    const double t =
        squared > 0 ? std::clamp(QPointF::dotProduct(p - line.p1(), d) / squared, 0.0, 1.0) : 0.0;
    return length(line.p1() + d * t - p);
}

// Where the line runs inside the box, as parts of its length from its
// start (Liang and Barsky's clipping); empty where it does not.
std::optional<std::pair<double, double>> runInside(const QLineF& line, const QRectF& box) {
    double from = 0;
    double to = 1;
    const double d[2] = {line.dx(), line.dy()};
    const double p[2] = {line.x1(), line.y1()};
    const double low[2] = {box.left(), box.top()};
    const double high[2] = {box.right(), box.bottom()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (p[axis] <= low[axis] || p[axis] >= high[axis])
                return std::nullopt;
            continue;
        }
        double a = (low[axis] - p[axis]) / d[axis];
        double b = (high[axis] - p[axis]) / d[axis];
        if (a > b)
            std::swap(a, b);
        from = std::max(from, a);
        to = std::min(to, b);
        if (from >= to)
            return std::nullopt;
    }
    return std::pair{from, to};
}

bool crosses(const QLineF& line, const QRectF& box) {
    return runInside(line, box).has_value();
}

bool holds(const QRectF& room, const QSizeF& size) {
    return room.isValid() && room.width() >= size.width() && room.height() >= size.height();
}

bool within(const QRectF& room, const QRectF& box) {
    constexpr double Slack = 1e-9;
    return box.left() >= room.left() - Slack && box.right() <= room.right() + Slack &&
           box.top() >= room.top() - Slack && box.bottom() <= room.bottom() + Slack;
}

// Moved the least so that it lies inside `room`, which holds it.
QRectF inside(QRectF box, const QRectF& room) {
    if (box.right() > room.right())
        box.moveRight(room.right());
    if (box.left() < room.left())
        box.moveLeft(room.left());
    if (box.bottom() > room.bottom())
        box.moveBottom(room.bottom());
    if (box.top() < room.top())
        box.moveTop(room.top());
    return box;
}

// What a place costs. Labels and kept boxes under it (which must stay
// free) count before centre points and other units' bubbles, and a place
// across a line of the cross without a leader to tie it to its bubble
// counts as badly; then how far from the bubble's side of the cross it
// stands, how many other units' bubbles its leader runs through (through
// the centre point of one it counts as covering it: a reader would take the
// line for one from that unit), how many labels its leader line runs through
// and leader lines run through it, how many leader lines its own crosses,
// and the order of preference of the places. A free place
// covers nothing, so it is better than any place that covers something,
// however far it is.
struct Cost {
    double covered = 0; // area of labels and kept boxes under it
    double penalty = 0; // centre points (1000 each), other units' bubbles
    int rank = 0;       // 0 on the bubble's side of the cross
    int bubbles = 0;    // other units' bubbles its leader runs through
    int through = 0;    // labels its leader runs through, leaders through it
    int crossings = 0;  // other leader lines its leader crosses
    double order = 0;   // nearer places and earlier directions first
    bool free() const { return covered == 0 && penalty == 0; }
    bool perfect() const { return free() && bubbles == 0 && through == 0 && crossings == 0; }
    bool operator<(const Cost& o) const {
        if (covered != o.covered)
            return covered < o.covered;
        if (penalty != o.penalty)
            return penalty < o.penalty;
        if (rank != o.rank)
            return rank < o.rank;
        if (bubbles != o.bubbles)
            return bubbles < o.bubbles;
        if (through != o.through)
            return through < o.through;
        if (crossings != o.crossings)
            return crossings < o.crossings;
        return order < o.order;
    }
};

// Whether two lines cross, other than at an end they share.
bool linesCross(const QLineF& a, const QLineF& b) {
    QPointF at;
    return a.intersects(b, &at) == QLineF::BoundedIntersection && at != a.p1() && at != a.p2();
}

// A box of `size` touching the circle of `reach` round `centre` in the
// direction (dx, dy), y downwards: right of it its left edge's middle
// touches, above it its bottom edge's middle, and in between a corner.
QRectF touching(const QPointF& centre, double reach, double dx, double dy, const QSizeF& size) {
    const double ax = 0.5 - 0.5 * std::clamp(2 * dx, -1.0, 1.0);
    const double ay = 0.5 - 0.5 * std::clamp(2 * dy, -1.0, 1.0);
    const QPointF touch = centre + QPointF(dx, dy) * reach;
    return QRectF(touch - QPointF(ax * size.width(), ay * size.height()), size);
}

// The directions round a bubble, in order of preference: right of it first,
// as a reader looks for a name, then above and below, then left; further
// out, every twelfth of a turn, two lines apart.
constexpr double Diagonal = 0.70710678118654752;
constexpr std::array<std::array<double, 2>, 8> Near = {{
    {1, 0},
    {Diagonal, -Diagonal},
    {Diagonal, Diagonal},
    {0, -1},
    {0, 1},
    {-1, 0},
    {-Diagonal, -Diagonal},
    {-Diagonal, Diagonal},
}};
constexpr int NearRings = 4; // touching the outline, then three lines out
constexpr int FarDirections = 12;
// Beyond this many lines from its outline a label no longer reads as
// standing by its bubble; it goes to a margin instead.
constexpr int FarthestRing = 10;
// Places tried beyond the first free one for one whose leader crosses
// nothing.
constexpr int MoreTries = 48;

} // namespace

std::vector<PlacedLabel> placeLabels(const std::vector<LabelledBubble>& bubbles,
                                     const QFontMetricsF& metrics, const QRectF& area,
                                     const LabelPlacementOptions& options) {
    std::vector<PlacedLabel> placed(bubbles.size());
    const double height = metrics.height();
    const double gap = std::max(0.0, options.gap);
    // How far a label keeps from another unit's bubble, so that it is never
    // read as that unit's.
    const double clearance = std::max(gap, height / 2);
    QRectF bounds = area;
    for (const QRectF& m : options.margins)
        if (m.isValid())
            bounds = bounds.united(m);
    const double cell = std::max({2.0 * height, bounds.width() / 96, bounds.height() / 96, 1.0});

    std::vector<double> radii(bubbles.size());
    std::vector<int> units(bubbles.size());
    Grid centres(bounds, cell);
    Grid discs(bounds, cell);
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        const LabelledBubble& b = bubbles[i];
        const double r = std::isfinite(b.radius) ? std::max(0.0, b.radius) : 0.0;
        radii[i] = r;
        units[i] = b.unit >= 0 ? b.unit : -1 - int(i);
        centres.insert(QRectF(b.centre, QSizeF(0, 0)), int(i));
        discs.insert(QRectF(b.centre - QPointF(r, r), QSizeF(2 * r, 2 * r)), int(i));
    }
    Grid labels(bounds, cell);
    std::vector<QRectF> labelBoxes;
    labelBoxes.reserve(bubbles.size());
    // The leader lines drawn so far, by the box round each.
    Grid leaders(bounds, cell);
    std::vector<QLineF> leaderLines;

    // Another unit's bubble that lies exactly on this one's: no place can
    // tell the two apart, so it does not count against this one's places.
    const auto sameDisc = [&](std::size_t i, std::size_t j) {
        return bubbles[i].centre == bubbles[j].centre && radii[i] == radii[j];
    };

    const auto crossesALabel = [&](const QLineF& line) {
        bool found = false;
        labels.query(QRectF(line.p1(), line.p2()).normalized(), [&](int j) {
            found = crosses(line, labelBoxes[std::size_t(j)].adjusted(-1, -1, 1, 1));
            return !found;
        });
        return found;
    };
    // The leader line from bubble `own` to a place apart from it: to the
    // place's nearest point, else to the nearest of its corners and the
    // middles of its edges whose line crosses no label placed (nor the
    // place itself); `crossing` tells where every line crosses one.
    const auto leaderFor = [&](const QRectF& box, std::size_t own,
                               bool* crossing) -> std::optional<QLineF> {
        const QPointF centre = bubbles[own].centre;
        const double r = radii[own];
        const std::optional<QLineF> nearest = leaderTo(box, centre, r, gap);
        if (!nearest || !crossesALabel(*nearest))
            return nearest;
        std::array<QPointF, 8> ends = {box.topLeft(),
                                       box.topRight(),
                                       box.bottomLeft(),
                                       box.bottomRight(),
                                       QPointF(box.center().x(), box.top()),
                                       QPointF(box.center().x(), box.bottom()),
                                       QPointF(box.left(), box.center().y()),
                                       QPointF(box.right(), box.center().y())};
        const auto from = [&centre](const QPointF& p) { return length(p - centre); };
        std::stable_sort(ends.begin(), ends.end(),
                         [&](const QPointF& a, const QPointF& b) { return from(a) < from(b); });
        const QRectF inner = box.adjusted(1, 1, -1, -1);
        for (const QPointF& end : ends) {
            const double d = from(end);
            if (!(d > r))
                continue;
            const QLineF line(centre + (end - centre) * (r / d), end);
            if (!crosses(line, inner) && !crossesALabel(line))
                return line;
        }
        if (crossing)
            *crossing = true;
        return nearest;
    };

    // `beside`: a place on the bubble's own side, which must lie nearer to
    // it than to any other unit's bubble.
    const auto costOf = [&](const QRectF& box, std::size_t own, bool beside, int rank, double order,
                            const Cost& best) {
        Cost cost;
        cost.rank = rank;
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
        if (best < cost)
            return cost;
        const auto otherUnit = [&](std::size_t k) {
            return units[k] != units[own] && !sameDisc(own, k);
        };
        int others = 0;
        const QRectF near = box.adjusted(-clearance, -clearance, clearance, clearance);
        discs.query(near, [&](int j) {
            const std::size_t k = std::size_t(j);
            if (!otherUnit(k))
                return true;
            // Squared, to spare a root for the many that stand clear.
            const QPointF d = nearestPoint(box, bubbles[k].centre) - bubbles[k].centre;
            const double squared = d.x() * d.x() + d.y() * d.y();
            const double reachK = radii[k] + clearance;
            if (squared < reachK * reachK) {
                // On it, or too near to it.
                cost.penalty += squared < radii[k] * radii[k] ? 20 : 10;
                ++others;
            }
            return others < 5 && !(best < cost);
        });
        if (best < cost)
            return cost;
        // A place away from the outline lies nearer to its own bubble than
        // to any other unit's.
        const double ownDistance = distanceToDisc(box, bubbles[own].centre, radii[own]);
        if (beside && ownDistance > clearance) {
            discs.query(box.adjusted(-ownDistance, -ownDistance, ownDistance, ownDistance),
                        [&](int j) {
                            const std::size_t k = std::size_t(j);
                            if (otherUnit(k) &&
                                distanceToDisc(box, bubbles[k].centre, radii[k]) < ownDistance) {
                                cost.penalty += 5;
                                return false;
                            }
                            return true;
                        });
            if (best < cost)
                return cost;
        }
        // Leader lines through the place, or its own through a label.
        leaders.query(spaced, [&](int j) {
            cost.through += crosses(leaderLines[std::size_t(j)], spaced);
            return !(best < cost);
        });
        bool leaderThrough = false;
        const std::optional<QLineF> leader = leaderFor(box, own, &leaderThrough);
        cost.through += leaderThrough;
        // A label in a margin across a line of the cross stands by its
        // bubble only through its leader: it must have one.
        if (!beside && rank != 0 && !leader)
            cost.penalty += 15;
        // A leader through another unit's bubble reads as that unit's.
        if (leader && !(best < cost)) {
            discs.query(QRectF(leader->p1(), leader->p2()).normalized(), [&](int j) {
                const std::size_t k = std::size_t(j);
                if (!otherUnit(k))
                    return true;
                // Through a bubble it may pass; through its centre point it
                // reads as a line from that unit.
                const double off = distanceToSegment(bubbles[k].centre, *leader);
                if (off < clearance)
                    cost.penalty += 12;
                else if (off < radii[k])
                    ++cost.bubbles;
                return cost.bubbles < 3 && !(best < cost);
            });
        }
        if (leader && !(best < cost)) {
            leaders.query(QRectF(leader->p1(), leader->p2()).normalized(), [&](int j) {
                cost.crossings += linesCross(*leader, leaderLines[std::size_t(j)]);
                return !(best < cost);
            });
        }
        return cost;
    };

    // Whether label i has a place; with `nearOnly` only its places beside
    // its bubble count, and it is left for later where none is free.
    const auto placeOne = [&](std::size_t i, bool nearOnly) {
        const LabelledBubble& b = bubbles[i];
        const double lead = std::isfinite(b.lead) ? std::max(0.0, b.lead) : 0.0;
        const QSizeF size(lead + std::max(metrics.horizontalAdvance(b.text),
                                          metrics.boundingRect(b.text).width()),
                          height);
        const double r = radii[i];
        const QRectF side = b.side.isEmpty() ? area : b.side.intersected(area);

        Cost best{std::numeric_limits<double>::infinity(), 0, 0, 0, 0, 0};
        QRectF chosen;
        bool inMargin = false;
        // Whether the place is taken and as good as a place can be.
        const auto consider = [&](const QRectF& box, bool beside, int rank, double order) {
            const Cost cost = costOf(box, i, beside, rank, order, best);
            if (!(cost < best))
                return false;
            best = cost;
            chosen = box;
            inMargin = !beside;
            return best.perfect();
        };
        const auto marginOf = [&options](const QRectF& box) {
            return std::any_of(options.margins.begin(), options.margins.end(),
                               [&box](const QRectF& m) { return within(m, box); });
        };

        bool done = false;
        // Where it stood before, while that is free and still near.
        if (i < options.previous.size() && !options.previous[i].isEmpty()) {
            const QRectF before(options.previous[i].topLeft() - QPointF(lead, 0), size);
            const bool beside = within(side, before);
            const bool near =
                distanceToDisc(before, b.centre, r) <= gap + (NearRings - 1) * height + 1e-9;
            if ((beside && near) || marginOf(before)) {
                const Cost cost = costOf(before, i, beside, 0, 0, best);
                if (cost.free() && cost.bubbles == 0 && cost.through == 0) {
                    best = cost;
                    chosen = before;
                    inMargin = !beside;
                    done = true;
                }
            }
        }
        // Beside the bubble, on its side of the cross: first touching it
        // and a few lines out.
        const bool besideFits = holds(side, size);
        if (!done && besideFits) {
            if (options.startAtCentre)
                done = consider(inside(QRectF(b.centre + QPointF(gap - lead, gap), size), side),
                                true, 0, 0);
            for (int ring = 0; !done && ring < NearRings; ++ring) {
                const double reach = r + gap + ring * height;
                for (std::size_t k = 0; k < Near.size() && !done; ++k) {
                    // A further ring costs more than any place of the one before.
                    done = consider(
                        inside(touching(b.centre, reach, Near[k][0], Near[k][1], size), side), true,
                        0, ring * 3 + double(k) * 0.01);
                }
            }
            done = done || (best.free() && best.bubbles == 0 && best.through == 0);
        }
        if (!done && nearOnly)
            return false;
        // Then the places further out on its side and the places in the
        // margins, nearest first: those on the bubble's side of the cross,
        // then those on its side of the vertical line, then of the
        // horizontal one, then the rest.
        if (!done) {
            // 0 on the bubble's side of both lines, 1 on its side of the
            // vertical one (its half of competitive position), 2 on its side
            // of the horizontal one, 3 on neither.
            const auto rank = [&](const QRectF& box) {
                if (!options.cross)
                    return 0;
                const QPointF c = *options.cross;
                // The side says where the bubble counts.
                const QPointF at = b.side.isEmpty() ? b.centre : b.side.center();
                const bool acrossX = box.left() < c.x() && box.right() > c.x();
                const bool acrossY = box.top() < c.y() && box.bottom() > c.y();
                const bool ownX = !acrossX && (box.left() >= c.x()) == (at.x() >= c.x());
                const bool ownY = !acrossY && (box.top() >= c.y()) == (at.y() >= c.y());
                return ownX ? (ownY ? 0 : 1) : (ownY ? 2 : 3);
            };
            struct Spot {
                QRectF box;
                bool beside;
            };
            std::vector<Spot> spots;
            // Rank, distance and the spot's index (ties in the order added),
            // sorted apart from the spots, which need not move.
            std::vector<std::tuple<int, double, std::size_t>> order;
            const auto add = [&](const QRectF& box, bool beside) {
                order.emplace_back(beside ? 0 : rank(box),
                                   length(nearestPoint(box, b.centre) - b.centre), spots.size());
                spots.push_back({box, beside});
            };
            if (besideFits) {
                const double farthest = std::hypot(side.width(), side.height());
                for (int ring = NearRings; ring <= FarthestRing && ring * height <= farthest;
                     ring += 2) {
                    for (int k = 0; k < FarDirections; ++k) {
                        const double angle = 2 * std::numbers::pi * k / FarDirections;
                        add(inside(touching(b.centre, r + gap + ring * height, std::cos(angle),
                                            -std::sin(angle), size),
                                   side),
                            true);
                    }
                }
            }
            for (const QRectF& m : options.margins) {
                if (!holds(m, size))
                    continue;
                // Steps along the margin, its far edge (which the steps may
                // miss) and the places that end at the cross; rows of lines
                // from either edge, so that labels stack without waste.
                const double stepX = std::max(1.5 * height, (m.width() - size.width()) / 24);
                std::vector<double> xs;
                for (double x = m.left(); x + size.width() <= m.right() + 1e-9; x += stepX)
                    xs.push_back(x);
                xs.push_back(m.right() - size.width());
                if (options.cross)
                    for (double x :
                         {options.cross->x() + gap, options.cross->x() - gap - size.width()})
                        if (x >= m.left() && x + size.width() <= m.right())
                            xs.push_back(x);
                std::vector<double> ys;
                const double line = size.height() + gap;
                for (double y = m.top(); y + size.height() <= m.bottom() + 1e-9; y += line)
                    ys.push_back(y);
                for (double y = m.bottom() - size.height(); y >= m.top() - 1e-9; y -= line)
                    if (std::none_of(ys.begin(), ys.end(),
                                     [y](double z) { return std::fabs(z - y) < 0.5; }))
                        ys.push_back(y);
                for (double y : ys)
                    for (double x : xs)
                        add(QRectF(QPointF(x, y), size), false);
            }
            std::sort(order.begin(), order.end());
            // A free place of a nearer rank beats every place of a further
            // one; once one is free, a few more are tried for one whose
            // leader crosses nothing.
            int sinceFree = 0;
            for (const auto& [spotRank, distance, index] : order) {
                if (best.free() && (spotRank > best.rank || ++sinceFree > MoreTries))
                    break;
                const Spot& spot = spots[index];
                if (consider(spot.box, spot.beside, spotRank, 100 + distance))
                    break;
            }
        }
        // Nothing tried: where the plot writes a label, moved into the area.
        if (chosen.isEmpty())
            chosen = inside(QRectF(b.centre + QPointF(gap - lead, gap), size), area);

        PlacedLabel& label = placed[i];
        label.rect = chosen.adjusted(lead, 0, 0, 0);
        label.inMargin = inMargin;
        label.clear = best.free();
        label.leader = leaderFor(chosen, i, nullptr);
        labels.insert(chosen, int(labelBoxes.size()));
        labelBoxes.push_back(chosen);
        if (label.leader) {
            leaders.insert(QRectF(label.leader->p1(), label.leader->p2()).normalized(),
                           int(leaderLines.size()));
            leaderLines.push_back(*label.leader);
        }
        return true;
    };
    // First every label that finds a place beside its bubble, so that those
    // that must move away take the room the others leave.
    std::vector<std::size_t> later;
    for (std::size_t i = 0; i < bubbles.size(); ++i)
        if (!bubbles[i].text.isEmpty() && !placeOne(i, true))
            later.push_back(i);
    for (std::size_t i : later)
        placeOne(i, false);

    // Each leader broken where it runs under another label.
    for (PlacedLabel& label : placed) {
        if (!label.leader)
            continue;
        std::vector<std::pair<double, double>> hidden;
        const QLineF& l = *label.leader;
        labels.query(QRectF(l.p1(), l.p2()).normalized(), [&](int j) {
            // Not its own label, where it ends.
            const QRectF& box = labelBoxes[std::size_t(j)];
            if (!box.contains(l.p2()))
                if (const auto part = runInside(l, box.adjusted(-gap, -gap, gap, gap)))
                    hidden.push_back(*part);
            return true;
        });
        std::sort(hidden.begin(), hidden.end());
        double at = 0;
        for (const auto& [from, to] : hidden) {
            if (from > at)
                label.leaderParts.emplace_back(l.pointAt(at), l.pointAt(from));
            at = std::max(at, to);
        }
        if (at < 1)
            label.leaderParts.emplace_back(l.pointAt(at), l.p2());
    }
    return placed;
}

} // namespace qdv::output
