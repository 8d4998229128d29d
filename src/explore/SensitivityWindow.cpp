// SPDX-License-Identifier: MIT
#include "explore/SensitivityWindow.h"

#include "explore/ChartWidget.h"
#include "model/NumberFormat.h"
#include "output/OutputCommands.h"
#include "output/PlotImage.h"
#include "output/PlotPalette.h"
#include "output/PresentationChart.h"
#include "output/TableCommands.h"
#include "ui/ControlWidgets.h"
#include "ui/DisplayText.h"
#include "ui/FittedTextWidgets.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace qdv::explore {

using output::ChartColours;
using output::chartColours;
using output::OutputCommands;
using output::paletteColour;
using output::PlotDrawing;
using output::PlotPicture;
using output::Quadrant;
using output::quadrantName;
using output::readableOn;
using output::TableCommands;
using output::TextTable;
using output::TwipsPerPixel;

namespace {

// The list's columns of how sure each quadrant is.
constexpr int MoveColumn = 5;
constexpr int KeepsColumn = 6;
// What the units' names keep of the list at least, in average characters.
constexpr int NameCharacters = 14;

// The heading broken at the space that makes its wider line the narrowest.
QString onTwoLines(const QString& heading, const QFontMetrics& metrics) {
    // The whole heading is the first candidate, so one without a space comes back unchanged.
    QString lines = heading;
    int widest = metrics.horizontalAdvance(heading);
    for (qsizetype space = heading.indexOf(QLatin1Char(' ')); space >= 0;
         space = heading.indexOf(QLatin1Char(' '), space + 1)) {
        const QString first = heading.left(space);
        const QString second = heading.mid(space + 1);
        const int wider =
            std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        // The test is strict, so the earlier break wins a tie. With characters one unit wide, "aa
        // bbb c" gives 5 at its first space and 6 at its second, and is broken after "aa".
        if (wider < widest) {
            widest = wider;
            lines = first + QLatin1Char('\n') + second;
        }
    }
    return lines;
}

constexpr std::size_t at(Group g) {
    return groupIndex(g);
}

} // namespace

