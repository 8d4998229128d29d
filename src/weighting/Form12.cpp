// SPDX-License-Identifier: MIT
#include "weighting/Form12.h"

#include "ui/ControlWidgets.h"
#include "ui/FittedTextWidgets.h"
#include "weighting/WeightSum.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace qdv::weighting {

namespace {
// Lets the user set one weight per criterion on sliders that count hundredths, and ties the OK
// button to their sum. A slider movement runs through changed(), which refreshes that row's
// display and then has applySum() work out the total, the warning and the state of OK. The sliders
// themselves hold the positions, and no second copy is kept. m_used decides which rows count, so
// setRows() sets it before it touches a slider.
constexpr int Width = 6600;
constexpr int DisplayLeft = 2280;
constexpr int DisplayWidth = 615;
constexpr int SliderLeft = 3000;
constexpr int SliderWidth = 3360;
} // namespace

Form12::Form12(QWidget* parent)
    : ui::FixedDialog(parent, Width, 3900, QStringLiteral("Direct weight estimates")) {
    setObjectName(QStringLiteral("Form12"));

    place(ui::label(this, QStringLiteral("Label1"), QStringLiteral("Criteria:")), 240, 240, 1920,
          255);
    place(ui::label(this, QStringLiteral("Label2"), QStringLiteral("Select weight values:")),
          SliderLeft, 240, SliderWidth, 255);

    for (int row = 0; row < MaxCriteria; ++row) {
        // Rows are 420 apart: the fifth starts at 600 + 4 * 420 = 2280 and its display ends at
        // 2565, above the rule at 2700.
        const int top = 600 + row * 420;
        m_label[row] = ui::label(this, ui::arrayName("Label4", row), QStringLiteral("Label4"));
        place(m_label[row], 240, top + 15, 1920, 255);
        m_display[row] =
            ui::valueDisplay(this, ui::arrayName("Label3", row), QStringLiteral("0.00"));
        place(m_display[row], DisplayLeft, top, DisplayWidth, 285);
        m_slider[row] = ui::scrollBar(this, ui::arrayName("HScroll1", row), 0, 100, 5, 10);
        ui::sliderTyping(m_slider[row])->setDecimalScale(100); // "0.35" as well as "35"
        m_slider[row]->setAccessibleName(m_label[row]->text());
        place(m_slider[row], SliderLeft, top + 15, SliderWidth, 255);
        connect(m_slider[row], &QScrollBar::valueChanged, this, [this, row] { changed(row); });
    }

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    place(rule, DisplayLeft, 2700, DisplayWidth, 30);

    m_sum = ui::valueDisplay(this, QStringLiteral("Label5"), QStringLiteral("0.00"));
    place(m_sum, DisplayLeft, 2820, DisplayWidth, 285);
    m_warning = ui::label(this, QStringLiteral("Label6"), QStringLiteral("Sum = 1.00 required !"));
    m_warning->setAlignment(Qt::AlignCenter);
    QPalette red = m_warning->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_warning->setPalette(red);
    place(m_warning, SliderLeft, 2835, SliderWidth, 255);

    m_cancel = addCancelButton(QStringLiteral("Command1"), 240, 3360, 1215, 375);
    // OK only hides: the positions are read afterwards.
    m_ok = addOkButton(QStringLiteral("Command2"), Width - 240 - 1215, 3360, 1215, 375);
    m_ok->setDefault(true);

    // Each call links one pair, so the calls must follow the chain: sliders from top to bottom,
    // then Cancel, then OK.
    for (int row = 1; row < MaxCriteria; ++row)
        QWidget::setTabOrder(m_slider[row - 1], m_slider[row]);
    QWidget::setTabOrder(m_slider[MaxCriteria - 1], m_cancel);
    QWidget::setTabOrder(m_cancel, m_ok);

    applySum();
}

void Form12::setRows(const std::array<QString, MaxCriteria>& labels,
                     const std::array<int, MaxCriteria>& positions, int used) {
    // Must precede the loop, because setValue() emits valueChanged and changed() compares the row
    // with m_used. With an old count of 3, a start position for row 3 would be put straight back
    // to 0.
    m_used = std::clamp(used, 0, MaxCriteria);
    for (int row = 0; row < MaxCriteria; ++row) {
        const bool inUse = row < m_used;
        ui::setFittedText(m_label[row], labels[row]);
        m_slider[row]->setAccessibleName(ui::rowAccessibleName(labels[row], row + 1));
        m_slider[row]->setValue(inUse ? positions[row] : 0);
        m_slider[row]->setEnabled(inUse);
    }
    // setValue() emits nothing when the slider already stands at that value, so a change of m_used
    // alone would otherwise leave the sum and OK out of date.
    applySum();
}

std::array<int, MaxCriteria> Form12::positions() const {
    std::array<int, MaxCriteria> result{};
    for (int row = 0; row < MaxCriteria; ++row)
        result[row] = m_slider[row]->value();
    return result;
}

void Form12::changed(int row) {
    // A row without a criterion stays at 0, whoever moves it.
    if (row >= m_used && m_slider[row]->value() != 0) {
        // This enters changed() again with the value now 0, and that inner call updates the
        // display and the sum; hence the return.
        m_slider[row]->setValue(0);
        return;
    }
    m_display[row]->setText(weightText(m_slider[row]->value()));
    applySum();
}

void Form12::applySum() {
    // Positions 33, 33 and 33 give 99 and keep OK disabled; 34, 33 and 33 give 100 and enable it.
    const WeightSum sum = weightSum(positions(), m_used);
    m_sum->setText(sum.text);
    m_warning->setVisible(!sum.complete);
    m_ok->setEnabled(sum.complete);
}

} // namespace qdv::weighting
