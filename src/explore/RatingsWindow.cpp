// SPDX-License-Identifier: MIT
#include "explore/RatingsWindow.h"

#include "files/FileAccess.h"
#include "model/NumberFormat.h"
#include "output/TableCommands.h"
#include "output/TableText.h"
#include "ui/Dialogs.h"
#include "ui/FixedDialog.h"
#include "ui/OpenFilesDialog.h"
#include "ui/ResizableDialog.h"
#include "weighting/Consistency.h"
#include "weighting/Form1.h"
#include "weighting/WeightSteps.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace qdv::explore {

using output::separatedCells;
using output::TableCommands;
using output::TextTable;
using weighting::calculatePairs;
using weighting::consistencyAdvice;
using weighting::ConsistencyAdvice;
using weighting::consistencyReport;
using weighting::Form1;
using weighting::PairRows;
using weighting::PairwiseCalculation;
using weighting::PairwiseOutcome;
using weighting::pairwiseSetup;
using weighting::PairwiseSetup;
using weighting::storeJudgements;
using weighting::weightsReport;
using weighting::WeightSum;

namespace {

// Market attractiveness is index 0 and every other group index 1; the same number picks the entry
// in m_groups and the row of the weights layout, so both follow this one order.
constexpr std::size_t at(Group g) {
    return g == Group::MA ? 0 : 1;
}

// A table file is small; anything much larger is no table of ratings.
constexpr qint64 MaxTableBytes = 1024 * 1024;

// The weight row on the palette's alternate base, cells that take no typed
// value in italics, cells changed here in bold: all in the view's own
// colours, so that any colour scheme keeps them readable.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base fills in the option from the model first, so that the marks set below are not
    // overwritten by it. The three roles are asked for separately and their marks add up: a
    // read-only cell that differs from the record is both italic and bold.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(RatingsGrid::WeightRowRole).toBool())
            option->backgroundBrush = option->palette.alternateBase();
        if (index.data(RatingsGrid::ReadOnlyRole).toBool())
            option->font.setItalic(true);
        if (index.data(RatingsGrid::ChangedRole).toBool())
            option->font.setBold(true);
    }
};

} // namespace

// The grid as a spreadsheet is worked: Enter (Shift+Enter) commits and
// moves down (up), Tab moves on and leaves the grid after its last cell,
// Ctrl+C and Ctrl+V copy and paste blocks. Enter never reaches a button.
class RatingsWindow::GridView : public QTableView {
public:
    GridView(RatingsWindow& window, QWidget* parent) : QTableView(parent), m_window(window) {}

    // The whole table where the screen has room for it: every column as
    // wide as its heading and its cells.
    QSize contentSize() const {
        // Built up from size hints, not from the present geometry, so it can be asked for before
        // the view is ever shown. Without a model the loops do not run and only the headers and
        // the frame count.
        int width = verticalHeader()->sizeHint().width() + 2 * frameWidth();
        for (int c = 0; model() && c < model()->columnCount(); ++c)
            width += columnWidth(c);
        int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
        for (int r = 0; model() && r < model()->rowCount(); ++r)
            height += std::max(sizeHintForRow(r), verticalHeader()->sectionSizeHint(r));
        QSize size(width, height);
        if (const QScreen* s = screen()) {
            const QSize room = s->availableGeometry().size();
            // At most nine tenths of the free screen width and three quarters of its height: on
            // 1920 by 1040 that is 1728 by 780. The lower bound of 200 by 80 is applied afterwards
            // and so wins over this one.
            size = size.boundedTo(QSize(room.width() * 9 / 10, room.height() * 3 / 4));
        }
        return size.expandedTo(QSize(200, 80));
    }
    QSize sizeHint() const override { return contentSize(); }
    QSize minimumSizeHint() const override { return QSize(200, 80); }

