// SPDX-License-Identifier: MIT
#pragma once

#include "app/RecoveryDialog.h"
#include "files/RecoveryCopy.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

// The recovery copy of the main window's analysis: written after every step
// of the analysis chain, and after the ratings grid's OK (QDV::recordChanged),
// that changed what Save Data would store, removed by
// a load or a successful save (files::RecoveryCopy), and, at start-up,
// the copies of instances that no longer run offered: one with a question,
// several in one window (RecoveryDialog). Where no copy can be kept, the
// user is told once, with the system's reason, and works on.

namespace qdv::flow {
class AnalysisCommands;
}

namespace qdv::app {

class QDV;

class RecoveryCommands : public QObject {
    Q_OBJECT
public:
    // Follows `window`'s record from now on; what it holds now is nothing
    // to keep.
    explicit RecoveryCommands(QDV& window, const QString& folder = files::stateFolder());
    ~RecoveryCommands() override;

    // Offers the copies left by instances that no longer run. A single one
    // is asked about ("Unsaved analysis", Yes/No): Yes restores it, No
    // deletes it. Several are shown in one window, newest first, to restore
    // one, discard the ones chosen, or keep them all for the next start. A
    // restore is done as Load Data loads a file, without Load Data's
    // message, with the file name of its time and the caption Load Data
    // gives that file, and makes the copy this instance's own; a line then
    // says what the analysis holds and what comes next. The copies not
    // restored or discarded stay for the next start. A damaged copy is moved
    // aside with a warning. True when a copy was restored.
    bool offerStaleCopies();
    // A restored analysis is not loaded over by the file named on the
    // command line; this tells the user so.
    void keepRestoredOver(const QString& file);

    // Replaces the window of several copies for tests: given the copies as
    // the window lists them, what the user chose. An empty function
    // restores the window.
    using CopiesChooser =
        std::function<RecoveryDialog::Choice(const std::vector<RecoveryDialog::Entry>&)>;
    void setCopiesChooser(CopiesChooser chooser);

    files::RecoveryCopy& copy() { return m_copy; }

private:
    void recordMayHaveChanged();
    bool restore(files::StaleCopy& copy);
    // One warning for all the damaged copies, each moved aside.
    void warnDamaged(const std::vector<files::StaleCopy*>& copies);
    void warnDamaged(files::StaleCopy& copy, const QString& reason);
    // Once in the program's run: no copy can be kept, and why.
    void tellNotKept(const QString& reason);

    QDV& m_window;
    QPointer<flow::AnalysisCommands> m_analysis;
    files::RecoveryCopy m_copy;
    CopiesChooser m_chooser;
    bool m_toldNotKept = false;
};

} // namespace qdv::app
