// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The program's start: the main window's load handler (the About box first),
// the window shown, the recovery copies of analyses that instances no longer
// running left unsaved offered (RecoveryCommands), then the data file named
// on the command line, if any, loaded as Load Data loads it. A file that
// cannot be read gives Load Data's error and the program goes on; a restored
// analysis is not loaded over.

namespace qdv::app {

class QDV;

// `file` is absolute, or empty for none. The file is loaded from the event
// loop, once the main window is on the screen beneath the messages.
void startUp(QDV& window, const QString& file);

// After startUp: the data files named after --compare, opened in the compare
// window from the event loop, once the main window is on the screen. Nothing
// for an empty list.
void compareAtStart(QDV& window, const QStringList& files);

} // namespace qdv::app
