// SPDX-License-Identifier: MIT
#include "output/Form2.h"

#include "output/TableCommands.h"
#include "output/TableContents.h"
#include "ui/ControlWidgets.h"
#include "ui/FittedTextWidgets.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace qdv::output {

namespace {
// Builds the criteria table's window once in the constructor, in twips except where the font
// decides, and fills it through setTexts. That method also keeps the texts in m_texts, and both
// the Copy button and the copy shortcut make their table from these, not from the labels. The
// clipboard therefore follows the last setTexts call, and holds no criteria texts before the first
// one.
constexpr int Width = 9480;
constexpr int ColumnTop = 600;
constexpr int ColumnHeight = 2400;
constexpr int SbuLeft = 3240;
} // namespace

Form2::Form2(QWidget* parent)
    : ui::FixedDialog(parent, Width, 3900, QStringLiteral("Criteria Table")) {
    setObjectName(QStringLiteral("Form2"));

    place(ui::label(this, QStringLiteral("Label12"), QStringLiteral("Criteria")), 240, 360, 2055,
          255);
    place(ui::label(this, QStringLiteral("Label13"), QStringLiteral("Weights")), 2340, 360, 855,
          255);
    m_criteria = ui::columnLabel(this, QStringLiteral("Label1"), false);
    place(m_criteria, 240, ColumnTop, 2055, ColumnHeight);
    m_weights = ui::columnLabel(this, QStringLiteral("Label2"), true);
    place(m_weights, 2340, ColumnTop, 855, ColumnHeight);

    // The SBU numbers are one spaced text; each SBU column stands under its
    // number as the font places it.
    const QString numberText =
        QStringLiteral("     1          2          3          4           5           6 "
                       "         7           8          9         10");
    QLabel* numbers = ui::label(this, QStringLiteral("Label14"), numberText);
    const QFontMetrics metrics(numbers->font());
    const int textLeft = ui::twips(SbuLeft);
    numbers->setGeometry(textLeft, ui::twips(360), metrics.horizontalAdvance(numberText) + 2,
                         ui::twips(255));
    // The middle of each SBU number in the dialog's pixels: the start of the text, the advance of
    // all that stands before the number, and half the number's own advance. With textLeft 216, 20
    // pixels of blanks and a digit 8 wide, the middle is 216 + 20 + 4 = 240.
    std::array<int, MaxSbus> centres{};
    qsizetype from = 0;
    for (int a = 1; a <= MaxSbus; ++a) {
        const QString digits = QString::number(a);
        const qsizetype at = numberText.indexOf(digits, from);
        centres[a - 1] = textLeft + metrics.horizontalAdvance(numberText.left(at)) +
                         metrics.horizontalAdvance(digits) / 2;
        from = at + digits.size();
    }
    // One width for all ten columns, at least a pixel less than the smallest distance between two
    // neighbouring centres, so that no column overlaps the next. Centres 36 pixels apart allow at
    // most 35.
    int columnWidth = ui::twips(585);
    for (int a = 1; a < MaxSbus; ++a)
        columnWidth = std::min(columnWidth, centres[a] - centres[a - 1] - 1);
    for (int a = 1; a <= MaxSbus; ++a) {
        const QString name =
            a < MaxSbus ? QStringLiteral("Label%1").arg(a + 2) : QStringLiteral("Label15");
        m_sbu[a - 1] = ui::columnLabel(this, name, true);
        m_sbu[a - 1]->setAccessibleDescription(QStringLiteral("SBU %1").arg(a));
        m_sbu[a - 1]->setGeometry(centres[a - 1] - columnWidth / 2, ui::twips(ColumnTop),
                                  columnWidth, ui::twips(ColumnHeight));
    }
    // The font can carry the numbers or the last column beyond the designed width, so the window
    // grows to keep 240 twips free on the right. What is centred below uses this width, not the
    // constant.
    const int right = std::max(m_sbu[MaxSbus - 1]->geometry().right(), numbers->geometry().right());
    const int width = std::max(ui::twips(Width), right + ui::twips(240));
    setFixedSize(width, height());

    QLabel* sbus =
        ui::label(this, QStringLiteral("Label16"), QStringLiteral("SBU / Brand / Market"));
    sbus->setAlignment(Qt::AlignHCenter);
    sbus->setGeometry(textLeft, ui::twips(120), right - textLeft, ui::twips(255));
    m_criteria->setAccessibleDescription(QStringLiteral("Criteria"));
    m_weights->setAccessibleDescription(QStringLiteral("Weights"));

    m_ok = ui::button(this, QStringLiteral("Command1"), QStringLiteral("&OK"));
    m_ok->setDefault(true);
    m_ok->setGeometry((width - ui::twips(1215)) / 2, ui::twips(3240), ui::twips(1215),
                      ui::twips(375));
    connect(m_ok, &QPushButton::clicked, this, [this] { done(Accepted); });

    m_copy = ui::button(this, QStringLiteral("Command2"), QStringLiteral("&Copy"));
    // QRect::right() is the last pixel inside the rectangle, hence the 1 before the gap of 120
    // twips.
    m_copy->setGeometry(m_ok->geometry().right() + 1 + ui::twips(120), m_ok->y(), ui::twips(1095),
                        m_ok->height());
    connect(m_copy, &QPushButton::clicked, this, &Form2::copy);
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &Form2::copy);
}

void Form2::copy() {
    TableCommands::copy(criteriaTable(m_texts));
}

void Form2::setTexts(const CriteriaTableTexts& texts) {
    // Kept as given for copy(); only what the labels show goes through displayLines.
    m_texts = texts;
    ui::setFittedText(m_criteria, ui::displayLines(texts.criteria));
    ui::setFittedText(m_weights, ui::displayLines(texts.weights));
    for (int a = 0; a < MaxSbus; ++a)
        ui::setFittedText(m_sbu[a], ui::displayLines(texts.sbus[a]));
}

} // namespace qdv::output
