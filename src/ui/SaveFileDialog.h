// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace qdv::ui {

// Asks for the name of a file to write, in Qt's own save dialog (object name
// "SaveFileDialog") over `parent`, starting in the working folder with
// `name` suggested. A name typed without extension gets the chosen filter's.
// Returns the path, empty for Cancel, and the filter chosen in
// `selectedFilter` where one is given.
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                       const QString& name, QString* selectedFilter = nullptr);

} // namespace qdv::ui