// The order of the steps matters: the chart comes before takePalette, the rows before options() is
// connected, and the list, the critical line and the note before showWhatIf, which writes to them
// without checking for null.
SensitivityWindow::SensitivityWindow(const Portfolio& record, OutputCommands& output,
                                     QWidget* parent)
    : ui::ResizableDialog(parent, QStringLiteral("Weight sensitivity")), m_whatIf(record),
      m_output(output) {
    setObjectName(QStringLiteral("Sensitivity"));
    setOpensBeside(true);

    // The chart is laid out in twips; its design size for the widget is the same size in whole
    // pixels.
    const QSize design(int(std::lround(WeightSensitivity::ChartWidth / TwipsPerPixel)),
                       int(std::lround(WeightSensitivity::ChartHeight / TwipsPerPixel)));
    m_chartView = new ChartWidget(m_whatIf.chart(), design, this);
    m_chartView->setObjectName(QStringLiteral("Chart"));
    m_chartView->setAccessibleName(QStringLiteral("Weight sensitivity chart"));
    m_chartView->setAccessibleDescription(
        QStringLiteral("Each SBU at the what-if weights, a ring beside it the thicker the more "
                       "weight sets keep its quadrant; the list below gives their scores."));
    connect(m_chartView, &ChartWidget::scaleChanged, this, &SensitivityWindow::chartScaled);
    // Runs before the list is made, which is why takePalette checks m_list. It also sets
    // m_changedColour, which the first fillList needs.
    takePalette();

    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("Side"));
    auto* grid = new QGridLayout(side);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The next free grid row. createRows takes it by reference and moves it on, so that the second
    // group and the "No sweep" option land below what is already there.
    int line = 0;
    createRows(Group::MA, grid, line);
    createRows(Group::CP, grid, line);
    m_noSweep = new QRadioButton(QStringLiteral("&No sweep"), side);
    m_noSweep->setObjectName(QStringLiteral("NoSweep"));
    // Checked before toggled is connected: optionToggled would otherwise call showWhatIf while the
    // list and the note are still null.
    m_noSweep->setChecked(true);
    grid->addWidget(m_noSweep, line++, 0, 1, 3);
    // The empty row below the last option takes the spare height, so the rows above stay together
    // at the top.
    grid->setRowStretch(line, 1);
    // One option at most is on, kept so by hand: in a group of exclusive
    // buttons only the one that is on would take Tab.
    for (QRadioButton* option : options()) {
        // Without auto-exclusion a click on the option that is on turns it off; optionToggled
        // takes that as the end of the sweep.
        option->setAutoExclusive(false);
        connect(option, &QRadioButton::toggled, this,
                [this, option](bool on) { optionToggled(option, on); });
    }

    auto* listPane = new QWidget(this);
    listPane->setObjectName(QStringLiteral("ListPane"));
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new QTreeWidget(listPane);
    m_list->setObjectName(QStringLiteral("List"));
    m_list->setAccessibleName(QStringLiteral("What-if scores"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    const QStringList headings = m_whatIf.list().headings;
    m_list->setColumnCount(int(headings.size()));
    m_list->setHeaderLabels(headings);
    // Headings of several words on two lines, so that every column fits
    // beside the units' names; Copy keeps them on one.
    const QFontMetrics headingMetrics(m_list->header()->font());
    for (int c = 1; c < headings.size(); ++c)
        m_list->headerItem()->setText(c, onTwoLines(headings[c], headingMetrics));
    // Columns as wide as their headings, or as the widest quadrant's name,
    // fixed once: sized to their contents they would be measured again at
    // every slider move. The names take the rest (sizeRobustnessColumns).
    QHeaderView* header = m_list->header();
    // A stretched last section would swallow the room that sizeRobustnessColumns works out for the
    // names in column 0.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    // The planner may drag the names' column, but the next resize of the list sets its width
    // again.
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    const QFontMetrics metrics(m_list->font());
    // The widest quadrant name with 16 pixels of padding is the least width of the columns from 3
    // on; columns 1 and 2 need only their headings.
    int quadrants = 0;
    for (Quadrant q :
         {Quadrant::TopLeft, Quadrant::TopRight, Quadrant::BottomLeft, Quadrant::BottomRight})
        quadrants = std::max(quadrants, metrics.horizontalAdvance(quadrantName(q)) + 16);
    for (int c = 1; c < headings.size(); ++c)
        header->resizeSection(c, std::max(header->sectionSizeHint(c), c >= 3 ? quadrants : 0));
    // The columns share the viewport's width, not the list's, so it is the viewport whose resizes
    // eventFilter watches.
    m_list->viewport()->installEventFilter(this);
    listLayout->addWidget(m_list, 1);

    m_critical = ui::label(listPane, QStringLiteral("Critical"), QString());
    m_critical->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Ignored across, so that a long line does not force the window wider; the text is fitted to
    // the width it gets.
    m_critical->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    listLayout->addWidget(m_critical);

    m_top =
        chartSplitter(Qt::Horizontal, QStringLiteral("ChartAndSliders"), m_chartView, side, this);
    // The splitters are nested: the upper pane of this one is the chart beside the sliders, the
    // lower one the list with its critical line.
    m_whole = chartSplitter(Qt::Vertical, QStringLiteral("ChartAndList"), m_top, listPane, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_whole, 1);
    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    m_note = ui::label(this, QStringLiteral("Note"), QString());
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bottom->addWidget(m_note, 1);

    // Each entry holds the address of the member that receives its button. A null slot means that
    // the button is connected by hand below, as Reset and Close need more than one call.
    const struct {
        const char* name;
        const char* caption;
        QPushButton** button;
        void (SensitivityWindow::*slot)();
    } buttons[] = {
        {"Reset", "&Reset", &m_reset, nullptr},
        {"Export", "&Export...", &m_export, &SensitivityWindow::exportChart},
        {"Copy", "&Copy", &m_copy, &SensitivityWindow::copy},
        {"Close", "C&lose", &m_close, nullptr},
    };
    for (const auto& b : buttons) {
        *b.button = ui::button(this, QLatin1String(b.name), QLatin1String(b.caption));
        (*b.button)->setAutoDefault(false);
        // Aligned to the top, so that the buttons keep their height and place when the note wraps
        // to several lines.
        bottom->addWidget(*b.button, 0, Qt::AlignTop);
        if (b.slot)
            connect(*b.button, &QPushButton::clicked, this, b.slot);
    }
    // The flag is cleared before showWhatIf, which builds the note from it; the line about the
    // changed analysis then goes away.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        m_whatIf.reset();
        m_recordChanged = false;
        showWhatIf();
    });
    // Esc and a close request press Close; the what-if goes with the window.
    setCloseButton(m_close);
    // deleteLater waits for the event loop, so the click is finished on a live object. The window
    // must therefore be created with new.
    connect(m_close, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            &SensitivityWindow::copy);

    // Tab: each criterion's option, then its slider, group by group; the
    // list; the buttons.
    QList<QWidget*> order;
    // Rows beyond the group's criteria are in the chain as well. Tab passes over hidden widgets,
    // so the order still holds when a later analysis shows more or fewer rows.
    for (Group g : {Group::MA, Group::CP})
        for (int k = 1; k <= MaxCriteria; ++k)
            order << row(g, k).sweep << row(g, k).slider;
    order << m_noSweep << m_list << m_reset << m_export << m_copy << m_close;
    for (qsizetype k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);

    // The column widths are set before showWhatIf fills the list, because a name's tip depends on
    // whether the name is cut at that width.
    fillRows();
    sizeRobustnessColumns();
    showWhatIf();
}

