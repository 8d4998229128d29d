// SPDX-License-Identifier: MIT
// The "Edit ratings" window as a planner works it: by keyboard as in a
// spreadsheet, through the clipboard and a file, with the pairwise dialog,
// undo, OK and Cancel, and a screen reader.

#include "explore/RatingsWindow.h"
#include "app/QDV.h"
#include "app/RecoveryScripts.h"
#include "explore/CompareWindow.h"
#include "explore/SensitivityWindow.h"
#include "files/DataFile.h"
#include "files/DataFileReading.h"
#include "files/FileCommands.h"
#include "files/FileFixtures.h"
#include "files/RecoveryCopy.h"
#include "flow/AnalysisCommands.h"
#include "output/Form3.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "weighting/Form1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Readable failures.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace qdv::explore {

using namespace app;
using namespace output;
using namespace weighting;

namespace {

// The example grid (example.qdv): North and South; Growth and Size (MA),
// Share and Quality (CP), then Importance; the weights in row 2.
constexpr int North = 0, South = 1, WeightRow = 2;
// Grid rows and columns count from 0, while the Portfolio accessors used below count from 1: the
// cell (North, Growth) is MAValues(1, 1), and South's importance is ImpValue(2). The columns run
// straight through both groups, so the first CP criterion follows the last MA one.
constexpr int Growth = 0, Size = 1, Share = 2, Quality = 3, Importance = 4;

// The failure is recorded with EXPECT because a fatal ASSERT cannot be used in a function that
// returns a value. After a failed read the portfolio is returned as it stands, so the later
// failures of that test follow from the first.
Portfolio loaded(const char* fixture) {
    Portfolio p;
    p.resetPairsToStart();
    EXPECT_TRUE(files::readDataFile(test::path(fixture), p).ok) << fixture;
    return p;
}

// Holds one record and the window that edits it. The window works on this very record, not on a
// copy handed back, so tests take their own copy beforehand and compare it with the record after
// OK, Cancel or a refusal.
class RatingsWindowTest : public ::testing::Test {
protected:
    // Read again for each test, because OK and some of the tests write into the record.
    void SetUp() override { record = loaded("example.qdv"); }
    // A window that has deleted itself leaves the QPointer null, and deleting null does nothing,
    // so tests that close the window need no clean-up of their own. The window goes here, before
    // the record it refers to.
    void TearDown() override { delete window.data(); }

    // Overwrites the pointer without deleting what it held, so a test that opens more than once
    // has to see the former window gone first. The window must be active, or no widget has the
    // focus that the key helpers send to.
    RatingsWindow& open() {
        window = new RatingsWindow(record);
        EXPECT_TRUE(test::showActive(*window));
        view()->setFocus();
        return *window;
    }
    QTableView* view() const { return window->view(); }
    // Reads the model, not what is on the screen: text in a cell still being typed in does not
    // show here until it has been committed.
    QString cell(int row, int column) const { return window->grid().text(row, column); }
    QModelIndex current() const { return view()->currentIndex(); }
    // Takes the focus back to the grid as well, since making a cell current does not move the
    // focus from, say, a method box.
    void go(int row, int column) const {
        view()->setCurrentIndex(window->grid().index(row, column));
        view()->setFocus();
    }
    // A key to whatever has the focus, as a user's key goes; what the key
    // leaves for the event loop (the commit of a cell) is done too.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Asked for at each key, since the focus moves between the grid and a cell's editor in the
        // course of a test.
        QWidget* focus = QApplication::focusWidget();
        // A fatal failure leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }
    // The focus is looked up for each character. In "65" the 6 goes to the grid, which opens an
    // editor for it, and the 5 has to go to that editor.
    static void type(const QString& text) {
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }

