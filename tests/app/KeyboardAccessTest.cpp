// SPDX-License-Identifier: MIT
// Every window of the program, as it is built: each control a user can work
// carries its design name, tells a screen reader what it is, and can be
// reached with Tab.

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
#include "ui/ControlWidgets.h"
#include "ui/Dialogs.h"
#include "weighting/Form1.h"
#include "weighting/Form11.h"
#include "weighting/Form12.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qdv::app {

using namespace explore;

namespace {

bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QListView*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// Scroll bars of a list or text box, a combo box's own parts and the menu
// bar's extension button belong to the control around them.
bool isPartOfAnotherControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (isControl(p) || qobject_cast<const QAbstractScrollArea*>(p) ||
            qobject_cast<const QMenuBar*>(p))
            return true;
    }
    return false;
}

QString visibleText(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return QString(b->text()).remove(QLatin1Char('&'));
    return QString();
}

// What keeps the controls of `window` from a keyboard or screen reader user.
QStringList accessFaults(const QWidget& window, int* controls) {
    QStringList faults;
    *controls = 0;
    for (QWidget* c : window.findChildren<QWidget*>()) {
        if (!isControl(c) || isPartOfAnotherControl(c, &window))
            continue;
        ++*controls;
        const QString what =
            QLatin1String(c->metaObject()->className()) + QLatin1Char(' ') + c->objectName();
        if (c->objectName().isEmpty())
            faults << what + QStringLiteral(" has no object name");
        if (c->accessibleName().isEmpty() && visibleText(c).isEmpty())
            faults << what + QStringLiteral(" has no name for a screen reader");
        if (!(c->focusPolicy() & Qt::TabFocus))
            faults << what + QStringLiteral(" is not reached by Tab");
    }
    return faults;
}

using test::Window;

TEST(KeyboardAccess, EveryControlIsNamedAndReachedByTab) {
    Portfolio portfolio;
    QDV host(portfolio);
    std::vector<Window> windows = test::everyWindow(portfolio);
    for (const Window& added : test::everyAddedWindow(portfolio, host))
        windows.push_back(added);
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.make());
        EXPECT_EQ(window->objectName(), QLatin1String(w.name));
        int controls = 0;
        EXPECT_EQ(accessFaults(*window, &controls).join(QStringLiteral("; ")).toStdString(), "");
        // The main window is worked through its menu bar alone.
        if (QLatin1String(w.name) != QLatin1String("QDV")) {
            EXPECT_GT(controls, 0);
        }
    }
}

TEST(KeyboardAccess, EverySliderTakesANumberTyped) {
    Portfolio portfolio;
    QDV host(portfolio);
    std::vector<Window> windows = test::everyWindow(portfolio);
    windows.push_back(
        {"Sensitivity", [&] { return new SensitivityWindow(portfolio, *host.outputCommands()); }});
    int sliders = 0;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.make());
        for (QAbstractSlider* s : window->findChildren<QAbstractSlider*>()) {
            if (isPartOfAnotherControl(s, window.get()))
                continue; // a list's or a text box's own scroll bar
            ++sliders;
            EXPECT_TRUE(ui::sliderTyping(s)) << s->objectName().toStdString();
        }
    }
    // Form1 10, Form6 10, Form9 1, Form10 10, Form12 5, and the what-if's 10.
    EXPECT_EQ(sliders, 46);
}

TEST(KeyboardAccess, InputBoxControls) {
    ASSERT_EQ(ui::dialogSeam(), nullptr);
    QStringList faults;
    int controls = 0;
    test::ModalDriver handler;
    handler.expect<QDialog>([&](QDialog* box) {
        faults = accessFaults(*box, &controls);
        box->reject();
    });
    handler.arm();
    ui::inputBox(QStringLiteral("Name?"), QStringLiteral("Title"), QString());
    EXPECT_TRUE(handler.done());
    EXPECT_FALSE(handler.leftOpen());
    EXPECT_EQ(controls, 3); // the text box, OK and Cancel
    EXPECT_EQ(faults.join(QStringLiteral("; ")).toStdString(), "");
}

} // namespace
} // namespace qdv::app
