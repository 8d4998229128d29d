// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>

class QAbstractItemView;
class QAbstractSlider;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QScrollBar;
class QTimer;
class QWidget;

// Controls as the dialogs use them: named, with the classic looks, and plain
// text wherever a user's own words are shown (no markup, no mnemonics).

namespace qdv::ui {

// Name of element `index` of a control array: "HScroll1_3".
QString arrayName(const char* base, int index);

// A label showing plain text (a label such as "<b>" stays literal).
QLabel* label(QWidget* parent, const QString& name, const QString& text);

// The grey, framed, centred value display beside a slider (9.75-point bold).
QLabel* valueDisplay(QWidget* parent, const QString& name, const QString& text);

// A framed column of lines.
QLabel* columnLabel(QWidget* parent, const QString& name, bool rightAligned);

// A horizontal scroll bar that takes the keyboard focus, and takes a
// number typed on it (SliderTyping).
QScrollBar* scrollBar(QWidget* parent, const QString& name, int min, int max, int smallChange,
                      int largeChange);

// Digits typed while a slider has the focus set its value: "28" on an
// importance slider gives 28, "35" on a weight slider in hundredths 35
// (0.35); with a decimal scale, "0.35" gives the same. A pause (one second)
// or Enter ends the number, Backspace takes back a digit, Esc drops it, and
// any other key ends it before it acts. A number outside the slider's range
// beeps and changes nothing; one inside moves the slider as a user's move
// does, and the slider tells screen readers its new value. Enter and Esc
// that end or drop a number go no further (they press no button).
class SliderTyping : public QObject {
    Q_OBJECT
public:
    explicit SliderTyping(QAbstractSlider* slider);

    // Slider units per unit typed after a point: 100 for a weight in
    // hundredths. 0 (the default) takes no point.
    void setDecimalScale(int unitsPerOne) { m_scale = unitsPerOne; }
    // The pause that ends a number, in milliseconds (1000).
    void setPause(int milliseconds);
    const QString& pending() const { return m_typed; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    QAbstractSlider* m_slider;
    QTimer* m_pause;
    QString m_typed;
    int m_scale = 0;
};

// The typing of a slider made by scrollBar(), or null.
SliderTyping* sliderTyping(QAbstractSlider* slider);

QPushButton* button(QWidget* parent, const QString& name, const QString& caption);

// Whether the text of a view's cell (its display role) is wider than the
// room its column gives it, so that the view shows it cut.
bool cellIsCut(const QAbstractItemView* view, const QModelIndex& index);

// CrLf-separated lines as a label shows them.
QString displayLines(const QString& crlfText);

// Enter in box k moves the focus to box k+1, and from the last to the first;
// the key goes no further (it does not press the default button).
void chainOnEnter(const QList<QLineEdit*>& boxes);

// Accessible name of a row's control: the row's label, or "Row n" when the
// label is blank, so a screen reader never announces an unnamed slider.
QString rowAccessibleName(const QString& label, int rowNumber);

// A user's text as the caption of a button: '&' shown, not a mnemonic.
QString literalCaption(const QString& text);

// A label showing a picture the program draws itself, drawn for the pixel
// ratio of the screen it is shown on, so that it is as sharp as the text; a
// new ratio (another screen, a new scale) draws it afresh.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    // draw(ratio): the picture, with that device pixel ratio.
    using Draw = std::function<QPixmap(qreal ratio)>;
    PictureLabel(Draw draw, QWidget* parent);

    // The ratio the picture is drawn for.
    qreal pictureRatio() const { return m_ratio; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawForScreen();

    Draw m_draw;
    qreal m_ratio = 0;
};

} // namespace qdv::ui
