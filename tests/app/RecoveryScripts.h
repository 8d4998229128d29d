// SPDX-License-Identifier: MIT
#pragma once

#include "app/Form8.h"
#include "app/QDV.h"
#include "app/RecoveryCommands.h"
#include "app/StartupCommands.h"
#include "support/ModalDriver.h"
#include "support/Windows.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

// Steps of the recovery tests, shared by the tests and the program they
// start and kill (recovery_helper).

namespace qdv::test {

// The program's start with "&Okee Dokee" pressed, until the offers of
// recovery copies and the file named on the command line are done.
// `prepare` is given the window's recovery commands before they offer
// anything (to answer the window of several copies).
inline bool startProgram(app::QDV& window, const QString& file = QString(),
                         const std::function<void(app::RecoveryCommands&)>& prepare = {}) {
    ModalDriver about;
    about.expect<app::Form8>([](app::Form8& box) { click(box, "Befehl1"); });
    about.arm();
    app::startUp(window, file);
    if (prepare) {
        if (auto* recovery = window.findChild<app::RecoveryCommands*>())
            prepare(*recovery);
    }
    // The offers and the file wait for the event loop; their boxes are
    // answered by the scripted dialogs at once.
    QTest::qWait(50);
    return about.done() && about.failures().isEmpty();
}

// Waits until the window's recovery copy is on the disk as last asked for.
inline void settle(app::QDV& window) {
    if (auto* recovery = window.findChild<app::RecoveryCommands*>())
        recovery->copy().flush();
}

// Reanalyze Importance Values from the menu, SBU 1 moved to `first`; the
// copy settled.
inline bool changeImportance(app::QDV& window, int first) {
    ModalDriver script;
    script
        .expect("Form10",
                [first](QDialog& d) {
                    slide(d, 0, first);
                    click(d, "Command2");
                })
        .expect("Form3", [](QDialog& d) { click(d, "Command1"); });
    script.arm();
    window.findChild<QAction*>(QStringLiteral("IV"))->trigger();
    settle(window);
    return script.done() && script.failures().isEmpty();
}

// New Analysis from the menu over a loaded two-SBU analysis: a new name,
// the first MA criterion rated 5 and 1, then Cancel in the second.
// The name and the count are to be answered by the scripted dialogs; the
// copy settled.
inline bool renameAndRateThenCancel(app::QDV& window) {
    ModalDriver script;
    script.expect("SBUs", [](QDialog& d) { click(d, "Befehl1"); })
        .expect("Form9", [](QDialog& d) { click(d, "Command1"); })
        .expect("Form4", [](QDialog& d) { click(d, "Command1"); })
        .expect("Form6",
                [](QDialog& d) {
                    slide(d, 0, 5);
                    slide(d, 1, 1);
                    click(d, "Command2");
                })
        .expect("Form6", [](QDialog& d) { click(d, "Command1"); });
    script.arm();
    window.findChild<QAction*>(QStringLiteral("NewAnalysis"))->trigger();
    settle(window);
    return script.done() && script.failures().isEmpty();
}

} // namespace qdv::test
