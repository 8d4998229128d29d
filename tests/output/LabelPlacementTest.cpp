// SPDX-License-Identifier: MIT
#include "output/LabelPlacement.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

using namespace qdv;
using namespace qdv::output;

namespace {

QFontMetricsF metrics() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return QFontMetricsF(font);
}

const QRectF Area(0, 0, 600, 400);

bool overlapping(const QRectF& a, const QRectF& b) {
    return a.intersected(b).width() > 0 && a.intersected(b).height() > 0;
}

double distanceToDisc(const QPointF& p, const LabelledBubble& b) {
    return std::hypot(p.x() - b.centre.x(), p.y() - b.centre.y()) - b.radius;
}

// Every label whole inside the area, none over another.
void expectApartAndInside(const std::vector<PlacedLabel>& placed) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "label " << i);
        EXPECT_TRUE(Area.contains(placed[i].rect));
        EXPECT_TRUE(placed[i].clear);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlapping(placed[i].rect, placed[j].rect)) << "and " << j;
    }
}

} // namespace

TEST(LabelPlacement, ALoneLabelStandsRightOfItsBubbleWithoutLeader) {
    const QFontMetricsF m = metrics();
    const std::vector<PlacedLabel> placed =
        placeLabels({{QPointF(200, 150), 30, QStringLiteral("Pumps")}}, m, Area);
    ASSERT_EQ(placed.size(), 1u);
    // Its left edge the gap of 2 beyond the outline, centred on the centre's height.
    EXPECT_DOUBLE_EQ(placed[0].rect.left(), 232);
    EXPECT_DOUBLE_EQ(placed[0].rect.center().y(), 150);
    EXPECT_DOUBLE_EQ(placed[0].rect.height(), m.height());
    EXPECT_GE(placed[0].rect.width(), m.horizontalAdvance(QStringLiteral("Pumps")));
    EXPECT_FALSE(placed[0].leader);
    EXPECT_TRUE(placed[0].clear);

    // Where the plot writes its labels, when asked to try that first.
    LabelPlacementOptions atCentre;
    atCentre.startAtCentre = true;
    const std::vector<PlacedLabel> classic =
        placeLabels({{QPointF(200, 150), 30, QStringLiteral("Pumps")}}, m, Area, atCentre);
    EXPECT_EQ(classic[0].rect.topLeft(), QPointF(202, 152));
    EXPECT_FALSE(classic[0].leader);

    // An empty text gets no box.
    EXPECT_TRUE(placeLabels({{QPointF(200, 150), 30, QString()}}, m, Area)[0].rect.isEmpty());
}

