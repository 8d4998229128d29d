// SPDX-License-Identifier: MIT
#include "explore/CompareWindow.h"

#include "explore/ChartWidget.h"
#include "explore/ComparedFiles.h"
#include "explore/ComparisonChart.h"
#include "explore/ReportCommands.h"
#include "files/DataFileReading.h"
#include "output/OutputCommands.h"
#include "output/PlotPalette.h"
#include "ui/ControlWidgets.h"
#include "ui/Dialogs.h"
#include "ui/DisplayText.h"
#include "ui/OpenFilesDialog.h"

#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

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
using output::TwipsPerPixel;

namespace {

// What a table cell shows: a text on one line; the copied table keeps it
// whole.
QString shownCell(const QString& text) {
    QString shown = ui::forDisplay(text);
    // CR and LF are replaced one by one, so a CR LF pair still in the text at this point becomes
    // two spaces.
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

// An analysis's mark as the chart draws it (drawMark), on the chart's own
// background in a frame of the window's text colour, so that it reads on a
// dark list as on a light one.
QIcon swatch(const QColor& colour, MarkShape shape, const QColor& background,
             const QColor& outline) {
    // Sizes for PlotDrawing are in twips, those for QPainter in pixels: the middle of the 14 pixel
    // square is 7 * TwipsPerPixel. The frame is drawn on the pixmap directly and the mark is
    // painted after it. The rectangle is Side - 1 wide because a one pixel outline reaches one
    // pixel past the width given, so 13 ends on the last pixel, and 14 would lose the right and
    // bottom edges.
    constexpr int Side = 14;
    QPixmap pixmap(Side, Side);
    pixmap.fill(background);
    QPainter painter(&pixmap);
    painter.setPen(outline);
    painter.drawRect(0, 0, Side - 1, Side - 1);
    PlotDrawing mark;
    mark.setColour(colour);
    drawMark(mark, shape, Side * TwipsPerPixel / 2, Side * TwipsPerPixel / 2, 4.5 * TwipsPerPixel);
    mark.paint(painter);
    return QIcon(pixmap);
}

// A dashed ring, the chart's outline of an SBU on which the planners do not
// all agree, for its row in the table.
QIcon disputedIcon(const QColor& colour) {
    // The pixmap starts transparent, so the row's own background, selected or not, shows through
    // the ring. The colour is fixed in the picture, which is why changeEvent drops the kept icon
    // when the palette changes.
    constexpr int Side = 14;
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PlotDrawing ring;
    ring.setColour(colour);
    drawDashedCircle(ring, Side * TwipsPerPixel / 2, Side * TwipsPerPixel / 2, 5.5 * TwipsPerPixel,
                     3 * TwipsPerPixel);
    ring.paint(painter);
    return QIcon(pixmap);
}

// A note of a table cell beside its text, for its tip.
constexpr int NoteRole = Qt::UserRole + 3;

// The name of an analysis in its list item, which F2 or a double click edits.
constexpr int NameRole = Qt::UserRole + 2;

// Edits an analysis's name in place: the editor starts from the name alone,
// and what is typed goes to the window, which names the analysis or says
// why not.
class NameEditing : public QStyledItemDelegate {
public:
    using Rename = std::function<void(int row, const QString& name)>;
    // `rename` is kept for as long as the delegate lives, so whatever it captures must live as
    // long. The window gives the list as parent, and the list goes with the window.
    NameEditing(Rename rename, QObject* parent)
        : QStyledItemDelegate(parent), m_rename(std::move(rename)) {}

    // The stock delegate would start from the item's shown text, which holds more than the name.
    // NameRole, which fillList keeps in step with the analysis, holds the name alone.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(index.data(NameRole).toString());
    }
    // Nothing is written to the model here. If the name is accepted, the window's refresh brings
    // the new text into the item through fillList; if it is refused, the item still holds the old
    // text and needs no undoing.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_rename(index.row(), line->text());
    }

private:
    Rename m_rename;
};

// The hint beside a mode's option, in the window's font a little smaller.
QLabel* hint(QWidget* parent, const char* name, const char* text) {
    QLabel* label = ui::label(parent, QLatin1String(name), QLatin1String(text));
    QFont font = label->font();
    // A font set in pixels reports a point size of -1; such a font is left at its own size, since
    // 0.9 of -1 is no size at all.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 0.9);
        label->setFont(font);
    }
    label->setWordWrap(true);
    return label;
}

} // namespace

