// SPDX-License-Identifier: MIT
// Form4: the criteria label dialog, the names of one group's criteria.
#pragma once

#include "model/Portfolio.h"
#include "ui/FixedDialog.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace qdv::entry {

// "Criteria Labels": five label boxes and OK. No cancel.
class Form4 : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);

    void setTexts(const std::array<QString, MaxCriteria>& texts, int selectLength);
    std::array<QString, MaxCriteria> texts() const;

    QLineEdit* text(int k) const { return m_text[k - 1]; }
    QPushButton* okButton() const { return m_ok; }

private:
    std::array<QLineEdit*, MaxCriteria> m_text{};
    QPushButton* m_ok = nullptr;
};

} // namespace qdv::entry
