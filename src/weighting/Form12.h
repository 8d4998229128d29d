#pragma once

#include "model/Portfolio.h"
#include "ui/FixedDialog.h"

#include <array>

class QLabel;
class QPushButton;
class QScrollBar;

namespace qdv {

// "Direct weight estimates": five sliders in hundredths whose total must be
// exactly 1.00 before OK can be pressed.
class Form12 : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit Form12(QWidget* parent = nullptr);

    // Rows 1..n: criterion label and starting position; rows above keep
    // "Label4" at 0 (pass the texts and zeros the caller wants there).
    void setRows(const std::array<QString, MaxCriteria>& labels,
                 const std::array<int, MaxCriteria>& positions);
    std::array<int, MaxCriteria> positions() const;

    QScrollBar* slider(int row) const { return m_slider[row]; }
    QLabel* display(int row) const { return m_display[row]; }
    QLabel* sumLabel() const { return m_sum; }
    QLabel* warning() const { return m_warning; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void changed(int row);
    void applySum();

    std::array<QLabel*, MaxCriteria> m_label{};
    std::array<QLabel*, MaxCriteria> m_display{};
    std::array<QScrollBar*, MaxCriteria> m_slider{};
    QLabel* m_sum = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace qdv
