// SPDX-License-Identifier: MIT
#pragma once

#include <QFontMetricsF>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

// Where the labels of a bubble chart go, so that none points at the wrong
// bubble. A label stands beside its own bubble, on its side of the quadrant
// cross (the bubble's `side`); where it has to move away from the outline, a
// leader line ties it to the bubble. A place is free when it covers no label
// placed before, no box kept clear, no bubble's centre point, and no other
// unit's bubble, and stands clear of every other unit's bubble by half a
// line; a place away from the outline must also lie nearer to its own bubble
// than to any other unit's. The places beside a bubble are tried nearest
// first, touching its outline, then further out; a label that finds none
// goes to the nearest free place in the chart's margins, with a leader line,
// on its own side of the cross where it can;
// only where no place at all is free does it take the one that covers least
// (`clear` false). Labels are placed greedily in the order given, and a
// place a label had before is kept while it stays free.
//
// It knows nothing of charts or devices: bubbles, texts and the font's
// metrics in, the texts' boxes and leader lines out, all in the unit the
// metrics measure in (logical pixels of the chart).

namespace qdv::output {

struct LabelledBubble {
    QPointF centre;
    double radius = 0;
    QString text; // empty: no label, only a bubble to keep free
    // Room kept left of the text for a mark drawn beside it (the weight
    // sensitivity's ring): placed with the text, never covered.
    double lead = 0;
    // Bubbles of one unit (its places in several overlays) share a number,
    // and a label may stand on its own unit's bubbles; below 0, a bubble is
    // a unit of its own.
    int unit = -1;
    // Where its label may stand beside it: its part of the chart on its side
    // of the cross (ChartGeometry::side). Empty: anywhere in the area.
    QRectF side{};
};

struct PlacedLabel {
    // The text's box; the text is drawn with its top-left corner at the
    // box's (ascent below for the baseline). Empty for an empty text. The
    // bubble's lead lies just left of it.
    QRectF rect;
    // From the bubble's outline to the box, where the two are apart.
    std::optional<QLineF> leader;
    // The leader as it is drawn: broken where it runs under another label,
    // so that the label stays whole to read.
    std::vector<QLineF> leaderParts;
    // In one of the margins, not beside its bubble.
    bool inMargin = false;
    // False where every place covered something and the least was taken.
    bool clear = true;
};

struct LabelPlacementOptions {
    // Boxes no label may cover: axis captions, a legend.
    std::vector<QRectF> keepClear;
    // Where a label that finds no free place beside its bubble may stand,
    // with a leader line: the chart's room outside the area of the scores.
    // Of its free places, those on the bubble's side of the cross come
    // first, then those that stand across none of its lines, each nearest
    // first.
    std::vector<QRectF> margins;
    // Where the lines of the quadrant cross meet, if the chart has one.
    std::optional<QPointF> cross;
    // Where each bubble's label stood before (empty for none): it stays
    // there while that place is free and near its bubble.
    std::vector<QRectF> previous;
    // Try first where the plot writes a label: its top-left corner just
    // beside the bubble's centre point.
    bool startAtCentre = false;
    // Between a bubble's outline and its label, and between two labels.
    double gap = 2;
};

std::vector<PlacedLabel> placeLabels(const std::vector<LabelledBubble>& bubbles,
                                     const QFontMetricsF& metrics, const QRectF& area,
                                     const LabelPlacementOptions& options = {});

} // namespace qdv::output
