// SPDX-License-Identifier: MIT
#include "support/Windows.h"

#include "files/FileListWidgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace qdv::test {

// Drives real widgets with Qt's test events and takes stock of the windows a test shows. The
// keyboard helpers depend on focus, which Qt gives only inside the active window, so a window
// should be made active first. Helpers that look up a widget or an entry record a test failure
// when it is missing. The window helpers share one list of visible top-level windows, which is
// taken after pending deletions have run.
bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QStringList tabChain(QWidget& window, QWidget* start, int steps) {
    QStringList names;
    start->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < steps; ++i) {
        QWidget* focus = QApplication::focusWidget();
        // With no focus widget the key goes to the window itself, so the result still gets one
        // name per press; the start widget is not listed first.
        QTest::keyClick(focus ? focus : &window, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        names << (focus ? focus->objectName() : QStringLiteral("(none)"));
    }
    return names;
}

void clickEntry(files::FolderEntriesView* list, const QString& text, bool twice) {
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_NE(list, nullptr);
    // The folder is read on a worker thread; the model alone does not wait.
    list->waitForReading();
    QAbstractItemModel* rows = list->model();
    const QModelIndexList found =
        rows->match(rows->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // A double click is a click and a second press at the same spot.
    const QPoint at = list->visualRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QStringList childNames(const QObject& parent) {
    QStringList names;
    for (const QObject* child : parent.findChildren<QObject*>())
        if (!child->objectName().isEmpty())
            names << child->objectName();
    return names;
}

QList<QWidget*> visibleTopLevelWindows() {
    // deleteLater only posts an event, so without this a window already given up would still be
    // listed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QWidget*> visible;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            visible << w;
    return visible;
}

int visibleTopLevels() {
    return int(visibleTopLevelWindows().size());
}

QString describeWindow(const QWidget& window) {
    QString text = QLatin1String(window.metaObject()->className());
    if (!window.objectName().isEmpty() && window.objectName() != text)
        text += QLatin1Char(' ') + window.objectName();
    if (!window.windowTitle().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(window.windowTitle());
    return text;
}

QStringList endLeftOpenWindows() {
    QStringList ended;
    for (QWidget* w : visibleTopLevelWindows()) {
        ended << describeWindow(*w);
        // Only hidden, not closed: a close may ask a question or be refused,
        // and a rejected dialog would run the handlers of a test that is gone.
        w->hide();
        // Hiding does not trigger WA_DeleteOnClose, so the deletion is asked for here. It is
        // deferred and runs after the loop.
        if (w->testAttribute(Qt::WA_DeleteOnClose))
            w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ended;
}

void slide(QWidget& dialog, int row, int value) {
    const QString name = QStringLiteral("HScroll1_%1").arg(row);
    auto* s = dialog.findChild<QScrollBar*>(name);
    if (!s) {
        ADD_FAILURE() << "no slider " << name.toStdString();
        return;
    }
    s->setFocus();
    // Home gives a known start. At one unit a press, a minimum of 1 and a value of 4 take three
    // presses.
    QTest::keyClick(s, Qt::Key_Home);
    for (int v = s->minimum(); v < value; ++v)
        QTest::keyClick(s, Qt::Key_Right);
}

void typeRows(QWidget& dialog, const QStringList& texts) {
    for (int k = 0; k < texts.size(); ++k) {
        const QString name = QStringLiteral("Text%1").arg(k + 1);
        auto* box = dialog.findChild<QLineEdit*>(name);
        if (!box) {
            ADD_FAILURE() << "no text box " << name.toStdString();
            return;
        }
        box->setFocus();
        // The first key replaces the selected text. An empty string sends no key, so the box keeps
        // its content.
        box->selectAll();
        QTest::keyClicks(box, texts[k]);
    }
}

} // namespace qdv::test
