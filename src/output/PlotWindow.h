// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QString>

class QWidget;

// What the plot, print and export commands need of the window that shows
// the plot, and no more: its surface (with the scene and the axis texts),
// the size the plot is laid out on, the part of the surface it shows, its
// caption, and a parent for the dialogs they open.

namespace qdv::output {

class PlotSurface;

class PlotWindow {
public:
    // The drawing surface; its scene holds the marks and axis texts, which
    // the window's label controls show.
    virtual PlotSurface& plotSurface() = 0;
    // W and H of the plot in twips: the window's outer size.
    virtual QSize outerSizeTwips() const = 0;
    // The part of the surface the window shows, in logical pixels: the
    // picture that is printed and exported.
    virtual QSize shownPlotSize() const = 0;
    // The window's caption, the title of an exported document.
    virtual QString caption() const = 0;
    // The window the legend and the file dialogs belong to.
    virtual QWidget* dialogParent() = 0;

protected:
    ~PlotWindow() = default;
};

} // namespace qdv::output
