// SPDX-License-Identifier: MIT
#pragma once

#include "output/LabelPlacement.h"
#include "output/PlotScene.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>

#include <array>
#include <vector>

// The charts of a comparison (Comparison), drawn as PlotScenes, one per
// mode, both redrawn at every change of the list so that a switch of the
// mode draws nothing. Movement: for each SBU a thin outline at each earlier
// place in its analysis's colour, an arrow for each step from place to
// place (a step that goes back over another between the same places bends
// aside, each the further the later, so that every year's move shows), and
// a full bubble with its label at the last place. Group: each planner's
// place as a small dot in the planner's colour, the group position as a
// bubble with its label and a cross of one standard deviation either way in
// MA and CP, its outline dashed where not all the planners place the SBU in
// its quadrant. Both: the frame, the cross, the axis texts, each label beside
// its bubble on its side of the cross (or in the margin with a leader
// line), and the legend of the analyses beside the plot, each by its name.
// It only draws; the comparison computes.

namespace qdv::explore {

class Comparison;

// The mark of analysis i in the group chart, its legend and the list: its
// colour (Comparison::colourIndex) and a shape of its own, so that two
// planners are told apart without their colours (black and dark blue): a
// disc, a square, a triangle, a diamond, a ring, a cross, a triangle upside
// down and a plus, then round again.
enum class MarkShape { Disc, Square, Triangle, Diamond, Ring, Cross, Downward, Plus };
MarkShape markShape(int analysis);
// The mark drawn in the drawing's colour centred on (x, y), reaching `size`
// twips from its centre, in strokes two pixels wide.
void drawMark(output::PlotDrawing& d, MarkShape shape, double x, double y, double size);
// A circle of dashes, each about `dash` twips long, in the drawing's colour,
// two pixels wide.
void drawDashedCircle(output::PlotDrawing& d, double x, double y, double radius, double dash);

class ComparisonChart {
public:
    const output::PlotScene& movement() const { return m_scenes[0]; }
    const output::PlotScene& group() const { return m_scenes[1]; }
    // The colours and the font of the texts (PlotDrawing::pixelFont); a new
    // font places the axis texts afresh. Nothing is drawn before the first
    // call.
    void setStyle(const QColor& background, const QColor& text, const QFont& font);
    bool styled() const { return m_styled; }
    void draw(const Comparison& comparison);

private:
    void drawMovement(const Comparison& c, output::PlotDrawing& d, const QColor& text);
    void drawGroup(const Comparison& c, output::PlotDrawing& d, const QColor& text);
    void drawLegend(const Comparison& c, output::PlotDrawing& d, const QColor& text, bool marks);
    void drawLabels(output::PlotDrawing& d, const output::PlotScene& chart, const QColor& text,
                    const std::vector<output::LabelledBubble>& bubbles);
    // The size of the marks, from the size of the texts: as large beside a
    // label at every scale.
    double markSize() const;

    std::array<output::PlotScene, 2> m_scenes; // Movement, Group
    QFont m_font;
    bool m_styled = false;
    // The legend's names as shown, by name and room, for the font set.
    QHash<QString, QString> m_shownNames;
};

} // namespace qdv::explore
