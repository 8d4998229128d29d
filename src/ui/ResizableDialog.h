// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QSize>

// What a window beside the analysis chain that is laid out to be resized
// keeps of a fixed dialog: a title bar, here with maximise and close boxes
// but never a minimise box (it would be lost behind the main window), and a
// window minimised anyway comes straight back (restoreWhenMinimised); it
// opens at the size it asks for where the screen has room, else within the
// screen's available area, centred or beside the main window; Esc and a
// close request press its close button. Its layout and its size are its own.

namespace qdv::ui {

// A dialog's title bar with maximise and close boxes, without minimise.
Qt::WindowFlags resizableWindowFlags();

// The size a laid-out window opens at: its size hint, within nine tenths of
// its screen's available area, and never smaller than its layout needs.
QSize openingSize(const QWidget* window);

class ResizableDialog : public QDialog {
    Q_OBJECT
public:
    ResizableDialog(QWidget* parent, const QString& caption);

    // Esc and a close request press this button.
    void setCloseButton(QAbstractButton* button);
    // Opens beside the main window where its screen has room (placeBeside)
    // instead of centred on the screen.
    void setOpensBeside(bool on) { m_beside = on; }

    // Sized the first time it is shown, and placed whenever it is shown.
    void setVisible(bool visible) override;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Called once, when the window has its opening size: a window shares
    // that room among its parts (its splitters) here.
    virtual void shareRoom(const QSize& size) { Q_UNUSED(size); }

private:
    QPointer<QAbstractButton> m_close;
    bool m_beside = false;
    bool m_sized = false;
};

} // namespace qdv::ui
