#include "support/Windows.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace qdv::test {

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
        QTest::keyClick(focus ? focus : &window, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        names << (focus ? focus->objectName() : QStringLiteral("(none)"));
    }
    return names;
}

QStringList childNames(const QObject& parent) {
    QStringList names;
    for (const QObject* child : parent.findChildren<QObject*>())
        if (!child->objectName().isEmpty())
            names << child->objectName();
    return names;
}

QList<QWidget*> visibleTopLevelWindows() {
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
        if (w->testAttribute(Qt::WA_DeleteOnClose))
            w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ended;
}

} // namespace qdv::test
