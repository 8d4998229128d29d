// SPDX-License-Identifier: MIT
#include "weighting/Form11.h"

#include "ui/ControlWidgets.h"

#include <QPushButton>

namespace qdv::weighting {

// Offers two buttons, each of which stores its method number and then closes the dialog with
// Accepted, so the choice is read from method() afterwards.
Form11::Form11(QWidget* parent)
    : ui::FixedDialog(parent, 3600, 1560, QStringLiteral("Weights of the Criteria")) {
    setObjectName(QStringLiteral("Form11"));
    m_paired = ui::button(this, QStringLiteral("Command1"), QStringLiteral("&Paired Comparison"));
    m_paired->setDefault(true);
    place(m_paired, 480, 240, 2640, 435);
    m_direct = ui::button(this, QStringLiteral("Command2"), QStringLiteral("&Direct Input"));
    place(m_direct, 480, 840, 2640, 435);
    connect(m_paired, &QPushButton::clicked, this, [this] {
        // Set before done(), so that method() already holds the choice when the dialog reports
        // that it has finished.
        m_method = 1;
        done(Accepted);
    });
    connect(m_direct, &QPushButton::clicked, this, [this] {
        m_method = 2;
        done(Accepted);
    });
    QWidget::setTabOrder(m_paired, m_direct);
}

} // namespace qdv::weighting
