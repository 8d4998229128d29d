// SPDX-License-Identifier: MIT
#pragma once

#include "ui/Dialogs.h"

#include <QList>
#include <QString>

#include <deque>

// Answers the program's message boxes, input boxes and beeps in a test and
// records them. Installed for its lifetime. A box that finds no scripted
// answer is answered Ok/No (input: empty text) and counted as unexpected.

namespace qdv::test {

struct ShownMessage {
    QString prompt;
    int style = 0;
    QString title;
};

struct ShownInput {
    QString prompt;
    QString title;
    QString defaultText;
};

class ScriptedDialogs : public ui::DialogSeam {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answerMessage(ui::Answer answer) { m_answers.push_back(answer); }
    void answerInput(const QString& text) { m_inputs.push_back(text); }

    const QList<ShownMessage>& messages() const { return m_messages; }
    const QList<ShownInput>& inputs() const { return m_shownInputs; }
    int beeps() const { return m_beeps; }
    int unexpected() const { return m_unexpected; }

    ui::Answer message(const QString& prompt, int style, const QString& title) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    void beep() override { ++m_beeps; }

private:
    ui::DialogSeam* m_previous = nullptr;
    std::deque<ui::Answer> m_answers;
    std::deque<QString> m_inputs;
    QList<ShownMessage> m_messages;
    QList<ShownInput> m_shownInputs;
    int m_beeps = 0;
    int m_unexpected = 0;
};

} // namespace qdv::test
