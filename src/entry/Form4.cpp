// SPDX-License-Identifier: MIT
#include "entry/Form4.h"

#include "ui/ControlWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qdv::entry {

// Builds a column of numbered label boxes with an OK button below, and passes their texts in and
// out as one array. setTexts fills the boxes and puts the focus in the first, and texts returns
// whatever they hold, without checks. The arrays count from 0, the object names and text(k) from
// 1.
Form4::Form4(QWidget* parent)
    : ui::FixedDialog(parent, 4080, 3300, QStringLiteral("Criteria Labels")) {
    setObjectName(QStringLiteral("Form4"));

    place(ui::label(this, QStringLiteral("Label7"), QStringLiteral("Input Labels")), 240, 120, 3000,
          315);

    QList<QLineEdit*> boxes;
    for (int k = 1; k <= MaxCriteria; ++k) {
        // Rows are 420 apart: box 1 is at 480 and box 5 at 2160, ending at 2475, above the button
        // at 2700.
        const int top = 480 + (k - 1) * 420;
        QLabel* number = ui::label(this, QStringLiteral("Label%1").arg(k), QString::number(k));
        place(number, 240, top + 30, 315, 255);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(k));
        box->setAccessibleName(number->text());
        number->setBuddy(box);
        place(box, 600, top, 3240, 315);
        m_text[k - 1] = box;
        boxes.append(box);
    }
    ui::chainOnEnter(boxes);

    m_ok = ui::button(this, QStringLiteral("Command1"), QStringLiteral("&OK"));
    m_ok->setDefault(true);
    place(m_ok, 1440, 2700, 1215, 375);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(Accepted); });

    // Stops one short of MaxCriteria because each pass also reads the next box; the last box is
    // then linked to OK.
    for (int k = 1; k < MaxCriteria; ++k)
        QWidget::setTabOrder(m_text[k - 1], m_text[k]);
    QWidget::setTabOrder(m_text[MaxCriteria - 1], m_ok);
}

void Form4::setTexts(const std::array<QString, MaxCriteria>& texts, int selectLength) {
    for (int k = 0; k < MaxCriteria; ++k)
        m_text[k]->setText(texts[k]);
    // Must follow setText, which clears any selection. Typing then replaces the first selectLength
    // characters.
    m_text[0]->setSelection(0, selectLength);
    m_text[0]->setFocus(Qt::OtherFocusReason);
}

std::array<QString, MaxCriteria> Form4::texts() const {
    std::array<QString, MaxCriteria> result;
    for (int k = 0; k < MaxCriteria; ++k)
        result[k] = m_text[k]->text();
    return result;
}

} // namespace qdv::entry
