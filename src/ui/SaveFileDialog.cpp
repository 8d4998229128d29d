// SPDX-License-Identifier: MIT
#include "ui/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace qdv::ui {

// Runs Qt's save dialog until it is answered, with a default suffix that starts as the one of
// `name` and then follows the chosen filter.
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                       const QString& name, QString* selectedFilter) {
    QFileDialog dialog(parent, caption, QDir::currentPath(), filter);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(name).suffix());
    dialog.selectFile(name);
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& selected) {
            // "Table (*.csv)" is cut after "*." to "csv)" and before the bracket to "csv". A
            // filter without "*.", such as "All files (*)", leaves the suffix as it was.
            const int star = int(selected.indexOf(QLatin1String("*.")));
            if (star >= 0)
                dialog.setDefaultSuffix(selected.mid(star + 2).section(QLatin1Char(')'), 0, 0));
        });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

} // namespace qdv::ui