    // Each column as wide as its heading and its cells, and the room left
    // over shared among them; a grid narrower than its cells scrolls.
    void fitColumns() {
        // Returning on zero columns also guards the divisions by n below.
        const int n = model() ? model()->columnCount() : 0;
        if (n == 0)
            return;
        int used = 0;
        for (int c = 0; c < n; ++c)
            used += columnWidth(c);
        // The spare room is counted from the natural widths, never from the widths set last time,
        // so repeated calls do not let the columns grow. When the cells need more than the
        // viewport has, it is 0 and the columns keep their natural widths.
        const int spare = std::max(0, viewport()->width() - used);
        // The remainder goes to the first columns, one pixel each, so that no gap stays at the
        // right: 7 spare pixels over 5 columns give each of them 1, and columns 0 and 1 one more.
        for (int c = 0; c < n; ++c)
            horizontalHeader()->resizeSection(c, columnWidth(c) + spare / n + (c < spare % n));
    }

    // The grid refused the value a cell was typed with.
    void setLastRefused(bool refused) { m_lastRefused = refused; }
    // Makes the view's protected state readable for commitTyping, which must know whether a cell
    // editor is open.
    bool editing() const { return state() == EditingState; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTableView::resizeEvent(event);
        fitColumns();
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Copy and paste are caught before the base class sees them, because the item view has a
        // copy of its own that takes the current cell only, while the window's copies the whole
        // selection.
        if (event->matches(QKeySequence::Copy)) {
            m_window.copy();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            m_window.paste();
            return;
        }
        // Enter is accepted here and not passed on: left unhandled, it would travel up to the
        // dialog. With an editor open the delegate deals with Enter instead, and the move down
        // happens in closeEditor.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            state() != EditingState) {
            moveDown(event->modifiers() & Qt::ShiftModifier ? -1 : 1);
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        // Enter in a cell being typed in: committed, then down as in a
        // spreadsheet, unless the value was refused.
        const bool down = hint == QAbstractItemDelegate::SubmitModelCache;
        // The delegate sends SubmitModelCache for Enter, after it has committed the data. The base
        // gets NoHint in its place because the move is made here; other hints, such as those of
        // Tab and Escape, go through unchanged.
        QTableView::closeEditor(editor, down ? QAbstractItemDelegate::NoHint : hint);
        // The commit runs before the editor closes, so a refusal has already set m_lastRefused
        // through the refused signal. The current cell then stays where it is, ready for another
        // try.
        if (down && !m_lastRefused)
            moveDown(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier ? -1 : 1);
        // Cleared on every close, whatever the hint, so that a refusal counts for one editor only
        // and does not hold back the next Enter.
        m_lastRefused = false;
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        // Tab after the last cell and Shift+Tab before the first leave the
        // grid for the next control, so that no keyboard user is held in it.
        const QModelIndex current = currentIndex();
        if (model() && current.isValid()) {
            const bool last = current.row() == model()->rowCount() - 1 &&
                              current.column() == model()->columnCount() - 1;
            const bool first = current.row() == 0 && current.column() == 0;
            // An invalid index keeps the table from wrapping round to the other end. In a grid of
            // 3 rows and 5 columns, MoveNext stops at row 2, column 4, also when Tab closes an
            // editor there. The other cursor actions are left to the base.
            if ((action == MoveNext && last) || (action == MovePrevious && first))
                return QModelIndex();
        }
        return QTableView::moveCursor(action, modifiers);
    }

    bool focusNextPrevChild(bool next) override {
        const QModelIndex current = currentIndex();
        if (model() && current.isValid() && state() != EditingState) {
            const bool last = current.row() == model()->rowCount() - 1 &&
                              current.column() == model()->columnCount() - 1;
            const bool first = current.row() == 0 && current.column() == 0;
            // QWidget's version is called directly, past the item view's, which would turn Tab
            // into a key press that moves between cells. It moves the focus to the neighbouring
            // control instead.
            if ((next && last) || (!next && first))
                return QWidget::focusNextPrevChild(next);
        }
        return QTableView::focusNextPrevChild(next);
    }

private:
    // Hides QTableView::columnWidth on purpose of the callers above: inside this class the name
    // means the width a column needs, not the width it has now. Going back to the inherited one
    // would make fitColumns add its spare room to widths already stretched.
    int columnWidth(int c) const {
        return std::max(sizeHintForColumn(c), horizontalHeader()->sectionSizeHint(c));
    }

