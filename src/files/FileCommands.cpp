// SPDX-License-Identifier: MIT
#include "files/FileCommands.h"

#include "files/DataFile.h"
#include "files/DataFileReading.h"
#include "files/FileAccess.h"
#include "files/FileWindow.h"
#include "files/Form5.h"
#include "files/SaveLeftovers.h"
#include "model/NumberFormat.h"
#include "model/Portfolio.h"
#include "ui/Dialogs.h"
#include "ui/FileWriting.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace qdv {

namespace {

const QString ReadError = QStringLiteral("Error reading data!");
const QString WriteError = QStringLiteral("Error writing data!");
const QString OldFileKept = QStringLiteral("The old file is left as it was.");

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString withOldFile(const QString& reason, bool existed) {
    return existed ? reason + QStringLiteral("\r\n") + OldFileKept : reason;
}

// The error number of a check whether this process may write at `path`,
// as its effective user; 0 when it may.
int writeAccessError(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct statvfs mount {};
    if (::statvfs(name.constData(), &mount) == 0 && (mount.f_flag & ST_RDONLY))
        return EROFS;
    return ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Why the new file could not be made. No temporary file beside the target
// means no save at all: writing into the old file in place would lose it
// when the write failed half way.
QString openFailure(const QSaveFile& file, const QString& path, bool existed) {
    const QString folder = QFileInfo(path).absolutePath();
    const files::PathState state = files::stateOf(folder);
    if (state.kind == files::PathState::Kind::Missing)
        return QStringLiteral("The folder does not exist: ") + shown(folder);
    if (state.kind != files::PathState::Kind::Folder)
        return state.kind == files::PathState::Kind::Unknown
                   ? state.error
                   : QStringLiteral("This is not a folder: ") + shown(folder);
    // A read-only mount is named as such, whatever the file's bits say.
    const int folderError = writeAccessError(folder);
    if (existed && folderError != EROFS && writeAccessError(path) == EACCES)
        return QStringLiteral("The file is read-only: ") + shown(path);
    return withOldFile(
        QStringLiteral("The folder does not accept new files (%1): %2")
            .arg(folderError != 0 ? ui::systemErrorText(folderError) : file.errorString(),
                 shown(folder)),
        existed);
}

QString notWritten(const QString& reason, const QString& path, bool existed) {
    return withOldFile(
        QStringLiteral("The file could not be written (%1): %2").arg(reason, shown(path)), existed);
}

} // namespace

FileCommands::FileCommands(Portfolio& portfolio, FileWindow& window, QObject* parent)
    : QObject(parent), m_portfolio(portfolio), m_window(window) {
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
            portfolio, [this](const QString& name) { m_window.setFileCaption(name); },
            m_window.dialogParent());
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

void FileCommands::fail(const QString& message, const QString& reason) {
    ui::beep();
    ui::messageBox(message + m_portfolio.CrLf + reason, ui::Critical, QStringLiteral("Error!"));
    m_window.setFileCaption(QStringLiteral("NO NAME"));
}

void FileCommands::loadData() {
    const QString path = choosePath();
    if (path.isEmpty())
        return;
    load(path);
}

void FileCommands::loadFile(const QString& path) {
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    m_portfolio.Cancelled = false;
    m_portfolio.FilePath = chosen.absoluteFilePath();
    m_window.setFileCaption(chosen.fileName());
    load(m_portfolio.FilePath);
}

void FileCommands::load(const QString& path) {
    const files::DataFileRead result = files::readDataFile(path, m_portfolio);
    if (result.unmarked) {
        ui::beep();
        ui::messageBox(QStringLiteral("No QDV V1.0 Win file !") + m_portfolio.CrLf +
                           QStringLiteral("Continue loading ..."),
                       ui::Exclamation, QStringLiteral("Warning"));
    }
    if (!result.ok) {
        fail(ReadError, result.reason);
        return;
    }
    emit recordMatchesFile(path);
    const QString& crlf = m_portfolio.CrLf;
    ui::messageBox(QStringLiteral("Data successfully loaded from:") + crlf + path + crlf + crlf +
                       QStringLiteral("Company / Destination:  ") + m_portfolio.CompanyDest + crlf +
                       QStringLiteral("Number of Brands/SBUs/Markets:   ") +
                       str(m_portfolio.SbuCount),
                   ui::Information, QStringLiteral("File loaded"));
}

void FileCommands::saveData() {
    QString path = choosePath();
    if (path.isEmpty())
        return;
    // A name typed without an extension becomes a file the dialog's "*.qdv"
    // lists again; the message, the caption and the record name that file.
    // A folder of that name is left to the refusal below.
    if (files::refusedName(path).isEmpty() &&
        files::stateOf(path).kind != files::PathState::Kind::Folder) {
        if (const QString named = files::withDataFileExtension(path); named != path) {
            path = named;
            m_portfolio.FilePath = named;
            m_window.setFileCaption(QFileInfo(named).fileName());
        }
    }

    if (const QString refused = files::refusedName(path); !refused.isEmpty()) {
        fail(WriteError, refused);
        return;
    }
    // Only a regular file is replaced: a save over a FIFO or a device would
    // write nothing that could be loaded again, or replace the device.
    const files::PathState old = files::stateOf(path);
    const bool existed = old.kind == files::PathState::Kind::Regular;
    if (!existed && old.kind != files::PathState::Kind::Missing) {
        fail(WriteError, files::notAFile(old, path));
        return;
    }

    std::unique_ptr<QSaveFile> file = m_saveFiles(path);
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly)) {
        fail(WriteError, openFailure(*file, path, existed));
        return;
    }
    const datafile::WriteResult written = datafile::write(*file, m_portfolio);
    if (!written.ok) {
        file->cancelWriting();
        if (written.problem) {
            const QString& crlf = m_portfolio.CrLf;
            fail(WriteError, crlf + written.problem->field +
                                 QStringLiteral(" cannot be stored in a data file:") + crlf +
                                 written.problem->shown + crlf + written.problem->reason);
        } else {
            fail(WriteError, notWritten(written.errorString, path, existed));
        }
        return;
    }
    // The new file takes the old one's permission bits. Best effort: a file
    // system without them (a memory stick) still takes the data.
    if (existed)
        file->setPermissions(old.permissions);
    // From now until the new file has replaced the old one: a leftover of
    // this save can then be told from any other file of its name.
    std::optional<files::SaveRecord> record(std::in_place, path, file->handle());
    errno = 0;
    if (!file->commit()) {
        fail(WriteError, notWritten(ui::failureReason(*file, errno), path, existed));
        return;
    }
    record.reset();
    files::removeSaveLeftovers(path);
    emit recordMatchesFile(path);
    ui::messageBox(QStringLiteral("Data successfully saved to:") + m_portfolio.CrLf + path,
                   ui::Information, QStringLiteral("File update"));
}

} // namespace qdv
