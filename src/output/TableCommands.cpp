// SPDX-License-Identifier: MIT
#include "output/TableCommands.h"

#include "ui/Dialogs.h"
#include "ui/SaveFileDialog.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>

namespace qdv::output {

// Copies tables to the clipboard and saves them as CSV, reporting a failed save to the user. The
// constructor passes empty functions to both setters, which install the real dialog and QSaveFile
// in their place, so saveCsv() finds both set. A save runs from the chosen path through the file
// factory to writeCsvFile().
TableCommands::TableCommands(QWidget* window) : m_window(window) {
    setSaveFileChooser({});
    setSaveFileFactory({});
}

void TableCommands::setSaveFileChooser(SaveFileChooser chooser) {
    if (!chooser) {
        chooser = [this](const QString& caption, const QString& filter, const QString& name) {
            return ui::chooseSaveFile(m_window, caption, filter, name);
        };
    }
    m_chooseFile = std::move(chooser);
}

void TableCommands::setSaveFileFactory(SaveFileFactory factory) {
    if (!factory)
        factory = [](const QString& path) { return std::make_unique<QSaveFile>(path); };
    m_saveFiles = std::move(factory);
}

void TableCommands::copy(const TextTable& table) {
    copy(QList<TextTable>{table});
}

void TableCommands::copy(const QList<TextTable>& tables) {
    QStringList texts;
    for (const TextTable& table : tables)
        texts << tabSeparated(table);
    auto* data = new QMimeData;
    // Each text already ends with a line feed, so the one added by the join makes the empty line
    // between tables.
    data->setText(texts.join(QLatin1Char('\n')));
    // The clipboard takes ownership of `data`, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

bool TableCommands::saveCsv(const TextTable& table, const QString& suggestedName) {
    QString path = m_chooseFile(QStringLiteral("Save as CSV"), QStringLiteral("CSV file (*.csv)"),
                                suggestedName);
    if (path.isEmpty())
        return false;
    // "scores" becomes "scores.csv", while "scores.txt" keeps its own extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    const std::unique_ptr<QSaveFile> file = m_saveFiles(path);
    const TableFileResult result = writeCsvFile(*file, table);
    if (!result.ok) {
        ui::beep();
        ui::messageBox(QStringLiteral("Error writing the CSV file!") + QStringLiteral("\r\n") +
                           result.errorString,
                       ui::Critical, QStringLiteral("Error!"));
    }
    return result.ok;
}

} // namespace qdv::output
