// SPDX-License-Identifier: MIT
#include "app/RecoveryCommands.h"

#include "app/NextStep.h"
#include "app/QDV.h"
#include "files/FileCommands.h"
#include "flow/AnalysisCommands.h"
#include "model/NumberFormat.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace qdv::app {

using files::FileCommands;

namespace {

// Keeps a recovery copy in step with the window's record and, at start-up, offers the copies that
// ended instances left. Analysis steps and the window's change signal both lead to
// recordMayHaveChanged, which hands the record to m_copy, while a record that matches a file goes
// to markSaved. offerStaleCopies first sets damaged copies aside, then asks about the whole ones.
// The one chosen is read into the window's own Portfolio by restore, and only then does m_copy
// adopt it.
const QString Title = QStringLiteral("Unsaved analysis");

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

RecoveryCommands::RecoveryCommands(QDV& window, const QString& folder)
    : QObject(&window), m_window(window), m_analysis(window.analysisCommands()), m_copy(folder) {
    setCopiesChooser({});
    // From the copy's own thread as well: told from the event loop.
    m_copy.setAlert([this](const QString& reason) {
        // With this as the context object, Qt runs the call in this object's thread and drops it
        // if the object is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, reason] { tellNotKept(reason); }, Qt::QueuedConnection);
    });
    m_copy.markSaved(m_window.portfolio(), QString());
    m_analysis->setStepListener([this] { recordMayHaveChanged(); });
    connect(&window, &QDV::recordChanged, this, &RecoveryCommands::recordMayHaveChanged);
    connect(window.fileCommands(), &FileCommands::recordMatchesFile, this,
            [this](const QString& path) { m_copy.markSaved(m_window.portfolio(), path); });
}

// The window is the QObject parent, so this may run while the window itself is being destroyed and
// its QDV part is already gone. Nothing here may use m_window.
RecoveryCommands::~RecoveryCommands() {
    // The alert captures this, and m_copy is destroyed only after this body, so the alert is
    // cleared while the object is still whole.
    m_copy.setAlert({});
    // The QPointer is null if the analysis commands went first. Otherwise they must drop the
    // listener, which captures this.
    if (m_analysis)
        m_analysis->setStepListener({});
}

// The constructor calls this with an empty function, so m_chooser can be called without a check
// from then on.
void RecoveryCommands::setCopiesChooser(CopiesChooser chooser) {
    if (!chooser) {
        chooser = [this](const std::vector<RecoveryDialog::Entry>& entries) {
            RecoveryDialog dialog(entries, &m_window);
            dialog.exec();
            return dialog.choice();
        };
    }
    m_chooser = std::move(chooser);
}

// Runs after each step and each recordChanged without looking for a difference itself.
void RecoveryCommands::recordMayHaveChanged() {
    m_copy.recordChanged(m_window.portfolio(), m_window.windowTitle());
}

void RecoveryCommands::tellNotKept(const QString& reason) {
    if (m_toldNotKept)
        return;
    // Set before the box opens, since alerts already queued could be delivered while it is up and
    // would otherwise open a second one.
    m_toldNotKept = true;
    ui::beep();
    ui::messageBox(QStringLiteral("Unsaved work cannot be kept for recovery: ") + reason,
                   ui::Exclamation, Title);
}

bool RecoveryCommands::offerStaleCopies() {
    std::vector<files::StaleCopy> copies = files::staleCopies(m_copy.folder());
    // These point into copies, which must not grow or shrink while they are in use.
    std::vector<files::StaleCopy*> damaged;
    for (files::StaleCopy& copy : copies)
        if (copy.damaged())
            damaged.push_back(&copy);
    warnDamaged(damaged);
    // Keeps the order of the undamaged copies. With A, a damaged B and C, whole holds A at 0 and C
    // at 1, and these are the numbers the chooser answers with.
    std::vector<files::StaleCopy> whole;
    for (files::StaleCopy& copy : copies)
        if (!copy.damaged())
            whole.push_back(std::move(copy));
    if (whole.empty())
        return false;
    if (whole.size() == 1) {
        files::StaleCopy& copy = whole.front();
        // The date is no number of the analysis: it is shown as the user's
        // locale writes dates.
        const QString changed =
            QLocale::system().toString(copy.stamp().changed.toLocalTime(), QLocale::ShortFormat);
        const QString question = QStringLiteral("An analysis of ") + copy.companyName() +
                                 QStringLiteral(" (") +
                                 format(copy.sbuCount(), QStringLiteral("0")) +
                                 QStringLiteral(" SBUs), last changed on ") + changed +
                                 QStringLiteral(", was not saved.") + m_window.portfolio().CrLf +
                                 QStringLiteral("Restore it?");
        // Every answer other than Yes falls through to the discard below.
        if (ui::messageBox(question, ui::YesNoQuestion, Title) == ui::Answer::Yes)
            return restore(copy);
        copy.discard();
        return false;
    }
    std::vector<RecoveryDialog::Entry> entries;
    for (const files::StaleCopy& copy : whole)
        entries.push_back({copy.companyName(), copy.sbuCount(), copy.stamp().changed});
    const RecoveryDialog::Choice choice = m_chooser(entries);
    // The chooser can be replaced, so its numbers are checked, and the copy to restore is not
    // discarded even if it is listed. With three copies, restore 1 and discard 0, 1 and 5, only
    // copy 0 is discarded. Nothing is erased from whole, so restore still names the right copy.
    for (int i : choice.discard)
        if (i >= 0 && i < int(whole.size()) && i != choice.restore)
            whole[std::size_t(i)].discard();
    if (choice.restore < 0 || choice.restore >= int(whole.size()))
        return false;
    return restore(whole[std::size_t(choice.restore)]);
}

// Gives false after a warning when the analysis cannot be read. The file path, the caption and the
// adoption follow only a successful read.
bool RecoveryCommands::restore(files::StaleCopy& copy) {
    Portfolio& record = m_window.portfolio();
    record.Cancelled = false; // as Load Data does before its file
    if (!copy.restoreInto(record)) {
        warnDamaged(copy, QStringLiteral("Its analysis cannot be read."));
        return false;
    }
    // The caption Load Data gives the file, never the copy's own text.
    const QString source = copy.stamp().source;
    // An empty source clears the path but leaves the window's caption as it is.
    record.FilePath = source;
    if (!source.isEmpty())
        m_window.setFileCaption(QFileInfo(source).fileName());
    // Taken by value before the copy is moved into adopt, because the closing message still needs
    // it.
    const std::optional<files::StepsDone> done = copy.stamp().done;
    m_copy.adopt(std::move(copy));
    ui::messageBox(nextStepLine(record, done), ui::Information, Title);
    return true;
}

namespace {

// Where a damaged copy is, why it cannot be restored and where it is kept;
// the copy is moved aside.
QString damagedLines(files::StaleCopy& copy, const QString& reason, const QString& crlf) {
    // Read before the move, so the message can name the old place as well as the new one.
    const QString path = copy.path();
    const QString kept = copy.moveAside();
    return shown(path) + crlf + reason + crlf + crlf +
           (kept.isEmpty() ? QStringLiteral("It could not be moved aside and is left where it is.")
                           : QStringLiteral("It is kept as:") + crlf + shown(kept));
}

} // namespace

// Serves a lone damaged copy, and also restore, for a copy that did not count as damaged but could
// not be read.
void RecoveryCommands::warnDamaged(files::StaleCopy& copy, const QString& reason) {
    const QString& crlf = m_window.portfolio().CrLf;
    const QString lines = damagedLines(copy, reason, crlf);
    ui::beep();
    ui::messageBox(QStringLiteral("A recovery copy of an unsaved analysis is damaged and "
                                  "cannot be restored:") +
                       crlf + lines,
                   ui::Exclamation, Title);
}

void RecoveryCommands::warnDamaged(const std::vector<files::StaleCopy*>& copies) {
    // One copy gets the singular wording of the other overload, and none shows no box.
    if (copies.size() == 1)
        warnDamaged(*copies.front(), copies.front()->reason());
    if (copies.size() <= 1)
        return;
    // One box however many there are: the user reads them once, then works.
    const QString& crlf = m_window.portfolio().CrLf;
    QString text = format(double(copies.size()), QStringLiteral("0")) +
                   QStringLiteral(" recovery copies of unsaved analyses are damaged and cannot "
                                  "be restored:");
    // Each call moves its copy aside while the text is built, so every move has been tried before
    // the box opens.
    for (files::StaleCopy* copy : copies)
        text += crlf + crlf + damagedLines(*copy, copy->reason(), crlf);
    ui::beep();
    ui::messageBox(text, ui::Exclamation, Title);
}

// Only shows the message; it is the caller that leaves the file unloaded.
void RecoveryCommands::keepRestoredOver(const QString& file) {
    const QString& crlf = m_window.portfolio().CrLf;
    ui::messageBox(QStringLiteral("The restored analysis is not saved yet, so the file") + crlf +
                       shown(file) + crlf + QStringLiteral("was not loaded over it.") + crlf +
                       crlf +
                       QStringLiteral("Save it with Save Data, then load the file with Load Data."),
                   ui::Information, Title);
}

} // namespace qdv::app