    void moveDown(int by) {
        const QModelIndex current = currentIndex();
        if (!model() || !current.isValid())
            return;
        // Clamped, so Enter in the last row and Shift+Enter in the first stay in place: in a grid
        // of 6 rows, row 5 plus 1 gives 6 and is held at 5. The column does not change.
        const int row = std::clamp(current.row() + by, 0, model()->rowCount() - 1);
        setCurrentIndex(model()->index(row, current.column()));
    }

    RatingsWindow& m_window;
    bool m_lastRefused = false;
};

// The window and its grid model both keep a reference to the same record, which must therefore
// outlive the window. Edits gather in the grid's draft; the record is written in ok() alone.
RatingsWindow::RatingsWindow(Portfolio& record, QWidget* parent)
    : QDialog(parent), m_record(record), m_grid(record) {
    setObjectName(QStringLiteral("EditRatings"));
    setWindowTitle(QStringLiteral("Edit ratings"));
    setWindowFlags(ui::fixedWindowFlags());
    ui::restoreWhenMinimised(this);
    // Not modal, so the analysis can change elsewhere while the grid is open. That is why event()
    // and ok() both compare the record with the draft's starting point.
    setModal(false);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(QStringLiteral("R&atings, importance values and weights:"), this);
    heading->setObjectName(QStringLiteral("Heading"));
    layout->addWidget(heading);

    m_view = new GridView(*this, this);
    m_view->setObjectName(QStringLiteral("Grid"));
    m_view->setAccessibleName(QStringLiteral("Ratings, importance values and weights"));
    m_view->setModel(&m_grid);
    m_view->setItemDelegate(new GridDelegate(m_view));
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_view->setTabKeyNavigation(true);
    m_view->setWordWrap(false);
    QHeaderView* columns = m_view->horizontalHeader();
    // Sized by the grid itself (fitColumns).
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setDefaultAlignment(Qt::AlignCenter);
    // Widths are given in average characters of the view's font, so that they follow the font
    // size: with 7 pixels a character, a column is at least 42 wide and the row headings at most
    // 224.
    const int character = m_view->fontMetrics().averageCharWidth();
    columns->setMinimumSectionSize(6 * character);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->verticalHeader()->setMaximumWidth(32 * character);
    heading->setBuddy(m_view);
    layout->addWidget(m_view, 1);

    auto* weights = new QGridLayout;
    layout->addLayout(weights);
    createGroupControls(Group::MA, QStringLiteral("&Market Attractiveness weights:"),
                        QStringLiteral("&Pairwise..."));
    createGroupControls(Group::CP, QStringLiteral("Competiti&ve Position weights:"),
                        QStringLiteral("Pair&wise..."));
    for (Group g : {Group::MA, Group::CP}) {
        // createGroupControls only makes the widgets; they are placed here, with the group's index
        // as the row, which puts market attractiveness above competitive position.
        const int row = int(at(g));
        const GroupControls& c = m_groups[at(g)];
        weights->addWidget(c.label, row, 0);
        weights->addWidget(c.method, row, 1);
        // The sum and its warning side by side, in one column with the
        // other group's consistency coefficient.
        auto* figures = new QHBoxLayout;
        figures->addWidget(c.info);
        figures->addWidget(c.warning);
        figures->addStretch(1);
        weights->addLayout(figures, row, 2);
        weights->addWidget(c.pairwise, row, 3);
    }
    weights->setColumnStretch(2, 1);

    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("Line"));
    m_line->setTextFormat(Qt::PlainText);
    m_line->setWordWrap(true);
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_line);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("Note"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto button = [this, buttons](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        // Enter belongs to the grid; a button is pressed by its own key.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_import = button("Import", "&Import...");
    m_undoButton = button("Undo", "&Undo");
    m_redoButton = button("Redo", "&Redo");
    buttons->addStretch(1);
    m_ok = button("OK", "&OK");
    m_cancel = button("Cancel", "&Cancel");

    connect(m_import, &QPushButton::clicked, this, &RatingsWindow::chooseImport);
    connect(m_undoButton, &QPushButton::clicked, this, &RatingsWindow::undo);
    connect(m_redoButton, &QPushButton::clicked, this, &RatingsWindow::redo);
    connect(m_ok, &QPushButton::clicked, this, &RatingsWindow::ok);
    connect(m_cancel, &QPushButton::clicked, this, &RatingsWindow::cancel);
    QUndoStack& undo = m_grid.undoStack();
    // The stack signals only when its state changes, so the buttons need their disabled state set
    // by hand for the still empty stack.
    connect(&undo, &QUndoStack::canUndoChanged, m_undoButton, &QPushButton::setEnabled);
    connect(&undo, &QUndoStack::canRedoChanged, m_redoButton, &QPushButton::setEnabled);
    m_undoButton->setEnabled(false);
    m_redoButton->setEnabled(false);
    auto shortcut = [this](const QKeySequence& keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &RatingsWindow::undo);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &RatingsWindow::redo);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), &RatingsWindow::redo);

    // A refusal has two listeners: the view, which must not move on from the cell, and the line
    // under the grid. The signal arrives while the value is being committed, so both know of it
    // before the editor closes.
    connect(&m_grid, &RatingsGrid::refused, this, [this](const QString& line) {
        m_view->setLastRefused(true);
        say(line, true);
    });
    // Every change of the draft comes through here, undo and redo included, so the sums, the OK
    // button and the column widths need no separate update after each edit.
    connect(&m_grid, &RatingsGrid::draftChanged, this, [this] {
        showWeights();
        m_view->fitColumns();
    });
    // A model reset clears the view's current cell, and without one neither Enter nor Tab has a
    // place to start from. This is connected after setModel, so it runs once the view has finished
    // its own reset.
    connect(&m_grid, &QAbstractItemModel::modelReset, this, [this] {
        if (m_grid.rowCount() > 0)
            m_view->setCurrentIndex(m_grid.index(0, 0));
    });

    // The default chooser, which setImportChooser can replace. It gets the folder to start in and
    // returns the chosen path; an empty path means that nothing is imported.
    m_chooseFile = [this](const QString& folder) {
        return ui::chooseOpenFile(this, QStringLiteral("Import Ratings"),
                                  QStringLiteral("Tables (*.csv *.tsv *.txt);;All files (*)"),
                                  folder);
    };

    if (m_grid.rowCount() > 0)
        m_view->setCurrentIndex(m_grid.index(0, 0));
    say(QStringLiteral("Type a value, or paste a block copied from a spreadsheet (Ctrl+V)."),
        false);
    showWeights();
}

