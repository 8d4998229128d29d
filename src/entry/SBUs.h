// SPDX-License-Identifier: MIT
// SBUs: the SBU label dialog, the names of up to ten SBUs.
#pragma once

#include "model/Portfolio.h"
#include "ui/FixedDialog.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qdv::entry {

// "SBUs / BRANDS/ MARKETS": ten label boxes in two columns and OK. No cancel.
class SBUs : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit SBUs(QWidget* parent = nullptr);

    // Box k receives texts[k-1]; `selectLength` characters of Text1 are
    // selected from the start.
    void setTexts(const std::array<QString, MaxSbus>& texts, int selectLength);
    std::array<QString, MaxSbus> texts() const;

    QLineEdit* text(int k) const { return m_text[k - 1]; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<QLineEdit*, MaxSbus> m_text{};
    QPushButton* m_ok = nullptr;
};

} // namespace qdv::entry
