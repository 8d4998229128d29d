#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSaveFile;

// The "&Load Data" and "&Save Data" commands: the file selection dialog,
// then reading or writing the data file with their messages.
// A load takes over the file's analysis only when the whole file was read;
// a save replaces the old file only once the new one is completely written.

namespace qdv {

struct Portfolio;
class QDV;

class FileCommands : public QObject {
    Q_OBJECT
public:
    // Shows the file selection and leaves its outcome in the record:
    // FilePath, or Cancelled set to true.
    using FileChooser = std::function<void(Portfolio&)>;
    // The file a save writes to; committed only after the whole file is in.
    using SaveFileFactory = std::function<std::unique_ptr<QSaveFile>(const QString& path)>;

    FileCommands(Portfolio& portfolio, QDV& window);
    ~FileCommands() override;

    void loadData();
    void saveData();

    // Load Data for a path chosen elsewhere (the command line): the caption
    // and FilePath as the file selection would leave them, then the same
    // reading with the same messages.
    void loadFile(const QString& path);

    // Replacements for tests; an empty function restores the default
    // (the dialog Form5, a QSaveFile on the path).
    void setFileChooser(FileChooser chooser);
    void setSaveFileFactory(SaveFileFactory factory);

private:
    // Cancelled reset, the chooser shown; the path to use, or empty when the
    // command ends without a message.
    QString choosePath();
    void readFile(const QString& path);
    void fail(const QString& message);

    Portfolio& m_portfolio;
    QDV& m_window;
    FileChooser m_chooser;
    SaveFileFactory m_saveFiles;
};

} // namespace qdv