    // Stands in for message boxes and the beep, and counts them. As the first member it is there
    // before any window is made and outlives the window deleted in TearDown.
    test::ScriptedDialogs dialogs;
    Portfolio record;
    QPointer<RatingsWindow> window;
};

TEST_F(RatingsWindowTest, CellsAreTypedAndMovedThroughAsInASpreadsheet) {
    // Copied before the window exists, so that the comparison at the end covers its opening as
    // well as the edits.
    const Portfolio before = record;
    open();
    // Typing starts without choosing a cell, so this position is a precondition of the rest of the
    // test.
    ASSERT_EQ(current(), window->grid().index(North, Growth));
    // Typing replaces the value; Enter commits it and goes down.
    type(QStringLiteral("3"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(North, Growth), QStringLiteral("3"));
    EXPECT_EQ(current(), window->grid().index(South, Growth));
    // Tab goes right; F2 edits the value in place.
    press(Qt::Key_Tab);
    EXPECT_EQ(current(), window->grid().index(South, Size));
    // The value has one digit, so a single Backspace empties the editor wherever F2 puts the
    // caret. Were the old digit left, the cell would be offered 45 or 54 instead of 5.
    press(Qt::Key_F2);
    press(Qt::Key_Backspace);
    type(QStringLiteral("5"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(South, Size), QStringLiteral("5"));
    EXPECT_EQ(current(), window->grid().index(WeightRow, Size));
    // Arrows; Shift+Enter goes up.
    press(Qt::Key_Up);
    // From South, Size three steps right lead over Share and Quality to Importance.
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(current(), window->grid().index(South, Importance));
    type(QStringLiteral("65"));
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(cell(South, Importance), QStringLiteral("65"));
    EXPECT_EQ(current(), window->grid().index(North, Importance));
    // Enter on a cell not being typed in goes down and presses no button.
    press(Qt::Key_Enter);
    // Qt tells the keypad's Enter from the main Return key, which the steps above used. In a
    // dialog either key could press a default button, which is why the window must still be
    // visible afterwards.
    EXPECT_EQ(current(), window->grid().index(South, Importance));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(record == before) << "nothing reaches the record before OK";
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST_F(RatingsWindowTest, EscDropsWhatIsTypedInACellAndOkTakesIt) {
    open();
    // Esc while a cell is typed in drops the typing, not the window.
    type(QStringLiteral("2"));
    // The key goes to the cell's editor, which has the focus here. With no editor open the same
    // key closes the window, as the Cancel test below relies on.
    press(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(cell(North, Growth), QStringLiteral("4"));
    // OK while a cell is typed in takes what was typed first.
    type(QStringLiteral("3"));
    // Sent while the editor is still open and without Enter, so the 3 exists nowhere but in the
    // editor when OK is asked for.
    press(Qt::Key_O, Qt::AltModifier);
    // A mnemonic presses its button a moment later.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window || !window->isVisible(); }));
    // Read from the record, as the window may already be gone by now.
    EXPECT_EQ(record.MAValues(1, 1), Value::number(3));
}

TEST_F(RatingsWindowTest, ARefusedValueBeepsKeepsTheCellAndSaysWhy) {
    open();
    // Typed and committed with Enter; every reason of a refusal is in
    // RatingsGridTest.cpp.
    const struct {
        int row, column;
        const char* typed;
        const char* line;
    } cases[] = {
        {North, Growth, "7", "North, Growth: 7 is not a rating of 1 to 5"},
        {South, Share, "2.5", "South, Share: 2.5 is not a whole number"},
        {South, Importance, "0", "South, Importance: 0 is not an importance value of 1 to 100"},
    };
    // Counts the refusals so far. The check in the loop raises it by one each time, so a refusal
    // that beeped twice or not at all fails at its own case.
    int beeps = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        go(c.row, c.column);
        // Read from the grid rather than written into the table of cases, so a case needs just the
        // refused text and the line it gives.
        const QString before = cell(c.row, c.column);
        type(QString::fromUtf8(c.typed));
        press(Qt::Key_Return);
        EXPECT_EQ(cell(c.row, c.column), before);
        EXPECT_EQ(window->line()->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(dialogs.beeps(), ++beeps);
        // An accepted Enter would have moved on to the row below.
        EXPECT_EQ(current(), window->grid().index(c.row, c.column)) << "it stays on the cell";
    }
    // An emptied cell is refused as well.
    go(North, Size);
    // North's Size is the single digit 4, so one Backspace leaves the editor empty, and Enter then
    // commits an empty text.
    press(Qt::Key_F2);
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    EXPECT_EQ(window->line()->text(),
              QStringLiteral("North, Size: an empty cell is not a rating of 1 to 5"));
    EXPECT_EQ(cell(North, Size), QStringLiteral("4"));
    // After four refusals the draft still counts as unchanged: a refused value must not mark it as
    // edited.
    EXPECT_FALSE(window->grid().changed());
}

TEST_F(RatingsWindowTest, TabReachesEveryCellInTurnAndThenLeavesTheGrid) {
    open();
    const RatingsGrid& grid = window->grid();
    // Three rows of five cells take fifteen Tabs. From Importance a Tab wraps to Growth in the
    // next row, and the weight row is visited too although its weights come from comparisons here.
    // The fifteenth Tab, on the last cell, finds no next one and must leave the grid.
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            EXPECT_EQ(current(), grid.index(r, c));
            press(Qt::Key_Tab);
        }
    }
    EXPECT_EQ(QApplication::focusWidget(), window->method(Group::MA));
    // And back in from the control before it, Shift+Tab before the first cell.
    go(North, Growth);
    // Going back from the first cell must leave the grid too, not wrap round to the last cell;
    // otherwise someone using the keyboard alone could not get out that way.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), view());
}

TEST_F(RatingsWindowTest, TheWindowsMnemonicsAreItsOwnAndEachReachesItsControl) {
    open();
    // The letters met so far, in lower case, so that "&O" and "&o" count as the same key.
    QSet<QChar> taken;
    QList<std::pair<QChar, QWidget*>> targets;
    // Looks through the children at every depth. A widget that is neither a push button nor a
    // label with a buddy keeps an empty text, has no ampersand and is passed over.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QString text;
        QWidget* target = w;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            text = b->text();
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            text = l->text();
            target = l->buddy();
        }
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp < 0)
            continue;
        // The mnemonic is the character after the ampersand. A label's key belongs to its buddy,
        // which is why the buddy and not the label was noted as the target.
        const QChar key = text.at(amp + 1).toLower();
        EXPECT_FALSE(taken.contains(key)) << text.toStdString();
        taken.insert(key);
        targets.push_back({key, target});
    }
    // A control added with a mnemonic of its own changes this number, and a letter used twice
    // makes it come out too low.
    EXPECT_EQ(taken.size(), 10); // a label each for grid and groups, seven buttons
    for (const auto& [key, target] : targets) {
        if (qobject_cast<QPushButton*>(target))
            continue; // a button's key presses it
        // Puts the focus back to the grid before each key, so that a control reached by the
        // previous letter does not pass for reached by this one.
        view()->setFocus();
        // Qt's key codes for letters are those of the capitals, so an "o" has to become "O" before
        // it is turned into Qt::Key_O.
        QTest::keyClick(window.data(), Qt::Key(QChar(key).toUpper().unicode()), Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), target) << QString(key).toStdString();
    }
}

