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

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTreeWidget>

#include <algorithm>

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

namespace {

// Design, in twips: the chart at the top left, the sliders to its right,
// the list across the window under both, the note and the buttons below.
constexpr int Margin = 120;
constexpr int ChartLeft = Margin;
constexpr int ChartTop = Margin;
constexpr int ChartW = int(WeightSensitivity::ChartWidth);
constexpr int ChartH = int(WeightSensitivity::ChartHeight);
constexpr int SideLeft = ChartLeft + ChartW + 180;
constexpr int SideWidth = 4650;
constexpr int Width = SideLeft + SideWidth + Margin;
constexpr int HeadingHeight = 300;
constexpr int RowHeight = 360;
constexpr int OptionWidth = 1950;
constexpr int SliderLeft = SideLeft + OptionWidth + 60;
constexpr int SliderWidth = 1920;
constexpr int DisplayLeft = SliderLeft + SliderWidth + 90;
constexpr int DisplayWidth = 630;
constexpr int ListTop = ChartTop + ChartH + 120;
constexpr int ListHeight = 2850;
// The line under the list that names the most critical criterion.
constexpr int CriticalTop = ListTop + ListHeight + 60;
constexpr int CriticalHeight = 270;
constexpr int BottomTop = CriticalTop + CriticalHeight + 60;
constexpr int NoteHeight = 700;
constexpr int Height = BottomTop + NoteHeight + Margin;
constexpr int ButtonWidth = 1080;
constexpr int ButtonHeight = 375;

// The list's columns of how sure each quadrant is.
constexpr int MoveColumn = 5;
constexpr int KeepsColumn = 6;
// What the units' names keep of the list at least, in twips.
constexpr int NameWidth = 1800;

// The heading broken at the space that makes its wider line the narrowest.
QString onTwoLines(const QString& heading, const QFontMetrics& metrics) {
    QString lines = heading;
    int widest = metrics.horizontalAdvance(heading);
    for (qsizetype space = heading.indexOf(QLatin1Char(' ')); space >= 0;
         space = heading.indexOf(QLatin1Char(' '), space + 1)) {
        const QString first = heading.left(space);
        const QString second = heading.mid(space + 1);
        const int wider =
            std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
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

SensitivityWindow::SensitivityWindow(const Portfolio& record, OutputCommands& output,
                                     QWidget* parent)
    : ui::FixedDialog(parent, Width, Height, QStringLiteral("Weight sensitivity")),
      m_whatIf(record), m_output(output) {
    setObjectName(QStringLiteral("Sensitivity"));
    setModal(false);
    setCentreOnShow(false); // beside the main window: setVisible

    m_chartView =
        new ChartWidget(m_whatIf.chart(), QSize(ui::twips(ChartW), ui::twips(ChartH)), this);
    m_chartView->setObjectName(QStringLiteral("Chart"));
    m_chartView->setAccessibleName(QStringLiteral("Weight sensitivity chart"));
    m_chartView->setAccessibleDescription(
        QStringLiteral("Each SBU at the what-if weights, a ring beside it the thicker the more "
                       "weight sets keep its quadrant; the list below gives their scores."));
    place(m_chartView, ChartLeft, ChartTop, ChartW, ChartH);
    takePalette();

    createRows(Group::MA);
    createRows(Group::CP);
    m_noSweep = new QRadioButton(QStringLiteral("&No sweep"), this);
    m_noSweep->setObjectName(QStringLiteral("NoSweep"));
    m_noSweep->setChecked(true);
    // One option at most is on, kept so by hand: in a group of exclusive
    // buttons only the one that is on would take Tab.
    for (QRadioButton* option : options()) {
        option->setAutoExclusive(false);
        connect(option, &QRadioButton::toggled, this,
                [this, option](bool on) { optionToggled(option, on); });
    }

    m_list = new QTreeWidget(this);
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
    // every slider move.
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const QFontMetrics metrics(m_list->font());
    int quadrants = 0;
    for (Quadrant q :
         {Quadrant::TopLeft, Quadrant::TopRight, Quadrant::BottomLeft, Quadrant::BottomRight})
        quadrants = std::max(quadrants, metrics.horizontalAdvance(quadrantName(q)) + 16);
    for (int c = 1; c < headings.size(); ++c)
        header->resizeSection(c, std::max(header->sectionSizeHint(c), c >= 3 ? quadrants : 0));
    place(m_list, Margin, ListTop, Width - 2 * Margin, ListHeight);

    m_critical = ui::label(this, QStringLiteral("Critical"), QString());
    m_critical->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(m_critical, Margin, CriticalTop, Width - 2 * Margin, CriticalHeight);

    m_note = ui::label(this, QStringLiteral("Note"), QString());
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_note->setFont(ui::sansFont(8.25, false));
    place(m_note, Margin, BottomTop, ChartW, NoteHeight);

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
    int left = SideLeft;
    for (const auto& b : buttons) {
        *b.button = ui::button(this, QLatin1String(b.name), QLatin1String(b.caption));
        (*b.button)->setAutoDefault(false);
        place(*b.button, left, BottomTop, ButtonWidth, ButtonHeight);
        left += ButtonWidth + (SideWidth - 4 * ButtonWidth) / 3;
        if (b.slot)
            connect(*b.button, &QPushButton::clicked, this, b.slot);
    }
    connect(m_reset, &QPushButton::clicked, this, [this] {
        m_whatIf.reset();
        m_recordChanged = false;
        showWhatIf();
    });
    // Esc and a close request press Close; the what-if goes with the window.
    setCancelButton(m_close);
    connect(m_close, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            &SensitivityWindow::copy);

    fillRows();
    sizeRobustnessColumns();
    showWhatIf();
}

SensitivityWindow::~SensitivityWindow() = default;

SensitivityWindow::Row& SensitivityWindow::row(Group g, int k) {
    return m_rows[at(g)].at(std::size_t(k - 1));
}

const SensitivityWindow::Row& SensitivityWindow::row(Group g, int k) const {
    return m_rows[at(g)].at(std::size_t(k - 1));
}

QScrollBar* SensitivityWindow::slider(Group g, int k) const {
    return row(g, k).slider;
}

QWidget* SensitivityWindow::chart() const {
    return m_chartView;
}

QLabel* SensitivityWindow::weightDisplay(Group g, int k) const {
    return row(g, k).weight;
}

QRadioButton* SensitivityWindow::sweepOption(Group g, int k) const {
    return row(g, k).sweep;
}

void SensitivityWindow::createRows(Group g) {
    const QString prefix = g == Group::MA ? QStringLiteral("MA") : QStringLiteral("CP");
    m_headings[at(g)] = ui::label(this, prefix + QStringLiteral("Heading"), groupName(g));
    // Row by row, so that Tab takes each criterion's option, then its slider.
    for (int k = 1; k <= MaxCriteria; ++k) {
        Row& r = row(g, k);
        const QByteArray index = QByteArray::number(k - 1);
        r.sweep = new QRadioButton(this);
        r.sweep->setObjectName(prefix + QStringLiteral("Sweep_") + QLatin1String(index));
        r.sweep->setAccessibleDescription(QStringLiteral("Sweep this weight from 0 to 1"));
        r.slider = ui::scrollBar(this, prefix + QStringLiteral("Slider_") + QLatin1String(index), 0,
                                 100, 1, 10);
        r.slider->setAccessibleDescription(groupName(g) + QStringLiteral(" weight"));
        ui::sliderTyping(r.slider)->setDecimalScale(100);
        connect(r.slider, &QScrollBar::valueChanged, this,
                [this, g, k](int position) { moved(g, k, position); });
        r.weight = ui::valueDisplay(this, prefix + QStringLiteral("Weight_") + QLatin1String(index),
                                    QStringLiteral("0.00"));
    }
}

void SensitivityWindow::fillRows() {
    // The groups' rows one under the other, as many as each group has.
    int top = ChartTop;
    for (Group g : {Group::MA, Group::CP}) {
        const int n = m_whatIf.criteria(g);
        m_headings[at(g)]->setVisible(n > 0);
        place(m_headings[at(g)], SideLeft, top, SideWidth, HeadingHeight);
        if (n > 0)
            top += HeadingHeight;
        for (int k = 1; k <= MaxCriteria; ++k) {
            Row& r = row(g, k);
            const bool used = k <= n;
            const QString label = used ? m_whatIf.criterionLabel(g, k) : QString();
            // A screen reader names the option and the slider by the
            // criterion.
            const QString name =
                label.trimmed().isEmpty() ? QStringLiteral("Criterion %1").arg(k) : label;
            ui::setFittedText(r.sweep, label);
            r.sweep->setAccessibleName(name);
            r.slider->setAccessibleName(name);
            place(r.sweep, SideLeft, top, OptionWidth, RowHeight - 60);
            place(r.slider, SliderLeft, top + 30, SliderWidth, RowHeight - 120);
            place(r.weight, DisplayLeft, top + 15, DisplayWidth, RowHeight - 90);
            for (QWidget* w : {static_cast<QWidget*>(r.sweep), static_cast<QWidget*>(r.slider),
                               static_cast<QWidget*>(r.weight)})
                w->setVisible(used);
            if (used)
                top += RowHeight;
        }
        top += 120;
    }
    place(m_noSweep, SideLeft, top, SideWidth, RowHeight - 60);
    const std::optional<Criterion> sweep = m_whatIf.sweep();
    const QRadioButton* on = sweep ? row(sweep->group, sweep->index).sweep : m_noSweep;
    for (QRadioButton* option : options()) {
        const QSignalBlocker blocker(option);
        option->setChecked(option == on);
    }
}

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
        m_noSweep->setChecked(true);
    }
    std::optional<Criterion> sweep;
    for (Group g : {Group::MA, Group::CP})
        for (int k = 1; k <= m_whatIf.criteria(g); ++k)
            if (row(g, k).sweep->isChecked())
                sweep = Criterion{g, k};
    m_whatIf.setSweep(sweep);
    showWhatIf();
}

void SensitivityWindow::showWhatIf() {
    // The sliders follow the weights; set here, they rescale nothing.
    for (Group g : {Group::MA, Group::CP}) {
        for (int k = 1; k <= m_whatIf.criteria(g); ++k) {
            Row& r = row(g, k);
            const double w = m_whatIf.weight(g, k);
            {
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
    if (m_note->text() != note)
        m_note->setText(note);
    m_chartView->update();
}

void SensitivityWindow::fillList() {
    const TextTable table = m_whatIf.list();
    while (m_list->topLevelItemCount() > table.rows.size())
        delete m_list->takeTopLevelItem(m_list->topLevelItemCount() - 1);
    while (m_list->topLevelItemCount() < table.rows.size()) {
        auto* item = new QTreeWidgetItem(m_list);
        for (int c = 1; c <= 2; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(KeepsColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    const int quadrant = int(table.headings.indexOf(QStringLiteral("Quadrant")));
    for (int i = 0; i < table.rows.size(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        const QStringList& cells = table.rows[i];
        for (int c = 0; c < cells.size(); ++c)
            if (item->text(c) != cells[c])
                item->setText(c, cells[c]);
        markQuadrantChange(item, m_whatIf.quadrantChanged(i + 1), quadrant);
    }
}

void SensitivityWindow::markQuadrantChange(QTreeWidgetItem* item, bool changed, int quadrant) {
    // In a colour of its own and in bold, and in words for a screen reader.
    const QString note = QStringLiteral("In another quadrant than in the analysis");
    for (int c = 0; c < item->columnCount(); ++c) {
        item->setData(c, Qt::ForegroundRole, changed ? QVariant(m_changedColour) : QVariant());
        QFont font = m_list->font();
        font.setBold(changed);
        item->setData(c, Qt::FontRole, changed ? QVariant(font) : QVariant());
        // A long criterion's name may not fit its column: the move is whole
        // in its tip.
        QString tip = c == MoveColumn ? item->text(c) : QString();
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

void SensitivityWindow::sizeRobustnessColumns() {
    // A move of each criterion fits, as long as the units' names keep a
    // room of their own; a move cut beyond that is whole in its tip. Sized
    // when the analysis is read, not at every move.
    QHeaderView* header = m_list->header();
    header->resizeSection(KeepsColumn, header->sectionSizeHint(KeepsColumn));
    const QFontMetrics metrics(m_list->font());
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
    const int room = ui::twips(Width - 2 * Margin) - others - ui::twips(NameWidth);
    header->resizeSection(MoveColumn,
                          std::max(header->sectionSizeHint(MoveColumn), std::min(moves, room)));
}

void SensitivityWindow::showCritical() {
    const QString line = m_whatIf.mostCritical();
    if (ui::fittedText(m_critical) != line)
        ui::setFittedText(m_critical, line);
}

void SensitivityWindow::followRecord() {
    if (!m_whatIf.recordChanged())
        return;
    m_whatIf.reload();
    m_recordChanged = true;
    fillRows();
    sizeRobustnessColumns();
    showWhatIf();
}

void SensitivityWindow::copy() {
    TableCommands::copy(QList<TextTable>{m_whatIf.list(), m_whatIf.weightsTable()});
}

void SensitivityWindow::setVisible(bool visible) {
    if (visible && !isVisible())
        ui::placeBeside(this, parentWidget() ? parentWidget()->window() : nullptr);
    ui::FixedDialog::setVisible(visible);
}

PlotPicture SensitivityWindow::picture() const {
    return PlotPicture{&m_whatIf.chart(), m_chartView->size(), m_chartView->image(), windowTitle()};
}

void SensitivityWindow::exportChart() {
    m_output.exportPicture([this] { return picture(); }, QStringLiteral("Export Sensitivity Chart"),
                           QStringLiteral("sensitivity.png"));
}

void SensitivityWindow::takePalette() {
    // The axis texts keep the font they were first given.
    const ChartColours colours =
        chartColours(palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    m_whatIf.setChartStyle(colours.background, colours.text, PlotDrawing::pixelFont(font()));
    m_chartView->backgroundChanged();
    m_chartView->update();
    // Red that reads on the list's background (the window's Base), light or
    // dark.
    m_changedColour = readableOn(paletteColour(12), palette().color(QPalette::Base));
    if (m_list)
        fillList();
}

bool SensitivityWindow::event(QEvent* event) {
    // Coming back to the window, the planner sees the analysis as it is now.
    if (event->type() == QEvent::WindowActivate)
        followRecord();
    return ui::FixedDialog::event(event);
}

void SensitivityWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && m_chartView)
        takePalette();
    ui::FixedDialog::changeEvent(event);
}

} // namespace qdv::explore
