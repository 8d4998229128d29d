// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <type_traits>

// Plays the modal dialogs that a call is about to show. Expect the dialogs
// in order, each by object name or by type, and arm the driver before the
// call. Each expected dialog is waited for until it is the active modal
// window, as a user would meet it, and then its action runs; the action
// ends the dialog. A dialog that is not the one expected, one that its
// action leaves open, and any dialog after the last expected one are ended
// by the driver and recorded in failures(), so the call always returns.
// Where several drivers are armed at once, the one armed last plays.
//
// The driver never asserts: actions record what they see in the test's own
// variables, and the test body checks them and done(), failures() and
// leftOpen() once the call is back. Failures that no test read are reported
// when the driver goes.
//
//     test::ModalDriver modal;
//     modal.expect("Form9", [](QDialog& d) { test::click(d, "Command1"); })
//         .expect<QMessageBox>([&](QMessageBox& box) { text = box.text(); box.accept(); });
//     modal.arm();
//     flow.run();
//     EXPECT_TRUE(modal.done());
//     EXPECT_TRUE(modal.failures().isEmpty()) << modal.report();

namespace qdv::test {

class ModalDriver {
public:
    using Action = std::function<void(QDialog&)>;

    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // The next dialog is the one with this object name.
    ModalDriver& expect(const QString& name, Action action);
    // The next dialog is a T, or derives from one; `action` takes a T& or a T*.
    template <class T, class F> ModalDriver& expect(F action);

    // Starts watching. A dialog still up `leftOpenMs` after its action
    // returned is ended as left open.
    void arm(int leftOpenMs = 3000);

    // Every expected dialog came and its action ran.
    bool done() const { return m_steps.empty() && !m_dropped; }
    // The driver ended a dialog that its action left open.
    bool leftOpen() const { return m_leftOpen; }
    const QStringList& failures() const;
    // The dialogs met, in order, by object name (class name where it has none).
    const QStringList& seen() const { return m_seen; }
    // The failures and the dialogs met, for a test's failure message.
    std::string report() const;

    // Records `what` against the dialog an action of this driver is working
    // on, ends that dialog and drops the steps still expected, so that the
    // call under test returns at once. For helpers such as click().
    void fail(const QString& what, QDialog& dialog);

    // The driver whose action is running, if any.
    static ModalDriver* acting();

private:
    struct Step {
        QString expected;
        std::function<bool(QDialog&)> matches;
        Action action;
    };
    ModalDriver& expectStep(const QString& expected, std::function<bool(QDialog&)> matches,
                            Action action);
    void tick();
    void act(QPointer<QDialog> dialog, Step step);
    bool isActing(const QDialog* dialog) const;

    std::deque<Step> m_steps;
    bool m_dropped = false; // steps given up after a failure
    QStringList m_failures;
    mutable bool m_failuresRead = false;
    QStringList m_seen;
    bool m_leftOpen = false;
    // Dialogs whose actions are running: a nested event loop inside an
    // action must not act on them again.
    QList<QPointer<QDialog>> m_acting;
    QPointer<QDialog> m_handled; // its action returned while it stayed up
    QElapsedTimer m_handledClock;
    QPointer<QDialog> m_pending; // up, but not yet the active window
    QElapsedTimer m_pendingClock;
    QTimer m_timer;
    int m_leftOpenMs = 3000;
};

template <class T, class F> ModalDriver& ModalDriver::expect(F action) {
    static_assert(std::is_base_of_v<QDialog, T>, "the driver plays dialogs");
    return expectStep(
        QLatin1String(T::staticMetaObject.className()),
        [](QDialog& d) { return qobject_cast<T*>(&d) != nullptr; },
        [action = std::move(action)](QDialog& d) mutable {
            T& dialog = *qobject_cast<T*>(&d);
            if constexpr (std::is_invocable_v<F&, T&>)
                action(dialog);
            else
                action(&dialog);
        });
}

// Clicks the button of the dialog with this object name. Where there is
// none, the failure names the button and the dialog: inside an action it is
// recorded by the acting driver, which ends the dialog at once; elsewhere
// the test fails.
bool click(QDialog& dialog, const char* name);

// How a dialog is named in failures: its object name, else its class.
QString dialogName(const QDialog& dialog);

} // namespace qdv::test
