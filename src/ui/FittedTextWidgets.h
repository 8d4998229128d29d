// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QLabel;
class QRadioButton;
class QWidget;

// Texts in controls of a fixed design size: a label or option too narrow for
// its text shows it shortened with "…" where it is cut, never silently
// clipped. A left-aligned or centred text loses its end ("Strategic
// Business U…"), a right-aligned one its start ("…Quality (%)"): the mark
// stands on the side where the text runs out of room. Multi-line texts are
// shortened line by line. The whole text stays the tool tip (while it is cut)
// and the accessible name, and is fitted again when the control's size, font
// or style changes. Nothing here changes a control's size or position.

namespace qdv::ui {

// Shows `text` in the label, shortened where it does not fit.
void setFittedText(QLabel* label, const QString& text);

// Shows `text` as the option's caption, shortened where it does not fit; an
// '&' in it is shown, not taken as a mnemonic.
void setFittedText(QRadioButton* option, const QString& text);

// The whole text last given to setFittedText, else the control's own text.
QString fittedText(const QWidget* control);

// `font`, or a smaller size of its face, such that every word of `texts` is at
// most `width` pixels wide. The design size stays wherever it fits; only a
// wider stand-in face makes it smaller, and never below `smallestPointSize`.
QFont fontFittingWords(QFont font, const QStringList& texts, int width,
                       double smallestPointSize = 6.0);

} // namespace qdv::ui
