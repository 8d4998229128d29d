/*
 * A 5 ms timer looks for the active modal dialog while the call under test sits in that dialog's
 * event loop, and plays queued steps against it. expect() fills the queue and arm() starts the
 * timer; tick() then takes up a dialog, checks its name against the front step and runs the
 * action. The free functions press buttons, wait for activation and collect object names.
 */
#include "dialogs/ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace qdv::test {

ModalScript::ModalScript() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
}

ModalScript::~ModalScript() {
    m_timer.stop();
}

ModalScript& ModalScript::expect(const QString& name, Action action) {
    m_steps.push_back({name, std::move(action)});
    return *this;
}

void ModalScript::arm(int leftOpenMs) {
    m_leftOpenMs = leftOpenMs;
    m_clock.start();
    m_timer.start();
}

void ModalScript::tick() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!dialog || !dialog->isVisible())
        return;
    if (dialog == m_handled.data()) {
        // The action has run and the dialog is still up.
        if (m_clock.elapsed() > m_leftOpenMs) {
            m_failures << QStringLiteral("%1 left open").arg(dialog->objectName());
            dialog->done(QDialog::Rejected);
        }
        return;
    }
    // Act only once the dialog is the active window with its focus set, as a
    // user would; on a busy machine activation can lag behind the showing.
    if (QApplication::activeWindow() != dialog) {
        // The wait restarts for a new dialog only; restarting on every tick would keep the 5000 ms
        // from ever running out.
        if (m_pending != dialog) {
            m_pending = dialog;
            m_pendingClock.start();
        }
        if (m_pendingClock.elapsed() < 5000)
            return;
    }
    m_pending = nullptr;
    // Marked before the action runs. The QPointer turns null when the dialog is deleted, so a
    // later dialog at the same address still counts as new.
    m_handled = dialog;
    m_clock.restart();
    m_seen << dialog->objectName();
    if (m_steps.empty()) {
        m_failures << QStringLiteral("unexpected %1").arg(dialog->objectName());
        dialog->done(QDialog::Rejected);
        return;
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    if (dialog->objectName() != step.name) {
        m_failures << QStringLiteral("expected %1, got %2").arg(step.name, dialog->objectName());
        // The remaining steps no longer fit. Clearing them makes done() true, so only failures()
        // tells this from a script played to its end.
        m_steps.clear();
        dialog->done(QDialog::Rejected);
        return;
    }
    step.action(*dialog);
}

void click(QDialog& dialog, const char* name) {
    auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name));
    // An unknown name clicks nothing; within a step the dialog then stays up and tick() records it
    // as left open.
    if (button)
        button->click();
}

} // namespace qdv::test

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
        // Read after the press, so start is listed only if Tab comes back to it.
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

} // namespace qdv::test
