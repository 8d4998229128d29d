// SPDX-License-Identifier: MIT
#include "ui/OpenFilesDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace qdv::ui {

namespace {

// Qt's dialog lists no FIFO, socket or device and drops such a name from
// what it hands back, and refuses a link to nothing (or a loop of links)
// with a box of its own. Here every name chosen comes back, so that the
// caller reads or refuses each with its reason.
class OpenFilesDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        const bool allNamed =
            !files.isEmpty() && std::all_of(files.begin(), files.end(), [](const QString& f) {
                const QFileInfo info(f);
                return (info.exists() || info.isSymLink()) && !info.isDir();
            });
        // A folder typed or a name of nothing: the dialog's own answer.
        if (!allNamed) {
            QFileDialog::accept();
            return;
        }
        QDialog::accept();
    }
};

QStringList choose(QWidget* parent, const QString& caption, const QString& filter,
                   const QString& folder, QFileDialog::FileMode mode) {
    OpenFilesDialog dialog(parent, caption, folder.isEmpty() ? QDir::currentPath() : folder,
                           filter);
    dialog.setObjectName(QStringLiteral("OpenFilesDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    // FIFOs, devices and links to nothing are listed, and kept when chosen.
    dialog.setFilter(dialog.filter() | QDir::System);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

QStringList chooseOpenFiles(QWidget* parent, const QString& caption, const QString& filter,
                            const QString& folder) {
    return choose(parent, caption, filter, folder, QFileDialog::ExistingFiles);
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& filter,
                       const QString& folder) {
    return choose(parent, caption, filter, folder, QFileDialog::ExistingFile).value(0);
}

} // namespace qdv::ui
