// SPDX-License-Identifier: MIT
// Form1: the pairwise comparison dialog, one group's criteria judged pair by pair.
#pragma once

#include "ui/FixedDialog.h"
#include "weighting/Pairwise.h"

#include <array>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace qdv::weighting {

// "Criteria weights": one row per criteria pair (the more important
// criterion and the difference in importance 1..9), "C&alc Consistency" and
// the consistency coefficient. OK is enabled by a calculation and disabled
// again by any slider movement, so it only accepts calculated positions.
// Below the buttons each calculation also shows the consistency ratio and,
// when it is too high, the judgement to revise, with "&Go to pair" to reach
// its slider and "&Use suggestion" to set that pair to its consistent value
// (a slider move like any other: Calc is pressed as usual). After any change
// of a judgement the line asks for Calc until the next calculation.
class Form1 : public ui::FixedDialog {
    Q_OBJECT
public:
    // `calculate` stores the rows' judgements, computes and reports the
    // weights and returns the coefficient text for Label11, with the
    // consistency advice shown below it.
    using Calculation = std::function<PairwiseOutcome(const PairRows&)>;
    Form1(Calculation calculate, QWidget* parent = nullptr);

    void setup(const PairwiseSetup& setup);
    PairRows rows() const;

    QRadioButton* first(int row) const { return m_first[row]; }
    QRadioButton* second(int row) const { return m_second[row]; }
    QScrollBar* slider(int row) const { return m_slider[row]; }
    QLabel* display(int row) const { return m_display[row]; }
    QLabel* coefficient() const { return m_coefficient; }
    QPushButton* calcButton() const { return m_calc; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* ratio() const { return m_ratio; }
    QLabel* mostInconsistent() const { return m_mostInconsistent; }
    QPushButton* goToPairButton() const { return m_goToPair; }
    QPushButton* useSuggestionButton() const { return m_useSuggestion; }

private:
    void calculate();
    void nameRow(int row);
    // The strip below the buttons: the consistency ratio, the judgement to
    // revise and the button that takes the focus to it.
    void addConsistencyAdvice();
    void showAdvice(const ConsistencyAdvice& advice);
    // A judgement changed since the advice was given: it no longer holds.
    void judgementChanged();
    void useSuggestion();

    Calculation m_calculate;
    std::array<QFrame*, MaxPairs> m_frame{};
    std::array<QRadioButton*, MaxPairs> m_first{};
    std::array<QRadioButton*, MaxPairs> m_second{};
    std::array<QLabel*, MaxPairs> m_display{};
    std::array<QScrollBar*, MaxPairs> m_slider{};
    std::array<QString, MaxPairs> m_firstText;
    std::array<QString, MaxPairs> m_secondText;
    QLabel* m_coefficient = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_calc = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_ratio = nullptr;
    QLabel* m_mostInconsistent = nullptr;
    QPushButton* m_goToPair = nullptr;
    QPushButton* m_useSuggestion = nullptr;
    int m_revisePair = 0;
    std::optional<JudgementSetting> m_suggestion;
};

} // namespace qdv::weighting