SensitivityWindow::~SensitivityWindow() = default;

// k counts from 1. The checked access throws std::out_of_range for a k above MaxCriteria, and for
// 0 too, since k - 1 then wraps to a huge index.
SensitivityWindow::Row& SensitivityWindow::row(Group g, int k) {
    return m_rows[at(g)].at(std::size_t(k - 1));
}

const SensitivityWindow::Row& SensitivityWindow::row(Group g, int k) const {
    return m_rows[at(g)].at(std::size_t(k - 1));
}

QScrollBar* SensitivityWindow::slider(Group g, int k) const {
    return row(g, k).slider;
}

ChartWidget* SensitivityWindow::chart() const {
    return m_chartView;
}

QLabel* SensitivityWindow::weightDisplay(Group g, int k) const {
    return row(g, k).weight;
}

QRadioButton* SensitivityWindow::sweepOption(Group g, int k) const {
    return row(g, k).sweep;
}

// Makes MaxCriteria rows whatever the analysis holds; fillRows later labels and shows those in
// use. The widgets thus live as long as the window, and the connections made here stay valid after
// a reload.
void SensitivityWindow::createRows(Group g, QGridLayout* grid, int& line) {
    QWidget* side = grid->parentWidget();
    const QString prefix = g == Group::MA ? QStringLiteral("MA") : QStringLiteral("CP");
    m_headings[at(g)] = ui::label(side, prefix + QStringLiteral("Heading"), groupName(g));
    grid->addWidget(m_headings[at(g)], line++, 0, 1, 3);
    // Row by row, so that Tab takes each criterion's option, then its slider.
    const int character = fontMetrics().averageCharWidth();
    for (int k = 1; k <= MaxCriteria; ++k) {
        Row& r = row(g, k);
        // Object names count from 0 while k counts from 1: criterion 1 of the first group has the
        // option MASweep_0.
        const QByteArray index = QByteArray::number(k - 1);
        r.sweep = new QRadioButton(side);
        r.sweep->setObjectName(prefix + QStringLiteral("Sweep_") + QLatin1String(index));
        r.sweep->setAccessibleDescription(QStringLiteral("Sweep this weight from 0 to 1"));
        // The caption is fitted to the room it is given (setFittedText).
        r.sweep->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        r.slider = ui::scrollBar(side, prefix + QStringLiteral("Slider_") + QLatin1String(index), 0,
                                 100, 1, 10);
        r.slider->setAccessibleDescription(groupName(g) + QStringLiteral(" weight"));
        r.slider->setMinimumWidth(12 * character);
        ui::sliderTyping(r.slider)->setDecimalScale(100);
        // g and k are captured by value, since they change with the loop while the slider keeps
        // reporting for its own row.
        connect(r.slider, &QScrollBar::valueChanged, this,
                [this, g, k](int position) { moved(g, k, position); });
        r.weight = ui::valueDisplay(side, prefix + QStringLiteral("Weight_") + QLatin1String(index),
                                    QStringLiteral("0.00"));
        // Room for four characters and a margin is kept from the start, so the sliders do not
        // shift as the digits change.
        r.weight->setMinimumWidth(
            QFontMetrics(r.weight->font()).horizontalAdvance(QStringLiteral("0.00")) +
            2 * character);
        grid->addWidget(r.sweep, line, 0);
        grid->addWidget(r.slider, line, 1);
        grid->addWidget(r.weight, line, 2);
        ++line;
    }
    // A little room between the groups.
    grid->setRowMinimumHeight(line++, character);
}

