// SPDX-License-Identifier: MIT
// Form9: the criteria count dialog, how many criteria a group has.
#pragma once

#include "model/Portfolio.h"
#include "ui/FixedDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace qdv::entry {

// The criteria count: a slider of 2..5 whose value the big box shows. OK
// takes the count from the box only when it reads 2..5; otherwise it beeps,
// puts the slider's value back into the box and stays open, so no other
// count can leave the dialog. No cancel.
class Form9 : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit Form9(QWidget* parent = nullptr);

    // The CP group has its own caption and prompt.
    void setGroup(Group group);
    // Slider to 2, then to `count` when it exceeds 2 (the box follows).
    void setInitial(int count);
    // CritCount as OK accepted it (2..5).
    int count() const { return m_count; }

    QScrollBar* slider() const { return m_slider; }
    QLineEdit* box() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }

private:
    void ok();

    QLabel* m_prompt = nullptr;
    QLineEdit* m_text = nullptr;
    QScrollBar* m_slider = nullptr;
    QPushButton* m_ok = nullptr;
    int m_count = 2;
};

} // namespace qdv::entry
