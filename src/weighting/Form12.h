// SPDX-License-Identifier: MIT
// Form12: the direct weights dialog, one slider per criterion and their sum.
#pragma once

#include "model/Portfolio.h"
#include "ui/FixedDialog.h"

#include <array>

class QLabel;
class QPushButton;
class QScrollBar;

namespace qdv::weighting {

// "Direct weight estimates": five sliders in hundredths; the total of the
// rows in use must be exactly 1.00 before OK can be pressed. Rows above the
// criteria count keep their caption and position 0 with their sliders
// disabled, so that nothing given to them can lower the criteria's weights.
class Form12 : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit Form12(QWidget* parent = nullptr);

    // Rows 1..used: criterion label and starting position; rows above keep
    // the caption passed for them ("Label4") at position 0, disabled.
    void setRows(const std::array<QString, MaxCriteria>& labels,
                 const std::array<int, MaxCriteria>& positions, int used = MaxCriteria);
    std::array<int, MaxCriteria> positions() const;
    int usedRows() const { return m_used; }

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
    int m_used = MaxCriteria;
};

} // namespace qdv::weighting
