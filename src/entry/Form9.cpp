// SPDX-License-Identifier: MIT
#include "entry/Form9.h"

#include "entry/CriteriaCount.h"
#include "model/NumberFormat.h"
#include "ui/ControlWidgets.h"
#include "ui/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace qdv::entry {

// Builds the criteria count dialog and keeps its slider and text box in step. Moving the slider
// rewrites the box, while typing a valid count moves the slider with its signals blocked, so the
// slider holds the last valid count. OK reads the box, not the slider, and either stores the count
// and closes or restores the box from the slider. A caller sets the group and starting count
// first, and reads count() after acceptance.
Form9::Form9(QWidget* parent)
    : ui::FixedDialog(parent, 5400, 2400, QStringLiteral("Market Attractiveness")) {
    setObjectName(QStringLiteral("Form9"));

    m_prompt =
        ui::label(this, QStringLiteral("Label1"),
                  QStringLiteral("Please select number of the criteria for market attractiveness"));
    m_prompt->setWordWrap(true);
    m_prompt->setAlignment(Qt::AlignCenter);
    place(m_prompt, 120, 120, 5160, 435);

    m_text = new QLineEdit(QStringLiteral(" 2"), this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setFrame(false);
    m_text->setFont(ui::sansFont(24, true));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMaxLength(32);
    place(m_text, 2100, 600, 1200, 615);

    m_slider = ui::scrollBar(this, QStringLiteral("HScroll1"), 2, 5, 1, 1);
    m_slider->setValue(2);
    place(m_slider, 1200, 1320, 3000, 255);
    // setText() does not emit textEdited, so this write never comes back through the typing
    // handler below.
    connect(m_slider, &QScrollBar::valueChanged, this,
            [this](int value) { m_text->setText(str(value)); });

    // A valid typed count moves the slider too, without rewriting the box.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<int> n = criteriaCountFromText(text)) {
            // Unblocked, valueChanged would call setText() during typing and send the cursor to
            // the end.
            const QSignalBlocker block(m_slider);
            m_slider->setValue(*n);
        }
    });

    m_ok = ui::button(this, QStringLiteral("Command1"), QStringLiteral("&OK"));
    m_ok->setDefault(true);
    place(m_ok, 2100, 1800, 1215, 375);
    connect(m_ok, &QPushButton::clicked, this, &Form9::ok);

    m_slider->setAccessibleName(m_prompt->text());
    m_text->setAccessibleName(m_prompt->text());
    m_prompt->setBuddy(m_slider);

    QWidget::setTabOrder(m_slider, m_ok);
    QWidget::setTabOrder(m_ok, m_text);
    m_slider->setFocus(Qt::OtherFocusReason);
}

// Only CP changes anything; another group leaves the current texts, even after an earlier CP call.
void Form9::setGroup(Group group) {
    if (group != Group::CP)
        return;
    setWindowTitle(QStringLiteral("Competitive Position"));
    m_prompt->setText(
        QStringLiteral("Please select number of the criteria for the competitive position"));
    m_slider->setAccessibleName(m_prompt->text());
    m_text->setAccessibleName(m_prompt->text());
}

// A count of 0 gives 2, 4 gives 4 and 7 gives 5.
void Form9::setInitial(int count) {
    m_slider->setValue(2);
    if (count > 2)
        m_slider->setValue(std::min(count, 5));
}

void Form9::ok() {
    const std::optional<int> typed = criteriaCountFromText(m_text->text());
    if (!typed) {
        ui::beep();
        // After typing 4 and then 9, the slider is still at 4, so the box returns to 4.
        m_text->setText(str(m_slider->value()));
        m_slider->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stored before done(), whose signals may lead a receiver to read count().
    m_count = *typed;
    done(Accepted);
}

} // namespace qdv::entry
