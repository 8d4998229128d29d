#include "files/FileCommands.h"

#include "app/QDV.h"
#include "files/DataFile.h"
#include "files/Form5.h"
#include "model/NumberFormat.h"
#include "model/Portfolio.h"
#include "ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qdv {

namespace {

const QString ReadError = QStringLiteral("Error reading data!");
const QString WriteError = QStringLiteral("Error writing data!");

// A name that still holds a wildcard (the pattern "*.qdv" left in the name
// box) names no file, even where the file system would accept it.
bool namesNoFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() || name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

FileCommands::FileCommands(Portfolio& portfolio, QDV& window)
    : QObject(&window), m_portfolio(portfolio), m_window(window) {
    setFileChooser({});
    setSaveFileFactory({});
}

FileCommands::~FileCommands() = default;

void FileCommands::setFileChooser(FileChooser chooser) {
    if (chooser) {
        m_chooser = std::move(chooser);
        return;
    }
    m_chooser = [this](Portfolio& portfolio) {
        Form5 dialog(
            portfolio, [this](const QString& name) { m_window.setFileCaption(name); }, &m_window);
        dialog.exec();
    };
}

void FileCommands::setSaveFileFactory(SaveFileFactory factory) {
    if (factory)
        m_saveFiles = std::move(factory);
    else
        m_saveFiles = [](const QString& path) { return std::make_unique<QSaveFile>(path); };
}

QString FileCommands::choosePath() {
    m_portfolio.Cancelled = false;
    m_chooser(m_portfolio);
    if (m_portfolio.Cancelled)
        return QString();
    return m_portfolio.FilePath;
}

void FileCommands::fail(const QString& message) {
    ui::beep();
    ui::messageBox(message, ui::Critical, QStringLiteral("Error!"));
    m_window.setFileCaption(QStringLiteral("NO NAME"));
}

void FileCommands::loadData() {
    const QString path = choosePath();
    if (path.isEmpty())
        return;
    readFile(path);
}

void FileCommands::loadFile(const QString& path) {
    if (path.isEmpty())
        return;
    m_portfolio.Cancelled = false;
    m_portfolio.FilePath = path;
    m_window.setFileCaption(QFileInfo(path).fileName());
    readFile(path);
}

void FileCommands::readFile(const QString& path) {
    QFile file(path);
    if (namesNoFile(path) || !file.open(QIODevice::ReadOnly)) {
        fail(ReadError);
        return;
    }
    const datafile::ReadResult result = datafile::read(file, m_portfolio);
    file.close();
    if (result.firstItemRead && !result.marked) {
        ui::beep();
        ui::messageBox(QStringLiteral("No QDV V1.0 Win file !") + m_portfolio.CrLf +
                           QStringLiteral("Continue loading ..."),
                       ui::Exclamation, QStringLiteral("Warning"));
    }
    if (!result.ok) {
        fail(ReadError);
        return;
    }
    const QString& crlf = m_portfolio.CrLf;
    ui::messageBox(QStringLiteral("Data successfully loaded from:") + crlf + path + crlf + crlf +
                       QStringLiteral("Company / Destination:  ") + m_portfolio.CompanyDest + crlf +
                       QStringLiteral("Number of Brands/SBUs/Markets:   ") +
                       str(m_portfolio.SbuCount),
                   ui::Information, QStringLiteral("File loaded"));
}

void FileCommands::saveData() {
    const QString path = choosePath();
    if (path.isEmpty())
        return;

    const datafile::EncodeResult encoded = datafile::encode(m_portfolio);
    if (encoded.problem) {
        const QString& crlf = m_portfolio.CrLf;
        fail(WriteError + crlf + crlf + encoded.problem->field +
             QStringLiteral(" cannot be stored in a data file:") + crlf + encoded.problem->shown +
             crlf + encoded.problem->reason);
        return;
    }
    if (namesNoFile(path)) {
        fail(WriteError);
        return;
    }
    std::unique_ptr<QSaveFile> file = m_saveFiles(path);
    // In a folder where no new file can be made beside it, an existing file
    // that may be written is still written in place rather than refused.
    file->setDirectWriteFallback(true);
    if (!file->open(QIODevice::WriteOnly)) {
        fail(WriteError);
        return;
    }
    const bool written = file->write(encoded.bytes) == encoded.bytes.size() && file->flush();
    if (!written) {
        file->cancelWriting(); // the old file stays as it was
        fail(WriteError);
        return;
    }
    if (!file->commit()) {
        fail(WriteError);
        return;
    }
    ui::messageBox(QStringLiteral("Data successfully saved to:") + m_portfolio.CrLf + path,
                   ui::Information, QStringLiteral("File update"));
}

} // namespace qdv
