// SPDX-License-Identifier: MIT
#pragma once

#include "output/TableText.h"

#include <functional>
#include <memory>

class QSaveFile;
class QWidget;

// Copy and "Save as CSV" for a window that shows a table: the clipboard
// gets the table as tab-separated text, a file gets it as CSV, written
// atomically. It holds no table; callers hand over the texts they show.

namespace qdv::output {

class TableCommands {
public:
    // The save dialog is shown over `window`, which outlives this.
    explicit TableCommands(QWidget* window);

    // Puts the table on the clipboard as "text/plain".
    static void copy(const TextTable& table);
    // Puts the tables on the clipboard one after the other, an empty line
    // between them.
    static void copy(const QList<TextTable>& tables);

    // Asks for a file name (".csv" added when it has no extension) and
    // writes the table there. Cancel writes nothing; a failure sounds the
    // beep and says why in a message box. True when the file was written.
    bool saveCsv(const TextTable& table, const QString& suggestedName);

    // Seams. The chooser gets a caption, a filter and a suggested name and
    // returns the path chosen, empty for Cancel; the factory makes the
    // QSaveFile a save writes through.
    using SaveFileChooser =
        std::function<QString(const QString& caption, const QString& filter, const QString& name)>;
    using SaveFileFactory = std::function<std::unique_ptr<QSaveFile>(const QString& path)>;
    void setSaveFileChooser(SaveFileChooser chooser);
    void setSaveFileFactory(SaveFileFactory factory);

private:
    QWidget* m_window;
    SaveFileChooser m_chooseFile;
    SaveFileFactory m_saveFiles;
};

} // namespace qdv::output