// A table of the window: its cells are touched only where they changed, so
// that a change of one analysis costs no more than its cells. Every column
// is as wide as its heading and its cells, the first (the SBUs, the
// planners) at most two thirds of the room, and the first takes whatever
// room is left; a user may widen any column, and a cell cut all the same
// holds its whole text in its tip.
class CompareWindow::Table : public QTableWidget {
public:
    Table(QWidget* parent, const QString& name, const QString& accessible) : QTableWidget(parent) {
        setObjectName(name);
        setAccessibleName(accessible);
        horizontalHeader()->setAccessibleName(accessible + QStringLiteral(": columns"));
        verticalHeader()->hide();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setWordWrap(false);
        setTextElideMode(Qt::ElideRight);
        // Tab leaves the table; the arrows move within it.
        setTabKeyNavigation(false);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setStretchLastSection(false);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        // Rows are the font's height and 6 pixels more, and the minimum height below counts two
        // such rows under the heading. The two sums have to stay alike for two whole rows to fit.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        setMinimumHeight(horizontalHeader()->sizeHint().height() +
                         2 * (fontMetrics().height() + 6));
        // This comes from a user's drag and also from fitColumns' own resizing. Whether a cell is
        // cut depends on its column's width, so the tips are worked out again on either.
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { tipCutCells(); });
    }

    // Brings headings, row count and cells into line with `table`, and notes in `shape` whether
    // anything differed. The columns are measured and laid out again only in that case, so filling
    // with the same texts leaves the widths alone, those a user dragged included. Existing items
    // are reused, so data set on a cell by others, as markDisputes does, stays until it is
    // overwritten.
    void fill(const TextTable& table) {
        const int columns = int(table.headings.size());
        bool shape = false;
        if (columnCount() != columns) {
            setColumnCount(columns);
            shape = true;
        }
        for (int c = 0; c < columns; ++c) {
            // A column just added has no heading item yet, so a null here is the normal first
            // case, as it is for the cells below.
            QTableWidgetItem* heading = horizontalHeaderItem(c);
            if (!heading) {
                heading = new QTableWidgetItem;
                setHorizontalHeaderItem(c, heading);
            }
            const QString text = shownCell(table.headings[c]);
            if (heading->text() != text) {
                heading->setText(text);
                shape = true;
            }
        }
        if (rowCount() != table.rows.size()) {
            setRowCount(int(table.rows.size()));
            shape = true;
        }
        for (int r = 0; r < table.rows.size(); ++r) {
            const QStringList& cells = table.rows[r];
            for (int c = 0; c < columns; ++c) {
                // A row with fewer cells than there are headings is filled up with empty texts, so
                // that no old text stays in a reused cell.
                const QString text = c < cells.size() ? shownCell(cells[c]) : QString();
                QTableWidgetItem* cell = item(r, c);
                if (!cell) {
                    cell = new QTableWidgetItem(text);
                    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    // The alignment is decided once, when the cell is made. setLeftColumns must
                    // therefore be called before the first fill; a later call would not move cells
                    // that exist. The first column stands left whether it is listed or not.
                    if (c > 0 && alignsRight(c))
                        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    setItem(r, c, cell);
                    shape = true;
                } else if (cell->text() != text) {
                    cell->setText(text);
                    shape = true;
                }
            }
        }
        if (!shape)
            return;
        // The widths wanted are kept apart from the widths shown, because fitColumns needs them
        // again at each resize, when nothing is measured anew.
        m_widths.assign(std::size_t(columns), 0);
        for (int c = 0; c < columns; ++c)
            m_widths[std::size_t(c)] =
                std::max(sizeHintForColumn(c), horizontalHeader()->sectionSizeHint(c));
        fitColumns();
    }

    // Columns of words, not of numbers, stand left.
    void setLeftColumns(std::vector<int> columns) { m_left = std::move(columns); }

    // The whole text of each cut cell in its tip, and a cell's note.
    void tipCutCells() {
        // A tip has up to two lines: the cell's text where it is cut, then its note. A cell with
        // neither gets an empty tip, which clears one left from a narrower column or an earlier
        // note. It must run after a change of widths, of texts or of NoteRole, as nothing else
        // brings the tips up to date.
        for (int r = 0; r < rowCount(); ++r) {
            for (int c = 0; c < columnCount(); ++c) {
                QTableWidgetItem* cell = item(r, c);
                if (!cell)
                    continue;
                QStringList lines;
                if (ui::cellIsCut(this, indexFromItem(cell)))
                    lines << cell->text();
                if (const QString note = cell->data(NoteRole).toString(); !note.isEmpty())
                    lines << note;
                const QString tip = lines.join(QLatin1Char('\n'));
                if (cell->toolTip() != tip)
                    cell->setToolTip(tip);
            }
        }
    }

protected:
    // The first column's width follows from the viewport's, so the columns are laid out again from
    // the widths measured at the last fill that changed something.
    void resizeEvent(QResizeEvent* event) override {
        QTableWidget::resizeEvent(event);
        fitColumns();
    }

private:
    bool alignsRight(int column) const {
        return std::find(m_left.begin(), m_left.end(), column) == m_left.end();
    }

    // Gives the columns after the first the width they want, then sizes the first. With 600 pixels
    // of room and wanted widths of 500, 80 and 90, the first is held to 400 by the two thirds, but
    // 430 are left over, so it gets 430. With 500, 150 and 150 only 300 are left; it still gets
    // 400, and the table is 700 wide and scrolls.
    void fitColumns() {
        // No widths exist before the first fill, and a resize can come earlier, while the window
        // is being laid out.
        if (m_widths.empty())
            return;
        const int room = viewport()->width();
        int others = 0;
        for (std::size_t c = 1; c < m_widths.size(); ++c) {
            horizontalHeader()->resizeSection(int(c), m_widths[c]);
            others += m_widths[c];
        }
        const int first = std::min(m_widths[0], std::max(room * 2 / 3, 1));
        horizontalHeader()->resizeSection(0, std::max(first, room - others));
        // sectionResized is not sent for a column whose width stays the same, yet its texts may
        // have changed, so the tips are checked here in any case.
        tipCutCells();
    }

    std::vector<int> m_widths; // each column's heading and cells, pixels
    // The columns that stand left, by index; read when a cell is made.
    std::vector<int> m_left;
};

