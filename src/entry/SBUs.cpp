// SPDX-License-Identifier: MIT
#include "entry/SBUs.h"

#include "ui/ControlWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qdv::entry {

namespace {
// Lays out the label boxes and hands their texts in and out. The boxes themselves hold the data:
// setTexts() fills them, the user edits them, and texts() reads them back as typed, without
// trimming or checking. OK just closes the dialog as accepted.
constexpr int RowTop = 600;
constexpr int RowStep = 420;
} // namespace

SBUs::SBUs(QWidget* parent)
    : ui::FixedDialog(parent, 6000, 3480, QStringLiteral("SBUs / BRANDS/ MARKETS")) {
    setObjectName(QStringLiteral("SBUs"));

    place(ui::label(this, QStringLiteral("Label11"), QStringLiteral("Input Labels")), 240, 120,
          3000, 315);

    m_ok = ui::button(this, QStringLiteral("Befehl1"), QStringLiteral("&OK"));
    m_ok->setDefault(true);
    place(m_ok, 2400, 2880, 1215, 375);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(Accepted); });

    QList<QLineEdit*> boxes;
    for (int k = 1; k <= MaxSbus; ++k) {
        const bool left = k <= 5;
        // Five rows fill a column: k = 7 gives row (7 - 1) % 5 = 1, so top 600 + 420 = 1020 in the
        // right column. An eleventh box would land on the sixth.
        const int top = RowTop + ((k - 1) % 5) * RowStep;
        const int x = left ? 240 : 3120;
        QLabel* number = ui::label(this, QStringLiteral("Label%1").arg(k), QString::number(k));
        place(number, x, top + 30, 315, 255);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(k));
        box->setAccessibleName(number->text());
        number->setBuddy(box);
        place(box, x + 360, top, 2295, 315);
        m_text[k - 1] = box;
        boxes.append(box);
    }
    ui::chainOnEnter(boxes);

    // Each call links one pair, so the chain must run in order.
    QWidget::setTabOrder(m_ok, m_text[0]);
    for (int k = 1; k < MaxSbus; ++k)
        QWidget::setTabOrder(m_text[k - 1], m_text[k]);
}

void SBUs::setTexts(const std::array<QString, MaxSbus>& texts, int selectLength) {
    for (int k = 0; k < MaxSbus; ++k)
        m_text[k]->setText(texts[k]);
    // Must follow setText(), which clears a selection.
    m_text[0]->setSelection(0, selectLength);
}

std::array<QString, MaxSbus> SBUs::texts() const {
    std::array<QString, MaxSbus> result;
    for (int k = 0; k < MaxSbus; ++k)
        result[k] = m_text[k]->text();
    return result;
}

void SBUs::showEvent(QShowEvent* event) {
    ui::FixedDialog::showEvent(event);
    // Typing starts in the first box although OK comes first in the tab order.
    m_text[0]->setFocus(Qt::OtherFocusReason);
}

} // namespace qdv::entry
