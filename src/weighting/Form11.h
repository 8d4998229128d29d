// SPDX-License-Identifier: MIT
// Form11: the weight method dialog, paired comparison or direct input.
#pragma once

#include "ui/FixedDialog.h"

class QPushButton;

namespace qdv::weighting {

// "Weights of the Criteria": the choice of the weighting method. No cancel.
class Form11 : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit Form11(QWidget* parent = nullptr);

    // 1 paired comparison, 2 direct input (WeightMethod).
    int method() const { return m_method; }

    QPushButton* pairedButton() const { return m_paired; }
    QPushButton* directButton() const { return m_direct; }

private:
    QPushButton* m_paired = nullptr;
    QPushButton* m_direct = nullptr;
    int m_method = 1;
};

} // namespace qdv::weighting
