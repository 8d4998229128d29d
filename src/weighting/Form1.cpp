// SPDX-License-Identifier: MIT
#include "weighting/Form1.h"

#include "model/NumberFormat.h"
#include "ui/ControlWidgets.h"
#include "ui/FittedTextWidgets.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace qdv::weighting {

namespace {
// Builds a fixed dialog, measured in twips, with two options and a slider for each pair of
// criteria, and passes the judgements to a calculation supplied by the caller. setup() fills the
// rows; calculate() sends rows() to that calculation, shows the coefficient and the advice it
// returns, and enables OK. showAdvice() keeps the pair to revise and its suggested setting for the
// two buttons at the bottom. A changed judgement drops both through judgementChanged(), and a
// moved slider also disables OK until the next calculation.
constexpr int Width = 10200;
// 6900 and a strip below the buttons for the consistency advice.
constexpr int Height = 7740;
// Row r starts at 1860 + 390 r and its frame is 375 high, which leaves 15 between rows. The last
// row has to end above the coefficient's group box at 5880.
constexpr int RowTop = 1860;
constexpr int RowStep = 390;
constexpr int SliderLeft = 5160;
// The sliders end at 5160 + 4800 = 9960, which keeps the right margin of 240 that OK has too. The
// legend divides this width by five.
constexpr int SliderWidth = 4800;

// Returns the label it was given, so that it can wrap a ui::label() call inside place().
QLabel* regular(QLabel* label) {
    label->setFont(ui::sansFont(8.25, false));
    return label;
}
} // namespace

