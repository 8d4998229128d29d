#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// Plays a script against the modal dialogs a call is about to show. Arm it
// before the call; each step waits until the dialog named `name` is the
// active modal window and runs its action, which must end that dialog. A
// dialog that is not the expected one, or one that is left open, is recorded
// in failures() and ended, so the call under test always returns.

namespace qdv::test {

class ModalScript {
public:
    using Action = std::function<void(QDialog&)>;

    ModalScript();
    ~ModalScript();

    ModalScript& expect(const QString& name, Action action);
    void arm(int leftOpenMs = 3000);

    bool done() const { return m_steps.empty(); }
    const QStringList& failures() const { return m_failures; }
    // Object names of the dialogs met, in order.
    const QStringList& seen() const { return m_seen; }

private:
    void tick();

    struct Step {
        QString name;
        Action action;
    };
    std::deque<Step> m_steps;
    QStringList m_failures;
    QStringList m_seen;
    QPointer<QWidget> m_handled;
    QPointer<QWidget> m_pending;
    QElapsedTimer m_pendingClock;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_leftOpenMs = 3000;
};

// Clicks a button of the dialog by object name.
void click(QDialog& dialog, const char* name);

// Shows a dialog without modality and waits until it is the active window.
bool showActive(QWidget& window);

// Object names of the widgets Tab reaches from `start`, `steps` presses.
QStringList tabChain(QWidget& window, QWidget* start, int steps);

// Object names of the dialog's children of type T, for presence checks.
QStringList childNames(const QObject& parent);

} // namespace qdv::test
