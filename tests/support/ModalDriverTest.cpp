// SPDX-License-Identifier: MIT
// The modal dialog driver that the GUI tests play real dialogs with: what it
// acts on, and that whatever goes wrong ends the dialog and is told.

#include "support/ModalDriver.h"
#include "support/Windows.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable failures.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace qdv::test {
namespace {

// A dialog with an OK button "Command1"; `inside` runs from that button,
// before the dialog is accepted.
class Dialog : public QDialog {
    Q_OBJECT
public:
    // The label is a named child that is no button, for the test of click() on a wrong control.
    // There is no layout, so without the move it would lie over the button.
    explicit Dialog(const QString& name, std::function<void()> inside = {}) {
        setObjectName(name);
        auto* ok = new QPushButton(QStringLiteral("&OK"), this);
        ok->setObjectName(QStringLiteral("Command1"));
        auto* label = new QLabel(QStringLiteral("Text"), this);
        label->setObjectName(QStringLiteral("Label1"));
        label->move(0, 40);
        connect(ok, &QPushButton::clicked, this, [this, inside] {
            if (inside)
                inside();
            accept();
        });
    }
};

// exec() returns only when the dialog has ended, so a driver must be armed before this is called.
// The dialog lives on the stack and is gone afterwards.
int run(const QString& name, std::function<void()> inside = {}) {
    Dialog d(name, std::move(inside));
    return d.exec();
}

TEST(ModalDriver, PlaysTheExpectedDialogsByNameAndByType) {
    QString title;
    bool asPointer = false;
    ModalDriver modal;
    // One step for each form of expect(): by object name, by type with a reference, and by type
    // with a pointer. The last one matches "Form4" by its class alone.
    modal.expect("Form9", [](QDialog& d) { click(d, "Command1"); })
        .expect<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            box.accept();
        })
        .expect<Dialog>([&](Dialog* d) {
            asPointer = true;
            click(*d, "Command1");
        });
    modal.arm();
    EXPECT_EQ(run(QStringLiteral("Form9")), QDialog::Accepted);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("Saved"));
    box.exec();
    EXPECT_EQ(run(QStringLiteral("Form4")), QDialog::Accepted);

    EXPECT_TRUE(modal.done());
    EXPECT_FALSE(modal.leftOpen());
    EXPECT_TRUE(modal.failures().isEmpty()) << modal.report();
    // The message box has no object name, so it is listed by its class.
    EXPECT_EQ(modal.seen(), (QStringList{"Form9", "QMessageBox", "Form4"}));
    EXPECT_EQ(title, QStringLiteral("Note"));
    EXPECT_TRUE(asPointer);
}

TEST(ModalDriver, EndsTheDialogsItDidNotExpect) {
    ModalDriver modal;
    bool acted = false;
    modal.expect("Form9", [&](QDialog& d) {
        acted = true;
        click(d, "Command1");
    });
    modal.arm();
    // Another dialog first: the run stops expecting, and what follows is ended too.
    EXPECT_EQ(run(QStringLiteral("Form4")), QDialog::Rejected);
    // The mismatch on Form4 dropped the step for Form9, so this dialog meets an empty queue and is
    // ended without its action.
    EXPECT_EQ(run(QStringLiteral("Form9")), QDialog::Rejected);

    EXPECT_FALSE(acted);
    // The queue is empty by now; the dropped step is what keeps done() false.
    EXPECT_FALSE(modal.done());
    EXPECT_EQ(modal.failures(), (QStringList{"expected Form9, got Form4", "unexpected Form9"}));
    EXPECT_EQ(modal.seen(), (QStringList{"Form4", "Form9"}));
}

TEST(ModalDriver, EndsADialogItsActionLeftOpen) {
    ModalDriver modal;
    // The first action does nothing, so Form9 stays up until the 50 ms given to arm() have passed.
    // Unlike a mismatch, this drops no steps, and Form4 is still played.
    modal.expect("Form9", [](QDialog&) {}).expect("Form4", [](QDialog& d) {
        click(d, "Command1");
    });
    modal.arm(50);
    EXPECT_EQ(run(QStringLiteral("Form9")), QDialog::Rejected);
    EXPECT_EQ(run(QStringLiteral("Form4")), QDialog::Accepted);

    // done() asks only whether the actions ran, so it is true beside a failure; a test has to
    // check both.
    EXPECT_TRUE(modal.done());
    EXPECT_TRUE(modal.leftOpen());
    EXPECT_EQ(modal.failures(), QStringList{"Form9 left open"});
}

