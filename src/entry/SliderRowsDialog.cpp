// SPDX-License-Identifier: MIT
#include "entry/SliderRowsDialog.h"

#include "model/NumberFormat.h"
#include "ui/ControlWidgets.h"
#include "ui/FittedTextWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace qdv::entry {

namespace {
// Builds the slider rows shared by the rating and importance dialogs, which differ in their texts,
// slider maximum and display width. Each slider writes its value into the display beside it, and
// the sliders alone hold the state that setPositions() sets and positions() reads. Form6 and
// Form10 pass their differences to the base constructor and then add their own labels to the
// finished body.
constexpr int Width = 6600;
constexpr int SliderLeft = 3000;
constexpr int SliderWidth = 3360;
} // namespace

SliderRowsDialog::SliderRowsDialog(QWidget* parent, const Texts& texts)
    : ui::FixedDialog(parent, Width, 5760, QString::fromLatin1(texts.caption)) {
    QLabel* heading = ui::label(this, QStringLiteral("Label6"), QString::fromLatin1(texts.heading));
    heading->setAlignment(Qt::AlignHCenter);
    place(heading, 0, 120, Width, 255);
    place(ui::label(this, QStringLiteral("Label9"), QStringLiteral("Select values:")), SliderLeft,
          840, 2400, 255);
    // The maximum also picks the wording: only a scale ending at 5 speaks of "worst".
    place(ui::label(this, QStringLiteral("Label7"),
                    QString::fromLatin1(texts.max == 5 ? "1 = worst" : "1 = least")),
          SliderLeft, 1140, 1400, 255);
    QLabel* best = ui::label(this, QStringLiteral("Label8"), QString::fromLatin1(texts.best));
    best->setAlignment(Qt::AlignRight);
    place(best, SliderLeft + SliderWidth - 1800, 1140, 1800, 255);

    for (int row = 0; row < MaxSbus; ++row) {
        // The last row, 9, starts at 1440 + 9 * 360 = 4680, which leaves its 285 high display
        // above the buttons at 5160.
        const int top = RowTop + row * RowStep;
        m_label[row] = ui::label(this, ui::arrayName("Label3", row), QStringLiteral("Label3"));
        // The label gives up the width the display takes. With 495 it ends at 240 + 2025 = 2265,
        // and the display runs from 2385 to 2880, 120 short of the slider.
        place(m_label[row], 240, top + 15, 2520 - texts.displayWidth, 255);
        // Starts at the slider's minimum, because valueChanged does not fire for a slider already
        // at 1.
        m_display[row] = ui::valueDisplay(this, ui::arrayName("Label2", row), QStringLiteral("1"));
        place(m_display[row], 2880 - texts.displayWidth, top, texts.displayWidth, 285);
        m_slider[row] = ui::scrollBar(this, ui::arrayName("HScroll1", row), 1, texts.max, 1, 1);
        m_slider[row]->setAccessibleName(m_label[row]->text());
        place(m_slider[row], SliderLeft, top + 15, SliderWidth, 255);
        QLabel* display = m_display[row];
        // The display is the context object, so the connection ends with it and the captured
        // pointer is not used afterwards.
        connect(m_slider[row], &QScrollBar::valueChanged, display,
                [display](int value) { display->setText(str(value)); });
    }

    m_cancel = addCancelButton(QStringLiteral("Command1"), 240, 5160, 1215, 375);
    m_ok = addOkButton(QStringLiteral("Command2"), Width - 240 - 1215, 5160, 1215, 375);
    m_ok->setDefault(true);

    for (int row = 1; row < MaxSbus; ++row)
        QWidget::setTabOrder(m_slider[row - 1], m_slider[row]);
    QWidget::setTabOrder(m_slider[MaxSbus - 1], m_cancel);
    QWidget::setTabOrder(m_cancel, m_ok);
}

void SliderRowsDialog::setRowLabels(const std::array<QString, MaxSbus>& labels) {
    for (int row = 0; row < MaxSbus; ++row) {
        ui::setFittedText(m_label[row], labels[row]);
        // Takes the full label and a row number counted from 1, not the text as fitted to the row.
        m_slider[row]->setAccessibleName(ui::rowAccessibleName(labels[row], row + 1));
    }
}

// QScrollBar bounds each value to its range, so a position of 0 becomes 1 and one above the
// maximum becomes the maximum.
void SliderRowsDialog::setPositions(const std::array<int, MaxSbus>& positions) {
    for (int row = 0; row < MaxSbus; ++row)
        m_slider[row]->setValue(positions[row]);
}

std::array<int, MaxSbus> SliderRowsDialog::positions() const {
    std::array<int, MaxSbus> result{};
    for (int row = 0; row < MaxSbus; ++row)
        result[row] = m_slider[row]->value();
    return result;
}

// The wider criterion line at 480 stands above the slider headings, which start at 840.
Form6::Form6(QWidget* parent)
    : SliderRowsDialog(parent,
                       {"Criteria values", "Determine criteria values:", "5 = best", 5, 495}) {
    setObjectName(QStringLiteral("Form6"));
    place(ui::label(this, QStringLiteral("Label4"), QStringLiteral("Criterion:")), 240, 480, 1200,
          255);
    m_criterion = ui::label(this, QStringLiteral("Label1"), QStringLiteral("Label1"));
    place(m_criterion, 1440, 480, 4920, 255);
    place(ui::label(this, QStringLiteral("Label5"), QStringLiteral("for")), 240, 840, 1200, 255);
}

void Form6::setCriterion(const QString& label) {
    ui::setFittedText(m_criterion, label);
}

Form10::Form10(QWidget* parent)
    : SliderRowsDialog(parent, {"Importance values",
                                "Determine importance values:", "100 = greatest", 100, 615}) {
    setObjectName(QStringLiteral("Form10"));
    place(ui::label(this, QStringLiteral("Label4"), QStringLiteral("Brand/SBU/Market:")), 240, 840,
          2400, 255);
}

} // namespace qdv::entry
