// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace qdv::files {
class FolderEntriesView;
}

// Helpers for tests that show real windows: showing one as a user gets it,
// walking its Tab chain, and the windows a test leaves open.

namespace qdv::test {

// Shows a window without modality and waits until it is the active window.
bool showActive(QWidget& window);

// Object names of the widgets Tab reaches from `start`, `steps` presses.
QStringList tabChain(QWidget& window, QWidget* start, int steps);

// Object names of all named children, for presence checks.
QStringList childNames(const QObject& parent);

// Visible top-level windows, once the deletions already asked for are done.
QList<QWidget*> visibleTopLevelWindows();
int visibleTopLevels();

// Moves slider HScroll1_<row> of a row dialog to `value` by keyboard, from
// its lowest position up.
void slide(QWidget& dialog, int row, int value);

// Types `texts` over the text boxes Text1, Text2, ... of a dialog.
void typeRows(QWidget& dialog, const QStringList& texts);

// Clicks the entry of a folder or file list that reads `text`, twice for a
// double click, once the list holds its whole folder. Fails the test when no
// entry reads so.
void clickEntry(files::FolderEntriesView* list, const QString& text, bool twice = false);

// How a window is named in a failure: its class, object name and caption.
QString describeWindow(const QWidget& window);

// Hides every visible top-level window (a dialog is rejected, a window
// meant to go on close is deleted) and says which they were, so that the
// next test starts with none.
QStringList endLeftOpenWindows();

} // namespace qdv::test