// Builds the window from the inside out: the charts, the side and the tables, then the buttons.
// The order matters, since takePalette needs both charts, the splitters take the parts already
// made, and the tab order needs all the controls. Neither the record nor the output commands are
// copied in the constructor's body; the first refresh shows a comparison that starts from
// m_comparison's own initial state.
CompareWindow::CompareWindow(const Portfolio& record, OutputCommands& output, QWidget* parent)
    : ui::ResizableDialog(parent, QStringLiteral("Compare analyses")), m_record(record),
      m_output(output), m_tableCommands(this) {
    setObjectName(QStringLiteral("Compare"));
    // An empty chooser installs the window's own file dialog, so m_chooseFiles can be called from
    // here on without a test.
    setFilesChooser({});
    m_files = new ComparedFiles(m_comparison, this);
    connect(m_files, &ComparedFiles::changed, this, &CompareWindow::filesChanged);

    // A chart of each mode, each keeping its picture, so that a switch of the
    // mode only shows the other.
    m_chartStack = new QStackedWidget(this);
    m_chartStack->setObjectName(QStringLiteral("Charts"));
    // The order here is the order of m_charts: chart() takes place 0 for Movement and place 1 for
    // Group. A change of one needs the same change in the other.
    const struct {
        Comparison::Mode mode;
        const char* name;
        const char* accessible;
    } charts[] = {
        {Comparison::Mode::Movement, "MovementChart", "Movement chart"},
        {Comparison::Mode::Group, "GroupChart", "Group chart"},
    };
    // The scene is measured in twips and the widget in pixels, so the design size is the scene's
    // size divided by TwipsPerPixel and rounded to whole pixels.
    const QSize design(int(std::lround(Comparison::SceneWidth / TwipsPerPixel)),
                       int(std::lround(Comparison::SceneHeight / TwipsPerPixel)));
    for (std::size_t m = 0; m < 2; ++m) {
        auto* view = new ChartWidget(m_comparison.chart(charts[m].mode), design, m_chartStack);
        view->setObjectName(QLatin1String(charts[m].name));
        view->setAccessibleName(QLatin1String(charts[m].accessible));
        view->setAccessibleDescription(
            QStringLiteral("The analyses side by side; the table below gives the numbers."));
        // Both charts report to the same method, so the lambda passes on which one it was;
        // chartScaled ignores the one that is not shown.
        connect(view, &ChartWidget::scaleChanged, this, [this, view] { chartScaled(view); });
        m_chartStack->addWidget(view);
        m_charts[m] = view;
    }
    // Must follow the loop: it asks the shown chart for a font and goes through both entries of
    // m_charts.
    takePalette();

    m_top = chartSplitter(Qt::Horizontal, QStringLiteral("ChartAndList"), m_chartStack,
                          createSide(), this);
    m_whole =
        chartSplitter(Qt::Vertical, QStringLiteral("ChartAndTables"), m_top, createTables(), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_whole, 1);
    createButtons(layout);

    // Tab goes through the side, then the tables, then the buttons.
    QWidget* order[] = {m_list,    m_add,      m_addCurrent, m_remove,        m_up,
                        m_down,    m_movement, m_group,      m_movementTable, m_groupTable,
                        m_weights, m_copy,     m_csv,        m_export,        m_close};
    // Links the widgets in pairs, 14 links for the 15 widgets. All of them must exist by now, so
    // this stays after createSide, createTables and createButtons. Widgets hidden in the present
    // mode keep their place, and Tab passes over them.
    for (std::size_t k = 1; k < std::size(order); ++k)
        setTabOrder(order[k - 1], order[k]);

    // The platform's copy key does what the Copy button does, and copies the comparison's tables,
    // not the one cell or list item that is current.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            &CompareWindow::copy);
    // With no analyses yet this leaves the list empty and has showNote say how to add some.
    refresh();
}

CompareWindow::~CompareWindow() = default;

