// SPDX-License-Identifier: MIT
// Form3: the results table, every SBU's scores and importance value.
#pragma once

#include "model/Portfolio.h"
#include "output/TableCommands.h"
#include "ui/FixedDialog.h"

#include <array>

class QLabel;
class QPushButton;

namespace qdv::output {

// "Results Table": SBU labels, MA score, CP score and importance value in
// four framed columns. Every activation re-centres it and copies the four
// results texts of the record, so an open table follows the last rebuild.
// Ctrl+C and Copy put the table on the clipboard, "Save as CSV..." writes it
// to a file, both from the same texts.
class Form3 : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit Form3(const Portfolio& portfolio, QWidget* parent = nullptr);

    // Copies ResLabelsText..ResIVText into Bezeichnung1..Bezeichnung4.
    void refresh();

    // Column 1..4: Bezeichnung1..Bezeichnung4.
    QLabel* column(int c) const { return m_column[c - 1]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* saveCsvButton() const { return m_saveCsv; }

    // The table as tab-separated text on the clipboard.
    void copy();
    // Asks for a file and writes the table as CSV; true when written.
    bool saveCsv();
    // Where the file chooser and the file writer can be replaced.
    TableCommands& tableCommands() { return m_commands; }

protected:
    bool event(QEvent* event) override;

private:
    const Portfolio& m_portfolio;
    std::array<QLabel*, 4> m_column{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_saveCsv = nullptr;
    TableCommands m_commands;
};

} // namespace qdv::output
