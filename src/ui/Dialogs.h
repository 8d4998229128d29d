// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

// The one place the program shows message boxes and input boxes and sounds
// the beep. A test installs a DialogSeam to answer them instead of a user;
// nothing modal is shown while a seam is installed.

namespace qdv::ui {

// Style codes of the classic message box.
enum MessageStyle {
    OkOnly = 0,
    YesNo = 4,
    Critical = 16, // OK with the stop icon
    YesNoQuestion = 36,
    Exclamation = 48, // OK with the exclamation icon
    Information = 64, // OK with the information icon
};

enum class Answer { Ok, Yes, No };

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    virtual Answer message(const QString& prompt, int style, const QString& title) = 0;
    // Returns the text entered; an empty text stands for Cancel.
    virtual QString input(const QString& prompt, const QString& title,
                          const QString& defaultText) = 0;
    virtual void beep() = 0;
};

// Installs a seam (nullptr removes it). The caller keeps ownership.
void setDialogSeam(DialogSeam* seam);
DialogSeam* dialogSeam();

// Shows a message box with the buttons and icon of the style and returns the
// button pressed. Prompt and title are shown (and handed to a seam) cut to a
// readable size (forDisplay in ui/DisplayText.h).
Answer messageBox(const QString& prompt, int style, const QString& title);

// Shows an input box; Cancel gives an empty text.
QString inputBox(const QString& prompt, const QString& title, const QString& defaultText);

void beep();

// The window modal boxes are shown over: the active window, else the main one.
void setDefaultParent(QWidget* parent);

} // namespace qdv::ui