TEST_F(RatingsWindowTest, AScreenReaderReadsRowHeadingColumnHeadingAndValue) {
    open();
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->text(QAccessible::Name),
              QStringLiteral("Ratings, importance values and weights"));
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_TRUE(table);
    // Two SBUs and the weight row; the five columns are the four criteria and Importance.
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 5);
    // One or more cells of each kind: ratings of both groups, an importance value, a weight from
    // paired comparisons with its three decimals, and the weight cell under Importance, which
    // holds nothing and must say so instead of being silent.
    const struct {
        int row, column;
        const char* value;
        const char* rowHeading;
        const char* columnHeading;
    } cells[] = {
        {North, Growth, "4", "North", "Growth, Market Attractiveness"},
        {South, Quality, "4", "South", "Quality, Competitive Position"},
        {South, Importance, "40", "South", "Importance"},
        {WeightRow, Growth, "0.750", "Weight", "Growth, Market Attractiveness"},
        {WeightRow, Importance, "no value", "Weight", "Importance"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.value);
        QAccessibleInterface* cell = table->cellAt(c.row, c.column);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(c.value));
        // Only the beginning is compared, with the comma, so that one heading which merely begins
        // like another does not pass.
        EXPECT_TRUE(cell->text(QAccessible::Description)
                        .startsWith(QString::fromUtf8(c.rowHeading) + QStringLiteral(", ")));
        QAccessibleTableCellInterface* at = cell->tableCellInterface();
        ASSERT_TRUE(at);
        const QList<QAccessibleInterface*> rows = at->rowHeaderCells();
        const QList<QAccessibleInterface*> columns = at->columnHeaderCells();
        // Qt makes the heading cells afresh for the caller and keeps none;
        // the cache of interfaces takes them, as it takes its own.
        for (QAccessibleInterface* heading : rows + columns)
            QAccessible::registerAccessibleInterface(heading);
        // The counts are checked after the headings were registered: a fatal failure returns at
        // once, and the headings would otherwise be left with no owner.
        ASSERT_EQ(rows.size(), 1);
        ASSERT_EQ(columns.size(), 1);
        EXPECT_EQ(rows.first()->text(QAccessible::Name), QString::fromUtf8(c.rowHeading));
        EXPECT_EQ(columns.first()->text(QAccessible::Name), QString::fromUtf8(c.columnHeading));
    }
}

