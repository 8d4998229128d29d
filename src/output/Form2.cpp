#include "output/Form2.h"

#include "ui/Controls.h"

#include <QLabel>
#include <QPushButton>

namespace qdv {

namespace {
constexpr int Width = 9480;
constexpr int ColumnTop = 600;
constexpr int ColumnHeight = 2400;
constexpr int SbuLeft = 3240;
constexpr int SbuStep = 600;
} // namespace

Form2::Form2(QWidget* parent)
    : ui::FixedDialog(parent, Width, 3900, QStringLiteral("Criteria Table")) {
    setObjectName(QStringLiteral("Form2"));

    place(ui::label(this, QStringLiteral("Label12"), QStringLiteral("Criteria")), 240, 360, 2055,
          255);
    place(ui::label(this, QStringLiteral("Label13"), QStringLiteral("Weights")), 2340, 360, 855,
          255);
    QLabel* sbus =
        ui::label(this, QStringLiteral("Label16"), QStringLiteral("SBU / Brand / Market"));
    sbus->setAlignment(Qt::AlignHCenter);
    place(sbus, SbuLeft, 120, 10 * SbuStep, 255);
    place(
        ui::label(this, QStringLiteral("Label14"),
                  QStringLiteral("     1          2          3          4           5           6 "
                                 "         7           8          9         10")),
        SbuLeft, 360, 10 * SbuStep, 255);

    m_criteria = ui::columnLabel(this, QStringLiteral("Label1"), false);
    place(m_criteria, 240, ColumnTop, 2055, ColumnHeight);
    m_weights = ui::columnLabel(this, QStringLiteral("Label2"), true);
    place(m_weights, 2340, ColumnTop, 855, ColumnHeight);
    for (int a = 1; a <= MaxSbus; ++a) {
        const QString name =
            a < MaxSbus ? QStringLiteral("Label%1").arg(a + 2) : QStringLiteral("Label15");
        m_sbu[a - 1] = ui::columnLabel(this, name, true);
        m_sbu[a - 1]->setAccessibleDescription(QStringLiteral("SBU %1").arg(a));
        place(m_sbu[a - 1], SbuLeft + (a - 1) * SbuStep, ColumnTop, SbuStep - 15, ColumnHeight);
    }
    m_criteria->setAccessibleDescription(QStringLiteral("Criteria"));
    m_weights->setAccessibleDescription(QStringLiteral("Weights"));

    m_ok = ui::button(this, QStringLiteral("Command1"), QStringLiteral("&OK"));
    m_ok->setDefault(true);
    place(m_ok, (Width - 1215) / 2, 3240, 1215, 375);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(Accepted); });
}

void Form2::setTexts(const CriteriaTableTexts& texts) {
    m_criteria->setText(ui::displayLines(texts.criteria));
    m_weights->setText(ui::displayLines(texts.weights));
    for (int a = 0; a < MaxSbus; ++a)
        m_sbu[a]->setText(ui::displayLines(texts.sbus[a]));
}

} // namespace qdv