RatingsWindow::~RatingsWindow() = default;

void RatingsWindow::createGroupControls(Group g, const QString& caption,
                                        const QString& pairwiseCaption) {
    const QString prefix = g == Group::MA ? QStringLiteral("MA") : QStringLiteral("CP");
    GroupControls& c = m_groups[at(g)];
    c.label = new QLabel(caption, this);
    c.label->setObjectName(prefix + QStringLiteral("WeightsLabel"));
    c.method = new QComboBox(this);
    c.method->setObjectName(prefix + QStringLiteral("Method"));
    c.method->addItems({QStringLiteral("Direct Input"), QStringLiteral("Paired Comparison")});
    // Derived from the caption by dropping the mnemonic marks and the closing colon: "&Market
    // Attractiveness weights:" becomes "Market Attractiveness weights". A caption must therefore
    // end in one character that can be spared.
    c.method->setAccessibleName(QString(caption).remove(QLatin1Char('&')).chopped(1));
    c.label->setBuddy(c.method);
    c.info = new QLabel(this);
    c.info->setObjectName(prefix + QStringLiteral("Sum"));
    c.warning = new QLabel(QStringLiteral("Sum = 1.00 required !"), this);
    c.warning->setObjectName(prefix + QStringLiteral("Warning"));
    QFont bold = c.warning->font();
    bold.setBold(true);
    c.warning->setFont(bold);
    c.pairwise = new QPushButton(pairwiseCaption, this);
    c.pairwise->setObjectName(prefix + QStringLiteral("Pairwise"));
    c.pairwise->setAutoDefault(false);
    // The activated signal comes from the user's choice only, not from setCurrentIndex.
    // showWeights can therefore set the box from the draft without calling methodChosen again.
    connect(c.method, &QComboBox::activated, this,
            [this, g](int index) { methodChosen(g, index); });
    connect(c.pairwise, &QPushButton::clicked, this, [this, g] { comparePairs(g); });
}

