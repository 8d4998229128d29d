// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotScene.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <vector>

// The weight sensitivity's chart, drawn as a PlotScene from what the
// what-if (WeightSensitivity) shows: a light frame round the W x H, the
// cross, a thin outline at each unit's place in the analysis with a line to
// its what-if place, the unit there drawn full, over them the sweep's paths
// with a dot at each change of quadrant, and each unit's label beside it on
// its side of the cross (or in the margin with a leader line) with, left of
// the label, a ring that grows thicker with its share that keeps the
// quadrant (a thin circle at 0%, a full disc at 100%); the axis range as
// the plot writes it and the axes' names, beside the cross outside the
// W x H. A label keeps its place from one drawing to the next while that
// place stays free, so that a slider's move does not throw the labels about.
// It only draws; the what-if computes.

namespace qdv::explore {

class WeightSensitivity;

class SensitivityChart {
public:
    const output::PlotScene& scene() const { return m_scene; }
    // The colours and the font of the texts (PlotDrawing::pixelFont); a new
    // font places the axis texts and the labels afresh.
    void setStyle(const QColor& background, const QColor& text, const QFont& font);
    // Draws the what-if as it stands.
    void draw(const WeightSensitivity& whatIf);
    // The labels start afresh at the next drawing: the units are others.
    void forgetPlaces() { m_places.clear(); }

private:
    output::PlotScene m_scene;
    QFont m_font;
    std::vector<QRectF> m_places; // per unit, twips; empty where it had none
};

} // namespace qdv::explore
