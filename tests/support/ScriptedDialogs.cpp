// SPDX-License-Identifier: MIT
#include "support/ScriptedDialogs.h"

namespace qdv::test {

// Puts itself in the dialog seam for its lifetime and restores the former seam at the end, so
// nested instances must end in reverse order. Every box is recorded before its answer is taken
// from the front of the queue.
ScriptedDialogs::ScriptedDialogs() : m_previous(ui::dialogSeam()) {
    ui::setDialogSeam(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    ui::setDialogSeam(m_previous);
}

ui::Answer ScriptedDialogs::message(const QString& prompt, int style, const QString& title) {
    m_messages.append({prompt, style, title});
    if (m_answers.empty()) {
        // The low three bits of the style choose the buttons: 36 & 7 is 4.
        const bool yesNo = (style & 7) == ui::YesNo;
        if (yesNo)
            ++m_unexpected;
        return yesNo ? ui::Answer::No : ui::Answer::Ok;
    }
    const ui::Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QString ScriptedDialogs::input(const QString& prompt, const QString& title,
                               const QString& defaultText) {
    m_shownInputs.append({prompt, title, defaultText});
    if (m_inputs.empty()) {
        ++m_unexpected;
        return QString();
    }
    const QString text = m_inputs.front();
    m_inputs.pop_front();
    return text;
}

} // namespace qdv::test
