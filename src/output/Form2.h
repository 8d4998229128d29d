// SPDX-License-Identifier: MIT
// Form2: the criteria table, one group's weights and normalised ratings.
#pragma once

#include "output/CriteriaTableTexts.h"
#include "ui/FixedDialog.h"

#include <array>

class QLabel;
class QPushButton;

namespace qdv::output {

// "Criteria Table": one line per criterion in twelve side-by-side columns
// (label, weight, the normalised rating of each of the ten SBUs). OK closes
// it; Ctrl+C and Copy put the table on the clipboard as the columns show it.
class Form2 : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    void setTexts(const CriteriaTableTexts& texts);

    QLabel* criteriaColumn() const { return m_criteria; }
    QLabel* weightsColumn() const { return m_weights; }
    // SBU 1..10: Label3..Label11, Label15.
    QLabel* sbuColumn(int sbu) const { return m_sbu[sbu - 1]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* copyButton() const { return m_copy; }

    // The table as tab-separated text on the clipboard.
    void copy();

private:
    QLabel* m_criteria = nullptr;
    QLabel* m_weights = nullptr;
    std::array<QLabel*, MaxSbus> m_sbu{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_copy = nullptr;
    CriteriaTableTexts m_texts;
};

} // namespace qdv::output
