#pragma once

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;
class QScrollBar;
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

// A horizontal scroll bar that takes the keyboard focus.
QScrollBar* scrollBar(QWidget* parent, const QString& name, int min, int max, int smallChange,
                      int largeChange);

QPushButton* button(QWidget* parent, const QString& name, const QString& caption);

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
