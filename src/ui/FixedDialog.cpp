// SPDX-License-Identifier: MIT
#include "ui/FixedDialog.h"

#include "ui/WindowPlacement.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <functional>
#include <optional>

namespace qdv::ui {

int twips(int t) {
    return int(std::lround(t / 15.0));
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QFont sansFont(double pointSize, bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

namespace {

// The decorations the window manager drew around the last window it framed.
// A window's own frame is known only once it is on the screen; until then
// the next window most likely gets the same one. None offscreen.
QMargins g_lastFrame;

// The window's frame, once the window manager has drawn one.
std::optional<QMargins> frameOf(const QWidget* window) {
    if (!window->isVisible())
        return std::nullopt;
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (frame == inner || !frame.contains(inner))
        return std::nullopt;
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

QPoint centredFrame(const QWidget* window, const QMargins& frame) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    const QSize size = window->size().grownBy(frame);
    return QPoint(area.left() + (area.width() - size.width()) / 2,
                  area.top() + (area.height() - size.height()) / 2);
}

// A window placed before it had a frame is placed again once it has one,
// when its frame is not the one that was assumed: `place` gives the frame's
// top-left corner for the window's frame margins.
class FrameWatcher : public QObject {
    Q_OBJECT
public:
    using Placement = std::function<QPoint(const QMargins& frame)>;
    FrameWatcher(QWidget* window, Placement place)
        : QObject(window), m_window(window), m_place(std::move(place)) {
        window->installEventFilter(this);
        // With no window manager there is never a frame.
        QTimer::singleShot(5000, this, [this] { deleteLater(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window ||
            (event->type() != QEvent::Move && event->type() != QEvent::Resize &&
             event->type() != QEvent::Show))
            return false;
        const std::optional<QMargins> frame = frameOf(m_window);
        if (!frame)
            return false;
        m_window->removeEventFilter(this);
        g_lastFrame = *frame;
        const QPoint place = m_place(*frame);
        if (m_window->pos() != place)
            m_window->move(place);
        deleteLater();
        return false;
    }

private:
    QWidget* m_window;
    Placement m_place;
};

// Moves the window's frame to `place(frame)`, with the frame the window has
// or, until it has one, the last one seen; and again once it has its own.
void placeFrame(QWidget* window, const FrameWatcher::Placement& place) {
    const std::optional<QMargins> own = frameOf(window);
    const QPoint at = place(own.value_or(g_lastFrame));
    // A window already in its place is not asked to move again.
    if (!window->isVisible() || window->pos() != at)
        window->move(at);
    if (!own) {
        for (auto* old : window->findChildren<FrameWatcher*>(QString(), Qt::FindDirectChildrenOnly))
            delete old;
        new FrameWatcher(window, place);
    }
}

} // namespace

void centerOnScreen(QWidget* window) {
    placeFrame(window, [window](const QMargins& frame) { return centredFrame(window, frame); });
}

void placeBeside(QWidget* window, const QWidget* anchor) {
    const QPointer<const QWidget> other(anchor);
    const auto beside = [window, other](const QMargins& frame) -> std::optional<QPoint> {
        if (!other)
            return std::nullopt;
        QScreen* screen = other->screen() ? other->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return std::nullopt;
        return besideFrame(other->frameGeometry(), window->size().grownBy(frame),
                           screen->availableGeometry());
    };
    placeFrame(window, [window, beside](const QMargins& frame) {
        return beside(frame).value_or(centredFrame(window, frame));
    });
}

int heightWithMenuBar(int designHeight, const QWidget* menuBar, int width) {
    const int bar = menuBar->heightForWidth(width);
    return designHeight - DesignMenuBarHeight + (bar > 0 ? bar : menuBar->sizeHint().height());
}

Qt::WindowFlags fixedWindowFlags(Qt::WindowType type) {
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

namespace {

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Undoes what a window manager does to a fixed window anyway.
//
// On X11 a minimised window is told so and is restored at once.
//
// On Wayland, Qt draws the title bar itself where the compositor does not,
// with minimise, maximise and close boxes on every window. Its minimise
// hides the window, and the window is never told: only the QWindow's state
// flickers to minimised and back. Shown again, it comes back as a new
// window. Its maximise would end the program: the compositor insists that
// a maximised window fills the screen, and a window of a fixed size cannot,
// so the compositor drops the connection. The window may grow while the
// compositor has it maximised, and goes back to its size at once after.
class MinimiseUndoer : public QObject {
    Q_OBJECT
public:
    explicit MinimiseUndoer(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
        if (onWayland())
            watchWaylandStates();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::WindowStateChange:
            if (m_window->windowState() & Qt::WindowMinimized)
                restoreLater();
            break;
        case QEvent::Show:
            if (onWayland())
                watchWaylandStates();
            break;
        case QEvent::LayoutRequest:
            // A message box fixes its size again on every layout request;
            // while the compositor has it maximised that would break the
            // connection. The request waits until the size is fixed again.
            if (m_unmaximising) {
                m_layoutRequestHeld = true;
                return true;
            }
            break;
        case QEvent::Resize:
            if (m_unmaximising)
                followUnmaximising();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void restoreLater() {
        // Not from inside the state change itself: the platform window is
        // still being told about it.
        QTimer::singleShot(0, m_window, [w = QPointer<QWidget>(m_window)] {
            if (!w || !(w->windowState() & Qt::WindowMinimized))
                return;
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            if (w->isVisible()) {
                w->raise();
                w->activateWindow();
            }
        });
    }

    void watchWaylandStates() {
        QWindow* handle = m_window->windowHandle();
        if (!handle || handle == m_watched)
            return;
        m_watched = handle;
        connect(handle, &QWindow::windowStateChanged, this, &MinimiseUndoer::waylandStateChanged);
    }

    void waylandStateChanged(Qt::WindowState state) {
        if (state == Qt::WindowMinimized) {
            QTimer::singleShot(0, m_window, [w = QPointer<QWidget>(m_window)] {
                if (!w || !w->isVisible())
                    return;
                // Hidden and shown as a plain widget, so that a dialog's
                // exec() goes on.
                w->QWidget::setVisible(false);
                w->QWidget::setVisible(true);
                w->raise();
                w->activateWindow();
            });
        } else if ((state == Qt::WindowMaximized || state == Qt::WindowFullScreen) &&
                   !m_unmaximising && m_window->minimumSize() == m_window->maximumSize()) {
            // Asked now, granted later: room for the compositor's size.
            m_unmaximising = true;
            m_fixedSize = m_window->maximumSize();
            m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            // A compositor that never grants it leaves nothing open.
            QTimer::singleShot(2000, this, [this] {
                if (m_unmaximising && m_window->size() == m_fixedSize)
                    refix();
            });
        }
    }

    void followUnmaximising() {
        if (m_window->size() != m_fixedSize) {
            // Granted: back to the normal state, which the compositor
            // answers with the window's own size.
            QTimer::singleShot(0, this, [this] {
                if (QWindow* handle = m_window->windowHandle())
                    handle->setWindowStates(Qt::WindowNoState);
            });
        } else if (m_window->windowHandle() &&
                   m_window->windowHandle()->windowStates() == Qt::WindowNoState) {
            refix();
        }
    }

    void refix() {
        m_unmaximising = false;
        m_window->setMaximumSize(m_fixedSize);
        if (m_layoutRequestHeld) {
            m_layoutRequestHeld = false;
            QCoreApplication::postEvent(m_window, new QEvent(QEvent::LayoutRequest));
        }
    }

    QWidget* m_window;
    QPointer<QWindow> m_watched;
    bool m_unmaximising = false;
    bool m_layoutRequestHeld = false;
    QSize m_fixedSize;
};
} // namespace

void restoreWhenMinimised(QWidget* window) {
    if (!window->findChild<MinimiseUndoer*>(QString(), Qt::FindDirectChildrenOnly))
        new MinimiseUndoer(window);
}

FixedDialog::FixedDialog(QWidget* parent, int widthTwips, int heightTwips, const QString& caption)
    : QDialog(parent) {
    setWindowFlags(fixedWindowFlags());
    restoreWhenMinimised(this);
    setWindowTitle(caption);
    setFont(sansFont());
    setFixedSize(twips(widthTwips), twips(heightTwips));
    setModal(true);
}

void FixedDialog::setCancelButton(QAbstractButton* button) {
    m_cancel = button;
}

QPushButton* FixedDialog::addCancelButton(const QString& name, int left, int top, int width,
                                          int height) {
    auto* button = new QPushButton(QStringLiteral("&Cancel"), this);
    button->setObjectName(name);
    place(button, left, top, width, height);
    setCancelButton(button);
    connect(button, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        done(Rejected);
    });
    return button;
}

QPushButton* FixedDialog::addOkButton(const QString& name, int left, int top, int width,
                                      int height) {
    auto* button = new QPushButton(QStringLiteral("&OK"), this);
    button->setObjectName(name);
    place(button, left, top, width, height);
    connect(button, &QPushButton::clicked, this, [this] { done(Accepted); });
    return button;
}

void FixedDialog::place(QWidget* child, int left, int top, int width, int height) {
    child->setParent(this);
    child->setGeometry(twipsRect(left, top, width, height));
}

void FixedDialog::reject() {
    // Only the dialog's own buttons end it.
    if (m_cancel && m_cancel->isEnabled())
        m_cancel->click();
}

void FixedDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (m_cancel && m_cancel->isEnabled())
        m_cancel->click();
}

void FixedDialog::setVisible(bool visible) {
    // Placed before it is shown, so that the window manager puts the frame
    // where it belongs rather than the inner area.
    if (visible && !isVisible() && m_centreOnShow)
        centerOnScreen(this);
    QDialog::setVisible(visible);
}

} // namespace qdv::ui

#include "FixedDialog.moc"
