// SPDX-License-Identifier: MIT
#pragma once

#include "files/RecoveryCopy.h"

#include <QObject>
#include <QPointer>
#include <QString>

// The recovery copy of the main window's analysis: written after every step
// of the analysis chain, and after the ratings grid's OK (QDV::recordChanged),
// that changed what Save Data would store, removed by
// a load or a successful save (recovery::RecoveryCopy), and, at start-up,
// the copies of instances that no longer run offered one by one.

namespace qdv {

class AnalysisCommands;
class QDV;

class RecoveryCommands : public QObject {
    Q_OBJECT
public:
    // Follows `window`'s record from now on; what it holds now is nothing
    // to keep.
    explicit RecoveryCommands(QDV& window, const QString& folder = recovery::stateFolder());
    ~RecoveryCommands() override;

    // Asks about each copy left by an instance that no longer runs, newest
    // first ("Unsaved analysis", Yes/No). Yes restores it as Load Data loads
    // a file, without Load Data's message, with the caption and file name of
    // its time, and makes it this instance's copy; the copies not yet asked
    // about then stay for the next start. No deletes it. A damaged copy is
    // moved aside with a warning. True when a copy was restored.
    bool offerStaleCopies();
    // A restored analysis is not loaded over by the file named on the
    // command line; this tells the user so.
    void keepRestoredOver(const QString& file);

    recovery::RecoveryCopy& copy() { return m_copy; }

private:
    void recordMayHaveChanged();
    bool restore(recovery::StaleCopy& copy);
    void warnDamaged(recovery::StaleCopy& copy, const QString& reason);

    QDV& m_window;
    QPointer<AnalysisCommands> m_analysis;
    recovery::RecoveryCopy m_copy;
};

} // namespace qdv
