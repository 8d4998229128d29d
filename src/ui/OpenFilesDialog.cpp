// SPDX-License-Identifier: MIT
#include "ui/OpenFilesDialog.h"

#include <QDir>
#include <QFileDialog>

namespace qdv::ui {

// Runs a Qt file dialog, modal until it is answered, and hands back its selection; exec returns
// before the list is read, so a cancelled dialog yields an empty list.
QStringList chooseOpenFiles(QWidget* parent, const QString& caption, const QString& filter,
                            const QString& folder) {
    QFileDialog dialog(parent, caption, folder.isEmpty() ? QDir::currentPath() : folder, filter);
    dialog.setObjectName(QStringLiteral("OpenFilesDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace qdv::ui
