// SPDX-License-Identifier: MIT
#include "app/RecoveryCommands.h"

#include "app/QDV.h"
#include "files/FileCommands.h"
#include "flow/AnalysisCommands.h"
#include "model/NumberFormat.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QLocale>

namespace qdv {

namespace {

const QString Title = QStringLiteral("Unsaved analysis");

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

RecoveryCommands::RecoveryCommands(QDV& window, const QString& folder)
    : QObject(&window), m_window(window), m_analysis(window.analysisCommands()), m_copy(folder) {
    m_copy.markSaved(m_window.portfolio(), QString());
    m_analysis->setStepListener([this] { recordMayHaveChanged(); });
    connect(&window, &QDV::recordChanged, this, &RecoveryCommands::recordMayHaveChanged);
    connect(window.fileCommands(), &FileCommands::recordMatchesFile, this,
            [this](const QString& path) { m_copy.markSaved(m_window.portfolio(), path); });
}

RecoveryCommands::~RecoveryCommands() {
    if (m_analysis)
        m_analysis->setStepListener({});
}

void RecoveryCommands::recordMayHaveChanged() {
    m_copy.recordChanged(m_window.portfolio(), m_window.windowTitle());
}

bool RecoveryCommands::offerStaleCopies() {
    std::vector<recovery::StaleCopy> copies = recovery::staleCopies(m_copy.folder());
    const QString& crlf = m_window.portfolio().CrLf;
    for (recovery::StaleCopy& copy : copies) {
        if (copy.damaged()) {
            warnDamaged(copy, copy.reason());
            continue;
        }
        // The date is no number of the analysis: it is shown as the user's
        // locale writes dates.
        const QString changed =
            QLocale::system().toString(copy.stamp().changed.toLocalTime(), QLocale::ShortFormat);
        const QString question =
            QStringLiteral("An analysis of ") + copy.companyName() + QStringLiteral(" (") +
            format(copy.sbuCount(), QStringLiteral("0")) +
            QStringLiteral(" SBUs), last changed on ") + changed +
            QStringLiteral(", was not saved.") + crlf + QStringLiteral("Restore it?");
        if (ui::messageBox(question, ui::YesNoQuestion, Title) == ui::Answer::Yes) {
            if (restore(copy))
                return true;
            continue;
        }
        copy.discard();
    }
    return false;
}

bool RecoveryCommands::restore(recovery::StaleCopy& copy) {
    Portfolio& record = m_window.portfolio();
    record.Cancelled = false; // as Load Data does before its file
    if (!copy.restoreInto(record)) {
        warnDamaged(copy, QStringLiteral("Its analysis cannot be read."));
        return false;
    }
    record.FilePath = copy.stamp().source;
    m_window.setWindowTitle(copy.stamp().caption);
    m_copy.adopt(std::move(copy));
    return true;
}

void RecoveryCommands::warnDamaged(recovery::StaleCopy& copy, const QString& reason) {
    const QString& crlf = m_window.portfolio().CrLf;
    const QString path = copy.path();
    const QString kept = copy.moveAside();
    ui::beep();
    ui::messageBox(QStringLiteral("A recovery copy of an unsaved analysis is damaged and "
                                  "cannot be restored:") +
                       crlf + shown(path) + crlf + reason + crlf + crlf +
                       (kept.isEmpty() ? QStringLiteral("It could not be moved aside and is left "
                                                        "where it is.")
                                       : QStringLiteral("It is kept as:") + crlf + shown(kept)),
                   ui::Exclamation, Title);
}

void RecoveryCommands::keepRestoredOver(const QString& file) {
    const QString& crlf = m_window.portfolio().CrLf;
    ui::messageBox(QStringLiteral("The restored analysis is not saved yet, so the file") + crlf +
                       shown(file) + crlf + QStringLiteral("was not loaded over it.") + crlf +
                       crlf +
                       QStringLiteral("Save it with Save Data, then load the file with Load Data."),
                   ui::Information, Title);
}

} // namespace qdv