// Fits the fixed set of rows to the analysis as read: captions, names for screen readers,
// visibility and the option that is on. It must run again after a reload, as the number of
// criteria and their labels may differ.
void SensitivityWindow::fillRows() {
    // The groups' rows one under the other, as many as each group has.
    const int character = fontMetrics().averageCharWidth();
    for (Group g : {Group::MA, Group::CP}) {
        const int n = m_whatIf.criteria(g);
        m_headings[at(g)]->setVisible(n > 0);
        for (int k = 1; k <= MaxCriteria; ++k) {
            Row& r = row(g, k);
            const bool used = k <= n;
            const QString label = used ? m_whatIf.criterionLabel(g, k) : QString();
            // A screen reader names the option and the slider by the
            // criterion.
            const QString name =
                label.trimmed().isEmpty() ? QStringLiteral("Criterion %1").arg(k) : label;
            // The whole caption where it is short, else room for some
            // fourteen characters: the rest shows as the side is widened.
            QStyleOptionButton option;
            option.initFrom(r.sweep);
            // The circle and the gap after it come out of the option's width before its caption,
            // and both depend on the style.
            const int indicator =
                r.sweep->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option,
                                              r.sweep) +
                r.sweep->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, r.sweep);
            // With characters 7 pixels wide the limit is 98: a label of 60 pixels asks for 60, one
            // of 200 for 98, each plus the indicator and 8.
            r.sweep->setMinimumWidth(
                indicator + 8 +
                std::min(r.sweep->fontMetrics().horizontalAdvance(label), 14 * character));
            ui::setFittedText(r.sweep, label);
            r.sweep->setAccessibleName(name);
            r.slider->setAccessibleName(name);
            for (QWidget* w : {static_cast<QWidget*>(r.sweep), static_cast<QWidget*>(r.slider),
                               static_cast<QWidget*>(r.weight)})
                w->setVisible(used);
        }
    }
    const std::optional<Criterion> sweep = m_whatIf.sweep();
    const QRadioButton* on = sweep ? row(sweep->group, sweep->index).sweep : m_noSweep;
    // Signals are blocked because optionToggled would set the sweep and redraw from rows that are
    // only partly updated.
    for (QRadioButton* option : options()) {
        const QSignalBlocker blocker(option);
        option->setChecked(option == on);
    }
}

// Position 37 is a weight of 0.37. The planner has now moved on, so the note about a changed
// analysis is dropped before showWhatIf writes it again.
void SensitivityWindow::moved(Group g, int k, int position) {
    m_whatIf.setWeight(g, k, position / 100.0);
    m_recordChanged = false;
    showWhatIf();
}

QList<QRadioButton*> SensitivityWindow::options() const {
    QList<QRadioButton*> all;
    for (Group g : {Group::MA, Group::CP})
        for (int k = 1; k <= MaxCriteria; ++k)
            all << row(g, k).sweep;
    all << m_noSweep;
    return all;
}

