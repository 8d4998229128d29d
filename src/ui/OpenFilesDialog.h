// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace qdv::ui {

// Asks for one or more existing files to read, in Qt's own open dialog
// (object name "OpenFilesDialog") over `parent`, starting in `folder` (the
// working folder when empty), showing the files of `filter`. Returns the
// paths in the order the dialog gives them, empty for Cancel.
QStringList chooseOpenFiles(QWidget* parent, const QString& caption, const QString& filter,
                            const QString& folder = QString());
// The same for one file; empty for Cancel.
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& filter,
                       const QString& folder = QString());

} // namespace qdv::ui
