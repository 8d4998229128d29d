// SPDX-License-Identifier: MIT
#pragma once

#include "app/QDV.h"
#include "model/Portfolio.h"
#include "output/OutputCommands.h"
#include "output/PlotSurfaceWidget.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <vector>

// A main window as its load handler leaves it (cleared surface with the
// cross), without the About box, and helpers to read the retained drawing.

namespace qdv::test {

struct Sbu {
    const char* label;
    double cp, ma, imp;
};

class PlotFixture : public ::testing::Test {
protected:
    PlotFixture();

    void setSbus(const std::vector<Sbu>& sbus, const QString& company = QStringLiteral("Acme"));
    // One plot with the overlay question answered.
    void plotAnswering(ui::Answer answer);
    output::OutputCommands& output() { return *window.outputCommands(); }
    const QImage& surfaceImage() const { return window.surface()->image(); }

    // Twips of the surface to its pixels.
    static int px(double twips) { return int(twips / 15.0); }

    ScriptedDialogs dialogs;
    Portfolio portfolio;
    app::QDV window{portfolio};
};

// Bounding box of the pixels of exactly this colour inside the region.
QRect colourBounds(const QImage& image, const QColor& colour, const QRect& region);
QRect colourBounds(const QImage& image, const QColor& colour);

} // namespace qdv::test
