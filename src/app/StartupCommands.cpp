// SPDX-License-Identifier: MIT
#include "app/StartupCommands.h"

#include "app/QDV.h"
#include "app/RecoveryCommands.h"
#include "files/FileCommands.h"

#include <QPointer>
#include <QTimer>

namespace qdv::app {

// Shows the main window, then leaves messages and file loading to zero timers, so that they run
// from the event loop. Recovery copies are offered first, because the result decides whether the
// named file is loaded or the user is told that it was not. The guarded pointers turn a late call
// into nothing if the window has gone.
void startUp(QDV& window, const QString& file) {
    window.load();
    window.show();
    // From here on every change of the analysis goes into a recovery copy.
    QPointer<RecoveryCommands> recovery = new RecoveryCommands(window);
    QPointer<QDV> guard(&window);
    QTimer::singleShot(0, &window, [guard, recovery, file] {
        if (!guard || !recovery)
            return;
        const bool restored = recovery->offerStaleCopies();
        if (file.isEmpty())
            return;
        if (restored)
            recovery->keepRestoredOver(file);
        else
            guard->fileCommands()->loadFile(file);
    });
}

void compareAtStart(QDV& window, const QStringList& files) {
    if (files.isEmpty())
        return;
    QPointer<QDV> guard(&window);
    QTimer::singleShot(0, &window, [guard, files] {
        if (guard)
            guard->compareFiles(files);
    });
}

} // namespace qdv::app