TEST_F(RatingsWindowTest, ASpreadsheetBlockIsPastedAndOneValueFillsTheSelection) {
    open();
    // As a spreadsheet puts two rows of two cells on the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("5\t1\r\n2\t3\r\n"));
    // The block is laid down from the current cell to the right and downwards: 5 and 1 go to
    // North's Share and Quality, 2 and 3 to South's.
    go(North, Share);
    press(Qt::Key_V, Qt::ControlModifier);
    // Four and not more: the line break after the last row must not count as a third, empty row.
    EXPECT_EQ(window->line()->text(), QStringLiteral("Pasted 4 cells."));
    EXPECT_EQ(cell(North, Share), QStringLiteral("5"));
    EXPECT_EQ(cell(North, Quality), QStringLiteral("1"));
    EXPECT_EQ(cell(South, Share), QStringLiteral("2"));
    EXPECT_EQ(cell(South, Quality), QStringLiteral("3"));

    // The selection is set through the model, as dragging over the cells would do. A single value
    // on the clipboard is then put into each selected cell, here two rows of two.
    QItemSelectionModel* selection = view()->selectionModel();
    selection->select(
        QItemSelection(window->grid().index(North, Growth), window->grid().index(South, Size)),
        QItemSelectionModel::ClearAndSelect);
    QGuiApplication::clipboard()->setText(QStringLiteral("2\n"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->line()->text(), QStringLiteral("Filled 4 cells."));
    for (int r : {North, South})
        for (int c : {Growth, Size})
            EXPECT_EQ(cell(r, c), QStringLiteral("2"));

    // Copy: the selected block, tab-separated, as a spreadsheet takes it.
    selection->select(
        QItemSelection(window->grid().index(South, Size), window->grid().index(WeightRow, Share)),
        QItemSelectionModel::ClearAndSelect);
    press(Qt::Key_C, Qt::ControlModifier);
    // South's Size was filled with 2 and its Share pasted as 2 above; below them stand the weights
    // of Size and Share as the grid shows them. Each row, the last included, ends with a line
    // break.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2\t2\n0.250\t0.500\n"));

    // A block with a refused cell changes nothing and says which.
    QGuiApplication::clipboard()->setText(QStringLiteral("4\t9\n"));
    // Makes a single cell the start again. The 4 would land on Growth and is a valid rating, the 9
    // on Size and is not; the valid one must not be stored either.
    go(North, Growth);
    const RatingsDraft before = window->grid().draft();
    const int beeps = dialogs.beeps();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->grid().draft(), before);
    EXPECT_EQ(window->line()->text(),
              QStringLiteral("North, Size: 9 is not a rating of 1 to 5; nothing was changed"));
    EXPECT_EQ(dialogs.beeps(), beeps + 1);
}

TEST_F(RatingsWindowTest, UndoAndRedoByKeysAndButtons) {
    open();
    // Each Enter moves down, so the 1 goes to North and the 2 to South without a call to go.
    // South's Growth is 2 from the start, and the second entry therefore changes nothing.
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(North, Growth), QStringLiteral("1"));
    EXPECT_EQ(cell(South, Growth), QStringLiteral("2"));
    EXPECT_TRUE(window->undoButton()->isEnabled());
    EXPECT_FALSE(window->redoButton()->isEnabled());

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(South, Growth), QStringLiteral("2")) << "South was 2 already: no step";
    EXPECT_EQ(cell(North, Growth), QStringLiteral("4"));
    EXPECT_EQ(window->line()->text(), QStringLiteral("Undone: Change North, Growth"));
    // One undo has used up the whole history, which shows that typing South's old value again was
    // not recorded as a step.
    EXPECT_FALSE(window->undoButton()->isEnabled());
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cell(North, Growth), QStringLiteral("1"));
    EXPECT_EQ(window->line()->text(), QStringLiteral("Redone: Change North, Growth"));
    // The buttons must do the same as the keys, down to the text in the line.
    window->undoButton()->click();
    EXPECT_EQ(cell(North, Growth), QStringLiteral("4"));
    EXPECT_EQ(window->line()->text(), QStringLiteral("Undone: Change North, Growth"));
    window->redoButton()->click();
    EXPECT_EQ(cell(North, Growth), QStringLiteral("1"));
    EXPECT_EQ(window->line()->text(), QStringLiteral("Redone: Change North, Growth"));
}

TEST_F(RatingsWindowTest, CancelAfterChangesLeavesTheRecordAsItWas) {
    const Portfolio before = record;
    // The encoded file is compared as well as the record, so that a difference the record's own
    // comparison does not see but a saved file would show is caught too.
    const QByteArray file = files::encode(record).bytes;
    for (const char* how : {"Cancel", "Esc", "close"}) {
        SCOPED_TRACE(how);
        open();
        // Three kinds of change are made in each round: a rating by keyboard, a group's weighting
        // method and an importance value. The typed one is committed with Enter, so that Esc later
        // meets no open editor and closes the window.
        type(QStringLiteral("1"));
        press(Qt::Key_Return);
        window->grid().setDirect(Group::MA);
        window->grid().setText(South, Importance, QStringLiteral("99"));
        if (QLatin1String(how) == QLatin1String("Cancel"))
            window->cancelButton()->click();
        else if (QLatin1String(how) == QLatin1String("Esc"))
            press(Qt::Key_Escape);
        else
            window->close();
        EXPECT_FALSE(window && window->isVisible());
        // A deleteLater is not carried out by processEvents, so it is delivered by hand. Without
        // it the pointer would not be null yet, and the next round would overwrite it with a
        // window still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "the window goes with its changes";
        EXPECT_TRUE(record == before);
        EXPECT_EQ(files::encode(record).bytes, file);
    }
}

