#pragma once

#include "model/Portfolio.h"
#include "ui/FixedDialog.h"

#include <array>

class QLabel;
class QPushButton;

namespace qdv {

// "Results Table": SBU labels, MA score, CP score and importance value in
// four framed columns. Every activation re-centres it and copies the four
// results texts of the record, so an open table follows the last rebuild.
class Form3 : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit Form3(const Portfolio& portfolio, QWidget* parent = nullptr);

    // Copies ResLabelsText..ResIVText into Bezeichnung1..Bezeichnung4.
    void refresh();

    // Column 1..4: Bezeichnung1..Bezeichnung4.
    QLabel* column(int c) const { return m_column[c - 1]; }
    QPushButton* okButton() const { return m_ok; }

protected:
    bool event(QEvent* event) override;

private:
    const Portfolio& m_portfolio;
    std::array<QLabel*, 4> m_column{};
    QPushButton* m_ok = nullptr;
};

} // namespace qdv
