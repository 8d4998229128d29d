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

#include <optional>

namespace qdv::files {

namespace {

// Runs the load and save commands from the choice of a path to the closing message. The chooser
// leaves its outcome in the shared portfolio record, which is also what a load fills and a save
// writes out. Both commands end silently when no path comes back, go through one failure routine
// that resets the caption, and announce success by signal before showing their message. The
// chooser and the save file factory can be replaced, and the constructor installs the defaults.
const QString ReadError = readErrorText();
const QString WriteError = QStringLiteral("Error writing data!");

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
    // The default captures this object and runs the dialog modally; its outcome is read from the
    // record, not from the return value of exec().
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
    // Reset first, since a chooser need only set it to true: a cancel left from an earlier command
    // would otherwise end this one too.
    m_portfolio.Cancelled = false;
    m_chooser(m_portfolio);
    // Checked before FilePath, which may still hold the path of an earlier command.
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
    // Made absolute, so that the record names the same file even if the working directory changes
    // later.
    m_portfolio.FilePath = chosen.absoluteFilePath();
    m_window.setFileCaption(chosen.fileName());
    load(m_portfolio.FilePath);
}

void FileCommands::load(const QString& path) {
    const DataFileRead result = readDataFile(path, m_portfolio);
    // The warning does not end the load, and it comes before the result is looked at: a read that
    // is both unmarked and failed shows two messages.
    if (result.unmarked) {
        ui::beep();
        ui::messageBox(unmarkedWarningLines().join(m_portfolio.CrLf), ui::Exclamation,
                       QStringLiteral("Warning"));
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

// Settles the final name first, then checks it, writes it and reports. Each return before the
// signal leaves the command without announcing a match between record and file.
void FileCommands::saveData() {
    QString path = choosePath();
    if (path.isEmpty())
        return;
    // A name typed without an extension becomes a file the dialog's "*.qdv"
    // lists again, unless something of the name as typed is there (an older
    // file saved without one, or a folder, which the checks below refuse);
    // the message, the caption and the record name that file. A file of the
    // name with ".qdv" is not replaced unasked.
    if (refusedName(path).isEmpty() && stateOf(path).kind == PathState::Kind::Missing) {
        // A name that has an extension comes back unchanged and skips this block; "plan" goes on
        // as "plan.qdv".
        if (const QString named = withDataFileExtension(path); named != path) {
            // Any answer but Yes ends the command here, before the record and the caption take the
            // new name.
            if (stateOf(named).kind == PathState::Kind::Regular &&
                ui::messageBox(
                    QDir::toNativeSeparators(named) + QStringLiteral(" already exists.") +
                        m_portfolio.CrLf + QStringLiteral("Replace it?"),
                    ui::YesNo | ui::Exclamation, QStringLiteral("Save Data")) != ui::Answer::Yes)
                return;
            path = named;
            m_portfolio.FilePath = named;
            m_window.setFileCaption(QFileInfo(named).fileName());
        }
    }

    // Asked again because the path may have changed above, and because a name refused there only
    // skipped the completion without a message.
    if (const QString refused = refusedName(path); !refused.isEmpty()) {
        fail(WriteError, refused);
        return;
    }
    std::unique_ptr<QSaveFile> file = m_saveFiles(path);
    // The save routine hands back a plain text only, so the field, the text and the reason of an
    // unstorable item travel out of the writing callback through this variable.
    std::optional<Unwritable> unwritable;
    // From the end of the writing until the new file has replaced the old
    // one: a leftover of this save can then be told from any other file.
    std::optional<SaveRecord> record;
    const QString failure = ui::saveFile(
        *file,
        [&](QSaveFile& f) {
            const WriteResult written = files::write(f, m_portfolio);
            unwritable = written.problem;
            return ui::WriteOutcome{written.ok, written.errorString};
        },
        [&](QSaveFile& f) { record.emplace(path, f.handle()); });
    // Looked at before the general failure, as it can name the field at fault; in the other order
    // the user could get only the plain error text.
    if (unwritable) {
        const QString& crlf = m_portfolio.CrLf;
        fail(WriteError, crlf + unwritable->field +
                             QStringLiteral(" cannot be stored in a data file:") + crlf +
                             unwritable->shown + crlf + unwritable->reason);
        return;
    }
    if (!failure.isEmpty()) {
        fail(WriteError, failure);
        return;
    }
    // The new file is in place by now, so the record has served its purpose and ends before the
    // leftovers are cleared. On the failure returns above it ends with the function.
    record.reset();
    removeSaveLeftovers(path);
    // Carries the name actually written, with any added extension, not the one typed.
    emit recordMatchesFile(path);
    ui::messageBox(QStringLiteral("Data successfully saved to:") + m_portfolio.CrLf + path,
                   ui::Information, QStringLiteral("File update"));
}

} // namespace qdv::files
