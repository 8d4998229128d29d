// SPDX-License-Identifier: MIT
#include "ui/Dialogs.h"
#include "support/ModalDriver.h"
#include "ui/FixedDialog.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace qdv::ui {
namespace {

// Runs the message box, the input box and FixedDialog on screen, with no dialog seam in between.
// The two boxes block until they end, so a ModalDriver is armed before the call; its action then
// runs inside the call, copies what it sees into the test's local variables and ends the dialog by
// a key or a click. The test body compares those variables and the returned answer once the call
// is back. FixedDialog is shown without a modal call, so its test needs no driver and sends keys,
// clicks and close() itself.
class DialogServices : public ::testing::Test {
protected:
    // A seam left installed, such as a ScriptedDialogs, would answer in place of the boxes. ASSERT
    // in SetUp fails the test before its body runs, so no driver waits for a dialog that never
    // comes.
    void SetUp() override { ASSERT_EQ(ui::dialogSeam(), nullptr); }
};

TEST_F(DialogServices, MessageBoxStylesGiveTheirButtonsAndIcons) {
    using B = QMessageBox::StandardButton;
    struct Case {
        int style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        B press;
        ui::Answer answer;
    };
    // Styles add up: 4 alone gives Yes and No without an icon, and 36, which is 32 + 4, gives the
    // same buttons with the question icon. Styles 4 and 36 stand twice, once for Yes and once for
    // No, to show that the answer follows the button pressed.
    const Case cases[] = {
        {0, QMessageBox::NoIcon, B::Ok, B::Ok, ui::Answer::Ok},
        {4, QMessageBox::NoIcon, B::Yes | B::No, B::Yes, ui::Answer::Yes},
        {4, QMessageBox::NoIcon, B::Yes | B::No, B::No, ui::Answer::No},
        {16, QMessageBox::Critical, B::Ok, B::Ok, ui::Answer::Ok},
        {36, QMessageBox::Question, B::Yes | B::No, B::No, ui::Answer::No},
        {36, QMessageBox::Question, B::Yes | B::No, B::Yes, ui::Answer::Yes},
        {48, QMessageBox::Warning, B::Ok, B::Ok, ui::Answer::Ok},
        {64, QMessageBox::Information, B::Ok, B::Ok, ui::Answer::Ok},
    };
    for (const Case& c : cases) {
        // Rows that expect NoIcon would match this start value even if no box came; done() and the
        // set of buttons, which starts empty, catch that.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QString text, title;
        // A driver for each row keeps the steps and failures of one style out of the next.
        test::ModalDriver handler;
        handler.expect<QMessageBox>([&](QMessageBox* box) {
            icon = box->icon();
            buttons = box->standardButtons();
            text = box->text();
            title = box->windowTitle();
            // Where the button is missing nothing is clicked; the driver then ends the box after
            // its 3000 ms and leftOpen() fails the row.
            if (QAbstractButton* b = box->button(c.press))
                b->click();
        });
        handler.arm();
        const ui::Answer answer = ui::messageBox(QStringLiteral("First line\r\nsecond <b>line</b>"),
                                                 c.style, QStringLiteral("Title"));
        EXPECT_TRUE(handler.done()) << c.style;
        EXPECT_FALSE(handler.leftOpen()) << c.style;
        EXPECT_EQ(icon, c.icon) << c.style;
        EXPECT_EQ(buttons, c.buttons) << c.style;
        EXPECT_EQ(answer, c.answer) << c.style;
        EXPECT_EQ(title, QStringLiteral("Title"));
        // The CR LF of the prompt arrives as a single line feed, while the tags stay in the text
        // untouched.
        EXPECT_EQ(text, QStringLiteral("First line\nsecond <b>line</b>"));
    }
}

TEST_F(DialogServices, AMessageShowsMarkupAsTheTextItIs) {
    // A company name, a label or a path from a file may look like markup.
    const QString text = QStringLiteral("<b>x</b> &amp; <img src=\"a.png\">");
    // Starts at a value other than the expected PlainText, so an action that never ran cannot
    // pass.
    Qt::TextFormat format = Qt::AutoText;
    int shownWidth = 0;
    int literalWidth = 0;
    test::ModalDriver handler;
    handler.expect<QMessageBox>([&](QMessageBox* box) {
        format = box->textFormat();
        // This is the object name Qt gives the text label inside a QMessageBox. If it is not
        // found, both widths stay 0.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shownWidth = label->sizeHint().width();
            literalWidth = label->fontMetrics().horizontalAdvance(text);
        }
        box->button(QMessageBox::Ok)->click();
    });
    handler.arm();
    ui::messageBox(text, ui::Information, QStringLiteral("<i>Title</i>"));
    EXPECT_TRUE(handler.done());
    EXPECT_EQ(format, Qt::PlainText);
    // As rich text it would be a bold x, an ampersand and a picture.
    EXPECT_GT(literalWidth, 0);
    // Read as markup, the text would lose its tags and need less room than its literal characters.
    // The check above on literalWidth matters, as 0 >= 0 would pass here without a label.
    EXPECT_GE(shownWidth, literalWidth);
}

TEST_F(DialogServices, EscapeInAYesNoBoxAnswersNo) {
    test::ModalDriver handler;
    // The key goes to the box and not to a button, so the No must come from what the box itself
    // makes of Escape.
    handler.expect<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    handler.arm();
    EXPECT_EQ(ui::messageBox(QStringLiteral("Sure?"), 36, QStringLiteral("Q")), ui::Answer::No);
    EXPECT_FALSE(handler.leftOpen());
}

