// SPDX-License-Identifier: MIT
#pragma once

#include <QFontMetricsF>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

// Where the labels of a bubble chart go. Each label is tried at places
// around its bubble, touching its outline first, then further out with a
// leader line back to it, every place moved inside the plot area. The first
// place that covers no label placed before, no area kept clear and no
// bubble's centre point is taken; where there is none, the place that covers
// least. A greedy choice: labels are placed in the order given, and an
// earlier one keeps its place.
//
// It knows nothing of charts or devices: bubbles, texts and the font's
// metrics in, the texts' boxes and leader lines out, all in the unit the
// metrics measure in (logical pixels of the chart).

namespace qdv {

struct LabelledBubble {
    QPointF centre;
    double radius = 0;
    QString text; // empty: no label
    // Room kept left of the text for a mark drawn beside it (the weight
    // sensitivity's ring): placed with the text, never covered.
    double lead = 0;
};

struct PlacedLabel {
    // The text's box; the text is drawn with its top-left corner at the
    // box's (ascent below for the baseline). Empty for an empty text. The
    // bubble's lead lies just left of it.
    QRectF rect;
    // From the bubble's outline to the box, where the two are apart.
    std::optional<QLineF> leader;
    // False where every place covered something and the least was taken.
    bool clear = true;
};

struct LabelPlacementOptions {
    // Boxes no label may cover: axis captions, a legend.
    std::vector<QRectF> keepClear;
    // Try first where the plot writes a label: its top-left corner just
    // beside the bubble's centre point.
    bool startAtCentre = false;
    // Between a bubble's outline and its label, and between two labels.
    double gap = 2;
};

std::vector<PlacedLabel> placeLabels(const std::vector<LabelledBubble>& bubbles,
                                     const QFontMetricsF& metrics, const QRectF& area,
                                     const LabelPlacementOptions& options = {});

} // namespace qdv
