// SPDX-License-Identifier: MIT
// Form7: the legend, the colour and the company of each overlay.
#pragma once

#include "ui/FixedDialog.h"

class QLabel;
class QPushButton;

// The legend window: six rows of a fixed colour swatch and a bordered label
// naming the overlay drawn in that row's hue. "&OK" only hides it, so the
// texts live as long as the main window that owns it.

namespace qdv::output {

class Form7 : public ui::FixedDialog {
    Q_OBJECT
public:
    static constexpr int Rows = 6;

    explicit Form7(QWidget* parent);

    // Row 1..6; other rows are ignored or read as empty.
    void setRowText(int row, const QString& text);
    QString rowText(int row) const;

    QPushButton* okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showFrames();

    QWidget* m_frames[Rows] = {};
    QLabel* m_swatches[Rows] = {};
    QLabel* m_labels[Rows] = {};
    QPushButton* m_ok = nullptr;
};

} // namespace qdv::output