TEST_F(DialogServices, InputBoxShowsPromptTitleDefaultAndCancelGivesEmptyText) {
    enum class Action { TypeAndEnter, Escape, CancelButton, AcceptDefault };
    struct Case {
        const char* name;
        Action action;
        QString result;
    };
    // QString compares a null and an empty text as equal, so the Esc and Cancel rows ask just for
    // a text without characters. The default is "7", which tells a cancelled box from an accepted
    // one.
    const Case cases[] = {
        {"typed text", Action::TypeAndEnter, QStringLiteral("Acme")},
        {"Esc", Action::Escape, QString()},
        {"Cancel", Action::CancelButton, QString()},
        {"default kept", Action::AcceptDefault, QStringLiteral("7")},
    };
    for (const Case& c : cases) {
        QString prompt, title, shownDefault;
        Qt::TextFormat format = Qt::AutoText;
        test::ModalDriver handler;
        // QDialog matches whatever dialog comes up, so the test need not know the class of the
        // input box.
        handler.expect<QDialog>([&](QDialog* d) {
            title = d->windowTitle();
            if (auto* label = d->findChild<QLabel*>()) {
                prompt = label->text();
                format = label->textFormat();
            }
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("InputText"));
            if (!edit)
                return;
            shownDefault = edit->text();
            switch (c.action) {
            case Action::TypeAndEnter:
                // The default "7" must go first, or the result could depend on whether the box
                // selects its text when shown.
                edit->clear();
                QTest::keyClicks(edit, QStringLiteral("Acme"));
                // Qt tells Return from the keypad's Enter; this row presses the one and the
                // "default kept" row the other.
                QTest::keyClick(edit, Qt::Key_Return);
                break;
            case Action::Escape:
                QTest::keyClick(edit, Qt::Key_Escape);
                break;
            case Action::CancelButton:
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text().contains(QStringLiteral("Cancel")))
                        b->click();
                break;
            case Action::AcceptDefault:
                QTest::keyClick(edit, Qt::Key_Enter);
                break;
            }
        });
        handler.arm();
        const QString result = ui::inputBox(QStringLiteral("How many?\r\n(1 to 10)"),
                                            QStringLiteral("Count"), QStringLiteral("7"));
        EXPECT_TRUE(handler.done()) << c.name;
        EXPECT_FALSE(handler.leftOpen()) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(prompt, QStringLiteral("How many?\n(1 to 10)")) << c.name;
        EXPECT_EQ(format, Qt::PlainText) << c.name;
        EXPECT_EQ(title, QStringLiteral("Count")) << c.name;
        EXPECT_EQ(shownDefault, QStringLiteral("7")) << c.name;
    }
}

TEST_F(DialogServices, InputBoxGivesBackALongDefaultWhole) {
    // QLineEdit holds 32767 characters unless told otherwise, so with that limit the default would
    // come back 7233 characters short.
    const QString name(40000, QLatin1Char('n'));
    test::ModalDriver handler;
    handler.expect<QDialog>([](QDialog* d) {
        if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("InputText")))
            QTest::keyClick(edit, Qt::Key_Enter);
    });
    handler.arm();
    EXPECT_EQ(ui::inputBox(QStringLiteral("Name?"), QStringLiteral("Name"), name), name);
    EXPECT_TRUE(handler.done());
}

TEST_F(DialogServices, FixedDialogClosesOnlyByItsOwnButtons) {
    ui::FixedDialog plain(nullptr, 3000, 1500, QStringLiteral("Plain"));
    // The constructor takes sizes in units of 15 to a pixel: 3000 / 15 = 200 and 1500 / 15 = 100.
    EXPECT_EQ(plain.size(), QSize(200, 100));
    EXPECT_EQ(plain.minimumSize(), plain.maximumSize());
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &plain);
    QObject::connect(ok, &QPushButton::clicked, &plain, &QDialog::accept);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    // Centred: top = (screen height - height) / 2, left likewise.
    const QRect screen = plain.screen()->geometry();
    // Two pixels of tolerance allow for the rounding when odd sizes are halved.
    EXPECT_NEAR(plain.frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(plain.frameGeometry().center().y(), screen.center().y(), 2);
    // No cancel button is set yet, so Escape and close() have nothing to press and the dialog
    // stays up. close() returning false says that the window refused.
    QTest::keyClick(&plain, Qt::Key_Escape);
    EXPECT_TRUE(plain.isVisible());
    EXPECT_FALSE(plain.close());
    EXPECT_TRUE(plain.isVisible());
    ok->click();
    EXPECT_FALSE(plain.isVisible());

    ui::FixedDialog withCancel(nullptr, 3000, 1500, QStringLiteral("With Cancel"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &withCancel);
    QObject::connect(cancel, &QPushButton::clicked, &withCancel, &QDialog::accept);
    // From here on Escape and close() press this button, and the dialog goes because the click is
    // connected to accept().
    withCancel.setCancelButton(cancel);
    QSignalSpy clicks(cancel, &QPushButton::clicked);
    withCancel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&withCancel));
    QTest::keyClick(&withCancel, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(withCancel.isVisible());
    // The same dialog is shown again, and the spy keeps counting: one click from Escape, a second
    // from close().
    withCancel.show();
    withCancel.close();
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_FALSE(withCancel.isVisible());

    // A disabled Cancel is not pressed.
    cancel->setEnabled(false);
    withCancel.show();
    QTest::keyClick(&withCancel, Qt::Key_Escape);
    // The count stays at 2 and the dialog stays up: with its Cancel disabled, Escape does not fall
    // back to closing it.
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_TRUE(withCancel.isVisible());
    withCancel.hide();
}

} // namespace
} // namespace qdv::ui