QTableView* RatingsWindow::view() const {
    return m_view;
}
QComboBox* RatingsWindow::method(Group g) const {
    return m_groups[at(g)].method;
}
QLabel* RatingsWindow::weightsInfo(Group g) const {
    return m_groups[at(g)].info;
}
QLabel* RatingsWindow::warning(Group g) const {
    return m_groups[at(g)].warning;
}
QPushButton* RatingsWindow::pairwiseButton(Group g) const {
    return m_groups[at(g)].pairwise;
}

void RatingsWindow::setImportChooser(FileChooser chooser) {
    m_chooseFile = std::move(chooser);
}

// Brings the controls under the grid in line with the draft and changes neither the draft nor the
// record, so it can be called at any time. Without anything to rate, both groups' controls and OK
// are disabled.
void RatingsWindow::showWeights() {
    const RatingsDraft& d = m_grid.draft();
    const bool editable = canEditRatings(m_record) && m_grid.rowCount() > 0;
    for (Group g : {Group::MA, Group::CP}) {
        const GroupDraft& gd = d.group(g);
        GroupControls& c = m_groups[at(g)];
        const bool pairwise = gd.weighting == Weighting::Pairwise;
        // Index 0 is direct input and 1 paired comparison, in the order createGroupControls adds
        // them; methodChosen relies on the same numbers.
        c.method->setCurrentIndex(pairwise ? 1 : 0);
        c.method->setEnabled(editable);
        c.pairwise->setEnabled(editable && pairwise);
        if (!editable) {
            c.info->clear();
            c.warning->hide();
        } else if (pairwise) {
            c.info->setText(
                QStringLiteral("Consistency coefficient ") +
                format(m_grid.pairwise(g).iteration.consistency, QStringLiteral("0.000")));
            c.warning->hide();
        } else {
            const WeightSum sum = directSum(gd);
            c.info->setText(QStringLiteral("Sum ") + sum.text);
            c.warning->setVisible(!sum.complete);
        }
    }
    // OK needs the weights of the whole draft to be complete, so a single group with a wrong sum
    // is enough to disable it.
    m_ok->setEnabled(editable && weightsComplete(d));
    m_note->setText(editable ? QStringLiteral("SBUs, criteria and their labels are changed by New "
                                              "Analysis or Reanalyze, not here.")
                             : QStringLiteral("This analysis has no SBUs or criteria to rate yet: "
                                              "New Analysis enters them."));
}

// Acts only when the choice differs from the draft. Paired comparison opens the dialog first, and
// the draft changes only if that ends in OK; after a cancel, showWeights puts the box back to
// direct input.
void RatingsWindow::methodChosen(Group g, int index) {
    const bool pairwise = m_grid.draft().group(g).weighting == Weighting::Pairwise;
    if (index == 1 && !pairwise)
        comparePairs(g);
    else if (index == 0 && pairwise)
        m_grid.setDirect(g);
    // What the draft holds, also after a pairwise dialog that was cancelled.
    showWeights();
}

void RatingsWindow::undo() {
    // Read before the undo, since afterwards the stack's undo text names the step before it. The
    // shortcut gets here even with the button disabled; on an empty stack the text is empty, undo
    // does nothing and the line stays as it was.
    const QString what = m_grid.undoStack().undoText();
    m_grid.undoStack().undo();
    if (!what.isEmpty())
        say(QStringLiteral("Undone: ") + what, false);
}

void RatingsWindow::redo() {
    const QString what = m_grid.undoStack().redoText();
    m_grid.undoStack().redo();
    if (!what.isEmpty())
        say(QStringLiteral("Redone: ") + what, false);
}

