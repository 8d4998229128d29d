// SPDX-License-Identifier: MIT
#pragma once

#include "ui/Dialogs.h"

// For its lifetime, every message box is answered Yes (the overlay question
// of a plot) and nothing is shown.

namespace bench {

class AnswerYes : public qdv::ui::DialogSeam {
public:
    AnswerYes() { qdv::ui::setDialogSeam(this); }
    ~AnswerYes() override { qdv::ui::setDialogSeam(nullptr); }
    qdv::ui::Answer message(const QString&, int, const QString&) override {
        return qdv::ui::Answer::Yes;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    void beep() override {}
};

} // namespace bench