QWidget* CompareWindow::createSide() {
    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("Side"));
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);

    QLabel* heading =
        ui::label(side, QStringLiteral("AnalysesHeading"), QStringLiteral("Analyses compared:"));
    layout->addWidget(heading);
    m_list = new QListWidget(side);
    m_list->setObjectName(QStringLiteral("Analyses"));
    m_list->setAccessibleName(QStringLiteral("Analyses compared"));
    m_list->setAccessibleDescription(
        QStringLiteral("Each analysis by its name and company; F2 or a double click renames it"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The items are all one line in the list's font, so the list may measure one and take its size
    // for the rest.
    m_list->setUniformItemSizes(true);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    // A view does not take ownership of its delegate, so the list is also given as its parent and
    // deletes it.
    m_list->setItemDelegate(
        new NameEditing([this](int row, const QString& name) { rename(row, name); }, m_list));
    layout->addWidget(m_list, 1);

    const struct {
        const char* name;
        const char* caption;
        QPushButton** button;
        int row, column, span;
    } buttons[] = {
        {"Add", "&Add...", &m_add, 0, 0, 2},
        {"AddCurrent", "Add Curre&nt", &m_addCurrent, 0, 2, 2},
        {"Remove", "&Remove", &m_remove, 0, 4, 2},
        {"MoveUp", "Move &Up", &m_up, 1, 0, 3},
        {"MoveDown", "Move &Down", &m_down, 1, 3, 3},
    };
    // Six grid columns let both rows come out equally wide: three buttons of two columns above,
    // two buttons of three columns below.
    auto* grid = new QGridLayout;
    for (const auto& b : buttons) {
        *b.button = ui::button(side, QLatin1String(b.name), QLatin1String(b.caption));
        (*b.button)->setAutoDefault(false);
        grid->addWidget(*b.button, b.row, b.column, 1, b.span);
    }
    layout->addLayout(grid);
    connect(m_add, &QPushButton::clicked, this, &CompareWindow::chooseFiles);
    connect(m_addCurrent, &QPushButton::clicked, this, &CompareWindow::addCurrent);
    connect(m_remove, &QPushButton::clicked, this, &CompareWindow::removeSelected);
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(+1); });

    m_movement = new QRadioButton(QStringLiteral("&Movement"), side);
    m_movement->setObjectName(QStringLiteral("Movement"));
    m_movement->setAccessibleDescription(
        QStringLiteral("The analyses as points in time, in list order"));
    // Checked before toggled is connected below, so that building the window does not call
    // setMode.
    m_movement->setChecked(true);
    m_group = new QRadioButton(QStringLiteral("&Group"), side);
    m_group->setObjectName(QStringLiteral("Group"));
    m_group->setAccessibleDescription(
        QStringLiteral("The analyses as the views of several planners"));
    auto* modes = new QGridLayout;
    modes->addWidget(m_movement, 0, 0);
    modes->addWidget(hint(side, "MovementHint", "points in time, in list order"), 0, 1);
    modes->addWidget(m_group, 1, 0);
    modes->addWidget(hint(side, "GroupHint", "several planners' views"), 1, 1);
    modes->setColumnStretch(1, 1);
    layout->addLayout(modes);
    // A switch toggles both radio buttons, one off and one on. Acting on the one that goes on
    // makes it a single call of setMode.
    connect(m_movement, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setMode(Comparison::Mode::Movement);
    });
    connect(m_group, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setMode(Comparison::Mode::Group);
    });

    layout->addStretch(1);
    return side;
}

// Makes the tables of both modes at once and leaves it to showMode which of them is seen, so each
// keeps its cells and widths through a switch. The left columns are set straight after each table
// is made, before any fill can create cells.
QWidget* CompareWindow::createTables() {
    auto* tables = new QSplitter(Qt::Horizontal, this);
    tables->setObjectName(QStringLiteral("Tables"));
    tables->setChildrenCollapsible(false);
    m_movementTable =
        new Table(tables, QStringLiteral("MovementTable"), QStringLiteral("Movement of the SBUs"));
    m_movementTable->setLeftColumns({0, 5});
    m_groupTable = new Table(tables, QStringLiteral("GroupTable"),
                             QStringLiteral("Group positions of the SBUs"));
    m_groupTable->setLeftColumns({0, 5});
    // This pane holds the weights table and the note that stands in its place when the criteria
    // differ. showMode finds the pane as the parent of m_weights, so the table has to stay its
    // direct child.
    auto* weights = new QWidget(tables);
    weights->setObjectName(QStringLiteral("WeightsPane"));
    auto* layout = new QVBoxLayout(weights);
    layout->setContentsMargins(0, 0, 0, 0);
    m_weights = new Table(weights, QStringLiteral("Weights"),
                          QStringLiteral("Criteria weights per planner"));
    m_weights->setLeftColumns({0});
    layout->addWidget(m_weights);
    m_criteriaNote = ui::label(weights, QStringLiteral("CriteriaNote"), QString());
    m_criteriaNote->setWordWrap(true);
    m_criteriaNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_criteriaNote, 1);
    tables->addWidget(m_movementTable);
    tables->addWidget(m_groupTable);
    tables->addWidget(weights);
    // The factors go by the order of the addWidget calls above. In Group the group table counts 3
    // against the weights pane's 2; in Movement the movement table is the one part shown, and its
    // factor has nothing to compete with.
    tables->setStretchFactor(0, 1);
    tables->setStretchFactor(1, 3);
    tables->setStretchFactor(2, 2);
    return tables;
}

