// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>

// Pictures the program draws itself, so it ships no image files. Each is
// drawn for a device pixel ratio: `size` logical pixels, size x ratio
// device pixels, as sharp as the text on a screen of that ratio.

namespace qdv::app {

// Four quadrants with a circle in each: the window icon, drawn afresh at
// whatever size and pixel ratio it is asked for.
QIcon windowIcon();
QPixmap quadrantsPixmap(int size, qreal ratio = 1.0);
// A round face; smiling when `smile`, else with a straight mouth.
QPixmap facePixmap(int size, bool smile, qreal ratio = 1.0);
// A small bubble chart for the About box.
QPixmap bubbleChartPixmap(QSize size, qreal ratio = 1.0);

} // namespace qdv::app