TEST(LabelPlacement, CrowdedLabelsNeverOverlapAndStayInside) {
    const QFontMetricsF m = metrics();
    const QString longest = QStringLiteral("Service & Ersatzteile Nordeuropa"); // 32 characters
    struct Case {
        const char* name;
        std::vector<LabelledBubble> bubbles;
    };
    std::vector<Case> cases;
    // Six units at one place, as three overlays of the same analysis give.
    Case same{"six at one place", {}};
    for (int i = 0; i < 6; ++i)
        same.bubbles.push_back({QPointF(300, 200), 20, QStringLiteral("Unit %1").arg(i + 1)});
    cases.push_back(same);
    // A row of bubbles closer than their long labels are wide.
    Case row{"a row of long labels", {}};
    for (int i = 0; i < 6; ++i)
        row.bubbles.push_back({QPointF(150 + 50 * i, 200), 15, longest});
    cases.push_back(row);
    // Big bubbles in the corners: a label beside them would leave the area.
    cases.push_back({"the four corners",
                     {{QPointF(0, 0), 60, longest},
                      {QPointF(600, 0), 60, longest},
                      {QPointF(0, 400), 60, longest},
                      {QPointF(600, 400), 60, longest}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectApartAndInside(placeLabels(c.bubbles, m, Area));
    }
}

TEST(LabelPlacement, ALabelMovedAwayGetsALeaderFromItsOutlineToItsBox) {
    const QFontMetricsF m = metrics();
    // Nine units at one place: the eight places touching the outline are
    // taken by the first eight, so the ninth goes further out.
    std::vector<LabelledBubble> bubbles;
    for (int i = 0; i < 9; ++i)
        bubbles.push_back({QPointF(300, 200), 20, QStringLiteral("U%1").arg(i + 1)});
    const std::vector<PlacedLabel> placed = placeLabels(bubbles, m, Area);
    expectApartAndInside(placed);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(placed[std::size_t(i)].leader);
        // Touching: its nearest point lies the gap away from the outline.
        const QRectF& r = placed[std::size_t(i)].rect;
        const QPointF nearest(std::clamp(300.0, r.left(), r.right()),
                              std::clamp(200.0, r.top(), r.bottom()));
        EXPECT_NEAR(distanceToDisc(nearest, bubbles[0]), 2, 0.5);
    }
    ASSERT_TRUE(placed[8].leader);
    const QLineF leader = *placed[8].leader;
    EXPECT_NEAR(distanceToDisc(leader.p1(), bubbles[0]), 0, 1e-9) << "starts on the outline";
    const QRectF box = placed[8].rect.adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
    EXPECT_TRUE(box.contains(leader.p2())) << "ends at the box";
    EXPECT_GT(leader.length(), 10);
}

TEST(LabelPlacement, KeptBoxesStayFreeAndEarlierLabelsKeepTheirPlaces) {
    const QFontMetricsF m = metrics();
    const LabelledBubble first{QPointF(300, 200), 25, QStringLiteral("First")};
    const LabelledBubble second{QPointF(330, 200), 25, QStringLiteral("Second")};

    // Right of the bubble is kept clear (a caption there): the label goes elsewhere.
    LabelPlacementOptions options;
    const QRectF alone = placeLabels({first}, m, Area)[0].rect;
    options.keepClear = {alone};
    const PlacedLabel moved = placeLabels({first}, m, Area, options)[0];
    EXPECT_FALSE(overlapping(moved.rect.adjusted(-1, -1, 1, 1), alone));
    EXPECT_TRUE(moved.clear);

    // The first label stands where it stands without the second's; the
    // second makes way.
    const LabelledBubble unnamed{second.centre, second.radius, QString()};
    const QRectF before = placeLabels({first, unnamed}, m, Area)[0].rect;
    const std::vector<PlacedLabel> both = placeLabels({first, second}, m, Area);
    EXPECT_EQ(both[0].rect, before);
    EXPECT_NE(before, alone) << "right of it lies the second bubble";
    EXPECT_FALSE(overlapping(both[0].rect, both[1].rect));
    // And it covers no centre point.
    for (const LabelledBubble& b : {first, second})
        for (const PlacedLabel& p : both)
            EXPECT_FALSE(p.rect.contains(b.centre));
}

TEST(LabelPlacement, WhereNoPlaceIsFreeTheLeastCoveredIsTaken) {
    const QFontMetricsF m = metrics();
    // An area just big enough for one label, beside the two bubbles: the
    // second label cannot be clear.
    const QRectF tiny(0, 0, m.horizontalAdvance(QStringLiteral("Alpha")) + 4, m.height() + 4);
    const std::vector<PlacedLabel> placed =
        placeLabels({{QPointF(-30, 8), 2, QStringLiteral("Alpha")},
                     {QPointF(-30, 8), 2, QStringLiteral("Alpha")}},
                    m, tiny);
    EXPECT_TRUE(placed[0].clear);
    EXPECT_FALSE(placed[1].clear);
    EXPECT_TRUE(tiny.contains(placed[1].rect)) << "still whole inside";
}

// A mark drawn left of each label (the sensitivity chart's ring) is placed
// with its label: its room stays inside the area and under no other label.
TEST(LabelPlacement, TheRoomLeftOfALabelIsPlacedWithIt) {
    const QFontMetricsF m = metrics();
    const double lead = 18;
    // Where the plot writes a label the text still starts just beside the
    // centre; the room reaches back over the bubble.
    LabelPlacementOptions atCentre;
    atCentre.startAtCentre = true;
    const std::vector<PlacedLabel> classic =
        placeLabels({{QPointF(200, 150), 30, QStringLiteral("Pumps"), lead}}, m, Area, atCentre);
    EXPECT_EQ(classic[0].rect.topLeft(), QPointF(202, 152));

    // On the right edge the text moves in by its room as well.
    const std::vector<PlacedLabel> edge =
        placeLabels({{QPointF(600, 200), 20, QStringLiteral("South"), lead}}, m, Area, atCentre);
    EXPECT_GE(edge[0].rect.left() - lead, Area.left());
    EXPECT_LE(edge[0].rect.right(), Area.right());

    // No label's text covers another's room: with the next unit just past
    // the end of a label, its room would lie under that label; and six at
    // one place.
    const double width = m.horizontalAdvance(QStringLiteral("Unit 1"));
    std::vector<LabelledBubble> crowded = {
        {QPointF(100, 100), 5, QStringLiteral("Unit 1"), lead},
        {QPointF(100 + width + 8, 100), 5, QStringLiteral("Unit 2"), lead}};
    for (int i = 0; i < 6; ++i)
        crowded.push_back({QPointF(300, 250), 20, QStringLiteral("Unit %1").arg(i + 3), lead});
    const std::vector<PlacedLabel> placed = placeLabels(crowded, m, Area, atCentre);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = 0; j < placed.size(); ++j) {
            if (i != j) {
                EXPECT_FALSE(overlapping(placed[i].rect.adjusted(-lead, 0, 0, 0), placed[j].rect))
                    << i << " and " << j;
            }
        }
    }
}

