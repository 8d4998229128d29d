// SPDX-License-Identifier: MIT
#include "output/LabelPlacement.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

using namespace qdv;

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