// The table gives each button its member to fill and the method it calls. Close has no method
// here, because it needs the steps connected at the end; a null slot leaves the button unconnected
// in the loop.
void CompareWindow::createButtons(QLayout* layout) {
    const struct {
        const char* name;
        const char* caption;
        QPushButton** button;
        void (CompareWindow::*slot)();
    } buttons[] = {
        {"Copy", "&Copy", &m_copy, &CompareWindow::copy},
        {"SaveCsv", "&Save as CSV...", &m_csv, &CompareWindow::saveCsv},
        {"Export", "&Export...", &m_export, &CompareWindow::exportChart},
        {"Close", "C&lose", &m_close, nullptr},
    };
    // The note across the window beside the buttons, where it wraps least.
    auto* row = new QHBoxLayout;
    m_note = ui::label(this, QStringLiteral("Note"), QString());
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(m_note, 1);
    for (const auto& b : buttons) {
        *b.button = ui::button(this, QLatin1String(b.name), QLatin1String(b.caption));
        (*b.button)->setAutoDefault(false);
        row->addWidget(*b.button, 0, Qt::AlignTop);
        if (b.slot)
            connect(*b.button, &QPushButton::clicked, this, b.slot);
    }
    // The cast is not checked, so `layout` must be a box layout, as the constructor's QVBoxLayout
    // is.
    static_cast<QBoxLayout*>(layout)->addLayout(row);
    // Esc and a close request press Close; the comparison goes with the window.
    setCloseButton(m_close);
    connect(m_close, &QPushButton::clicked, this, [this] {
        // The window disappears at once, but is deleted when control is back in the event loop, so
        // the button whose click is being handled is not destroyed under its own signal.
        hide();
        deleteLater();
    });
}

// The chooser gets the folder of the last file added and returns the paths chosen; an empty list
// means that nothing was chosen, and chooseFiles then does nothing.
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

ChartWidget* CompareWindow::chart() const {
    return m_charts[m_comparison.mode() == Comparison::Mode::Movement ? 0 : 1];
}

QTableWidget* CompareWindow::table() const {
    if (m_comparison.mode() == Comparison::Mode::Movement)
        return m_movementTable;
    return m_groupTable;
}

QTableWidget* CompareWindow::weightsTable() const {
    return m_weights;
}

int CompareWindow::selected() const {
    // -1 where no analysis is selected, which removeSelected and moveSelected test for.
    return m_list->currentRow();
}