TEST_F(RatingsWindowTest, ADirectGroupWhoseSumLeavesOneKeepsOkDisabled) {
    open();
    QComboBox* ma = window->method(Group::MA);
    EXPECT_EQ(ma->currentText(), QStringLiteral("Paired Comparison"));
    // The button goes with the method: enabled for paired comparison, disabled for direct input.
    EXPECT_TRUE(window->pairwiseButton(Group::MA)->isEnabled());
    ma->setFocus();
    press(Qt::Key_Up); // Direct Input, from .75 / .25 in hundredths
    EXPECT_EQ(ma->currentText(), QStringLiteral("Direct Input"));
    EXPECT_FALSE(window->pairwiseButton(Group::MA)->isEnabled());
    EXPECT_EQ(window->weightsInfo(Group::MA)->text(), QStringLiteral("Sum 1.00"));
    EXPECT_TRUE(window->warning(Group::MA)->isHidden());
    EXPECT_TRUE(window->okButton()->isEnabled());

    go(WeightRow, Growth);
    // Size keeps its 0.25, so the sum is 0.70 + 0.25 = 0.95.
    type(QStringLiteral("0.70"));
    press(Qt::Key_Return);
    EXPECT_EQ(window->weightsInfo(Group::MA)->text(), QStringLiteral("Sum 0.95"));
    EXPECT_FALSE(window->warning(Group::MA)->isHidden());
    EXPECT_EQ(window->warning(Group::MA)->text(), QStringLiteral("Sum = 1.00 required !"));
    EXPECT_FALSE(window->okButton()->isEnabled());
    const Portfolio before = record;
    // The mnemonic must not get round the disabled button.
    press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(record == before);

    // 0.70 + 0.30 is 1.00 again, and the warning and OK must follow at once, without a change of
    // method.
    go(WeightRow, Size);
    type(QStringLiteral("0.3"));
    press(Qt::Key_Return);
    EXPECT_EQ(window->weightsInfo(Group::MA)->text(), QStringLiteral("Sum 1.00"));
    EXPECT_TRUE(window->warning(Group::MA)->isHidden());
    EXPECT_TRUE(window->okButton()->isEnabled());
}

TEST_F(RatingsWindowTest, PairwiseOpensTheComparisonOfTheGroupAndItsOkWeightsIt) {
    open();
    EXPECT_EQ(window->weightsInfo(Group::CP)->text(),
              QStringLiteral("Consistency coefficient 0.000"));
    // Filled inside the script and checked after the dialog has closed.
    QString first, second;
    test::ModalDriver script;
    script.expect("Form1", [&](QDialog& d) {
        auto& f = static_cast<Form1&>(d);
        first = f.first(0)->text();
        second = f.second(0)->text();
        f.second(0)->setChecked(true); // Quality, three times as important
        test::slide(d, 0, 3);
        test::click(d, "Command2");
        test::click(d, "Command3");
    });
    // The script must be armed before the click, because the click does not return until the
    // comparison is closed; nothing after it could answer the dialog.
    script.arm();
    window->pairwiseButton(Group::CP)->click();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.failures().isEmpty()) << script.report();
    EXPECT_EQ(first, QStringLiteral("Share"));
    EXPECT_EQ(second, QStringLiteral("Quality"));
    // A = [1 1/3; 3 1]: weights 1/4 and 3/4, consistent.
    EXPECT_EQ(cell(WeightRow, Share), QStringLiteral("0.250"));
    EXPECT_EQ(cell(WeightRow, Quality), QStringLiteral("0.750"));
    // Command2 calculates and reports the weights and then their consistency; Command3 takes the
    // result over. The count is fatal since the lines below index the list.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0].prompt,
              QStringLiteral("Ratio-scaled weights are:\r\n       0.25\r\n       0.75\r\n"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Report"));
    EXPECT_EQ(dialogs.messages()[1].prompt,
              QStringLiteral("Consistency of your paired comparison matrix = 0.00"));

    // Cancel in the comparison changes nothing, even after a calculation.
    const RatingsDraft before = window->grid().draft();
    // Nine to one would give weights of 0.9 and 0.1, far from the 0.250 and 0.750 now in the grid,
    // so a calculation that leaked through would show in the draft. Command1 is the dialog's
    // cancel.
    test::ModalDriver cancelled;
    cancelled.expect("Form1", [](QDialog& d) {
        test::slide(d, 0, 9);
        test::click(d, "Command2");
        test::click(d, "Command1");
    });
    cancelled.arm();
    window->pairwiseButton(Group::CP)->click();
    EXPECT_TRUE(cancelled.done());
    EXPECT_EQ(window->grid().draft(), before);
}

