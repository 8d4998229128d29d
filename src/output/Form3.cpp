#include "output/Form3.h"

#include "ui/Controls.h"
#include "ui/FittedText.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace qdv {

namespace {
constexpr int Width = 7215;
constexpr int ColumnTop = 840;
constexpr int ColumnHeight = 2775;
} // namespace

Form3::Form3(const Portfolio& portfolio, QWidget* parent)
    : ui::FixedDialog(parent, Width, 4500, QStringLiteral("Results Table")),
      m_portfolio(portfolio) {
    setObjectName(QStringLiteral("Form3"));

    struct Column {
        const char* heading;
        const char* headingName;
        const char* name;
        int left, width;
        bool right;
    };
    const Column columns[4] = {
        {"SBUs    Brands  Markets", "Bezeichnung6", "Bezeichnung1", 240, 2400, false},
        {"Market Attractiveness Score", "Bezeichnung7", "Bezeichnung2", 2760, 1335, true},
        {"Competitive Position Score", "Bezeichnung8", "Bezeichnung3", 4200, 1335, true},
        {"Importance Value", "Bezeichnung9", "Bezeichnung4", 5640, 1335, true},
    };
    for (int c = 0; c < 4; ++c) {
        const Column& col = columns[c];
        QLabel* heading =
            ui::label(this, QLatin1String(col.headingName), QString::fromLatin1(col.heading));
        heading->setWordWrap(true);
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // The label column's heading is narrow so that it wraps into three lines.
        place(heading, col.left, 60, c == 0 ? 900 : col.width, 720);
        m_column[c] = ui::columnLabel(this, QLatin1String(col.name), col.right);
        m_column[c]->setAccessibleDescription(heading->text());
        place(m_column[c], col.left, ColumnTop, col.width, ColumnHeight);
    }

    m_ok = ui::button(this, QStringLiteral("Command1"), QStringLiteral("&OK"));
    m_ok->setDefault(true);
    place(m_ok, (Width - 1215) / 2, 3840, 1215, 375);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(Accepted); });
}

void Form3::refresh() {
    ui::setFittedText(m_column[0], ui::displayLines(m_portfolio.ResLabelsText));
    ui::setFittedText(m_column[1], ui::displayLines(m_portfolio.ResMAText));
    ui::setFittedText(m_column[2], ui::displayLines(m_portfolio.ResCPText));
    ui::setFittedText(m_column[3], ui::displayLines(m_portfolio.ResIVText));
}

bool Form3::event(QEvent* event) {
    // Showing counts as an activation too: the texts are there before the
    // window manager gets round to activating it.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        ui::centerOnScreen(this);
        refresh();
    }
    return ui::FixedDialog::event(event);
}

} // namespace qdv
