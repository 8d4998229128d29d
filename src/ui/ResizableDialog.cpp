// SPDX-License-Identifier: MIT
#include "ui/ResizableDialog.h"

#include "ui/FixedDialog.h"

#include <QCloseEvent>
#include <QScreen>

namespace qdv::ui {

// Decides how a resizable dialog opens and closes. Going from hidden to shown, setVisible() sizes
// the window and shares its room once, then places it anew on each such showing. reject() and
// closeEvent() never close the window themselves: both click the button given to setCloseButton(),
// so the closing has to come from that click, and a disabled button keeps the window open.
Qt::WindowFlags resizableWindowFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

QSize openingSize(const QWidget* window) {
    QSize size = window->sizeHint();
    if (const QScreen* screen = window->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    // Comes after the screen's limit so that the layout wins: with 1000 pixels available the limit
    // is 900, yet a minimum height of 950 opens at 950.
    return size.expandedTo(window->minimumSizeHint());
}

ResizableDialog::ResizableDialog(QWidget* parent, const QString& caption) : QDialog(parent) {
    setWindowFlags(resizableWindowFlags());
    restoreWhenMinimised(this);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    setModal(false);
}

void ResizableDialog::setCloseButton(QAbstractButton* button) {
    m_close = button;
}

void ResizableDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!m_sized) {
            m_sized = true;
            const QSize size = openingSize(this);
            resize(size);
            shareRoom(size);
        }
        // Placed before it is shown, so that the window manager puts the
        // frame where it belongs.
        if (m_beside)
            placeBeside(this, parentWidget() ? parentWidget()->window() : nullptr);
        else
            centerOnScreen(this);
    }
    QDialog::setVisible(visible);
}

void ResizableDialog::reject() {
    if (m_close && m_close->isEnabled())
        m_close->click();
}

void ResizableDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (m_close && m_close->isEnabled())
        m_close->click();
}

} // namespace qdv::ui