// A beep marks a refusal and also sets m_refused, which commitTyping clears beforehand and reads
// afterwards. A refusal reported without the beep would go unnoticed there.
void RatingsWindow::say(const QString& text, bool beep) {
    if (beep) {
        m_refused = true;
        ui::beep();
    }
    m_line->setText(text);
}

void RatingsWindow::showEdit(const RatingsGrid::Edit& edit) {
    say(edit.line, !edit.ok);
}

// True when nothing is being typed or the typed value was taken, false when it was refused. Moving
// the focus to the view makes the editor commit at once, through setData; a refusal then reaches
// say() before setFocus returns, so m_refused can be read straight after it.
bool RatingsWindow::commitTyping() {
    const QWidget* focus = QApplication::focusWidget();
    if (!m_view->editing() || !focus || focus == m_view)
        return true;
    m_refused = false;
    // Leaving the cell commits it, as a click elsewhere does.
    m_view->setFocus();
    return !m_refused;
}

void RatingsWindow::paste() {
    pasteText(QGuiApplication::clipboard()->text());
}

void RatingsWindow::pasteText(const QString& text) {
    if (m_grid.rowCount() == 0)
        return;
    const QList<QStringList> block = separatedCells(text, QLatin1Char('\t'));
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    // One copied value with several cells selected fills them all: "3" over four selected cells
    // becomes four cell texts in one undo step, "Fill 4 cells". Anything else is a block that
    // starts at the current cell, whatever is selected.
    if (block.size() == 1 && block.first().size() == 1 && selected.size() > 1) {
        QList<RatingsGrid::CellText> cells;
        for (const QModelIndex& index : selected)
            cells.push_back({index.row(), index.column(), block.first().first()});
        const QString count = format(double(cells.size()), QStringLiteral("0"));
        showEdit(m_grid.setTexts(cells, QStringLiteral("Fill ") + count + QStringLiteral(" cells"),
                                 QStringLiteral("Filled ") + count + QStringLiteral(" cells.")));
        return;
    }
    QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        current = m_grid.index(0, 0);
    showEdit(m_grid.paste(current.row(), current.column(), block));
}

void RatingsWindow::copy() {
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // Starting values outside the grid on the far side, so the first selected index replaces all
    // four.
    int top = m_grid.rowCount(), left = m_grid.columnCount(), bottom = -1, right = -1;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    // The copy is the rectangle around the selection, with blanks for cells in it that are not
    // selected: selecting only (0,1) and (2,0) gives three rows of two cells, four of them blank.
    // This keeps the copied cells in their places relative to each other.
    QList<QStringList> rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList row;
        for (int c = left; c <= right; ++c)
            row << (m_view->selectionModel()->isSelected(m_grid.index(r, c)) ? m_grid.text(r, c)
                                                                             : QString());
        rows << row;
    }
    TextTable table;
    // The first row travels as the headings only because the table type has a separate place for
    // them; it holds cells like the rest. The early return on an empty selection ensures that
    // there is a row to take.
    table.headings = rows.takeFirst();
    table.rows = rows;
    TableCommands::copy(table);
}

void RatingsWindow::chooseImport() {
    const QString path = m_chooseFile(m_folder);
    if (!path.isEmpty())
        importFile(path);
}

void RatingsWindow::importFile(const QString& path) {
    const QFileInfo info(path);
    // Remembered before the file is read, so the next import starts in this folder even if this
    // one fails.
    m_folder = info.absolutePath();
    const QString name = info.fileName();
    const files::FileBytes read = files::readRegularFile(path, MaxTableBytes);
    if (!read.ok) {
        say(name + QStringLiteral(": ") + read.reason, true);
        return;
    }
    showEdit(m_grid.importTable(tableOfFile(read.bytes), name));
}