TEST_F(RatingsWindowTest, ChoosingPairedComparisonForADirectGroupOpensTheComparison) {
    open();
    QComboBox* cp = window->method(Group::CP);
    cp->setFocus();
    press(Qt::Key_Up);
    ASSERT_EQ(cp->currentText(), QStringLiteral("Direct Input"));
    // Going over to direct input keeps the weights, written in hundredths: 0.500 becomes 0.50.
    EXPECT_EQ(cell(WeightRow, Share), QStringLiteral("0.50"));
    test::ModalDriver cancelled;
    cancelled.expect("Form1", [](QDialog& d) { test::click(d, "Command1"); });
    cancelled.arm();
    // Choosing the entry opens the comparison at once, so the script is armed before this key as
    // well.
    press(Qt::Key_Down);
    EXPECT_TRUE(cancelled.done());
    EXPECT_EQ(cp->currentText(), QStringLiteral("Direct Input")) << "cancelled: still direct";
    // The offscreen platform gives no window back its activation.
    window->activateWindow();
    // Without an active window no widget has the focus, and the next key would have nowhere to go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    cp->setFocus();

    test::ModalDriver compared;
    compared.expect("Form1", [](QDialog& d) {
        test::slide(d, 0, 4); // Share four times as important
        test::click(d, "Command2");
        test::click(d, "Command3");
    });
    compared.arm();
    press(Qt::Key_Down);
    EXPECT_TRUE(compared.done());
    EXPECT_EQ(cp->currentText(), QStringLiteral("Paired Comparison"));
    // Four to one gives 4/5 and 1/5. The second option is not ticked this time, so the factor
    // counts for Share, the first of the pair.
    EXPECT_EQ(cell(WeightRow, Share), QStringLiteral("0.800"));
    EXPECT_EQ(cell(WeightRow, Quality), QStringLiteral("0.200"));
    EXPECT_TRUE(window->pairwiseButton(Group::CP)->isEnabled());
}

TEST_F(RatingsWindowTest, ImportReadsTheChosenFileByItsHeadings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("planners.csv"));
    {
        // The block ends the file's life, so that it is written out and closed before the window
        // reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // South comes before North and two of the five columns are given, so values put in by
        // position instead of by heading would land in the wrong cells. Two rows of two values
        // make the four cells reported.
        file.write("SBU,Quality (CP),Importance\r\nSouth,2,70\r\nNorth,5,90\r\n");
    }
    open();
    // A text that is no folder, so the check below also shows that the chooser was called.
    QString askedIn = QStringLiteral("not asked");
    window->setImportChooser([&](const QString& folder) {
        askedIn = folder;
        return path;
    });
    window->importButton()->click();
    EXPECT_EQ(askedIn, QString()) << "the working folder the first time";
    EXPECT_EQ(window->line()->text(), QStringLiteral("Imported 4 cells from planners.csv."));
    EXPECT_EQ(cell(North, Quality), QStringLiteral("5"));
    EXPECT_EQ(cell(South, Quality), QStringLiteral("2"));
    EXPECT_EQ(cell(North, Importance), QStringLiteral("90"));
    EXPECT_EQ(cell(South, Importance), QStringLiteral("70"));
    // Imports the same values again; what counts is the folder that the chooser is given.
    window->importButton()->click();
    EXPECT_EQ(askedIn, dir.path()) << "then where the last file lay";

    // Goes past the chooser with a file that does not exist. Just the file name at the start of
    // the line is compared, not the reason after it.
    window->importFile(dir.filePath(QStringLiteral("missing.csv")));
    EXPECT_TRUE(window->line()->text().startsWith(QStringLiteral("missing.csv: ")))
        << window->line()->text().toStdString();
}

TEST_F(RatingsWindowTest, OkStoresTheGridAndTellsWhatTheRecordWas) {
    open();
    type(QStringLiteral("3"));
    press(Qt::Key_Return);
    // Taken after the typing but before OK: the typed 3 is still only in the grid, so this is what
    // the signal has to hand over.
    const Portfolio before = record;
    std::optional<Portfolio> told;
    // The portfolio is copied in the handler, as the reference need not hold once the signal has
    // returned.
    QObject::connect(window.data(), &RatingsWindow::applied,
                     [&told](const Portfolio& was) { told = was; });
    window->okButton()->click();
    ASSERT_TRUE(told);
    EXPECT_TRUE(*told == before);
    EXPECT_EQ(record.MAValues(1, 1), Value::number(3));
    EXPECT_FALSE(window && window->isVisible());
}

