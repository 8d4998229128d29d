// SPDX-License-Identifier: MIT
// Fixed windows ask for no minimise or maximise box, and one that is
// minimised anyway (some window managers draw the boxes whatever a window
// asks) comes straight back, so no window and no modal chain is ever lost.

#include "app/AnzDat.h"
#include "app/EveryWindow.h"
#include "app/Form8.h"
#include "app/QDV.h"
#include "entry/Form4.h"
#include "entry/Form9.h"
#include "entry/SBUs.h"
#include "entry/SliderRowsDialog.h"
#include "files/Form5.h"
#include "model/Portfolio.h"
#include "output/Form2.h"
#include "output/Form3.h"
#include "output/Form7.h"
#include "support/ModalDriver.h"
#include "ui/Dialogs.h"
#include "weighting/Form1.h"
#include "weighting/Form11.h"
#include "weighting/Form12.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qdv::app {

using namespace weighting;

namespace {

constexpr Qt::WindowFlags Boxes =
    Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

using test::Window;

// Minimises the window as a window manager would and says whether it is back,
// shown and no longer minimised, once the events have run.
bool comesBackFromMinimised(QWidget* window) {
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
    return QTest::qWaitFor(
        [&] { return !(window->windowState() & Qt::WindowMinimized) && window->isVisible(); },
        2000);
}

class NoWindowIsLost : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ui::dialogSeam(), nullptr); }
    // The fixed windows and the windows added beside them.
    std::vector<Window> allWindows() {
        std::vector<Window> all = test::everyWindow(portfolio);
        for (const Window& added : test::everyAddedWindow(portfolio, host))
            all.push_back(added);
        return all;
    }
    Portfolio portfolio;
    QDV host{portfolio};
};

TEST_F(NoWindowIsLost, FixedWindowsAskForATitleBarWithoutBoxes) {
    for (const Window& w : allWindows()) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.make());
        const Qt::WindowFlags flags = window->windowFlags();
        if (w.resizable) {
            // Sized by the user, and never minimised away from its chain.
            EXPECT_NE(window->minimumSize(), window->maximumSize());
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
            continue;
        }
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "Qt would add its default boxes";
        EXPECT_TRUE(flags & Qt::WindowTitleHint) << "the caption names the window";
        EXPECT_FALSE(flags & Boxes);
        if (w.resizable)
            EXPECT_NE(window->minimumSize(), window->maximumSize());
        else
            EXPECT_EQ(window->minimumSize(), window->maximumSize());
    }
}

TEST_F(NoWindowIsLost, MessageAndInputBoxesAskForNoMinimiseOrMaximiseBox) {
    Qt::WindowFlags message, input;
    {
        test::ModalDriver handler;
        handler.expect<QMessageBox>([&](QMessageBox* box) {
            message = box->windowFlags();
            box->accept();
        });
        handler.arm();
        ui::messageBox(QStringLiteral("Error reading data!"), ui::Critical,
                       QStringLiteral("Error"));
        EXPECT_TRUE(handler.done());
    }
    {
        test::ModalDriver handler;
        handler.expect<QDialog>([&](QDialog* box) {
            input = box->windowFlags();
            box->reject();
        });
        handler.arm();
        ui::inputBox(QStringLiteral("Company/\r\nReceiving Country"), QStringLiteral("Input Name"),
                     QString());
        EXPECT_TRUE(handler.done());
    }
    EXPECT_FALSE(message & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(input & Qt::CustomizeWindowHint);
    EXPECT_FALSE(input & Boxes);
}

TEST_F(NoWindowIsLost, AMinimisedWindowComesStraightBack) {
    for (const Window& w : allWindows()) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.make());
        window->show();
        EXPECT_TRUE(comesBackFromMinimised(window.get()));
        // And again: the first restore leaves it able to do so once more.
        EXPECT_TRUE(comesBackFromMinimised(window.get()));
        window->hide();
    }
}

TEST_F(NoWindowIsLost, AMinimisedModalBoxComesBackAndStillAnswers) {
    // Shown modally, the way every command shows them; minimising one of them
    // at start-up (the About box) used to leave nothing on the screen.
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"About box",
         [] {
             Form8 about;
             about.exec();
         }},
        {"dialog",
         [] {
             Form11 method;
             method.exec();
         }},
        {"message box",
         [] {
             ui::messageBox(QStringLiteral("Are you sure?"), ui::YesNoQuestion,
                            QStringLiteral("Quit QDV?"));
         }},
        {"input box",
         [] {
             ui::inputBox(QStringLiteral("Number of SBUs/BRANDS/\r\nMARKETS (max. 10)"),
                          QStringLiteral("Please enter ..."), QStringLiteral(" 0"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool back = false, stillModal = false;
        test::ModalDriver handler;
        handler.expect<QDialog>([&](QDialog* box) {
            back = comesBackFromMinimised(box);
            stillModal = QApplication::activeModalWidget() == box;
            box->done(QDialog::Rejected);
        });
        handler.arm();
        c.run();
        EXPECT_TRUE(handler.done());
        EXPECT_FALSE(handler.leftOpen());
        EXPECT_TRUE(back);
        EXPECT_TRUE(stillModal);
    }
}

} // namespace
} // namespace qdv::app