// Keeps one option on and hands the choice to the what-if. The other buttons are changed with
// their signals blocked, so that one click runs this once.
void SensitivityWindow::optionToggled(QRadioButton* option, bool on) {
    if (on) {
        for (QRadioButton* other : options()) {
            if (other != option) {
                const QSignalBlocker blocker(other);
                other->setChecked(false);
            }
        }
    } else {
        // The option that was on was clicked again: no sweep then.
        const QSignalBlocker blocker(m_noSweep);
        // Clicking "No sweep" while it is on comes here too and turns it straight back on, so a
        // click cannot leave the options without a choice.
        m_noSweep->setChecked(true);
    }
    // Read back from the buttons, so that both branches end the same way; with "No sweep" on, it
    // stays empty.
    std::optional<Criterion> sweep;
    for (Group g : {Group::MA, Group::CP})
        for (int k = 1; k <= m_whatIf.criteria(g); ++k)
            if (row(g, k).sweep->isChecked())
                sweep = Criterion{g, k};
    m_whatIf.setSweep(sweep);
    showWhatIf();
}

// Brings the widgets in line with m_whatIf. Whatever changes the weights, the sweep or the
// analysis calls it afterwards, since the what-if does not update the list, the sliders or the
// note itself.
void SensitivityWindow::showWhatIf() {
    // The sliders follow the weights; set here, they rescale nothing.
    for (Group g : {Group::MA, Group::CP}) {
        for (int k = 1; k <= m_whatIf.criteria(g); ++k) {
            Row& r = row(g, k);
            const double w = m_whatIf.weight(g, k);
            {
                // Unblocked, setValue would call moved, which would write the slider's whole
                // position back as the weight. A weight of 1/3 has no whole position from 0 to
                // 100, so it would be altered and the group rescaled again.
                const QSignalBlocker blocker(r.slider);
                r.slider->setValue(weightPosition(w));
            }
            const QString shown = format(w, QStringLiteral("0.00"));
            if (r.weight->text() != shown)
                r.weight->setText(shown);
        }
    }
    fillList();
    showCritical();

    // The note has at least one line, as the last test adds one with or without a sweep.
    QStringList lines;
    if (m_recordChanged)
        lines << QStringLiteral("The analysis has changed: the weights start again from its own.");
    if (m_whatIf.storedScoresDiffer())
        lines << QStringLiteral("The stored scores are not what the ratings and weights give; "
                                "the chart and the list show what the weights give.");
    if (!m_whatIf.hasImportance())
        lines << QStringLiteral("No importance values: each SBU is drawn as a dot.");
    if (const std::optional<Criterion> sweep = m_whatIf.sweep()) {
        lines << QStringLiteral("Sweep of %1: each blue line runs from its weight 0 to 1; a red "
                                "dot marks a change of quadrant.")
                     .arg(ui::forDisplay(m_whatIf.criterionLabel(sweep->group, sweep->index)));
    } else {
        lines << QStringLiteral("Choose a criterion to see each SBU's path as its weight runs "
                                "from 0 to 1.");
    }
    const QString note = lines.join(QLatin1Char('\n'));
    // Set only when it differs, which spares a new layout of the wrapped text at each slider step.
    if (m_note->text() != note)
        m_note->setText(note);
    m_chartView->update();
}