TEST_F(RatingsWindowTest, ARecordChangedUnderTheWindowIsShownAfreshAndSaidSo) {
    open();
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    // Changes the record behind the window's back, after an edit has been made in the grid.
    record.ImpValue(2) = Value::number(25);
    // Loads the grid again from the record: the typed 1 gives way to the stored 4, and South's new
    // importance appears.
    window->followRecord();
    EXPECT_EQ(cell(North, Growth), QStringLiteral("4"));
    EXPECT_EQ(cell(South, Importance), QStringLiteral("25"));
    EXPECT_EQ(window->line()->text(),
              QStringLiteral("The analysis has changed since this grid was opened; it is shown "
                             "afresh, and the changes made here are gone."));
    // OK on a grid whose record changed meanwhile stores nothing of it.
    record.ImpValue(2) = Value::number(30);
    // Includes the change to 30. This time followRecord is not called, so OK itself has to notice
    // that the record is no longer the one the grid was filled from.
    const Portfolio before = record;
    window->okButton()->click();
    EXPECT_TRUE(record == before);
    // Instead of storing, OK has loaded the grid afresh, and the window stays open for the user to
    // look at it.
    EXPECT_EQ(cell(South, Importance), QStringLiteral("30"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(RatingsWindowTest, LongLabelsAreShortenedInTheHeadingsAndWholeForAScreenReader) {
    const QString longSbu = QStringLiteral("North-western region and the islands beyond it");
    const QString longCriterion = QStringLiteral("Growth of the market over the next five years");
    record.SbuLabels(1) = longSbu;
    record.MALabels(1) = longCriterion;
    open();
    const RatingsGrid& grid = window->grid();
    const QString row = grid.headerData(North, Qt::Vertical).toString();
    EXPECT_TRUE(row.endsWith(QStringLiteral("…")));
    // Without its ellipsis the heading must be an exact beginning of the label, with nothing added
    // or reworded.
    EXPECT_TRUE(longSbu.startsWith(row.chopped(1)));
    EXPECT_EQ(grid.headerData(North, Qt::Vertical, Qt::ToolTipRole).toString(), longSbu);
    EXPECT_EQ(grid.headerData(North, Qt::Vertical, Qt::AccessibleTextRole).toString(), longSbu);
    // The group stands on a line of its own after the ellipsis, so shortening the label never
    // costs the reader the group.
    const QString column = grid.headerData(Growth, Qt::Horizontal).toString();
    EXPECT_TRUE(column.endsWith(QStringLiteral("…\n(MA)"))) << column.toStdString();
    EXPECT_EQ(grid.headerData(Growth, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
              longCriterion + QStringLiteral(", Market Attractiveness"));
    // The row headings stay within a readable width.
    EXPECT_LE(view()->verticalHeader()->width(), view()->verticalHeader()->maximumWidth());
}

// Needs no fixture, as the windows are examined without being shown.
TEST(RatingsWindow, WithoutSbusOrCriteriaItSaysWhereTheyComeFrom) {
    test::ScriptedDialogs dialogs;
    Portfolio empty;
    RatingsWindow window(empty);
    // Not even the weight row is there, and OK stays disabled because there is nothing to store.
    EXPECT_EQ(window.grid().rowCount(), 0);
    EXPECT_FALSE(window.okButton()->isEnabled());
    EXPECT_EQ(window.note()->text(), QStringLiteral("This analysis has no SBUs or criteria to "
                                                    "rate yet: New Analysis enters them."));
    Portfolio example = loaded("example.qdv");
    RatingsWindow shown(example);
    EXPECT_EQ(shown.note()->text(), QStringLiteral("SBUs, criteria and their labels are changed "
                                                   "by New Analysis or Reanalyze, not here."));
}

// ---- From the main window ------------------------------------------------

QAction* editRatings(QDV& window) {
    // Found by its object name, which the menu entry must therefore keep; the tests use the result
    // directly.
    auto* action = window.findChild<QAction*>(QStringLiteral("EditRatings"));
    EXPECT_TRUE(action);
    return action;
}

// Loading asks for a file and then reports it, so both answers are laid ready before loadData is
// called. The path is captured by value because the chooser stays with the window after this
// function has returned.
void loadFromMenu(QDV& window, test::ScriptedDialogs& dialogs, const QString& path) {
    window.fileCommands()->setFileChooser([path](Portfolio& p) { p.FilePath = path; });
    dialogs.answerMessage(ui::Answer::Ok); // "File loaded"
    window.loadData();
}

// Hidden files are asked for too, or a copy whose name begins with a dot would be missed on Unix
// and an empty list would prove nothing.
QStringList recoveryCopies() {
    return QDir(files::stateFolder())
        .entryList({QStringLiteral("*.recovery")}, QDir::Files | QDir::Hidden);
}

TEST(EditRatingsFromTheMenu, IsThereWhileTheAnalysisHasSbusAndCriteria) {
    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window(portfolio);
    // An empty portfolio has nothing to rate.
    EXPECT_FALSE(editRatings(window)->isEnabled());
    loadFromMenu(window, dialogs, test::path("example.qdv"));
    EXPECT_TRUE(editRatings(window)->isEnabled());
    // A file whose analysis has no CP criteria yet.
    loadFromMenu(window, dialogs, test::path("one_sbu.qdv"));
    EXPECT_FALSE(editRatings(window)->isEnabled());
    // Triggering a disabled action does nothing, so no window is made.
    editRatings(window)->trigger();
    EXPECT_EQ(window.ratingsWindow(), nullptr);
    // However the record changed, the menu shows the item as it stands.
    test::fillExample(portfolio);
    // The record was filled directly, without the window being told. Sending the signal that
    // precedes the opening of the menu is what makes the item catch up.
    emit window.findChild<QMenu*>(QStringLiteral("PortfolioOpt"))->aboutToShow();
    EXPECT_TRUE(editRatings(window)->isEnabled());
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST(EditRatingsFromTheMenu, OkBringsEveryWindowOfTheAnalysisUpToDateAndPlotsAnew) {
    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));
    loadFromMenu(window, dialogs, test::path("example.qdv"));
    test::settle(window);
    // Loading alone makes no recovery copy, so the one counted at the end comes from the edit.
    ASSERT_EQ(recoveryCopies(), QStringList()) << "as loaded";

    // The table, the sensitivity window and the comparison are opened before the edit, so that the
    // checks after OK show them being refreshed and not merely built from new figures.
    window.resultsTable();
    window.sensitivity();
    window.compare();
    window.compareWindow()->addCurrent();
    const Form3* table = window.analysisCommands()->ui().modelessResults();
    ASSERT_TRUE(table);
    // South's MA score: .75 x 2/4 + .25 x 4/4.
    EXPECT_EQ(table->column(2)->text(), QStringLiteral("1.00\n0.63"));

    editRatings(window)->trigger();
    // Held weakly because the window may delete itself after OK.
    const QPointer<RatingsWindow> grid = window.ratingsWindow();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->isVisible());
    // North's Growth from 4 to 3: South's 2 is now two thirds of the largest.
    ASSERT_TRUE(grid->grid().setText(0, 0, QStringLiteral("3")).ok);
    // Loading has already shown a message, so the number is taken here and the one question from
    // OK is counted from it.
    const qsizetype before = dialogs.messages().size();
    // Laid ready before the click, as the question comes up while OK is being carried out.
    dialogs.answerMessage(ui::Answer::Yes); // "Graphics overlay ?"
    grid->okButton()->click();
    test::settle(window);

    ASSERT_EQ(dialogs.messages().size(), before + 1);
    EXPECT_EQ(dialogs.messages().last().prompt, QStringLiteral("Graphics overlay ?"));
    EXPECT_EQ(dialogs.messages().last().title, QStringLiteral("Question"));
    EXPECT_EQ(dialogs.messages().last().style, int(ui::YesNo));
    EXPECT_EQ(portfolio.OverlayCount, 1) << "a new plot";
    // South's MA score: .75 x 2/3 + .25 x 4/4.
    EXPECT_NEAR(portfolio.MAScore(2).toDouble(), 0.75, 1e-6);
    // The score was 0.625 before, shown as 0.63. Lowering the largest Growth from 4 to 3 raises
    // South's score although none of South's own ratings changed.
    EXPECT_EQ(table->column(2)->text(), QStringLiteral("1.00\n0.75"));
    EXPECT_NEAR(window.sensitivityWindow()->whatIf().analysisScore(Group::MA, 2), 0.75, 1e-6);
    const Comparison& compared = window.compareWindow()->comparison();
    ASSERT_EQ(compared.count(), 1);
    // The units of a comparison count from 0, so units[1] is South, the same SBU as MAScore(2).
    EXPECT_NEAR(compared.analysis(0).units[1].ma, 0.75, 1e-6);
    EXPECT_EQ(recoveryCopies().size(), 1) << "the changed analysis has its recovery copy";
    EXPECT_TRUE(!grid || !grid->isVisible());
    EXPECT_EQ(dialogs.unexpected(), 0);
    // The windows opened above are hidden along with the main one, so that none is left on the
    // screen for the tests that follow.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window)
            w->hide();
    window.hide();
}

TEST(EditRatingsFromTheMenu, CancelChangesNothingAndPlotsNothing) {
    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));
    loadFromMenu(window, dialogs, test::path("example.qdv"));
    // Taken after loading, so it holds the example and not the empty portfolio.
    const Portfolio before = portfolio;
    const qsizetype messages = dialogs.messages().size();
    editRatings(window)->trigger();
    RatingsWindow* grid = window.ratingsWindow();
    ASSERT_TRUE(grid);
    // Row 1, column 4 is South's Importance. It is 40 in the example, so a 5 that reached the
    // record would be noticed.
    grid->grid().setText(1, 4, QStringLiteral("5"));
    grid->cancelButton()->click();
    test::settle(window);
    EXPECT_TRUE(portfolio == before);
    // Plotting anew asks about the overlay, as the test above shows; no further message means that
    // no plot was begun.
    EXPECT_EQ(dialogs.messages().size(), messages);
    EXPECT_EQ(recoveryCopies(), QStringList());
    window.hide();
}

} // namespace
} // namespace qdv::explore
