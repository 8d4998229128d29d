// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSaveFile;

// The "&Load Data" and "&Save Data" commands: the file selection dialog,
// then reading or writing the data file with their messages.
// A load takes over the file's analysis only when the whole file was read;
// a save replaces the old file only once the new one is completely written,
// and never writes into the old file itself; a successful save removes what
// a cut-off save of the same file left (files/SaveLeftovers.h). A failure
// names its reason on the line after "Error reading data!" or "Error
// writing data!".

namespace qdv {
struct Portfolio;
}

namespace qdv::files {

class FileWindow;

class FileCommands : public QObject {
    Q_OBJECT
public:
    // Shows the file selection and leaves its outcome in the record:
    // FilePath, or Cancelled set to true.
    using FileChooser = std::function<void(Portfolio&)>;
    // The file a save writes to; committed only after the whole file is in.
    using SaveFileFactory = std::function<std::unique_ptr<QSaveFile>(const QString& path)>;

    FileCommands(Portfolio& portfolio, FileWindow& window, QObject* parent = nullptr);
    ~FileCommands() override;

    void loadData();
    void saveData();
    // What Load Data does once `path` is chosen, without the chooser: the
    // record's FilePath and the caption are set as the chooser sets them.
    void loadFile(const QString& path);

    // Replacements for tests; an empty function restores the default
    // (the dialog Form5, a QSaveFile on the path).
    void setFileChooser(FileChooser chooser);
    void setSaveFileFactory(SaveFileFactory factory);

signals:
    // The record now holds exactly the analysis of the file at `path`: a
    // load or a save succeeded. Sent before the success message is shown.
    void recordMatchesFile(const QString& path);

private:
    // Cancelled reset, the chooser shown; the path to use, or empty when the
    // command ends without a message.
    QString choosePath();
    void load(const QString& path);
    // "Error reading data!" or "Error writing data!", then the reason.
    void fail(const QString& message, const QString& reason);

    Portfolio& m_portfolio;
    FileWindow& m_window;
    FileChooser m_chooser;
    SaveFileFactory m_saveFiles;
};

} // namespace qdv::files
