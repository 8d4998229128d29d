// SPDX-License-Identifier: MIT
// The fixed windows, and the chart windows laid out to be resized beside
// them, as a Wayland client (scripts/wayland-check.sh runs this against a
// headless weston). Qt draws the title bar itself there, with
// minimise and maximise boxes on every window; each box only sets the
// window's state, as these tests do. A maximised fixed window would make
// the compositor drop the connection (the test would end with it); a
// minimised one would be hidden with no way back.

#include "app/EveryWindow.h"
#include "app/Form8.h"
#include "app/ModalBoxes.h"
#include "app/QDV.h"
#include "entry/SliderRowsDialog.h"
#include "model/Portfolio.h"
#include "ui/Dialogs.h"
#include "weighting/Form11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qdv::app {

using namespace entry;
using namespace weighting;

namespace {

// What a round of maximise, full screen and minimise left of the window.
struct Seen {
    bool exposed = false;
    QSize size;
    bool keptSizeAfterMaximise = false;
    bool fixedAgainAfterMaximise = false;
    bool keptSizeAfterFullScreen = false;
    bool backAfterMinimise = false;
};

// Whether the window is back in the normal state with its fixed size, and
// fixed again.
bool backAsDesigned(const QWidget& w, QSize size) {
    return w.windowHandle()->windowStates() == Qt::WindowNoState && w.size() == size &&
           w.minimumSize() == w.maximumSize();
}

Seen check(QWidget& w) {
    Seen seen;
    seen.exposed = QTest::qWaitForWindowExposed(&w);
    if (!seen.exposed)
        return seen;
    seen.size = w.size();
    QWindow* handle = w.windowHandle();

    // The maximise box. The compositor grants it, then the window is back.
    // A layout request comes before the compositor's answer, as it may on a
    // busy machine: a message box fixes its size again on each.
    handle->setWindowStates(Qt::WindowMaximized);
    QCoreApplication::postEvent(&w, new QEvent(QEvent::LayoutRequest));
    QTest::qWait(200); // the compositor's answer
    seen.keptSizeAfterMaximise = QTest::qWaitFor([&] { return backAsDesigned(w, seen.size); });
    seen.fixedAgainAfterMaximise = w.maximumSize() == seen.size;

    handle->setWindowStates(Qt::WindowFullScreen);
    QTest::qWait(200);
    seen.keptSizeAfterFullScreen = QTest::qWaitFor([&] { return backAsDesigned(w, seen.size); });

    // The minimise box hides the window without telling it; it comes back
    // as a new window of the compositor's.
    int hidden = 0, shown = 0;
    QObject::connect(handle, &QWindow::visibleChanged, &w,
                     [&](bool visible) { ++(visible ? shown : hidden); });
    handle->setWindowStates(Qt::WindowMinimized);
    seen.backAfterMinimise = QTest::qWaitFor(
        [&] { return hidden > 0 && shown > 0 && handle->isExposed() && w.isVisible(); });
    QObject::disconnect(handle, &QWindow::visibleChanged, &w, nullptr);
    return seen;
}

void expectBack(const Seen& seen) {
    ASSERT_TRUE(seen.exposed);
    EXPECT_TRUE(seen.keptSizeAfterMaximise);
    EXPECT_TRUE(seen.fixedAgainAfterMaximise);
    EXPECT_TRUE(seen.keptSizeAfterFullScreen);
    EXPECT_TRUE(seen.backAfterMinimise);
}

class Wayland : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            GTEST_SKIP() << "needs a Wayland compositor: run scripts/wayland-check.sh";
        ASSERT_EQ(ui::dialogSeam(), nullptr);
    }
    Portfolio portfolio;
};

TEST_F(Wayland, FixedWindowsComeBackFromMaximiseAndMinimiseWithTheirSize) {
    struct Window {
        const char* name;
        std::function<QWidget*()> make;
    };
    const Window windows[] = {
        {"main window", [&] { return new QDV(portfolio); }},
        {"About box", [] { return new Form8; }},
        {"Criteria values", [] { return new Form6; }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.make());
        window->show();
        const Seen seen = check(*window);
        window->hide();
        expectBack(seen);
    }
}

// The chart windows beside the chain are laid out to be resized: the
// compositor maximises them across its screen and gives them their size
// back, and one minimised by Qt's title bar comes back.
TEST_F(Wayland, ChartWindowsAreMaximisedAndComeBackFromMinimise) {
    QDV host(portfolio);
    for (const test::Window& w : test::chartWindows(portfolio, host)) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.make());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QWindow* handle = window->windowHandle();
        const QSize opened = window->size();
        handle->setWindowStates(Qt::WindowMaximized);
        // As wide as the compositor's screen, its own title bar within it.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return window->width() > opened.width() &&
                   window->width() >= window->screen()->availableGeometry().width() - 16;
        })) << window->width();
        handle->setWindowStates(Qt::WindowNoState);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == opened; }));
        int hidden = 0, shown = 0;
        QObject::connect(handle, &QWindow::visibleChanged, window.get(),
                         [&](bool visible) { ++(visible ? shown : hidden); });
        handle->setWindowStates(Qt::WindowMinimized);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return hidden > 0 && shown > 0 && handle->isExposed() && window->isVisible(); }));
        QObject::disconnect(handle, &QWindow::visibleChanged, window.get(), nullptr);
        window->hide();
    }
}

TEST_F(Wayland, ModalBoxesComeBackAndStayModal) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"dialog",
         [] {
             Form11 method;
             method.exec();
         }},
        {"input box",
         [] {
             ui::inputBox(QStringLiteral("Company/\r\nReceiving Country"),
                          QStringLiteral("Input Name"), QString());
         }},
        {"message box",
         [] {
             ui::messageBox(QStringLiteral("Are you sure?"), ui::YesNoQuestion,
                            QStringLiteral("Quit QDV?"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        const bool stillModal =
            test::lookWhileModal(c.run, [&](QDialog& box) { seen = check(box); });
        expectBack(seen);
        EXPECT_TRUE(stillModal);
    }
}

} // namespace
} // namespace qdv::app
