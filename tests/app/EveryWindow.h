// SPDX-License-Identifier: MIT
#pragma once

#include "app/AnzDat.h"
#include "app/Form8.h"
#include "app/QDV.h"
#include "app/RecoveryDialog.h"
#include "entry/Form4.h"
#include "entry/Form9.h"
#include "entry/SBUs.h"
#include "entry/SliderRowsDialog.h"
#include "explore/CompareWindow.h"
#include "explore/RatingsWindow.h"
#include "explore/SensitivityWindow.h"
#include "files/Form5.h"
#include "model/Portfolio.h"
#include "output/Form2.h"
#include "output/Form3.h"
#include "output/Form7.h"
#include "weighting/Form1.h"
#include "weighting/Form11.h"
#include "weighting/Form12.h"

#include <functional>
#include <vector>

// Every window of the program with its design name, each made afresh, for
// the checks that hold for all of them: the fixed windows of the analysis,
// and the windows added beside them.

namespace qdv::test {

struct Window {
    const char* name;
    std::function<QWidget*()> make;
    // Laid out to be resized; every other window keeps its design size.
    bool resizable = false;
};

inline std::vector<Window> everyWindow(Portfolio& portfolio) {
    return {
        {"QDV", [&] { return new app::QDV(portfolio); }},
        {"Form1", [] { return new weighting::Form1({}); }},
        {"Form2", [] { return new output::Form2; }},
        {"Form3", [&] { return new output::Form3(portfolio); }},
        {"Form4", [] { return new entry::Form4; }},
        {"Form5", [&] { return new files::Form5(portfolio, [](const QString&) {}); }},
        {"Form6", [] { return new entry::Form6; }},
        {"Form7", [] { return new output::Form7(nullptr); }},
        {"Form8", [] { return new app::Form8; }},
        {"Form9", [] { return new entry::Form9; }},
        {"Form10", [] { return new entry::Form10; }},
        {"Form11", [] { return new weighting::Form11; }},
        {"Form12", [] { return new weighting::Form12; }},
        {"SBUs", [] { return new entry::SBUs; }},
        {"AnzDat", [] { return new app::AnzDat; }},
    };
}

// The windows beside the analysis chain, which show what the main window
// `host` exports through its commands.
inline std::vector<Window> everyAddedWindow(Portfolio& portfolio, app::QDV& host) {
    return {
        {"Sensitivity",
         [&] { return new explore::SensitivityWindow(portfolio, *host.outputCommands()); }, true},
        {"Compare", [&] { return new explore::CompareWindow(portfolio, *host.outputCommands()); },
         true},
        {"EditRatings", [&] { return new explore::RatingsWindow(portfolio); }, true},
        {"RecoveryDialog",
         [&] {
             const QDateTime at(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC);
             return new app::RecoveryDialog({{QStringLiteral("Example Ltd"), 2, at},
                                             {QStringLiteral("Acme"), 10, at.addDays(-1)}},
                                            &host);
         },
         true},
    };
}

// The chart windows, made beside the main window `host` as its Plot menu
// makes them.
inline std::vector<Window> chartWindows(Portfolio& portfolio, app::QDV& host) {
    return {
        {"Weight sensitivity",
         [&] { return new explore::SensitivityWindow(portfolio, *host.outputCommands(), &host); },
         true},
        {"Compare analyses",
         [&] { return new explore::CompareWindow(portfolio, *host.outputCommands(), &host); },
         true},
    };
}

} // namespace qdv::test
