#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on a modal dialog once it is up: arm before exec(), the handler waits
// for the first modal dialog of type T, runs `act`, and ends the dialog itself
// if `act` left it open, so a test never hangs. Assertions belong in the test
// body; `act` only records what it saw.

namespace qdv::test {

template <class T> class ModalHandler {
public:
    explicit ModalHandler(std::function<void(T*)> act, int timeoutMs = 10000)
        : m_act(std::move(act)), m_timeoutMs(timeoutMs) {
        m_timer = new QTimer(qApp);
        m_timer->setInterval(10);
        m_clock.start();
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { poll(); });
        m_timer->start();
    }
    ~ModalHandler() { delete m_timer.data(); }
    ModalHandler(const ModalHandler&) = delete;
    ModalHandler& operator=(const ModalHandler&) = delete;

    bool seen() const { return m_seen; }
    // The handler had to end the dialog because `act` did not.
    bool leftOpen() const { return m_leftOpen; }

private:
    void poll() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (m_clock.elapsed() > m_timeoutMs)
                m_timer->stop();
            return;
        }
        m_timer->stop();
        m_seen = true;
        QPointer<T> guard(dialog);
        m_act(dialog);
        if (guard && guard->isVisible()) {
            m_leftOpen = true;
            if (auto* d = qobject_cast<QDialog*>(guard.data()))
                d->done(QDialog::Rejected);
            else
                guard->hide();
        }
    }

    std::function<void(T*)> m_act;
    int m_timeoutMs;
    QPointer<QTimer> m_timer;
    QElapsedTimer m_clock;
    bool m_seen = false;
    bool m_leftOpen = false;
};

// Visible top-level windows, for checks that nothing is left behind.
inline int visibleTopLevels() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            ++n;
    return n;
}

} // namespace qdv::test