Form1::Form1(Calculation calculate, QWidget* parent)
    : ui::FixedDialog(parent, Width, Height, QStringLiteral("Criteria weights")),
      m_calculate(std::move(calculate)) {
    setObjectName(QStringLiteral("Form1"));

    QLabel* heading = ui::label(this, QStringLiteral("Label3"),
                                QStringLiteral("Determine criteria weights with pairwise "
                                               "comparisons:"));
    heading->setAlignment(Qt::AlignHCenter);
    place(heading, 0, 120, Width, 255);
    QLabel* hint = regular(
        ui::label(this, QStringLiteral("Label4"),
                  QStringLiteral("Click on the button to select the more important citerion.")));
    hint->setWordWrap(true);
    place(hint, 240, 480, 4200, 435);
    place(regular(ui::label(this, QStringLiteral("Label5"),
                            QStringLiteral("Determine the difference in importance."))),
          SliderLeft, 420, SliderWidth, 255);
    // The space after "demonstrat-" is where word wrap can break the long word.
    const QStringList scale = {"1 = equal importance", "3 = weak importance",
                               "5 = strong importance", "7 = demonstrat- ed importance",
                               "9 = absolute importance"};
    // Each legend label at its fifth of the scale. Its words keep half a
    // space clear of either edge, so that they never run into a neighbour's;
    // where the stand-in face is too wide for the longest word
    // ("demonstrat-"), the legend takes a smaller size of it.
    constexpr int LegendWidth = SliderWidth / 5;
    const QFont design = ui::sansFont(8.25, false);
    // Half a space rounded up: a space of 3 pixels gives 2 on either side. The font is fitted to
    // the width less both sides, so the margins set on the labels below must use the same value.
    const int side = (QFontMetrics(design).horizontalAdvance(u' ') + 1) / 2;
    const QFont legend = ui::fontFittingWords(design, scale, ui::twips(LegendWidth) - 2 * side);
    for (int j = 0; j < 5; ++j) {
        QLabel* l = ui::label(this, QStringLiteral("Label%1").arg(6 + j), scale[j]);
        l->setFont(legend);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setContentsMargins(side, 0, side, 0);
        place(l, SliderLeft + j * LegendWidth, 720, LegendWidth, 840);
    }
    QLabel* scaleEnd = regular(
        ui::label(this, QStringLiteral("Label12"), QStringLiteral("of    one    over    another")));
    scaleEnd->setAlignment(Qt::AlignHCenter);
    place(scaleEnd, SliderLeft, 1590, SliderWidth, 255);

    for (int row = 0; row < MaxPairs; ++row) {
        const int top = RowTop + row * RowStep;
        auto* frame = new QFrame(this);
        frame->setObjectName(ui::arrayName("Frame1", row));
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        place(frame, 240, top, 4320, 375);
        m_frame[row] = frame;

        // Option buttons in one frame exclude each other.
        m_first[row] = new QRadioButton(QStringLiteral("Option1"), frame);
        m_first[row]->setObjectName(ui::arrayName("Option1", row));
        // Checked before toggled is connected, so that building a row reports no change.
        m_first[row]->setChecked(true);
        m_first[row]->setGeometry(ui::twipsRect(60, 45, 1860, 285));
        QLabel* vs = ui::label(frame, ui::arrayName("Label1", row), QStringLiteral("vs."));
        vs->setFont(ui::sansFont(9.75, false));
        vs->setAlignment(Qt::AlignCenter);
        vs->setGeometry(ui::twipsRect(1920, 45, 480, 285));
        m_second[row] = new QRadioButton(QStringLiteral("Option2"), frame);
        m_second[row]->setObjectName(ui::arrayName("Option2", row));
        m_second[row]->setLayoutDirection(Qt::RightToLeft); // caption right-aligned
        m_second[row]->setGeometry(ui::twipsRect(2400, 45, 1860, 285));

        m_display[row] = ui::valueDisplay(this, ui::arrayName("Label2", row), QStringLiteral("1"));
        place(m_display[row], 4680, top + 45, 375, 285);
        m_slider[row] = ui::scrollBar(this, ui::arrayName("HScroll1", row), 1, 9, 1, 1);
        place(m_slider[row], SliderLeft, top + 60, SliderWidth, 255);
        QLabel* display = m_display[row];
        // Connected while m_ok does not exist yet: until the constructor has made it, nothing may
        // move a slider. The label's pointer is captured by value because the local variable ends
        // with this pass of the loop.
        connect(m_slider[row], &QScrollBar::valueChanged, this, [this, display](int value) {
            display->setText(str(value));
            m_ok->setEnabled(false);
            judgementChanged();
        });
        // One connection covers both options: choosing the second unchecks the first, which sends
        // toggled as well.
        connect(m_first[row], &QRadioButton::toggled, this, [this] { judgementChanged(); });
        m_firstText[row] = QStringLiteral("Option1");
        m_secondText[row] = QStringLiteral("Option2");
        nameRow(row);
    }

    m_cancel = addCancelButton(QStringLiteral("Command1"), 240, 6120, 1215, 375);
    m_calc = ui::button(this, QStringLiteral("Command2"), QStringLiteral("C&alc Consistency"));
    place(m_calc, 1680, 6120, 1935, 375);
    m_calc->setDefault(true);

    auto* frame2 = new QGroupBox(QStringLiteral("Consistency coefficient"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    place(frame2, 3960, 5880, 2520, 780);
    m_coefficient = ui::label(frame2, QStringLiteral("Label11"), QStringLiteral("0.000"));
    m_coefficient->setFont(ui::sansFont(12, true));
    m_coefficient->setAlignment(Qt::AlignCenter);
    m_coefficient->setGeometry(ui::twipsRect(120, 300, 2280, 375));
    // Without the group's title a screen reader would have only a bare number here.
    m_coefficient->setAccessibleDescription(frame2->title());

    m_ok = addOkButton(QStringLiteral("Command3"), Width - 240 - 1215, 6120, 1215, 375);
    m_ok->setEnabled(false);

    // Enter always runs the calculation; OK and Cancel take a click or Space.
    m_cancel->setAutoDefault(false);
    m_ok->setAutoDefault(false);

    connect(m_calc, &QPushButton::clicked, this, &Form1::calculate);

    // Tab order is built as a chain, each call starting from the widget that ended the one before:
    // first option, second option and slider of each row, then Cancel, Calc and OK.
    QWidget* previous = nullptr;
    for (int row = 0; row < MaxPairs; ++row) {
        for (QWidget* w :
             {static_cast<QWidget*>(m_first[row]), static_cast<QWidget*>(m_second[row]),
              static_cast<QWidget*>(m_slider[row])}) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
    QWidget::setTabOrder(previous, m_cancel);
    QWidget::setTabOrder(m_cancel, m_calc);
    QWidget::setTabOrder(m_calc, m_ok);

    // Has to follow the buttons, since it continues the tab order from m_ok.
    addConsistencyAdvice();
}

void Form1::addConsistencyAdvice() {
    // Centred under the coefficient it is read with, and wider than its frame.
    constexpr int ratioWidth = 3600;
    // Repeats the left edge and width given to frame2, 3960 + 1260 = 5220, and must change with
    // them. The ratio then spans 3420 to 7020.
    constexpr int frame2Centre = 3960 + 2520 / 2;
    m_ratio = ui::label(this, QStringLiteral("Label13"), QString());
    m_ratio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(m_ratio, frame2Centre - ratioWidth / 2, 6720, ratioWidth, 255);

    m_mostInconsistent = regular(ui::label(this, QStringLiteral("Label14"), QString()));
    m_mostInconsistent->setWordWrap(true);
    m_mostInconsistent->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Two lines, for long criterion labels; "&Go to pair" keeps to OK's
    // column, "&Use suggestion" stands left of it.
    constexpr int suggestionWidth = 1455;
    // Counted back from the right edge: 10200 - 240 - 1215 - 120 - 1455 = 7170. The advice text is
    // then 6810 wide and ends at 7050, 120 before this button.
    constexpr int suggestionLeft = Width - 240 - 1215 - 120 - suggestionWidth;
    place(m_mostInconsistent, 240, 7035, suggestionLeft - 120 - 240, 450);

    m_goToPair = ui::button(this, QStringLiteral("Command4"), QStringLiteral("&Go to pair"));
    place(m_goToPair, Width - 240 - 1215, 7050, 1215, 375);
    m_goToPair->setAutoDefault(false); // Enter stays with the calculation
    m_goToPair->setEnabled(false);
    connect(m_goToPair, &QPushButton::clicked, this, [this] {
        // Pairs count from 1 and rows from 0, so pair 3 focuses the slider of row 2; 0 means no
        // pair.
        if (m_revisePair >= 1 && m_revisePair <= MaxPairs)
            m_slider[m_revisePair - 1]->setFocus(Qt::OtherFocusReason);
    });
    QWidget::setTabOrder(m_ok, m_goToPair);

    m_useSuggestion =
        ui::button(this, QStringLiteral("Command5"), QStringLiteral("&Use suggestion"));
    place(m_useSuggestion, suggestionLeft, 7050, suggestionWidth, 375);
    m_useSuggestion->setAutoDefault(false);
    m_useSuggestion->setEnabled(false);
    connect(m_useSuggestion, &QPushButton::clicked, this, &Form1::useSuggestion);
    QWidget::setTabOrder(m_goToPair, m_useSuggestion);
}

void Form1::useSuggestion() {
    if (m_revisePair < 1 || m_revisePair > MaxPairs || !m_suggestion)
        return;
    // Row and setting are copied before any widget is touched: setChecked() and setValue() can run
    // judgementChanged(), which clears m_revisePair and m_suggestion. A suggestion of 1/5 checks
    // the second option and sets the slider to 5.
    const int row = m_revisePair - 1;
    const JudgementSetting setting = *m_suggestion;
    // At 1 both criteria are equally important: the option stays as it is.
    if (setting.position != 1)
        (setting.firstSelected ? m_first[row] : m_second[row])->setChecked(true);
    m_slider[row]->setValue(setting.position);
    // Changing the row disables the button just clicked, so the focus moves on to the slider.
    m_slider[row]->setFocus(Qt::OtherFocusReason);
}

// Retires advice that no longer belongs to the judgements on screen. It returns early while the
// advice label is not built, and when there is neither a text nor a pair to retire. The
// coefficient and the ratio stay as last calculated.
void Form1::judgementChanged() {
    if (!m_mostInconsistent || (m_mostInconsistent->text().isEmpty() && m_revisePair == 0))
        return;
    const QString stale = QStringLiteral("Most inconsistent: press Calc after a change");
    m_revisePair = 0;
    m_suggestion.reset();
    m_goToPair->setEnabled(false);
    m_useSuggestion->setEnabled(false);
    // A pair without a text loses its buttons but gets no notice to calculate again.
    if (m_mostInconsistent->text().isEmpty())
        return;
    m_mostInconsistent->setText(stale);
    m_mostInconsistent->setAccessibleName(stale);
    m_mostInconsistent->setToolTip(stale);
    m_goToPair->setAccessibleDescription(QString());
    m_useSuggestion->setAccessibleDescription(QString());
}

// Replaces everything the previous advice left behind. For an acceptable ratio the text is empty,
// the pair 0 and the suggestion unset, which clears the line and disables both buttons. The
// tooltip repeats the whole text for labels too long for the two lines.
void Form1::showAdvice(const ConsistencyAdvice& advice) {
    m_ratio->setText(advice.ratio);
    m_ratio->setAccessibleName(advice.ratio);
    m_mostInconsistent->setText(advice.mostInconsistent);
    m_mostInconsistent->setAccessibleName(advice.mostInconsistent);
    m_mostInconsistent->setToolTip(advice.mostInconsistent);
    m_revisePair = advice.pair;
    m_suggestion = advice.suggestion;
    const bool revise = advice.pair >= 1 && advice.pair <= MaxPairs;
    m_goToPair->setEnabled(revise);
    m_goToPair->setAccessibleDescription(advice.mostInconsistent);
    // Needs a setting as well as a pair; with a pair alone only the button that goes to it is
    // enabled.
    m_useSuggestion->setEnabled(revise && advice.suggestion.has_value());
    m_useSuggestion->setAccessibleDescription(advice.mostInconsistent);
}

// Reads the stored texts and not the buttons' captions, so m_firstText and m_secondText must be
// set before the call.
void Form1::nameRow(int row) {
    const QString pair = m_firstText[row] + QStringLiteral(" vs. ") + m_secondText[row];
    m_frame[row]->setAccessibleName(pair);
    m_first[row]->setAccessibleName(m_firstText[row]);
    m_second[row]->setAccessibleName(m_secondText[row]);
    m_slider[row]->setAccessibleName(pair);
}

// Fills all MaxPairs rows. Options and sliders that change here run judgementChanged() like a
// user's own change, so advice from an earlier calculation is marked as out of date.
void Form1::setup(const PairwiseSetup& setup) {
    for (int row = 0; row < MaxPairs; ++row) {
        m_firstText[row] = setup.first[row];
        m_secondText[row] = setup.second[row];
        ui::setFittedText(m_first[row], setup.first[row]);
        ui::setFittedText(m_second[row], setup.second[row]);
        // The wanted option is checked instead of the other being unchecked: Qt ignores
        // setChecked(false) on the checked button of an exclusive group.
        if (setup.rows[row].firstSelected)
            m_first[row]->setChecked(true);
        else
            m_second[row]->setChecked(true);
        // A slider already at this position sends no valueChanged, so OK cannot be left to that
        // signal and is disabled after the loop.
        m_slider[row]->setValue(setup.rows[row].position);
        nameRow(row);
    }
    // Positions from the set-up are not calculated ones.
    m_ok->setEnabled(false);
}

// The reverse of setup(), in the same row order: a row with its second option checked and its
// slider at 3 comes back as {false, 3}, which stands for 1/3.
PairRows Form1::rows() const {
    PairRows result;
    for (int row = 0; row < MaxPairs; ++row) {
        result[row].firstSelected = m_first[row]->isChecked();
        result[row].position = m_slider[row]->value();
    }
    return result;
}

// OK is enabled whatever the advice says: a ratio that asks for revision does not stop the planner
// from accepting the weights. Without a calculation function the coefficient and the advice stay
// untouched.
void Form1::calculate() {
    if (m_calculate) {
        const PairwiseOutcome outcome = m_calculate(rows());
        m_coefficient->setText(outcome.coefficient);
        showAdvice(outcome.advice);
    }
    m_ok->setEnabled(true);
}

} // namespace qdv::weighting