// Around the cross of a 600 x 400 area, (300, 200), each quadrant's side
// kept 2 clear of its lines.
QRectF sideOf(bool right, bool upper) {
    return QRectF(QPointF(right ? 302 : 0, upper ? 0 : 202),
                  QPointF(right ? 600 : 298, upper ? 198 : 400));
}

TEST(LabelPlacement, ALabelStandsOnItsBubblesSideOfTheCross) {
    const QFontMetricsF m = metrics();
    const QString name = QStringLiteral("Industrial Robotics Division"); // 28 characters
    // Bubbles hard by the cross and by the edges, where a label moved the
    // least into the area would stand across a line.
    const struct {
        const char* what;
        QPointF centre;
        double radius;
        bool right, upper;
    } cases[] = {
        {"right of the cross, at the right edge", {590, 150}, 20, true, true},
        {"just right of the vertical line", {305, 150}, 30, true, true},
        {"just above the horizontal line", {450, 195}, 25, true, true},
        {"left, by the vertical line", {295, 100}, 15, false, true},
        {"below, at the bottom edge", {100, 395}, 20, false, false},
        {"below right, in the corner of the cross", {303, 203}, 10, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LabelledBubble b{c.centre, c.radius, name};
        b.side = sideOf(c.right, c.upper);
        for (bool atCentre : {false, true}) {
            LabelPlacementOptions options;
            options.startAtCentre = atCentre;
            const PlacedLabel placed = placeLabels({b}, m, Area, options)[0];
            EXPECT_TRUE(placed.clear);
            EXPECT_TRUE(b.side.contains(placed.rect)) << atCentre;
        }
    }
}

TEST(LabelPlacement, NoLabelOnAnotherUnitsBubbleOldOrNew) {
    const QFontMetricsF m = metrics();
    // Two units side by side, each with an earlier place (an older overlay)
    // beside it: a label may lie on its own unit's older bubble, but keeps
    // half a line from the other unit's, old or new.
    const std::vector<LabelledBubble> bubbles = {
        {QPointF(200, 200), 40, QString(), 0, 0}, // North, earlier
        {QPointF(260, 200), 40, QString(), 0, 1}, // South, earlier
        {QPointF(210, 190), 40, QStringLiteral("North"), 0, 0},
        {QPointF(270, 190), 40, QStringLiteral("South"), 0, 1},
    };
    const std::vector<PlacedLabel> placed = placeLabels(bubbles, m, Area);
    for (std::size_t k : {2u, 3u}) {
        SCOPED_TRACE(bubbles[k].text.toStdString());
        ASSERT_FALSE(placed[k].rect.isEmpty());
        EXPECT_TRUE(placed[k].clear);
        for (const LabelledBubble& other : bubbles) {
            if (other.unit == bubbles[k].unit)
                continue;
            const QRectF& r = placed[k].rect;
            const QPointF near(std::clamp(other.centre.x(), r.left(), r.right()),
                               std::clamp(other.centre.y(), r.top(), r.bottom()));
            EXPECT_GE(distanceToDisc(near, other), m.height() / 2 - 1e-9);
        }
    }
}

TEST(LabelPlacement, WithoutRoomBesideItsBubbleALabelGoesToAMarginWithALeader) {
    const QFontMetricsF m = metrics();
    // The unit's side of the cross is full of another unit's bubbles: its
    // label goes to the margin above the area, on its side of the cross.
    std::vector<LabelledBubble> bubbles;
    for (int x = 320; x <= 600; x += 70)
        for (int y = 20; y <= 200; y += 70)
            bubbles.push_back({QPointF(x, y), 34, QString(), 0, 1});
    LabelledBubble unit{QPointF(420, 90), 20, QStringLiteral("Injection Moulding Machines"), 0, 0};
    unit.side = sideOf(true, true);
    bubbles.push_back(unit);
    LabelPlacementOptions options;
    options.margins = {QRectF(0, -60, 600, 58)};
    options.cross = QPointF(300, 200);
    const PlacedLabel placed = placeLabels(bubbles, m, Area, options).back();
    EXPECT_TRUE(placed.clear);
    EXPECT_TRUE(placed.inMargin);
    EXPECT_TRUE(options.margins[0].contains(placed.rect));
    EXPECT_GT(placed.rect.left(), 300) << "on its side of the vertical line";
    ASSERT_TRUE(placed.leader);
    EXPECT_NEAR(distanceToDisc(placed.leader->p1(), unit), 0, 1e-9) << "from its outline";
    EXPECT_TRUE(placed.rect.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(placed.leader->p2()));
}

TEST(LabelPlacement, APlaceHeldBeforeIsKeptWhileItIsFree) {
    const QFontMetricsF m = metrics();
    LabelPlacementOptions options;
    options.startAtCentre = true;
    const LabelledBubble before{QPointF(200, 150), 30, QStringLiteral("Pumps")};
    const QRectF held = placeLabels({before}, m, Area, options)[0].rect;
    // The bubble moves three pixels: the label stays.
    const LabelledBubble after{QPointF(203, 147), 30, QStringLiteral("Pumps")};
    options.previous = {held};
    EXPECT_EQ(placeLabels({after}, m, Area, options)[0].rect, held);
    // Another unit's bubble comes over the place: the label moves.
    const LabelledBubble other{held.center(), 10, QString()};
    LabelPlacementOptions covered = options;
    covered.previous = {held, QRectF()};
    const std::vector<PlacedLabel> crowded = placeLabels({after, other}, m, Area, covered);
    EXPECT_NE(crowded[0].rect, held);
    // Far from its bubble it is not kept either.
    const LabelledBubble away{QPointF(450, 300), 30, QStringLiteral("Pumps")};
    EXPECT_NE(placeLabels({away}, m, Area, options)[0].rect, held);
}

TEST(LabelPlacement, ALeaderThatMustPassUnderALabelIsBrokenThere) {
    const QFontMetricsF m = metrics();
    // B's long name stands right of B, across every way from X up to the
    // only free room, a margin above: X's leader passes under it, drawn in
    // two parts that leave B's name whole.
    const LabelledBubble b{QPointF(100, 60), 20,
                           QStringLiteral("Service & Ersatzteile Nordeuropa und Skandinavien")};
    LabelledBubble x{QPointF(200, 300), 20, QStringLiteral("X")};
    x.side = QRectF(195, 295, 4, 4); // no room beside it
    LabelPlacementOptions options;
    options.margins = {QRectF(150, 0, 300, 16)};
    const std::vector<PlacedLabel> placed = placeLabels({b, x}, m, Area, options);
    const QRectF& name = placed[0].rect;
    ASSERT_TRUE(placed[1].leader);
    ASSERT_TRUE(placed[1].inMargin);
    EXPECT_GT(name.right(), 400);
    ASSERT_EQ(placed[1].leaderParts.size(), 2u);
    for (const QLineF& part : placed[1].leaderParts) {
        for (int k = 0; k <= 10; ++k)
            EXPECT_FALSE(name.contains(part.pointAt(k / 10.0)));
    }
    EXPECT_EQ(placed[1].leaderParts.front().p1(), placed[1].leader->p1());
    EXPECT_EQ(placed[1].leaderParts.back().p2(), placed[1].leader->p2());
}
