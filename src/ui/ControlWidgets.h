#pragma once

#include <QList>
#include <QString>

class QLabel;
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

} // namespace qdv::ui
