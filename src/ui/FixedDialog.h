// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QPushButton>

// Window services shared by every dialog: twips to pixels, the classic
// centring, the body font, and a fixed-size dialog that only its own buttons
// close. A window-manager close request or Esc presses the Cancel button when
// the dialog has one and is ignored otherwise.

namespace qdv::ui {

// Twips (1/1440 inch) to logical pixels, 15 twips a pixel.
int twips(int t);
QRect twipsRect(int left, int top, int width, int height);

// Sans-serif at the given size; the classic "MS Sans Serif" falls back to the
// platform's sans-serif face.
QFont sansFont(double pointSize = 8.25, bool bold = true);

// top = (screen height - window height) / 2, left likewise, the height and
// width being those of the window's frame as the window manager draws it.
// Until a window has a frame, the last frame seen stands in for its own, and
// the window is centred again once it has its own.
void centerOnScreen(QWidget* window);

// The height of a menu bar in the design's font, in pixels: a fixed window
// with a menu bar is designed with a bar this high.
constexpr int DesignMenuBarHeight = 19;

// The height of a fixed window with a menu bar, `designHeight` pixels in the
// design, so that the area under the bar keeps its design height whatever
// font makes the bar taller or lower.
int heightWithMenuBar(int designHeight, const QWidget* menuBar, int width);
// Beside `anchor` (besideFrame: right of it, else left of it) where its
// screen has room for the whole frame; centred on the screen where not.
void placeBeside(QWidget* window, const QWidget* anchor);

// Flags of a fixed window: a title bar, no minimise, maximise or close box.
// Qt's xcb plugin turns them into Motif hints that allow moving only, which
// window managers honouring the hints (KWin, Mutter, xfwm4) obey; openbox
// draws all its boxes whatever a window asks, hence restoreWhenMinimised.
Qt::WindowFlags fixedWindowFlags(Qt::WindowType type = Qt::Dialog);

// A window the window manager minimises anyway comes straight back: a
// minimised modal dialog would leave no visible window and no way back. On
// Wayland, where Qt's own title bar offers minimise and maximise on every
// window, a fixed window comes back from either with its size.
void restoreWhenMinimised(QWidget* window);

class FixedDialog : public QDialog {
    Q_OBJECT
public:
    FixedDialog(QWidget* parent, int widthTwips, int heightTwips, const QString& caption);

    // Esc and a close request press this button.
    void setCancelButton(QAbstractButton* button);
    QAbstractButton* cancelButton() const { return m_cancel; }

    // A "&Cancel" button at a design position: it ends the dialog as
    // cancelled, and Esc or a close request press it.
    QPushButton* addCancelButton(const QString& name, int left, int top, int width, int height);
    // An "&OK" button at a design position that ends the dialog as accepted.
    QPushButton* addOkButton(const QString& name, int left, int top, int width, int height);
    // Whether the button from addCancelButton ended the dialog.
    bool cancelled() const { return m_cancelled; }

    // Places a child at a design position given in twips.
    void place(QWidget* child, int left, int top, int width, int height);

    // Re-centre on the screen whenever the dialog is shown (on by default).
    void setCentreOnShow(bool on) { m_centreOnShow = on; }

    // Centres the dialog before it is shown.
    void setVisible(bool visible) override;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QAbstractButton> m_cancel;
    bool m_centreOnShow = true;
    bool m_cancelled = false;
};

} // namespace qdv::ui
