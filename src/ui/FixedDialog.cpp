#include "ui/FixedDialog.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cmath>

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

void centerOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->isVisible() ? window->frameGeometry().size() : window->size();
    const int top = (area.height() - size.height()) / 2;
    const int left = (area.width() - size.width()) / 2;
    window->move(area.left() + left, area.top() + top);
}

Qt::WindowFlags fixedWindowFlags(Qt::WindowType type) {
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

namespace {
class MinimiseUndoer : public QObject {
    Q_OBJECT
public:
    explicit MinimiseUndoer(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!(window->windowState() & Qt::WindowMinimized))
            return false;
        // Not from inside the state change itself: the platform window is
        // still being told about it.
        QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
            if (!w || !(w->windowState() & Qt::WindowMinimized))
                return;
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            if (w->isVisible()) {
                w->raise();
                w->activateWindow();
            }
        });
        return false;
    }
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

void FixedDialog::showEvent(QShowEvent* event) {
    if (m_centreOnShow)
        centerOnScreen(this);
    QDialog::showEvent(event);
}

} // namespace qdv::ui

#include "FixedDialog.moc"
