// SPDX-License-Identifier: MIT
#include "output/Form3.h"

#include "output/TableContents.h"
#include "ui/ControlWidgets.h"
#include "ui/FittedTextWidgets.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace qdv::output {

namespace {
// Shows the four results texts of a portfolio held by reference, which must therefore outlive the
// dialog. The constructor leaves the columns unfilled; event() calls refresh whenever the window
// is shown or activated. Copying and saving build their table from the portfolio at that moment,
// not from the labels, so they also take in changes made since the last refresh.
constexpr int Width = 7215;
constexpr int ColumnTop = 840;
constexpr int ColumnHeight = 2775;
} // namespace

Form3::Form3(const Portfolio& portfolio, QWidget* parent)
    : ui::FixedDialog(parent, Width, 4500, QStringLiteral("Results Table")), m_portfolio(portfolio),
      m_commands(this) {
    setObjectName(QStringLiteral("Form3"));

    struct Column {
        const char* headingName;
        const char* name;
        int left, width;
        bool right;
    };
    // In twips. The last column ends at 5640 + 1335 = 6975, which leaves 240 of the window's 7215,
    // the same margin as on the left.
    const Column columns[4] = {
        {"Bezeichnung6", "Bezeichnung1", 240, 2400, false},
        {"Bezeichnung7", "Bezeichnung2", 2760, 1335, true},
        {"Bezeichnung8", "Bezeichnung3", 4200, 1335, true},
        {"Bezeichnung9", "Bezeichnung4", 5640, 1335, true},
    };
    const QStringList headings = resultsHeadings();
    // One index serves the layout, the headings and m_column, so resultsHeadings must give at
    // least four entries in this column order.
    for (int c = 0; c < 4; ++c) {
        const Column& col = columns[c];
        QLabel* heading = ui::label(this, QLatin1String(col.headingName), headings[c]);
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

    // Beside OK, up to the right edge of the last column.
    m_copy = ui::button(this, QStringLiteral("Command2"), QStringLiteral("&Copy"));
    // OK ends at 3000 + 1215 = 4215, so this leaves a gap of 120; the CSV button ends at 5535 +
    // 1440 = 6975, level with the last column.
    place(m_copy, 4335, 3840, 1095, 375);
    connect(m_copy, &QPushButton::clicked, this, &Form3::copy);
    m_saveCsv = ui::button(this, QStringLiteral("Command3"), QStringLiteral("&Save as CSV..."));
    place(m_saveCsv, 5535, 3840, 1440, 375);
    connect(m_saveCsv, &QPushButton::clicked, this, &Form3::saveCsv);
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &Form3::copy);
}

void Form3::copy() {
    TableCommands::copy(resultsTable(m_portfolio));
}

bool Form3::saveCsv() {
    return m_commands.saveCsv(resultsTable(m_portfolio), QStringLiteral("results.csv"));
}

void Form3::refresh() {
    // The order must match that of the headings, as nothing else ties a text to its column.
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
    // The base class still gets every event, these two included, and its answer is the one
    // returned.
    return ui::FixedDialog::event(event);
}

} // namespace qdv::output
