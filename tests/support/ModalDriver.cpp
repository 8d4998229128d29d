// SPDX-License-Identifier: MIT
#include "support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qdv::test {
namespace {

// The innermost driver whose action is running.
ModalDriver* actingDriver = nullptr;

// The drivers armed, in order; only the last one plays.
std::vector<ModalDriver*> armedDrivers;

// How long a dialog that is up may take to become the active window before
// it is acted on anyway; on a busy machine activation lags behind showing.
constexpr int ActivationMs = 5000;

} // namespace

// The driver polls: once arm() has started the timer, tick() looks at the active modal widget
// every 5 ms. The timer is also the context of the connection and of the queued action calls, so
// none of them reaches a driver that is gone.
ModalDriver::ModalDriver() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
}

// Taking itself off the list makes the driver armed before it the last one, which then plays
// again. Failures count as read once failures() or report() was called.
ModalDriver::~ModalDriver() {
    m_timer.stop();
    std::erase(armedDrivers, this);
    if (!m_failures.isEmpty() && !m_failuresRead)
        ADD_FAILURE() << "modal dialogs: " << report();
}

ModalDriver& ModalDriver::expect(const QString& name, Action action) {
    return expectStep(
        name, [name](QDialog& d) { return d.objectName() == name; }, std::move(action));
}

ModalDriver& ModalDriver::expectStep(const QString& expected, std::function<bool(QDialog&)> matches,
                                     Action action) {
    m_steps.push_back({expected, std::move(matches), std::move(action)});
    return *this;
}

void ModalDriver::arm(int leftOpenMs) {
    m_leftOpenMs = leftOpenMs;
    // Arming again moves the driver to the end instead of listing it twice, so it takes over from
    // drivers armed since.
    std::erase(armedDrivers, this);
    armedDrivers.push_back(this);
    m_timer.start();
}

const QStringList& ModalDriver::failures() const {
    m_failuresRead = true;
    return m_failures;
}

std::string ModalDriver::report() const {
    QString text = failures().isEmpty() ? QStringLiteral("no failures")
                                        : failures().join(QStringLiteral("; "));
    text += QStringLiteral(" (met: %1)")
                .arg(m_seen.isEmpty() ? QStringLiteral("none") : m_seen.join(QStringLiteral(", ")));
    // Names just the first step outstanding; after fail() there is none to name.
    if (!m_steps.empty())
        text += QStringLiteral(" (still expected: %1)").arg(m_steps.front().expected);
    return text.toStdString();
}

void ModalDriver::fail(const QString& what, QDialog& dialog) {
    m_failures << what;
    // Noted before the steps are cleared, since done() would otherwise take the empty queue for
    // success. With no step left to drop, the flag stays as it was and the failure shows only in
    // failures().
    m_dropped = m_dropped || !m_steps.empty();
    m_steps.clear();
    dialog.done(QDialog::Rejected);
}

ModalDriver* ModalDriver::acting() {
    return actingDriver;
}

bool ModalDriver::isActing(const QDialog* dialog) const {
    for (const QPointer<QDialog>& d : m_acting)
        if (d == dialog)
            return true;
    return false;
}

void ModalDriver::tick() {
    if (armedDrivers.empty() || armedDrivers.back() != this)
        return;
    if (m_handled && !m_handled->isVisible())
        m_handled = nullptr; // ended after all; shown again, it is a new dialog
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || isActing(dialog))
        return;
    // Its action has returned, yet the dialog is up. It may still end by itself from the event
    // loop until m_leftOpenMs have passed since act() started the clock.
    if (dialog == m_handled) {
        if (m_handledClock.elapsed() > m_leftOpenMs) {
            m_leftOpen = true;
            m_handled = nullptr;
            m_failures << QStringLiteral("%1 left open").arg(dialogName(*dialog));
            dialog->done(QDialog::Rejected);
        }
        return;
    }
    // Act once the dialog is the active window with its focus set.
    if (QApplication::activeWindow() != dialog) {
        // The clock starts anew for another dialog, so each gets the full ActivationMs. After that
        // the driver acts without activation, so the call cannot hang on it.
        if (m_pending != dialog) {
            m_pending = dialog;
            m_pendingClock.start();
        }
        if (m_pendingClock.elapsed() < ActivationMs)
            return;
    }
    m_pending = nullptr;
    m_seen << dialogName(*dialog);
    if (m_steps.empty()) {
        m_failures << QStringLiteral("unexpected %1").arg(dialogName(*dialog));
        dialog->done(QDialog::Rejected);
        return;
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    // The step goes back on a mismatch so that fail() finds the queue filled and marks steps as
    // dropped, and so that the message can still name what was expected.
    if (!step.matches(*dialog)) {
        m_steps.push_front(std::move(step));
        fail(QStringLiteral("expected %1, got %2")
                 .arg(m_steps.front().expected, dialogName(*dialog)),
             *dialog);
        return;
    }
    // Qt fires no timer again while its own timeout runs, so the action runs
    // from the event loop: a dialog it shows in turn is then met as well.
    QPointer<QDialog> guard(dialog);
    // Listed before the action is queued: a tick that came in between would otherwise take the
    // same dialog for the next step.
    m_acting << guard;
    // Held by pointer, the step can be moved out although the lambda itself is not mutable.
    auto pending = std::make_shared<Step>(std::move(step));
    QMetaObject::invokeMethod(
        &m_timer, [this, guard, pending] { act(guard, std::move(*pending)); },
        Qt::QueuedConnection);
}

void ModalDriver::act(QPointer<QDialog> dialog, Step step) {
    if (dialog && dialog->isVisible()) {
        // An action may show a dialog whose own action runs before this one returns, so the
        // previous driver is put back, not null. A click() later in the outer action then still
        // reports to the right driver.
        ModalDriver* outer = actingDriver;
        actingDriver = this;
        step.action(*dialog);
        actingDriver = outer;
    } else {
        m_failures << QStringLiteral("%1 went before its action ran").arg(step.expected);
    }
    // The action may have deleted the dialog, which leaves a null entry; those are cleared as
    // well.
    m_acting.removeOne(dialog);
    m_acting.removeAll(QPointer<QDialog>());
    if (dialog && dialog->isVisible()) {
        m_handled = dialog;
        m_handledClock.start();
    }
}

QString dialogName(const QDialog& dialog) {
    return dialog.objectName().isEmpty() ? QLatin1String(dialog.metaObject()->className())
                                         : dialog.objectName();
}

// True means that the button was found, not that the dialog ended: click() does nothing on a
// disabled button. The button's slots run before this returns, including any nested dialog they
// show.
bool click(QDialog& dialog, const char* name) {
    const QString wanted = QLatin1String(name);
    if (auto* button = dialog.findChild<QAbstractButton*>(wanted)) {
        button->click();
        return true;
    }
    QString what = QStringLiteral("%1 has no button %2").arg(dialogName(dialog), wanted);
    if (const QObject* other = dialog.findChild<QObject*>(wanted))
        what +=
            QStringLiteral(" (that is a %1)").arg(QLatin1String(other->metaObject()->className()));
    if (ModalDriver* driver = ModalDriver::acting())
        driver->fail(what, dialog);
    else
        ADD_FAILURE() << what.toStdString();
    return false;
}

} // namespace qdv::test
