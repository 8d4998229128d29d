// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

// What the Load Data and Save Data commands need of the main window: its
// caption, which names the current data file, and a parent for the file
// selection dialog.

namespace qdv::files {

class FileWindow {
public:
    virtual ~FileWindow() = default;

    // "Quadrivel V 1.01 for Windows - [" + name in capitals + "]".
    virtual void setFileCaption(const QString& name) = 0;
    virtual QWidget* dialogParent() = 0;
};

} // namespace qdv::files