void CompareWindow::select(int i) {
    // Rows outside the list are ignored. removeSelected relies on this when it has removed the
    // last analysis and asks for row -1.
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

// Takes the files in the order given; each is found to be listed already, left over for want of
// room, refused by the reader, or added. The messages are gathered and shown after the refresh, so
// that the window already shows what was added while a box is open. One bad file does not keep the
// others out.
void CompareWindow::addFiles(const QStringList& paths) {
    m_said.clear();
    // Each file chosen is added or named with the reason it is not.
    const QString& crlf = m_record.CrLf;
    // The canonical path resolves links and ".." parts, so two ways of writing one file's path
    // compare equal. It is empty for a file that does not exist, and the absolute paths are
    // compared instead; two missing files would otherwise both be empty and count as one.
    const auto sameFile = [](const QString& a, const QString& b) {
        const QString ca = QFileInfo(a).canonicalFilePath();
        return ca.isEmpty() ? QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()
                            : ca == QFileInfo(b).canonicalFilePath();
    };
    // An analysis without a path did not come from a file and cannot match. The comparison is read
    // anew for each path, so a file that stands twice in `paths` is added the first time and found
    // here the second.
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
        // Tested after the duplicates, so that a file already listed is called that even when the
        // list is full. The loop goes on instead of stopping, so that each file left over is
        // named.
        if (m_comparison.count() >= Comparison::MaxAnalyses) {
            noRoom << QDir::toNativeSeparators(path);
            continue;
        }
        const QFileInfo file(path);
        Portfolio read;
        const files::DataFileRead result = m_files->read(path, read);
        if (!result.ok) {
            refused << QDir::toNativeSeparators(path) + crlf + result.reason;
            continue;
        }
        ComparedAnalysis analysis =
            comparedAnalysis(read, file.fileName(), file.absoluteFilePath());
        // Kept with the analysis for showNote, which counts such files.
        analysis.unmarked = result.unmarked;
        m_comparison.add(std::move(analysis));
        // Reached for files that were added, so a file that was refused does not change where the
        // next dialog opens.
        m_folder = file.absolutePath();
    }
    refresh();
    // The last file added becomes the current one. If none was added, the selection stays as it
    // was.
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

// Adds the record as it stands now. Unlike addFiles it does not look for duplicates, so the
// analysis can be added, changed in the program and added again to compare the two.
void CompareWindow::addCurrent() {
    m_said.clear();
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

// Brings the compared copies of the record up to date after a revision; m_record already holds the
// new figures, `before` the old. The copies are found by their figures, as there is no link back
// to the record. One added at an earlier stage, whose figures differ from `before`, stays as it
// was.
void CompareWindow::recordRevised(const Portfolio& before) {
    const QString source = QStringLiteral("current analysis");
    const ComparedAnalysis was = comparedAnalysis(before, source);
    bool revised = false;
    for (int i = 0; i < m_comparison.count(); ++i) {
        if (sameFigures(m_comparison.analysis(i), was)) {
            m_comparison.replace(i, comparedAnalysis(m_record, source));
            revised = true;
        }
    }
    if (revised)
        refresh();
}

void CompareWindow::rename(int i, const QString& name) {
    // The index is tested here because analysis(i) is read before Comparison::rename has judged
    // `i`. The old name is kept for the message of a name already taken.
    const QString was =
        i >= 0 && i < m_comparison.count() ? m_comparison.analysis(i).name : QString();
    switch (m_comparison.rename(i, name)) {
    case Comparison::Renamed::Yes:
        m_said.clear();
        refresh();
        break;
    case Comparison::Renamed::Unchanged:
        break;
    case Comparison::Renamed::Taken:
        // Two analyses of one name could not be told apart in the legend
        // and the tables.
        ui::beep();
        // Both names are put in by one call of arg. With two calls, a first name that itself
        // contained "%2" would have the second name put into it.
        m_said = QStringLiteral("\"%1\" already names another analysis; this one stays \"%2\".")
                     .arg(ui::forDisplay(name.trimmed()), ui::forDisplay(was));
        // Nothing but the note has changed, so no refresh is needed; the list item still shows the
        // old name.
        showNote();
        break;
    }
}

// Receives names, not rows: `reread` those with new figures, `marked` those to be looked up by the
// state of their file. If A is missing and B, once marked, is readable again with no new figures,
// the note says that A's file is missing and that B's was read again as it was.
void CompareWindow::filesChanged(const QStringList& reread, const QStringList& marked) {
    // Said without a question: the planners see the new figures at once.
    QStringList lines;
    if (!reread.isEmpty())
        lines << QStringLiteral("Read again after a save: %1.")
                     .arg(reread.join(QStringLiteral(", ")));
    QStringList missing;
    QStringList unreadable;
    QStringList back;
    for (int i = 0; i < m_comparison.count(); ++i) {
        const ComparedAnalysis& a = m_comparison.analysis(i);
        if (!marked.contains(a.name))
            continue;
        if (a.file == ComparedAnalysis::File::Missing)
            missing << a.name;
        else if (a.file == ComparedAnalysis::File::Unreadable)
            unreadable << a.name;
        else if (!reread.contains(a.name))
            back << a.name;
    }
    if (!missing.isEmpty())
        lines << QStringLiteral("File missing, shown as read last: %1.")
                     .arg(missing.join(QStringLiteral(", ")));
    if (!unreadable.isEmpty())
        lines << QStringLiteral("File cannot be read now, shown as read last: %1.")
                     .arg(unreadable.join(QStringLiteral(", ")));
    if (!back.isEmpty())
        lines << QStringLiteral("File read again as it was: %1.")
                     .arg(back.join(QStringLiteral(", ")));
    // Replaces whatever was said before, and clears it if there is nothing to say. It has to be
    // set before refresh, whose showNote reads it.
    m_said = ui::forDisplay(lines.join(QLatin1Char('\n')));
    refresh();
}

void CompareWindow::removeSelected() {
    m_said.clear();
    const int i = selected();
    if (i < 0) {
        ui::beep();
        return;
    }
    m_comparison.remove(i);
    refresh();
    // The analysis that moves into the gap is selected, or the new last one: after removing row 2
    // of three, two are left and row 1 is selected. With none left this is row -1, which select
    // ignores.
    select(std::min(i, m_comparison.count() - 1));
}

void CompareWindow::moveSelected(int by) {
    m_said.clear();
    const int i = selected();
    const int to = i + by;
    // `i` needs its own test: with nothing selected it is -1, and a move down would give row 0,
    // which looks like a valid target.
    if (i < 0 || to < 0 || to >= m_comparison.count()) {
        ui::beep();
        return;
    }
    m_comparison.move(i, to);
    refresh();
    // fillList rewrites the rows in place, so the current row would stay where it was and now hold
    // the neighbour. Selecting `to` lets repeated presses carry the same analysis on.
    select(to);
}

void CompareWindow::setMode(Comparison::Mode mode) {
    {
        // This can be called from the radio buttons or directly, so the buttons are set to match.
        // Unblocked, setChecked would send toggled and call this method again. The blocks end with
        // the braces, before the rest of the work.
        const QSignalBlocker movement(m_movement);
        const QSignalBlocker group(m_group);
        m_movement->setChecked(mode == Comparison::Mode::Movement);
        m_group->setChecked(mode == Comparison::Mode::Group);
    }
    // Placed after the buttons are set, so that they are right even when the mode itself does not
    // change.
    if (mode == m_comparison.mode())
        return;
    m_comparison.setMode(mode);
    // The chart of the mode is drawn already; the list takes its marks.
    showMode();
    fillList();
    fillTables();
    showNote();
}

// Run after the analyses have changed in any way. It leaves m_said alone, so a caller sets or
// clears it first. The chart not shown gets no update here, as it is painted when it is next
// shown.
void CompareWindow::refresh() {
    m_files->follow();
    showMode();
    fillList();
    fillTables();
    showNote();
    chart()->update();
}

void CompareWindow::showMode() {
    const bool group = m_comparison.mode() == Comparison::Mode::Group;
    m_chartStack->setCurrentWidget(chart());
    // Hidden first, so that the two are never shown at once.
    (group ? static_cast<QWidget*>(m_movementTable) : m_groupTable)->setVisible(false);
    table()->setVisible(true);
    // Hides or shows the whole pane, the weights and the note on the criteria together; fillTables
    // chooses between the two within it.
    m_weights->parentWidget()->setVisible(group);
}

// Items belong to places in the list, not to analyses: the count is evened out at the end, then
// each row is rewritten where it differs. That keeps the current row through a refill, and callers
// that want another row select it afterwards.
void CompareWindow::fillList() {
    const int current = m_list->currentRow();
    const QColor outline = palette().color(QPalette::WindowText);
    const QColor background = m_comparison.chart().background();
    const bool group = m_comparison.mode() == Comparison::Mode::Group;
    // takeItem hands the item over to the caller, so it must be deleted here. An item constructed
    // with the list as its parent, as below, adds itself at the end.
    while (m_list->count() > m_comparison.count())
        delete m_list->takeItem(m_list->count() - 1);
    while (m_list->count() < m_comparison.count())
        new QListWidgetItem(m_list);
    for (int i = 0; i < m_comparison.count(); ++i) {
        const ComparedAnalysis& a = m_comparison.analysis(i);
        QListWidgetItem* item = m_list->item(i);
        // Without the editable flag the list's edit triggers would open no editor.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        const QString text = shownCell(a.listText());
        if (item->text() != text)
            item->setText(text);
        if (item->data(NameRole).toString() != a.name)
            item->setData(NameRole, a.name);
        // The whole of it where the list cuts it, where it comes from, and
        // why a file could not be read again.
        QString tip =
            text + QLatin1Char('\n') +
            (a.path.isEmpty() ? QStringLiteral("The analysis in the program when it was added")
                              : QDir::toNativeSeparators(a.path));
        // An analysis whose file is missing or unreadable is shown in italics. The reason goes
        // into the tip and, since italics are not heard, into the description that a screen reader
        // reads. All three are taken back once the file is read again.
        const bool marked = a.file != ComparedAnalysis::File::Read;
        const QString why =
            marked ? shownCell(a.fileReason) + QStringLiteral(" Its figures are those read last.")
                   : QString();
        if (marked)
            tip += QLatin1Char('\n') + why;
        if (item->toolTip() != tip)
            item->setToolTip(tip);
        if (item->data(Qt::AccessibleDescriptionRole).toString() != why)
            item->setData(Qt::AccessibleDescriptionRole, marked ? QVariant(why) : QVariant());
        if (item->font().italic() != marked) {
            QFont font = m_list->font();
            font.setItalic(marked);
            item->setFont(font);
        }
        // The analysis's colour, and in "Group" its mark, as the legend
        // shows them. An icon is made only where it changed: the list keeps
        // its place in the palette's order, not its analyses.
        const QColor colour = paletteColour(Comparison::colourIndex(i));
        const MarkShape shape = group ? markShape(i) : MarkShape::Disc;
        // The four values that decide the picture. The struct finds it in m_swatches, and the same
        // four as text are kept in the item, so that a row whose picture is unchanged is not given
        // an icon again. A new palette gives new keys, so the pictures kept need no clearing.
        const Swatch key{colour.rgba(), int(shape), background.rgba(), outline.rgba()};
        const QString keyText = QStringLiteral("%1 %2 %3 %4")
                                    .arg(colour.rgba())
                                    .arg(int(shape))
                                    .arg(background.rgba())
                                    .arg(outline.rgba());
        if (item->data(Qt::UserRole).toString() != keyText) {
            item->setData(Qt::UserRole, keyText);
            // operator[] puts in a null icon for a new key, which is then drawn once and shared by
            // later rows and refills.
            QIcon& icon = m_swatches[key];
            if (icon.isNull())
                icon = swatch(colour, shape, background, outline);
            item->setIcon(icon);
        }
    }
    // Taking items out may leave the remembered row past the end: row 3 of a list now three long
    // becomes row 2, and with an empty list there is no current row.
    if (current >= m_list->count())
        m_list->setCurrentRow(m_list->count() - 1);
}

void CompareWindow::fillTables() {
    // Only the tables shown are filled; the other is filled when it is shown.
    const bool group = m_comparison.mode() == Comparison::Mode::Group;
    static_cast<Table*>(table())->fill(group ? m_comparison.groupTable()
                                             : m_comparison.movementTable());
    // Must follow the fill, which creates the cells that the marks are set on.
    if (group)
        markDisputes();
    // The weights stand side by side only if the analyses share their criteria; otherwise the note
    // takes the table's place in the pane. With no analyses the note's text is empty.
    const bool weights = group && m_comparison.sameCriteria();
    m_weights->setVisible(weights);
    m_criteriaNote->setVisible(group && !weights);
    if (weights)
        m_weights->fill(m_comparison.weightsTable());
    const QString differ = group && m_comparison.count() > 0 && !weights
                               ? Comparison::criteriaDifferText()
                               : QString();
    if (m_criteriaNote->text() != differ)
        m_criteriaNote->setText(differ);
}

void CompareWindow::markDisputes() {
    // Where not all the planners place an SBU in its quadrant, its
    // agreement stands in bold beside the chart's dashed ring, and a screen
    // reader and the tip say so.
    constexpr int Agreement = 4;
    // Position r belongs to row r of the group table. The loop stops at the shorter of the two, so
    // a mismatch in length reads past neither.
    const std::vector<Comparison::GroupPosition>& positions = m_comparison.groupPositions();
    const QString note = QStringLiteral("Not all the planners place it in this quadrant");
    // Drawn once and kept; changeEvent empties it when the palette or the font changes, and it is
    // drawn here again in the new text colour.
    if (m_disputedIcon.isNull())
        m_disputedIcon = disputedIcon(palette().color(QPalette::Text));
    for (int r = 0; r < m_groupTable->rowCount() && r < int(positions.size()); ++r) {
        QTableWidgetItem* cell = m_groupTable->item(r, Agreement);
        if (!cell)
            continue;
        const bool disputed = !positions[std::size_t(r)].agreed();
        QFont font = m_groupTable->font();
        font.setBold(disputed);
        // An SBU that is no longer disputed gets empty values, because the cells are reused and
        // would otherwise keep the bold, the ring and the note of an earlier fill.
        cell->setData(Qt::FontRole, disputed ? QVariant(font) : QVariant());
        cell->setData(Qt::DecorationRole, disputed ? QVariant(m_disputedIcon) : QVariant());
        cell->setData(NoteRole, disputed ? QVariant(note) : QVariant());
        cell->setData(Qt::AccessibleTextRole,
                      disputed ? QVariant(cell->text() + QStringLiteral(", not all agree"))
                               : QVariant());
    }
    // The notes were set after fill had worked out the tips, so the tips have to be made again.
    m_groupTable->tipCutCells();
}

// Puts the note together line by line: what was last said, how to read the chart of the mode or
// how to begin, then remarks on the files and on importance values. It works from the present
// state, so a remark goes away by itself once its cause has gone.
void CompareWindow::showNote() {
    QStringList lines;
    if (!m_said.isEmpty())
        lines << m_said;
    if (m_comparison.count() == 0) {
        lines << QStringLiteral("Add analyses to compare: Add... reads data files, Add Current "
                                "takes the analysis in the program.");
    } else if (m_comparison.mode() == Comparison::Mode::Movement) {
        lines << QStringLiteral("Each SBU from its first analysis to its last: thin circles where "
                                "it was, arrows on its way, a full bubble where it ended.");
    } else {
        lines << QStringLiteral("Each planner's place by the planner's mark; the group position "
                                "as a bubble with a cross of one standard deviation either way, "
                                "its outline dashed where not all planners place it in its "
                                "quadrant.");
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

// The picture holds a pointer to the chart in m_comparison, not a copy of the scene, so it must
// not be used after the window is gone.
PlotPicture CompareWindow::picture() const {
    const ChartWidget* view = chart();
    return PlotPicture{&m_comparison.chart(), view->designSize(), view->image(), windowTitle()};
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
    // keeps a light background of its own (chartColours). Its texts are as
    // large as the window's at the scale the chart is shown.
    const ChartColours colours =
        chartColours(palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    // This sets one style for the comparison, while the charts may be shown at different scales.
    // The font is therefore made for the chart that is shown.
    m_comparison.setChartStyle(colours.background, colours.text,
                               chart()->sceneFont(PlotDrawing::pixelFont(font())));
    // Both charts are told, the hidden one too, as the background has changed for both.
    for (ChartWidget* view : m_charts) {
        view->backgroundChanged();
        view->update();
    }
}

void CompareWindow::shareRoom(const QSize& size) {
    shareChartRoom(m_top, m_whole, size);
}

void CompareWindow::chartScaled(ChartWidget* view) {
    // The chart shown sets the size of the texts; the other follows when
    // it is shown.
    if (view != chart())
        return;
    // The scale affects the texts alone, so the colours are passed back as they are. At a scale of
    // 2, a window font of 14 pixels is asked for at 7, which the chart then shows as 14.
    m_comparison.setChartStyle(m_comparison.chart().background(), m_comparison.chart().textColour(),
                               view->sceneFont(PlotDrawing::pixelFont(font())));
    view->update();
}

void CompareWindow::changeEvent(QEvent* event) {
    // Such events can arrive while the constructor is still running. m_charts[1] is filled last,
    // so once it is set both charts exist; the list and the tables come later still and have their
    // own test below.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) &&
        m_charts[1]) {
        takePalette();
        m_disputedIcon = QIcon();
        if (m_list && m_weights) {
            fillList();
            fillTables();
        }
    }
    // The base class gets the event in every case, also when it was dealt with here.
    ui::ResizableDialog::changeEvent(event);
}

} // namespace qdv::explore