void RatingsWindow::comparePairs(Group g) {
    if (m_grid.rowCount() == 0)
        return;
    // A copy, so that the labels and judgements the dialog and its callback work with do not
    // depend on the grid's draft while the dialog is open.
    const GroupDraft group = m_grid.draft().group(g);
    const int n = group.count;
    PairValues dir;
    PairValues pair;
    // Splits the stored judgements into the two lists the dialog is set up from, so that it opens
    // with the comparisons the draft already holds.
    storeJudgements(group.pairs, n, dir, pair);
    const PairwiseSetup setup = pairwiseSetup(n, group.labels, dir, pair);
    const QString crlf = m_record.CrLf;
    PairRows calculated;
    // Called by the dialog for a calculation. It keeps the rows in `calculated`, shows the weights
    // and then the consistency report, and hands back the coefficient as text together with the
    // advice. It captures locals by reference, which holds because they are declared before the
    // dialog and exec() returns before they go.
    Form1 dialog(
        [&](const PairRows& rows) {
            const PairwiseCalculation c = calculatePairs(rows, n);
            calculated = rows;
            const ConsistencyAdvice advice = consistencyAdvice(n, double(c.iteration.consistency),
                                                               group.labels, c.matrix, c.weights);
            ui::messageBox(weightsReport(c.weights, n, crlf), ui::OkOnly, QStringLiteral("Report"));
            ui::messageBox(consistencyReport(double(c.iteration.consistency)), ui::OkOnly,
                           QStringLiteral("Report"));
            return PairwiseOutcome(format(c.iteration.consistency, QStringLiteral("0.000")),
                                   advice);
        },
        this);
    dialog.setup(setup);
    dialog.exec();
    // OK is only there after a calculation, and keeps the last one.
    if (!dialog.cancelled())
        m_grid.setPairwise(g, calculated);
    showWeights();
}

// The order of the checks matters. A value still being typed must reach the draft first, and a
// draft taken from an older analysis must not be written over a newer one, so that case reloads
// the grid and leaves the window open.
void RatingsWindow::ok() {
    if (!commitTyping())
        return;
    if (m_grid.recordChanged()) {
        followRecord();
        return;
    }
    // Checked again although the button is disabled in this state, because committing the typed
    // value just above may have changed a weight and with it the sum.
    if (!canEditRatings(m_record) || !weightsComplete(m_grid.draft())) {
        ui::beep();
        return;
    }
    // Taken before applyDraft writes the record, so that whoever receives applied() can compare
    // with or return to the earlier state. When applyDraft fails, the window stays open and no
    // signal is sent.
    const Portfolio before = m_record;
    if (!applyDraft(m_grid.draft(), m_record))
        return;
    hide();
    emit applied(before);
    // Deferred, because this runs inside the click of a button the window owns.
    deleteLater();
}

// Nothing has to be taken back: the edits exist only in the grid's draft, which goes with the
// window.
void RatingsWindow::cancel() {
    hide();
    deleteLater();
}

// QDialog calls this for Escape; going through cancel() ensures that the window is deleted then
// too, and not just hidden.
void RatingsWindow::reject() {
    cancel();
}

void RatingsWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    cancel();
}

void RatingsWindow::followRecord() {
    if (!m_grid.recordChanged())
        return;
    // Asked before reload(), which drops the changes and would leave nothing to tell the user
    // about.
    const bool changes = m_grid.changed();
    m_grid.reload();
    showWeights();
    say(changes ? QStringLiteral("The analysis has changed since this grid was opened; it is shown "
                                 "afresh, and the changes made here are gone.")
                : QStringLiteral("The analysis has changed since this grid was opened; it is "
                                 "shown afresh."),
        false);
}

void RatingsWindow::setVisible(bool visible) {
    // Size and place are chosen on the first showing only, so a window shown again stays as the
    // user left it. It is done before the base call, so that the window does not appear first and
    // then jump.
    if (visible && !m_placed) {
        m_placed = true;
        // The whole grid where the screen has room (adjustSize would stop
        // at two thirds of it).
        resize(ui::openingSize(this));
        ui::placeBeside(this, parentWidget() ? parentWidget()->window() : nullptr);
    }
    QDialog::setVisible(visible);
}

bool RatingsWindow::event(QEvent* event) {
    // Coming back to this window is when a change made to the analysis elsewhere is noticed.
    // followRecord returns at once if there is none, so frequent activations cost the draft
    // nothing.
    if (event->type() == QEvent::WindowActivate)
        followRecord();
    return QDialog::event(event);
}

} // namespace qdv::explore
