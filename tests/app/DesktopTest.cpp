// SPDX-License-Identifier: MIT
// The fixed windows on a real X server with a real window manager
// (scripts/desktop-check.sh runs this under Xvfb and openbox), and the chart
// windows laid out to be resized beside them: what they ask
// the window manager for, read back with xprop, and that a window the window
// manager minimises comes back on its own.

#include "app/EveryWindow.h"
#include "app/Form8.h"
#include "app/ModalBoxes.h"
#include "app/QDV.h"
#include "entry/SliderRowsDialog.h"
#include "model/Portfolio.h"
#include "output/Form3.h"
#include "ui/Dialogs.h"
#include "weighting/Form11.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace qdv::app {

using namespace entry;
using namespace output;
using namespace weighting;

namespace {

// _MOTIF_WM_HINTS as a window sets it: which fields count, and their bits.
struct MotifHints {
    bool present = false;
    quint32 flags = 0, functions = 0, decorations = 0;
};
constexpr quint32 HasFunctions = 1, HasDecorations = 2;
constexpr quint32 FunctionAll = 1, FunctionResize = 2, FunctionMinimise = 8, FunctionMaximise = 16,
                  FunctionClose = 32;
constexpr quint32 DecorationAll = 1, DecorationMinimise = 32, DecorationMaximise = 64;

QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(5000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString windowId(const QWidget& w) {
    return QStringLiteral("0x%1").arg(quintptr(w.winId()), 0, 16);
}

MotifHints motifHints(const QWidget& w) {
    // "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x1, 0x6, 0x0, 0x0, 0x0"
    const QString out = run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId(w),
                                                      QStringLiteral("_MOTIF_WM_HINTS")});
    MotifHints hints;
    const qsizetype eq = out.indexOf(u'=');
    if (eq < 0)
        return hints;
    const QStringList fields = out.mid(eq + 1).split(u',');
    if (fields.size() < 3)
        return hints;
    hints.present = true;
    hints.flags = fields[0].trimmed().toUInt(nullptr, 0);
    hints.functions = fields[1].trimmed().toUInt(nullptr, 0);
    hints.decorations = fields[2].trimmed().toUInt(nullptr, 0);
    return hints;
}

// Shown in the normal state as the window manager sees it.
bool normalOnScreen(const QWidget& w) {
    const QString state = run(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), windowId(w), QStringLiteral("WM_STATE")});
    const QString map = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId(w)});
    return state.contains(QStringLiteral("window state: Normal")) &&
           map.contains(QStringLiteral("IsViewable"));
}

// Counts the times the window manager reported the window minimised.
class MinimisedReports : public QObject {
public:
    explicit MinimisedReports(QWidget* w) { w->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange &&
            static_cast<QWidget*>(watched)->windowState() & Qt::WindowMinimized)
            ++count;
        return false;
    }
};

// What a check found, to be asserted in the test body.
struct Seen {
    MotifHints hints;
    bool minimisedByTheWindowManager = false;
    bool back = false;
};

// Reads the hints, then asks the window manager to minimise the window (as
// its minimise box or a key would) without telling the widget, and waits for
// the window manager's report and for the window to be back.
Seen check(QWidget& w) {
    Seen seen;
    if (!QTest::qWaitForWindowExposed(&w) || !QTest::qWaitFor([&] { return normalOnScreen(w); }))
        return seen;
    seen.hints = motifHints(w);
    MinimisedReports reports(&w);
    w.windowHandle()->setWindowStates(Qt::WindowMinimized);
    seen.minimisedByTheWindowManager = QTest::qWaitFor([&] { return reports.count > 0; }, 5000);
    seen.back = QTest::qWaitFor(
        [&] { return !(w.windowState() & Qt::WindowMinimized) && normalOnScreen(w); }, 5000);
    return seen;
}

void expectNoBoxes(const Seen& seen, bool closeBox) {
    ASSERT_TRUE(seen.hints.present) << "no _MOTIF_WM_HINTS";
    if (seen.hints.flags & HasFunctions) {
        EXPECT_FALSE(seen.hints.functions & (FunctionAll | FunctionMinimise | FunctionMaximise));
        if (!closeBox) {
            EXPECT_FALSE(seen.hints.functions & FunctionClose);
        }
    }
    if (seen.hints.flags & HasDecorations) {
        EXPECT_FALSE(seen.hints.decorations &
                     (DecorationAll | DecorationMinimise | DecorationMaximise));
    }
    EXPECT_TRUE(seen.hints.flags & (HasFunctions | HasDecorations)) << "asks for nothing";
    EXPECT_TRUE(seen.minimisedByTheWindowManager);
    EXPECT_TRUE(seen.back);
}

class RealDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: run scripts/desktop-check.sh";
        ASSERT_EQ(ui::dialogSeam(), nullptr);
    }
    Portfolio portfolio;
};

TEST_F(RealDesktop, WindowsAskForNoMinimiseOrMaximiseBoxAndComeBackWhenMinimised) {
    struct Window {
        const char* name;
        std::function<QWidget*()> make;
    };
    const Window windows[] = {
        {"About box", [] { return new Form8; }},
        {"main window", [&] { return new QDV(portfolio); }},
        {"Criteria values", [] { return new Form6; }},
        {"Results Table", [&] { return new Form3(portfolio); }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.make());
        window->show();
        const Seen seen = check(*window);
        window->hide();
        expectNoBoxes(seen, false);
    }
}

// The frame, title bar included, stands in the middle of the screen: the
// window manager's decorations are part of the window's size.
TEST_F(RealDesktop, WindowsAreCentredWithTheirFrame) {
    struct Window {
        const char* name;
        std::function<QWidget*()> make;
    };
    const Window windows[] = {
        {"About box", [] { return new Form8; }},
        {"main window",
         [&] {
             auto* w = new QDV(portfolio);
             ui::centerOnScreen(w);
             return w;
         }},
        {"Criteria values", [] { return new Form6; }},
        {"Weights of the Criteria", [] { return new Form11; }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.make());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QRect area = window->screen()->geometry();
        auto centred = [&] {
            const QRect frame = window->frameGeometry();
            return frame != window->geometry() &&
                   std::abs(frame.center().x() - area.center().x()) <= 1 &&
                   std::abs(frame.center().y() - area.center().y()) <= 1;
        };
        EXPECT_TRUE(QTest::qWaitFor(centred, 3000))
            << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        window->hide();
    }
}

// The chart windows beside the chain are laid out to be resized: they ask
// the window manager for resizing, maximising and closing, never for
// minimising; maximised they fill the screen's free area, and one the
// window manager minimises anyway comes back.
TEST_F(RealDesktop, ChartWindowsCanBeResizedAndMaximisedButNotMinimised) {
    QDV host(portfolio);
    for (const test::Window& w : test::chartWindows(portfolio, host)) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.make());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return normalOnScreen(*window); }));
        const MotifHints hints = motifHints(*window);
        ASSERT_TRUE(hints.present);
        if (hints.flags & HasFunctions) {
            EXPECT_FALSE(hints.functions & FunctionMinimise);
            EXPECT_TRUE(hints.functions & (FunctionAll | FunctionMaximise));
            EXPECT_TRUE(hints.functions & (FunctionAll | FunctionResize));
        }
        const QSize opened = window->size();
        window->windowHandle()->setWindowStates(Qt::WindowMaximized);
        const QRect free = window->screen()->availableGeometry();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return window->frameGeometry().width() >= free.width() - 2 &&
                   window->size().height() > opened.height();
        })) << window->frameGeometry().width()
            << "x" << window->frameGeometry().height();
        window->windowHandle()->setWindowStates(Qt::WindowNoState);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == opened; }));
        const Seen seen = check(*window);
        EXPECT_TRUE(seen.minimisedByTheWindowManager);
        EXPECT_TRUE(seen.back);
        window->hide();
    }
}

TEST_F(RealDesktop, ModalBoxesComeBackWhenMinimised) {
    struct Case {
        const char* name;
        bool closeBox;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"About box shown modally", false,
         [] {
             Form8 about;
             about.exec();
         }},
        {"dialog", false,
         [] {
             Form11 method;
             method.exec();
         }},
        {"input box", false,
         [] {
             ui::inputBox(QStringLiteral("Company/\r\nReceiving Country"),
                          QStringLiteral("Input Name"), QString());
         }},
        // A message box keeps the close box that answers it like Esc.
        {"message box", true,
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
        expectNoBoxes(seen, c.closeBox);
        EXPECT_TRUE(stillModal);
    }
}

} // namespace
} // namespace qdv::app