TEST(ModalDriver, ADialogShownFromAnActionIsTheNextStep) {
    // Neither Rejected (0) nor Accepted (1), so a nested dialog that never ran would show.
    int innerResult = -1;
    ModalDriver modal;
    // Its OK runs a dialog of its own before the outer one is accepted.
    modal.expect("Form1", [](QDialog& d) { click(d, "Command1"); }).expect("Form2", [](QDialog& d) {
        click(d, "Command1");
    });
    modal.arm();
    // The click on Form1 runs Form2 in a nested event loop while Form1's action has not returned.
    // The driver passes over Form1 as one it is acting on and takes Form2 for the next step.
    const int outerResult =
        run(QStringLiteral("Form1"), [&] { innerResult = run(QStringLiteral("Form2")); });

    EXPECT_EQ(outerResult, QDialog::Accepted);
    EXPECT_EQ(innerResult, QDialog::Accepted);
    EXPECT_TRUE(modal.done());
    EXPECT_TRUE(modal.failures().isEmpty()) << modal.report();
    EXPECT_EQ(modal.seen(), (QStringList{"Form1", "Form2"}));
}

TEST(ModalDriver, ADialogHiddenAndShownAgainIsMetAgain) {
    // Both rounds show the same object, so its address cannot tell them apart. After the first
    // click the dialog is hidden, so act() takes it off the acting list and does not note it as
    // handled; the second exec() then meets the second step.
    Dialog legend(QStringLiteral("Form7"));
    int rounds = 0;
    ModalDriver modal;
    for (int i = 0; i < 2; ++i)
        modal.expect("Form7", [&](QDialog& d) {
            ++rounds;
            click(d, "Command1");
        });
    modal.arm();
    legend.exec();
    legend.exec();

    EXPECT_EQ(rounds, 2);
    EXPECT_TRUE(modal.done());
    EXPECT_TRUE(modal.failures().isEmpty()) << modal.report();
}

TEST(ModalDriver, OfTwoArmedDriversTheOneArmedLastPlays) {
    ModalDriver outer;
    // While the inner driver is armed, this one's ticks return at once. Form9 is therefore neither
    // held against this step nor recorded here.
    outer.expect("Form2", [](QDialog& d) { click(d, "Command1"); });
    outer.arm();
    {
        ModalDriver inner;
        inner.expect("Form9", [](QDialog& d) { click(d, "Command1"); });
        inner.arm();
        EXPECT_EQ(run(QStringLiteral("Form9")), QDialog::Accepted);
        EXPECT_TRUE(inner.done());
        EXPECT_TRUE(inner.failures().isEmpty()) << inner.report();
    }
    // The inner driver took itself off the list when its block ended, so the outer one plays
    // without being armed again.
    EXPECT_EQ(run(QStringLiteral("Form2")), QDialog::Accepted);
    EXPECT_TRUE(outer.done());
    EXPECT_TRUE(outer.failures().isEmpty()) << outer.report();
}

TEST(ModalDriver, ClickNamesTheMissingButtonAndTheDialogAndEndsItAtOnce) {
    bool went = false;
    ModalDriver modal;
    modal
        .expect("Form9",
                [&](QDialog& d) {
                    went = click(d, "Comand1"); // the typo
                })
        .expect("Form4", [](QDialog& d) { click(d, "Command1"); });
    // Were the dialog not ended by the failed click, the run would wait a minute.
    modal.arm(60000);
    EXPECT_EQ(run(QStringLiteral("Form9")), QDialog::Rejected);
    // The failed click dropped this step too, so Form4 counts as unexpected and is rejected.
    EXPECT_EQ(run(QStringLiteral("Form4")), QDialog::Rejected);

    EXPECT_FALSE(went);
    EXPECT_FALSE(modal.done()) << "the steps after the failure were never played";
    EXPECT_FALSE(modal.leftOpen());
    EXPECT_EQ(modal.failures(), (QStringList{"Form9 has no button Comand1", "unexpected Form4"}));
}

TEST(ModalDriver, ClickOnAControlThatIsNoButtonSaysWhatItIs) {
    ModalDriver label;
    label.expect("Form6", [](QDialog& d) { click(d, "Label1"); });
    label.arm(60000);
    run(QStringLiteral("Form6"));
    // The name exists but belongs to no button, so click() looks again among all child objects and
    // adds the class it finds. Reading failures() also keeps the destructor from failing this
    // test.
    EXPECT_EQ(label.failures(), QStringList{"Form6 has no button Label1 (that is a QLabel)"});
}

TEST(ModalDriver, ClickOutsideADriverFailsTheTest) {
    Dialog d(QStringLiteral("Form3"));
    // No action is running, so click() adds a test failure itself, which the macro catches and
    // compares by part of its text. The dialog is left as it is and can be used for the next
    // click.
    EXPECT_NONFATAL_FAILURE(click(d, "Command9"), "Form3 has no button Command9");
    EXPECT_TRUE(click(d, "Command1"));
    // The dialog was never shown; accept() sets the result all the same.
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(ModalDriver, FailuresNoTestReadAreReportedWhenTheDriverGoes) {
    // The driver has to go inside the macro's block: its destructor adds the failure, and only
    // there is it caught as the expected one. Calling failures() or report() in the block would
    // silence it.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDriver modal;
            modal.arm();
            run(QStringLiteral("Form5"));
        },
        "unexpected Form5");
}

} // namespace
} // namespace qdv::test

#include "ModalDriverTest.moc"