// Reuses the items instead of clearing the list, so the selection and the scroll position survive
// a slider's move. Surplus rows go from the end, lacking ones are added there.
void SensitivityWindow::fillList() {
    const TextTable table = m_whatIf.list();
    while (m_list->topLevelItemCount() > table.rows.size())
        delete m_list->takeTopLevelItem(m_list->topLevelItemCount() - 1);
    while (m_list->topLevelItemCount() < table.rows.size()) {
        // Constructed with the list as parent, the item is appended to it and owned by it. The
        // alignment is set just here, as it stays with the item.
        auto* item = new QTreeWidgetItem(m_list);
        for (int c = 1; c <= 2; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(KeepsColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Gives -1 if there is no such heading; markQuadrantChange then leaves out the accessible
    // text.
    const int quadrant = int(table.headings.indexOf(QStringLiteral("Quadrant")));
    for (int i = 0; i < table.rows.size(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        const QStringList& cells = table.rows[i];
        for (int c = 0; c < cells.size(); ++c)
            if (item->text(c) != cells[c])
                item->setText(c, cells[c]);
        // Rows count from 0 and units from 1. The cells must be written first, because the tips
        // and accessible texts are made from them.
        markQuadrantChange(item, m_whatIf.quadrantChanged(i + 1), quadrant);
    }
}

void SensitivityWindow::markQuadrantChange(QTreeWidgetItem* item, bool changed, int quadrant) {
    // In a colour of its own and in bold, and in words for a screen reader.
    const QString note = QStringLiteral("In another quadrant than in the analysis");
    for (int c = 0; c < item->columnCount(); ++c) {
        // An empty QVariant takes the role away again, so a unit back in its old quadrant returns
        // to the list's own colour and font.
        item->setData(c, Qt::ForegroundRole, changed ? QVariant(m_changedColour) : QVariant());
        QFont font = m_list->font();
        font.setBold(changed);
        item->setData(c, Qt::FontRole, changed ? QVariant(font) : QVariant());
        // A long criterion's name may not fit its column: the move is whole
        // in its tip, and so is a unit's name cut to the list's width.
        const bool cut =
            c == 0 &&
            ui::cellIsCut(m_list, m_list->model()->index(m_list->indexOfTopLevelItem(item), 0));
        // The move has its tip whether it is cut or not, the name only when it is cut. In a
        // changed row the note follows on a new line, or stands alone in the other columns.
        QString tip = c == MoveColumn || cut ? item->text(c) : QString();
        if (changed)
            tip = tip.isEmpty() ? note : tip + QLatin1Char('\n') + note;
        item->setData(c, Qt::ToolTipRole, tip.isEmpty() ? QVariant() : QVariant(tip));
    }
    item->setData(0, Qt::AccessibleDescriptionRole, changed ? QVariant(note) : QVariant());
    if (quadrant >= 0)
        item->setData(quadrant, Qt::AccessibleTextRole,
                      changed ? QVariant(item->text(quadrant) +
                                         QStringLiteral(", changed: another quadrant than in "
                                                        "the analysis"))
                              : QVariant());
}

// Settles the widths in order: the share's column, then the moves, then the names from what is
// left. It also runs when the viewport is resized.
void SensitivityWindow::sizeRobustnessColumns() {
    // A move of each criterion fits, as long as the units' names keep a
    // room of their own; a move cut beyond that is whole in its tip. Sized
    // when the analysis is read, not at every move.
    QHeaderView* header = m_list->header();
    // The constructor made this column at least as wide as a quadrant's name; back at its
    // heading's width, it leaves more room for the moves.
    header->resizeSection(KeepsColumn, header->sectionSizeHint(KeepsColumn));
    const QFontMetrics metrics(m_list->font());
    // Starts from the heading's width. The moves are measured with a weight of 0.0 in place of the
    // current ones, so the width depends on the criteria's names and not on the sliders.
    int moves = header->sectionSizeHint(MoveColumn);
    for (Group g : {Group::MA, Group::CP})
        for (int k = 1; k <= m_whatIf.criteria(g); ++k)
            moves =
                std::max(moves, metrics.horizontalAdvance(moveText(WeightMove{g, k, 0.0, false},
                                                                   m_whatIf.criterionName(g, k))) +
                                    16);
    int others = 0;
    for (int c = 1; c < header->count(); ++c)
        if (c != MoveColumn)
            others += header->sectionSize(c);
    const int viewport = m_list->viewport()->width();
    // May be negative in a narrow list; the moves' column then falls back to its heading's width.
    // With a viewport of 700, others of 300 and characters of 7, the room is 302, and moves
    // needing 350 get 302.
    const int room = viewport - others - NameCharacters * m_list->fontMetrics().averageCharWidth();
    header->resizeSection(MoveColumn,
                          std::max(header->sectionSizeHint(MoveColumn), std::min(moves, room)));
    // The names take the room left, and are whole where they need more, the
    // list then scrolling across, up to two thirds of it; a name cut beyond
    // that is whole in its tip.
    int names = 0;
    for (int i = 1; i <= m_whatIf.units(); ++i)
        names = std::max(names, metrics.horizontalAdvance(ui::forDisplay(m_whatIf.unitLabel(i))) +
                                    2 * m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                                     nullptr, m_list) +
                                    4);
    // With a viewport of 600 and 400 taken by the other columns, 200 is left. Names needing 300
    // get 300 and the list scrolls; names needing 500 stop at 400.
    header->resizeSection(0, std::max(viewport - others - header->sectionSize(MoveColumn),
                                      std::min(names, viewport * 2 / 3)));
}

void SensitivityWindow::showCritical() {
    const QString line = m_whatIf.mostCritical();
    // Compared through fittedText, not text(), because the label may be showing a shortened line.
    if (ui::fittedText(m_critical) != line)
        ui::setFittedText(m_critical, line);
}

// Without a change in the record it returns at once, so that coming back to the window does not
// discard the planner's weights.
void SensitivityWindow::followRecord() {
    if (!m_whatIf.recordChanged())
        return;
    // The reload comes first, as the rows and the widths are taken from the new analysis; the flag
    // is set before showWhatIf so that the note can say so.
    m_whatIf.reload();
    m_recordChanged = true;
    fillRows();
    sizeRobustnessColumns();
    showWhatIf();
}

void SensitivityWindow::copy() {
    // Taken from the what-if and not from the widget, whose headings may contain line breaks.
    TableCommands::copy(QList<TextTable>{m_whatIf.list(), m_whatIf.weightsTable()});
}

// The picture points to the what-if's own chart, so it must not be used after the window is gone.
PlotPicture SensitivityWindow::picture() const {
    return PlotPicture{&m_whatIf.chart(), m_chartView->designSize(), m_chartView->image(),
                       windowTitle()};
}

void SensitivityWindow::exportChart() {
    // Passed as a function, so that the picture is made when it is called, from the chart as it
    // then stands.
    m_output.exportPicture([this] { return picture(); }, QStringLiteral("Export Sensitivity Chart"),
                           QStringLiteral("sensitivity.png"));
}

void SensitivityWindow::takePalette() {
    // The chart's texts are as large as the window's at the scale it is
    // shown.
    const ChartColours colours =
        chartColours(palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    m_whatIf.setChartStyle(colours.background, colours.text,
                           m_chartView->sceneFont(PlotDrawing::pixelFont(font())));
    m_chartView->backgroundChanged();
    m_chartView->update();
    // Red that reads on the list's background (the window's Base), light or
    // dark.
    m_changedColour = readableOn(paletteColour(12), palette().color(QPalette::Base));
    // Refilled because the rows carry the colour and a font made from the list's; the colour must
    // be set before this.
    if (m_list)
        fillList();
}

void SensitivityWindow::shareRoom(const QSize& size) {
    shareChartRoom(m_top, m_whole, size);
}

// A new scale needs a new font size, while the colours are handed back as the chart has them. The
// list does not depend on the scale and is left alone.
void SensitivityWindow::chartScaled() {
    m_whatIf.setChartStyle(m_whatIf.chart().background(), m_whatIf.chart().textColour(),
                           m_chartView->sceneFont(PlotDrawing::pixelFont(font())));
    m_chartView->update();
}

bool SensitivityWindow::event(QEvent* event) {
    // Coming back to the window, the planner sees the analysis as it is now.
    if (event->type() == QEvent::WindowActivate)
        followRecord();
    return ui::ResizableDialog::event(event);
}

bool SensitivityWindow::eventFilter(QObject* watched, QEvent* event) {
    // The list's columns follow its width.
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::Resize) {
        // Widths first, then the list, whose tips tell which names are cut at the new width. The
        // event is still passed on, so the viewport handles its resize as usual.
        sizeRobustnessColumns();
        fillList();
    }
    return ui::ResizableDialog::eventFilter(watched, event);
}

void SensitivityWindow::changeEvent(QEvent* event) {
    // m_chartView is null until the constructor has made the chart, and takePalette uses it
    // unchecked.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) &&
        m_chartView)
        takePalette();
    ui::ResizableDialog::changeEvent(event);
}

} // namespace qdv::explore
