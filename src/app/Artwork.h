#pragma once

#include <QIcon>
#include <QPixmap>

// Pictures the program draws itself, so it ships no image files.

namespace qdv::art {

// Four quadrants with a circle in each: the window icon.
QIcon windowIcon();
QPixmap quadrantsPixmap(int size);
// A round face; smiling when `smile`, else with a straight mouth.
QPixmap facePixmap(int size, bool smile);
// A small bubble chart for the About box.
QPixmap bubbleChartPixmap(QSize size);

} // namespace qdv::art
