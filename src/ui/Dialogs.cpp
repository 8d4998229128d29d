// SPDX-License-Identifier: MIT
#include "ui/Dialogs.h"

#include "ui/DisplayText.h"
#include "ui/FixedDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qdv::ui {

namespace {
DialogSeam* g_seam = nullptr;
QPointer<QWidget> g_parent;

QWidget* parentWidget() {
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return g_parent.data();
}

// Prompts are built with CR LF; the toolkit breaks lines at LF only.
QString lineBreaks(const QString& prompt) {
    return QString(prompt)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n');
}
} // namespace

void setDialogSeam(DialogSeam* seam) {
    g_seam = seam;
}
DialogSeam* dialogSeam() {
    return g_seam;
}
void setDefaultParent(QWidget* parent) {
    g_parent = parent;
}

Answer messageBox(const QString& text, int style, const QString& caption) {
    // A prompt may carry user data of any size; laying it all out would
    // freeze the interface.
    const QString prompt = forDisplay(text);
    const QString title = forDisplay(caption);
    if (g_seam)
        return g_seam->message(prompt, style, title);

    QMessageBox box(parentWidget());
    restoreWhenMinimised(&box);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(lineBreaks(prompt));
    const int buttons = style & 7;
    const int icon = style & 0x70;
    switch (icon) {
    case Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (buttons == YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    const int result = box.exec();
    if (buttons == YesNo)
        return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    if (g_seam)
        return g_seam->input(prompt, title, defaultText);

    // A small dialog of our own: QInputDialog folds the CR LF of the prompt.
    QDialog dialog(parentWidget());
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(title);
    dialog.setWindowFlags(fixedWindowFlags());
    restoreWhenMinimised(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(lineBreaks(prompt), &dialog);
    // Prompts may carry user data such as a company name: never rich text.
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(&dialog);
    // A default longer than the box's usual limit (a long loaded company
    // name) must come back whole when it is accepted.
    edit->setMaxLength(std::max(edit->maxLength(), int(defaultText.size())));
    edit->setText(defaultText);
    edit->setObjectName(QStringLiteral("InputText"));
    label->setBuddy(edit);
    edit->setAccessibleName(label->text());
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    dialog.setFixedSize(dialog.sizeHint().expandedTo(QSize(twips(5400), 0)));
    centerOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return edit->text();
}

void beep() {
    if (g_seam) {
        g_seam->beep();
        return;
    }
    QApplication::beep();
}

} // namespace qdv::ui
