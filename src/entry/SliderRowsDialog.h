// SPDX-License-Identifier: MIT
// Form6, Form10: the rating dialog (one criterion for every SBU) and the importance dialog.
#pragma once

#include "model/Portfolio.h"
#include "ui/FixedDialog.h"

#include <array>

class QLabel;
class QPushButton;
class QScrollBar;

namespace qdv::entry {

// Ten SBU rows of label, value display and slider, with Cancel and OK: the
// common body of the ratings and the importance dialogs.
class SliderRowsDialog : public ui::FixedDialog {
    Q_OBJECT
public:
    // Row labels (Label3), "not used" above the SBU count; they also name the sliders.
    void setRowLabels(const std::array<QString, MaxSbus>& labels);
    // Slider positions; a position equal to the slider's leaves its display alone.
    void setPositions(const std::array<int, MaxSbus>& positions);
    std::array<int, MaxSbus> positions() const;

    QScrollBar* slider(int row) const { return m_slider[row]; }
    QLabel* display(int row) const { return m_display[row]; }
    QLabel* rowLabel(int row) const { return m_label[row]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    struct Texts {
        const char* caption;
        const char* heading;
        const char* best;
        int max;
        int displayWidth;
    };
    SliderRowsDialog(QWidget* parent, const Texts& texts);

    static constexpr int RowTop = 1440;
    static constexpr int RowStep = 360;

private:
    std::array<QLabel*, MaxSbus> m_label{};
    std::array<QLabel*, MaxSbus> m_display{};
    std::array<QScrollBar*, MaxSbus> m_slider{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// "Criteria values": the ratings 1..5 of one criterion.
class Form6 : public SliderRowsDialog {
    Q_OBJECT
public:
    explicit Form6(QWidget* parent = nullptr);
    // Label1: the criterion being rated.
    void setCriterion(const QString& label);

private:
    QLabel* m_criterion = nullptr;
};

// "Importance values": the importance 1..100 of every SBU.
class Form10 : public SliderRowsDialog {
    Q_OBJECT
public:
    explicit Form10(QWidget* parent = nullptr);
};

} // namespace qdv::entry
