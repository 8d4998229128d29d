// SPDX-License-Identifier: MIT
#include "explore/CompareWindow.h"

#include "explore/ChartWidget.h"
#include "explore/ReportCommands.h"
#include "files/DataFileReading.h"
#include "output/OutputCommands.h"
#include "output/PlotPalette.h"
#include "ui/ControlWidgets.h"
#include "ui/Dialogs.h"
#include "ui/DisplayText.h"
#include "ui/OpenFilesDialog.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>

#include <algorithm>

namespace qdv::explore {

using output::ChartColours;
using output::chartColours;
using output::ExportFileType;
using output::OutputCommands;
using output::paletteColour;
using output::PlotDrawing;
using output::PlotPicture;
using output::TableCommands;
using output::TextTable;

namespace {

// Design, in twips: the chart with its legend at the top left, the list of
// analyses, its buttons and the modes to its right, the tables across the
// window under both, the buttons below.
constexpr int Margin = 120;
constexpr int ChartLeft = Margin;
constexpr int ChartTop = Margin;
constexpr int ChartW = int(Comparison::SceneWidth);
constexpr int ChartH = int(Comparison::SceneHeight);
constexpr int SideLeft = ChartLeft + ChartW + 180;
constexpr int SideWidth = 4200;
constexpr int Width = SideLeft + SideWidth + Margin;
constexpr int HeadingHeight = 300;
constexpr int ListTop = ChartTop + HeadingHeight;
constexpr int ListHeight = 3000;
constexpr int ButtonHeight = 375;
constexpr int Gap = 90;
constexpr int ButtonsTop = ListTop + ListHeight + Gap;
constexpr int ModesTop = ButtonsTop + 2 * (ButtonHeight + Gap) + 60;
constexpr int OptionHeight = 300;
constexpr int NoteTop = ModesTop + 2 * OptionHeight + 60;
constexpr int NoteHeight = ChartTop + ChartH - NoteTop;
constexpr int TablesTop = ChartTop + ChartH + 120;
constexpr int TablesHeight = 2700;
constexpr int TablesWidth = Width - 2 * Margin;
constexpr int GroupTableWidth = 8700;
constexpr int WeightsLeft = Margin + GroupTableWidth + 120;
constexpr int WeightsWidth = TablesWidth - GroupTableWidth - 120;
constexpr int BottomTop = TablesTop + TablesHeight + Gap;
constexpr int Height = BottomTop + ButtonHeight + Margin;

// What a table cell shows: a text cut to a size a cell can lay out, on one
// line; the copied table keeps it whole.
QString shownCell(const QString& text) {
    QString shown = ui::forDisplay(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

QIcon swatch(const QColor& colour, const QColor& outline) {
    QPixmap pixmap(12, 12);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(outline);
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

QTableWidget* tableView(QWidget* parent, const QString& name, const QString& accessible) {
    auto* view = new QTableWidget(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessible);
    view->horizontalHeader()->setAccessibleName(accessible + QStringLiteral(": columns"));
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideMiddle);
    // Tab leaves the table; the arrows move within it.
    view->setTabKeyNavigation(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    return view;
}

// Puts `table` into `view`, touching only the cells that changed, so that a
// change of one analysis costs no more than its cells. Every column is sized
// to its contents, the first to at most `firstWidth` pixels; the first then
// takes whatever room is left.
void fillTable(QTableWidget* view, const TextTable& table, int firstWidth) {
    const int columns = int(table.headings.size());
    bool shape = false;
    if (view->columnCount() != columns) {
        view->setColumnCount(columns);
        shape = true;
    }
    for (int c = 0; c < columns; ++c) {
        QTableWidgetItem* heading = view->horizontalHeaderItem(c);
        if (!heading) {
            heading = new QTableWidgetItem;
            view->setHorizontalHeaderItem(c, heading);
        }
        const QString text = shownCell(table.headings[c]);
        if (heading->text() != text) {
            heading->setText(text);
            shape = true;
        }
    }
    if (view->rowCount() != table.rows.size()) {
        view->setRowCount(int(table.rows.size()));
        shape = true;
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const QStringList& cells = table.rows[r];
        for (int c = 0; c < columns; ++c) {
            const QString text = c < cells.size() ? shownCell(cells[c]) : QString();
            QTableWidgetItem* item = view->item(r, c);
            if (!item) {
                item = new QTableWidgetItem(text);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                if (c > 0)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                view->setItem(r, c, item);
                shape = true;
            } else if (item->text() != text) {
                item->setText(text);
                shape = true;
            }
        }
    }
    if (!shape)
        return;
    QHeaderView* header = view->horizontalHeader();
    header->setStretchLastSection(false);
    int used = 0;
    for (int c = 1; c < columns; ++c) {
        view->resizeColumnToContents(c);
        used += view->columnWidth(c);
    }
    if (columns > 0) {
        view->resizeColumnToContents(0);
        const int room = view->viewport()->width() - used;
        view->setColumnWidth(0, std::max(std::min(view->columnWidth(0), firstWidth), room));
    }
}

} // namespace

CompareWindow::CompareWindow(const Portfolio& record, OutputCommands& output, QWidget* parent)
    : ui::FixedDialog(parent, Width, Height, QStringLiteral("Compare analyses")), m_record(record),
      m_output(output), m_tableCommands(this) {
    setObjectName(QStringLiteral("Compare"));
    setModal(false);
    setFilesChooser({});

    // A chart of each mode, each keeping its picture, so that a switch of the
    // mode only shows the other.
    const struct {
        Comparison::Mode mode;
        const char* name;
        const char* accessible;
    } charts[] = {
        {Comparison::Mode::Movement, "MovementChart", "Movement chart"},
        {Comparison::Mode::Group, "GroupChart", "Group chart"},
    };
    for (std::size_t m = 0; m < 2; ++m) {
        auto* view = new ChartWidget(m_comparison.chart(charts[m].mode),
                                     QSize(ui::twips(ChartW), ui::twips(ChartH)), this);
        view->setObjectName(QLatin1String(charts[m].name));
        view->setAccessibleName(QLatin1String(charts[m].accessible));
        view->setAccessibleDescription(
            QStringLiteral("The analyses side by side; the table below gives the numbers."));
        place(view, ChartLeft, ChartTop, ChartW, ChartH);
        m_charts[m] = view;
    }
    takePalette();

    createSide();
    createTables();
    createButtons();
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            &CompareWindow::copy);
    refresh();
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::createSide() {
    QLabel* heading =
        ui::label(this, QStringLiteral("AnalysesHeading"), QStringLiteral("Analyses compared:"));
    place(heading, SideLeft, ChartTop, SideWidth, HeadingHeight);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Analyses"));
    m_list->setAccessibleName(QStringLiteral("Analyses compared"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setTextElideMode(Qt::ElideMiddle);
    place(m_list, SideLeft, ListTop, SideWidth, ListHeight);

    const struct {
        const char* name;
        const char* caption;
        QPushButton** button;
        int left, top, width;
    } buttons[] = {
        {"Add", "&Add...", &m_add, 0, 0, 1320},
        {"AddCurrent", "Add Curre&nt", &m_addCurrent, 1410, 0, 1500},
        {"Remove", "&Remove", &m_remove, 3000, 0, 1200},
        {"MoveUp", "Move &Up", &m_up, 0, 1, 2055},
        {"MoveDown", "Move &Down", &m_down, 2145, 1, 2055},
    };
    for (const auto& b : buttons) {
        *b.button = ui::button(this, QLatin1String(b.name), QLatin1String(b.caption));
        (*b.button)->setAutoDefault(false);
        place(*b.button, SideLeft + b.left, ButtonsTop + b.top * (ButtonHeight + Gap), b.width,
              ButtonHeight);
    }
    connect(m_add, &QPushButton::clicked, this, &CompareWindow::chooseFiles);
    connect(m_addCurrent, &QPushButton::clicked, this, &CompareWindow::addCurrent);
    connect(m_remove, &QPushButton::clicked, this, &CompareWindow::removeSelected);
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(+1); });

    m_movement = new QRadioButton(QStringLiteral("&Movement"), this);
    m_movement->setObjectName(QStringLiteral("Movement"));
    m_movement->setAccessibleDescription(
        QStringLiteral("The analyses as points in time, in list order"));
    m_movement->setChecked(true);
    m_group = new QRadioButton(QStringLiteral("&Group"), this);
    m_group->setObjectName(QStringLiteral("Group"));
    m_group->setAccessibleDescription(
        QStringLiteral("The analyses as the views of several planners"));
    place(m_movement, SideLeft, ModesTop, 1500, OptionHeight);
    place(m_group, SideLeft, ModesTop + OptionHeight, 1500, OptionHeight);
    const struct {
        const char* name;
        const char* text;
        int top;
    } hints[] = {
        {"MovementHint", "points in time, in list order", ModesTop},
        {"GroupHint", "several planners' views", ModesTop + OptionHeight},
    };
    for (const auto& h : hints) {
        QLabel* hint = ui::label(this, QLatin1String(h.name), QLatin1String(h.text));
        hint->setFont(ui::sansFont(8.25, false));
        place(hint, SideLeft + 1500, h.top, SideWidth - 1500, OptionHeight);
    }
    connect(m_movement, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setMode(Comparison::Mode::Movement);
    });
    connect(m_group, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setMode(Comparison::Mode::Group);
    });

    m_note = ui::label(this, QStringLiteral("Note"), QString());
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_note->setFont(ui::sansFont(8.25, false));
    place(m_note, SideLeft, NoteTop, SideWidth, NoteHeight);
}

void CompareWindow::createTables() {
    m_movementTable =
        tableView(this, QStringLiteral("MovementTable"), QStringLiteral("Movement of the SBUs"));
    place(m_movementTable, Margin, TablesTop, TablesWidth, TablesHeight);
    m_groupTable = tableView(this, QStringLiteral("GroupTable"),
                             QStringLiteral("Group positions of the SBUs"));
    place(m_groupTable, Margin, TablesTop, GroupTableWidth, TablesHeight);
    m_weights =
        tableView(this, QStringLiteral("Weights"), QStringLiteral("Criteria weights per planner"));
    place(m_weights, WeightsLeft, TablesTop, WeightsWidth, TablesHeight);
    m_criteriaNote = ui::label(this, QStringLiteral("CriteriaNote"), QString());
    m_criteriaNote->setWordWrap(true);
    m_criteriaNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_criteriaNote, WeightsLeft, TablesTop, WeightsWidth, TablesHeight);
}

void CompareWindow::createButtons() {
    const struct {
        const char* name;
        const char* caption;
        QPushButton** button;
        int width;
        void (CompareWindow::*slot)();
    } buttons[] = {
        {"Copy", "&Copy", &m_copy, 1080, &CompareWindow::copy},
        {"SaveCsv", "&Save as CSV...", &m_csv, 1500, &CompareWindow::saveCsv},
        {"Export", "&Export...", &m_export, 1080, &CompareWindow::exportChart},
        {"Close", "C&lose", &m_close, 1080, nullptr},
    };
    int width = 0;
    for (const auto& b : buttons)
        width += b.width + Gap;
    int left = Width - Margin - (width - Gap);
    for (const auto& b : buttons) {
        *b.button = ui::button(this, QLatin1String(b.name), QLatin1String(b.caption));
        (*b.button)->setAutoDefault(false);
        place(*b.button, left, BottomTop, b.width, ButtonHeight);
        left += b.width + Gap;
        if (b.slot)
            connect(*b.button, &QPushButton::clicked, this, b.slot);
    }
    // Esc and a close request press Close; the comparison goes with the window.
    setCancelButton(m_close);
    connect(m_close, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
}

void CompareWindow::setFilesChooser(FilesChooser chooser) {
    if (!chooser) {
        chooser = [this](const QString& folder) {
            return ui::chooseOpenFiles(this, QStringLiteral("Add Analyses"),
                                       QStringLiteral("QDV data files (*.qdv);;All files (*)"),
                                       folder);
        };
    }
    m_chooseFiles = std::move(chooser);
}

QWidget* CompareWindow::chart() const {
    return m_charts[m_comparison.mode() == Comparison::Mode::Movement ? 0 : 1];
}

QTableWidget* CompareWindow::table() const {
    return m_comparison.mode() == Comparison::Mode::Movement ? m_movementTable : m_groupTable;
}

int CompareWindow::selected() const {
    return m_list->currentRow();
}

void CompareWindow::select(int i) {
    if (i >= 0 && i < m_list->count())
        m_list->setCurrentRow(i);
}

void CompareWindow::sayFull(const QString& more) {
    ui::beep();
    ui::messageBox(
        QStringLiteral("Up to %1 analyses can be compared.").arg(Comparison::MaxAnalyses) +
            m_record.CrLf + more,
        ui::Exclamation, windowTitle());
}

void CompareWindow::chooseFiles() {
    const QStringList paths = m_chooseFiles(m_folder);
    if (!paths.isEmpty())
        addFiles(paths);
}

void CompareWindow::addFiles(const QStringList& paths) {
    // Each file chosen is added or named with the reason it is not.
    const QString& crlf = m_record.CrLf;
    const auto sameFile = [](const QString& a, const QString& b) {
        const QString ca = QFileInfo(a).canonicalFilePath();
        return ca.isEmpty() ? QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()
                            : ca == QFileInfo(b).canonicalFilePath();
    };
    const auto listed = [&](const QString& path) {
        for (int i = 0; i < m_comparison.count(); ++i)
            if (!m_comparison.analysis(i).path.isEmpty() &&
                sameFile(path, m_comparison.analysis(i).path))
                return true;
        return false;
    };
    QStringList refused;
    QStringList twice;
    QStringList noRoom;
    const int before = m_comparison.count();
    for (const QString& path : paths) {
        if (listed(path)) {
            twice << QDir::toNativeSeparators(path) + crlf +
                         QStringLiteral("It is already in the list.");
            continue;
        }
        if (m_comparison.count() >= Comparison::MaxAnalyses) {
            noRoom << QDir::toNativeSeparators(path);
            continue;
        }
        const QFileInfo file(path);
        Portfolio read;
        const files::DataFileRead result = files::readDataFile(path, read);
        if (!result.ok) {
            refused << QDir::toNativeSeparators(path) + crlf + result.reason;
            continue;
        }
        ComparedAnalysis analysis =
            comparedAnalysis(read, file.fileName(), file.absoluteFilePath());
        analysis.unmarked = result.unmarked;
        m_comparison.add(std::move(analysis));
        m_folder = file.absolutePath();
    }
    refresh();
    if (m_comparison.count() > before)
        select(m_comparison.count() - 1);
    if (!refused.isEmpty()) {
        ui::beep();
        ui::messageBox(QStringLiteral("Error reading data!") + crlf + refused.join(crlf + crlf),
                       ui::Critical, QStringLiteral("Error!"));
    }
    if (!twice.isEmpty()) {
        ui::beep();
        ui::messageBox(QStringLiteral("Not added again:") + crlf + twice.join(crlf + crlf),
                       ui::Exclamation, windowTitle());
    }
    if (!noRoom.isEmpty())
        sayFull((noRoom.size() == 1
                     ? QStringLiteral("1 file was not added:")
                     : QStringLiteral("%1 files were not added:").arg(noRoom.size())) +
                crlf + noRoom.join(crlf));
}

void CompareWindow::addCurrent() {
    if (m_record.SbuCount == 0) {
        ui::messageBox(QStringLiteral("Data not yet loaded/entered."), ui::Critical,
                       QStringLiteral("Error"));
        return;
    }
    if (m_comparison.count() >= Comparison::MaxAnalyses) {
        sayFull(QStringLiteral("Remove one to add another."));
        return;
    }
    m_comparison.add(comparedAnalysis(m_record, QStringLiteral("current analysis")));
    refresh();
    select(m_comparison.count() - 1);
}

void CompareWindow::recordRevised(const Portfolio& before) {
    const QString source = QStringLiteral("current analysis");
    const ComparedAnalysis was = comparedAnalysis(before, source);
    bool revised = false;
    for (int i = 0; i < m_comparison.count(); ++i) {
        if (m_comparison.analysis(i) == was) {
            m_comparison.replace(i, comparedAnalysis(m_record, source));
            revised = true;
        }
    }
    if (revised)
        refresh();
}

void CompareWindow::removeSelected() {
    const int i = selected();
    if (i < 0) {
        ui::beep();
        return;
    }
    m_comparison.remove(i);
    refresh();
    select(std::min(i, m_comparison.count() - 1));
}

void CompareWindow::moveSelected(int by) {
    const int i = selected();
    const int to = i + by;
    if (i < 0 || to < 0 || to >= m_comparison.count()) {
        ui::beep();
        return;
    }
    m_comparison.move(i, to);
    refresh();
    select(to);
}

void CompareWindow::setMode(Comparison::Mode mode) {
    {
        const QSignalBlocker movement(m_movement);
        const QSignalBlocker group(m_group);
        m_movement->setChecked(mode == Comparison::Mode::Movement);
        m_group->setChecked(mode == Comparison::Mode::Group);
    }
    if (mode == m_comparison.mode())
        return;
    m_comparison.setMode(mode);
    // The list stays as it is, and the chart of the mode is drawn already.
    showMode();
    fillTables();
    showNote();
}

void CompareWindow::refresh() {
    showMode();
    fillList();
    fillTables();
    showNote();
    chart()->update();
}

void CompareWindow::showMode() {
    const bool group = m_comparison.mode() == Comparison::Mode::Group;
    // Hidden first, so that the two are never shown at once.
    for (QWidget* hidden : {static_cast<QWidget*>(group ? m_charts[0] : m_charts[1]),
                            static_cast<QWidget*>(group ? m_movementTable : m_groupTable)})
        hidden->setVisible(false);
    chart()->setVisible(true);
    table()->setVisible(true);
}

void CompareWindow::fillList() {
    const int current = m_list->currentRow();
    const QColor outline = palette().color(QPalette::WindowText);
    while (m_list->count() > m_comparison.count())
        delete m_list->takeItem(m_list->count() - 1);
    while (m_list->count() < m_comparison.count())
        new QListWidgetItem(m_list);
    for (int i = 0; i < m_comparison.count(); ++i) {
        const ComparedAnalysis& a = m_comparison.analysis(i);
        QListWidgetItem* item = m_list->item(i);
        const QString text = shownCell(a.name());
        if (item->text() != text)
            item->setText(text);
        const QString tip = a.path.isEmpty()
                                ? QStringLiteral("The analysis in the program when it was added")
                                : QDir::toNativeSeparators(a.path);
        if (item->toolTip() != tip)
            item->setToolTip(tip);
        // An icon is made only where the colour changed: the list keeps its
        // place in the palette's order, not its analyses.
        const QColor colour = paletteColour(Comparison::colourIndex(i));
        if (item->data(Qt::UserRole).value<QColor>() != colour ||
            item->data(Qt::UserRole + 1).value<QColor>() != outline) {
            item->setData(Qt::UserRole, colour);
            item->setData(Qt::UserRole + 1, outline);
            QIcon& icon = m_swatches[{colour.rgba(), outline.rgba()}];
            if (icon.isNull())
                icon = swatch(colour, outline);
            item->setIcon(icon);
        }
    }
    if (current >= m_list->count())
        m_list->setCurrentRow(m_list->count() - 1);
}

void CompareWindow::fillTables() {
    // Only the tables shown are filled; the other is filled when it is shown.
    const bool group = m_comparison.mode() == Comparison::Mode::Group;
    fillTable(table(), group ? m_comparison.groupTable() : m_comparison.movementTable(),
              ui::twips(2400));
    const bool weights = group && m_comparison.sameCriteria();
    m_weights->setVisible(weights);
    m_criteriaNote->setVisible(group && !weights);
    if (weights)
        fillTable(m_weights, m_comparison.weightsTable(), ui::twips(2100));
    const QString differ = group && m_comparison.count() > 0 && !weights
                               ? Comparison::criteriaDifferText()
                               : QString();
    if (m_criteriaNote->text() != differ)
        m_criteriaNote->setText(differ);
}

void CompareWindow::showNote() {
    QStringList lines;
    if (m_comparison.count() == 0) {
        lines << QStringLiteral("Add analyses to compare: Add... reads data files, Add Current "
                                "takes the analysis in the program.");
    } else if (m_comparison.mode() == Comparison::Mode::Movement) {
        lines << QStringLiteral("Each SBU from its first analysis to its last: thin circles where "
                                "it was, arrows on its way, a full bubble where it ended.");
    } else {
        lines << QStringLiteral("Each planner's place as a dot in the planner's colour; the "
                                "group position as a bubble with a cross of one standard "
                                "deviation either way.");
    }
    int unmarked = 0;
    for (int i = 0; i < m_comparison.count(); ++i)
        unmarked += m_comparison.analysis(i).unmarked ? 1 : 0;
    if (unmarked > 0)
        lines << QStringLiteral("%1 without the file mark, read as Load Data reads such a file.")
                     .arg(unmarked == 1 ? QStringLiteral("1 file")
                                        : QStringLiteral("%1 files").arg(unmarked));
    if (m_comparison.count() > 0 && !m_comparison.hasImportance())
        lines << QStringLiteral("No importance values: each SBU is drawn as a dot.");
    const QString note = lines.join(QLatin1Char('\n'));
    if (m_note->text() != note)
        m_note->setText(note);
}

void CompareWindow::copy() {
    TableCommands::copy(m_comparison.tables());
}

void CompareWindow::saveCsv() {
    m_tableCommands.saveCsv(m_comparison.tables(), QStringLiteral("comparison.csv"));
}

PlotPicture CompareWindow::picture() const {
    const auto* view = static_cast<const ChartWidget*>(chart());
    return PlotPicture{&m_comparison.chart(), view->size(), view->image(), windowTitle()};
}

void CompareWindow::exportChart() {
    // The chart, or the report of all the window shows.
    std::vector<ExportFileType> types =
        OutputCommands::pictureFileTypes([this] { return picture(); });
    for (
        ExportFileType& type : reportExportTypes(
            [this] {
                return comparisonReport(m_comparison, {QString(), QDate::currentDate()}, picture());
            },
            QStringLiteral("Report as ")))
        types.push_back(std::move(type));
    m_output.exportFile(types, QStringLiteral("Export Comparison Chart"),
                        QStringLiteral("comparison.png"));
}

void CompareWindow::takePalette() {
    // The analyses' colours are the plot's: on a dark desktop the chart
    // keeps a light background of its own (chartColours). The axis texts
    // keep the font they were first given.
    const ChartColours colours =
        chartColours(palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    m_comparison.setChartStyle(colours.background, colours.text, PlotDrawing::pixelFont(font()));
    for (ChartWidget* view : m_charts) {
        view->backgroundChanged();
        view->update();
    }
}

void CompareWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && m_charts[1]) {
        takePalette();
        if (m_list)
            fillList();
    }
    ui::FixedDialog::changeEvent(event);
}

} // namespace qdv::explore
