// SPDX-License-Identifier: MIT
// The "Compare analyses" window as the "&Plot" menu opens it: one modeless
// window, its list of analyses read by Load Data's reader (a damaged file
// among good ones, a file without the mark, fifty files and the fifty-first),
// the current analysis, the order the planner gives, the two modes with their
// tables, Copy, CSV and Export, the keyboard, and a record, surface and
// overlay count that it never touches.

#include "explore/CompareWindow.h"
#include "ChartScale.h"
#include "SameDrawing.h"
#include "app/QDV.h"
#include "explore/ComparedFiles.h"
#include "files/DataFile.h"
#include "files/DataFileReading.h"
#include "files/FileCommands.h"
#include "files/FileFixtures.h"
#include "output/OutputCommands.h"
#include "output/PlotPalette.h"
#include "output/PlotSurfaceWidget.h"
#include "support/ModalDriver.h"
#include "support/ReportReading.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qdv::explore {

using namespace app;
using namespace output;

namespace {

QString planner(char which) {
    return QStringLiteral(QUADRIVEL_COMPARE_FIXTURES "/planner_") + QLatin1Char(which) +
           QStringLiteral(".qdv");
}

QByteArray clipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QStringLiteral("text/plain")))
        return QByteArray("nothing on the clipboard");
    return data->data(QStringLiteral("text/plain"));
}

QStringList listTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// What a table shows: the headings, then row by row.
QList<QStringList> shown(const QTableWidget* view) {
    QList<QStringList> rows;
    QStringList headings;
    for (int c = 0; c < view->columnCount(); ++c)
        headings << view->horizontalHeaderItem(c)->text();
    rows << headings;
    for (int r = 0; r < view->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < view->columnCount(); ++c)
            cells << (view->item(r, c) ? view->item(r, c)->text() : QStringLiteral("(none)"));
        rows << cells;
    }
    return rows;
}

// The three planners' tables, worked out by hand in ComparisonTest.cpp.
const QList<QStringList> MovementShown = {
    {"Brand/SBU/Market", "From MA", "From CP", "To MA", "To CP", "Quadrant change"},
    {"Dairy", "0.80", "0.70", "0.70", "0.45", "top right \u2192 top left"},
    {"Snacks", "0.30", "0.80", "0.25", "0.50", "bottom right \u2192 top right \u2192 bottom right"},
    {"Drinks", "0.20", "0.20", "0.10", "0.30", "none"},
    {"Frozen", "0.30", "0.85", "0.60", "0.95", "bottom right \u2192 top right"},
};
const QList<QStringList> GroupShown = {
    {"Brand/SBU/Market", "Group MA", "Group CP", "Quadrant", "Agreement", "Most disputed",
     "Spread MA", "Spread CP"},
    {"Dairy", "0.70", "0.52", "top right", "1 of 3", "Share (2..4)", "0.08", "0.13"},
    {"Snacks", "0.35", "0.63", "bottom right", "2 of 3", "Share (3..5)", "0.11", "0.12"},
    {"Drinks", "0.20", "0.20", "bottom left", "3 of 3", "Growth (1..2)", "0.08", "0.08"},
    {"Frozen", "0.45", "0.90", "bottom right", "1 of 2", "Growth (2..4)", "0.15", "0.05"},
};
const QList<QStringList> WeightsShown = {
    {"Planner", "MA Growth", "MA Size", "MA Margin", "MA CR", "CP Share", "CP Quality", "CP CR"},
    {"planner_a", "0.64", "0.26", "0.10", "0.03", "0.50", "0.50", "0.00"},
    {"planner_b", "0.50", "0.30", "0.20", "", "0.80", "0.20", ""},
    {"planner_c", "0.57", "0.29", "0.14", "0.00", "0.50", "0.50", ""},
    {"Group weight", "0.57", "0.28", "0.15", "", "0.61", "0.39", ""},
};

QString joined(const QList<QStringList>& rows, QChar separator, const QString& end) {
    QString text;
    for (const QStringList& row : rows)
        text += row.join(separator) + end;
    return text;
}

class CompareWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        window.hide();
        QGuiApplication::clipboard()->clear();
        EXPECT_EQ(dialogs.unexpected(), 0);
        delete window.compareWindow();
    }

    void loadExample() {
        QFile file(test::path("example.qdv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(files::read(file, portfolio).ok);
    }

    CompareWindow* open() {
        auto* action = window.findChild<QAction*>(QStringLiteral("Compare"));
        EXPECT_TRUE(action);
        if (!action)
            return nullptr;
        action->trigger();
        CompareWindow* c = window.compareWindow();
        EXPECT_TRUE(c);
        if (c) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(c));
            // The charts at their design scale, where the checks of their
            // pixels are worked out.
            EXPECT_TRUE(test::showAtDesignScale(*c, *c->chart()));
            c->setFilesChooser([this](const QString& folder) {
                askedIn << folder;
                return chosen;
            });
        }
        return c;
    }

    // Alt+key as a keyboard user presses it; the button it names clicks
    // once its press has been shown.
    static void alt(CompareWindow& c, Qt::Key key, const char* button) {
        auto* b = c.findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        QSignalSpy clicked(b, &QAbstractButton::clicked);
        QTest::keyClick(&c, key, Qt::AltModifier);
        EXPECT_TRUE(clicked.count() > 0 || clicked.wait(2000)) << button;
    }

    // "&Add..." with these files chosen.
    void add(CompareWindow& c, const QStringList& files) {
        chosen = files;
        test::click(c, "Add");
    }

    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window{portfolio};
    QStringList chosen;
    QStringList askedIn;
};

TEST_F(CompareWindowTest, ThePlotMenuOpensOneModelessWindow) {
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Compare analyses"));
    EXPECT_FALSE(c->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(c->parentWidget(), &window);
    EXPECT_TRUE(window.isEnabled());
    // Empty, it says what to do; no guard, as a list can start from files.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(c->list()->count(), 0);
    EXPECT_TRUE(c->note()->text().contains(QStringLiteral("Add...")));

    c->lower();
    EXPECT_EQ(open(), c);
    int shownWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shownWindows += qobject_cast<CompareWindow*>(w) && w->isVisible();
    EXPECT_EQ(shownWindows, 1);
}

TEST_F(CompareWindowTest, ThreePlannersAsMovementAndAsAGroup) {
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(test::showActive(*c));
    add(*c, {planner('a'), planner('b'), planner('c')});
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(listTexts(c->list()),
              (QStringList{"planner_a \u2013 Alpine Foods", "planner_b \u2013 Alpine Foods",
                           "planner_c \u2013 Alpine Foods"}));
    // Its tip holds the whole line and where it comes from.
    EXPECT_EQ(c->list()->item(1)->toolTip(), QStringLiteral("planner_b \u2013 Alpine Foods\n") +
                                                 QDir::toNativeSeparators(planner('b')));
    EXPECT_EQ(c->selected(), 2);
    // The next Add starts where these lie.
    add(*c, {});
    EXPECT_EQ(askedIn.constLast(), QStringLiteral(QUADRIVEL_COMPARE_FIXTURES));

    EXPECT_TRUE(c->movementOption()->isChecked());
    EXPECT_EQ(shown(c->table()), MovementShown);
    EXPECT_FALSE(c->weightsTable()->isVisible());

    // Alt+G chooses the group from anywhere in the window.
    c->list()->setFocus();
    alt(*c, Qt::Key_G, "Group");
    ASSERT_TRUE(c->groupOption()->isChecked());
    EXPECT_EQ(c->comparison().mode(), Comparison::Mode::Group);
    EXPECT_EQ(shown(c->table()), GroupShown);
    // Where not all agree (Dairy 1 of 3, Snacks 2 of 3, Frozen 1 of 2) the
    // agreement stands in bold by the chart's dashed ring, and a screen
    // reader and the tip say so; Drinks (3 of 3) is plain.
    for (int row = 0; row < 4; ++row) {
        const QTableWidgetItem* agreement = c->table()->item(row, 4);
        const bool all = row == 2;
        SCOPED_TRACE(agreement->text().toStdString());
        EXPECT_EQ(agreement->font().bold(), !all);
        EXPECT_EQ(agreement->icon().isNull(), all);
        EXPECT_EQ(agreement->data(Qt::AccessibleTextRole).toString(),
                  all ? QString() : agreement->text() + QStringLiteral(", not all agree"));
        EXPECT_EQ(agreement->toolTip(),
                  all ? QString()
                      : QStringLiteral("Not all the planners place it in this quadrant"));
    }
    EXPECT_TRUE(c->weightsTable()->isVisible());
    EXPECT_EQ(shown(c->weightsTable()), WeightsShown);
    EXPECT_FALSE(c->criteriaNote()->isVisible());

    // Copy: the tables as shown, tab-separated, headings first.
    QGuiApplication::clipboard()->clear();
    test::click(*c, "Copy");
    EXPECT_EQ(QString::fromUtf8(clipboardText()),
              joined(GroupShown, '\t', "\n") + "\n" + joined(WeightsShown, '\t', "\n"));
    // Save as CSV: the same in a file.
    QTemporaryDir dir;
    QString asked;
    c->tableCommands().setSaveFileChooser(
        [&](const QString& caption, const QString&, const QString& name) {
            asked = caption + '|' + name;
            return dir.filePath(QStringLiteral("workshop"));
        });
    test::click(*c, "SaveCsv");
    EXPECT_EQ(asked, QStringLiteral("Save as CSV|comparison.csv"));
    QFile csv(dir.filePath(QStringLiteral("workshop.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(),
              QByteArray("\xEF\xBB\xBF") +
                  (joined(GroupShown, ',', "\r\n") + "\r\n" + joined(WeightsShown, ',', "\r\n"))
                      .toUtf8());

    // Alt+M back to the movement; Ctrl+C wherever the focus is.
    alt(*c, Qt::Key_M, "Movement");
    ASSERT_TRUE(c->movementOption()->isChecked());
    EXPECT_FALSE(c->weightsTable()->isVisible());
    c->table()->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(c->table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QString::fromUtf8(clipboardText()), joined(MovementShown, '\t', "\n"));
}

TEST_F(CompareWindowTest, ADamagedFileIsRefusedWithLoadDatasErrorAndTheOthersStay) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.qdv"));
    const QString cutOff = test::path("cut_off.qdv");
    // What Load Data says of the same files, in a window of its own.
    QStringList loadDataReasons;
    {
        test::ScriptedDialogs loadData;
        Portfolio other;
        QDV otherWindow(other);
        for (const QString& path : {cutOff, missing}) {
            otherWindow.fileCommands()->loadFile(path);
            const QStringList lines = loadData.messages().constLast().prompt.split("\r\n");
            ASSERT_EQ(lines.size(), 2);
            ASSERT_EQ(lines[0], QStringLiteral("Error reading data!"));
            loadDataReasons << lines[1];
        }
    }

    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    add(*c, {planner('a'), cutOff, planner('b'), missing});
    EXPECT_EQ(listTexts(c->list()),
              (QStringList{"planner_a \u2013 Alpine Foods", "planner_b \u2013 Alpine Foods"}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    const test::ShownMessage& m = dialogs.messages()[0];
    EXPECT_EQ(m.style, 16);
    EXPECT_EQ(m.title, QStringLiteral("Error!"));
    EXPECT_EQ(m.prompt, QStringLiteral("Error reading data!\r\n") +
                            QDir::toNativeSeparators(cutOff) + "\r\n" + loadDataReasons[0] +
                            "\r\n\r\n" + QDir::toNativeSeparators(missing) + "\r\n" +
                            loadDataReasons[1]);
    EXPECT_EQ(dialogs.beeps(), 1);
    // Nothing of the cut file came in: A and B's SBUs only.
    EXPECT_EQ(c->comparison().tracks().size(), 4u);
    EXPECT_EQ(c->comparison().analysis(1).units.size(), 4u);
    // The main window's caption is Load Data's, not the comparison's.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.1 for Windows"));
}

TEST_F(CompareWindowTest, EveryFileChosenIsAddedOrNamedWithWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe.qdv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString loop = dir.filePath(QStringLiteral("loop.qdv"));
    ASSERT_TRUE(QFile::link(loop, loop));
    // The same file by another path: through a link to it.
    const QString linked = dir.filePath(QStringLiteral("also_a.qdv"));
    ASSERT_TRUE(QFile::link(planner('a'), linked));

    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    add(*c, {planner('a'), pipe, planner('b'), loop, planner('a'), linked});
    EXPECT_EQ(listTexts(c->list()),
              (QStringList{"planner_a \u2013 Alpine Foods", "planner_b \u2013 Alpine Foods"}));
    ASSERT_EQ(dialogs.messages().size(), 2);
    const test::ShownMessage& unread = dialogs.messages()[0];
    EXPECT_EQ(unread.prompt, QStringLiteral("Error reading data!\r\n") +
                                 QDir::toNativeSeparators(pipe) +
                                 QStringLiteral("\r\nThis is not a regular file: ") +
                                 QDir::toNativeSeparators(pipe) + QStringLiteral("\r\n\r\n") +
                                 QDir::toNativeSeparators(loop) +
                                 QStringLiteral("\r\nToo many levels of symbolic links: ") +
                                 QDir::toNativeSeparators(loop));
    EXPECT_EQ(unread.style, 16);
    const test::ShownMessage& again = dialogs.messages()[1];
    EXPECT_EQ(again.prompt, QStringLiteral("Not added again:\r\n") +
                                QDir::toNativeSeparators(planner('a')) +
                                QStringLiteral("\r\nIt is already in the list.\r\n\r\n") +
                                QDir::toNativeSeparators(linked) +
                                QStringLiteral("\r\nIt is already in the list."));
    EXPECT_EQ(again.style, 48);
    EXPECT_EQ(again.title, QStringLiteral("Compare analyses"));
    EXPECT_EQ(dialogs.beeps(), 2);

    // Once removed, it may come again.
    c->select(0);
    test::click(*c, "Remove");
    add(*c, {planner('a')});
    EXPECT_EQ(listTexts(c->list()),
              (QStringList{"planner_b \u2013 Alpine Foods", "planner_a \u2013 Alpine Foods"}));
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(CompareWindowTest, AFileWithoutTheMarkIsReadAsLoadDataReadsItWithoutABox) {
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    add(*c, {test::path("unmarked.qdv"), planner('a')});
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.beeps(), 0);
    ASSERT_EQ(c->list()->count(), 2);
    EXPECT_EQ(c->list()->item(0)->text(), QStringLiteral("unmarked \u2013 Example Ltd"));
    EXPECT_TRUE(c->comparison().analysis(0).unmarked);
    EXPECT_TRUE(c->note()->text().contains(
        QStringLiteral("1 file without the file mark, read as Load Data reads such a file.")));
}

TEST_F(CompareWindowTest, FiftyFilesAndTheFiftyFirstIsLeftOut) {
    QTemporaryDir dir;
    QStringList files;
    for (int i = 1; i <= 51; ++i) {
        const QString name = dir.filePath(QStringLiteral("year%1.qdv").arg(i, 2, 10, QChar('0')));
        ASSERT_TRUE(QFile::copy(planner('a'), name));
        files << name;
    }
    loadExample();
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    add(*c, files);
    EXPECT_EQ(c->list()->count(), 50);
    EXPECT_EQ(c->list()->item(49)->text(), QStringLiteral("year50 \u2013 Alpine Foods"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt,
              QStringLiteral("Up to 50 analyses can be compared.\r\n1 file was not added:\r\n") +
                  QDir::toNativeSeparators(files.constLast()));
    EXPECT_EQ(dialogs.messages()[0].style, 48);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Compare analyses"));
    EXPECT_EQ(dialogs.beeps(), 1);
    // The legend names all fifty by their names, in two columns.
    QStringList named;
    QList<double> columns;
    for (const PlotOp& op : c->comparison().chart().drawing().ops()) {
        if (op.kind == PlotOp::Kind::Text && op.text.startsWith(QStringLiteral("year"))) {
            named << op.text;
            if (!columns.contains(op.x1))
                columns << op.x1;
        }
    }
    ASSERT_EQ(named.size(), 50);
    EXPECT_EQ(named.constLast(), QStringLiteral("year50"));
    EXPECT_EQ(columns.size(), 2);

    // The current analysis finds no room either; removing one makes room.
    test::click(*c, "AddCurrent");
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[1].prompt,
              QStringLiteral("Up to 50 analyses can be compared.\r\nRemove one to add another."));
    EXPECT_EQ(c->list()->count(), 50);
    c->select(0);
    test::click(*c, "Remove");
    test::click(*c, "AddCurrent");
    EXPECT_EQ(c->list()->count(), 50);
    EXPECT_EQ(c->list()->item(49)->text(), QStringLiteral("current analysis \u2013 Example Ltd"));
    EXPECT_EQ(c->list()->item(0)->text(), QStringLiteral("year02 \u2013 Alpine Foods"));
}

TEST_F(CompareWindowTest, AddCurrentTakesACopyOfTheRecordAsItStands) {
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    test::click(*c, "AddCurrent");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Data not yet loaded/entered."));
    EXPECT_EQ(dialogs.messages()[0].style, 16);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(c->list()->count(), 0);

    loadExample();
    test::click(*c, "AddCurrent");
    ASSERT_EQ(c->list()->count(), 1);
    EXPECT_EQ(c->list()->item(0)->text(), QStringLiteral("current analysis \u2013 Example Ltd"));
    // North at (CP .75, MA 1), South at (1, .625), as the example holds them.
    EXPECT_EQ(shown(c->table()).at(1),
              (QStringList{"North", "1.00", "0.75", "1.00", "0.75", "none"}));
    // A later change of the record does not reach the copy.
    portfolio.SbuLabels(1) = QStringLiteral("Changed");
    portfolio.MAScore(1) = Value::number(0.1);
    test::click(*c, "AddCurrent");
    EXPECT_EQ(shown(c->table()).at(1),
              (QStringList{"North", "1.00", "0.75", "1.00", "0.75", "none"}));
    EXPECT_EQ(shown(c->table()).at(3),
              (QStringList{"Changed", "0.10", "0.75", "0.10", "0.75", "none"}));
}

// A name is never cut where its column can be widened: each column is as
// wide as its heading and its longest cell. Where a name is cut all the
// same (one wider than two thirds of the table), its cell holds it whole in
// its tip and a screen reader reads it whole; widened by the user, the
// column shows it and the tip goes.
TEST_F(CompareWindowTest, NamesAreWholeWhereTheColumnCanBeWidenedAndInTheTipWhereCut) {
    loadExample();
    const QString injection = QStringLiteral("Injection Moulding Machines");
    const QString spare = QStringLiteral("Spare Parts, Field Service, Retrofits and Training "
                                         "for Injection Moulding Machines and Industrial Robots "
                                         "in Central and Eastern Europe");
    portfolio.SbuLabels(1) = injection;
    portfolio.SbuLabels(2) = spare;
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    test::click(*c, "AddCurrent");
    for (Comparison::Mode mode : {Comparison::Mode::Movement, Comparison::Mode::Group}) {
        SCOPED_TRACE(mode == Comparison::Mode::Group ? "group" : "movement");
        c->setMode(mode);
        // The table of the mode is laid out as it is shown.
        QCoreApplication::processEvents();
        QTableWidget* t = c->table();
        ASSERT_EQ(t->item(0, 0)->text(), injection);
        ASSERT_EQ(t->item(1, 0)->text(), spare);
        const QFontMetrics metrics(t->font());
        EXPECT_GT(t->columnWidth(0), metrics.horizontalAdvance(injection));
        EXPECT_TRUE(t->item(0, 0)->toolTip().isEmpty());
        EXPECT_LT(t->columnWidth(0), metrics.horizontalAdvance(spare));
        EXPECT_EQ(t->item(1, 0)->toolTip(), spare);
        // Every other column whole: its heading and its cells.
        for (int col = 1; col < t->columnCount(); ++col) {
            EXPECT_GE(t->columnWidth(col), t->horizontalHeader()->sectionSizeHint(col)) << col;
            for (int row = 0; row < t->rowCount(); ++row)
                EXPECT_TRUE(t->item(row, col)->toolTip().isEmpty()) << row << ", " << col;
        }
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(t);
        ASSERT_TRUE(table && table->tableInterface());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text(QAccessible::Name), spare);
        t->horizontalHeader()->resizeSection(0, metrics.horizontalAdvance(spare) + 20);
        EXPECT_TRUE(t->item(1, 0)->toolTip().isEmpty());
    }
}

// Each analysis is named, by default after its file ("planner_b") or as
// "current analysis", and renamed in place: F2 or a double click, typed,
// Enter. A name another analysis has is refused, as a second file of the
// same name or a second copy of the current analysis is told apart by a
// number. The legend, the weights, Copy, the CSV file, the exported chart
// and the report all name the analyses so; a blank name gives back the
// file's.
TEST_F(CompareWindowTest, AnalysesAreNamedByTheirFilesAndRenamedInPlaceForEveryOutput) {
    loadExample();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString otherA = dir.filePath(QStringLiteral("planner_a.qdv"));
    ASSERT_TRUE(QFile::copy(planner('a'), otherA));
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(test::showActive(*c));
    add(*c, {planner('a'), planner('b'), planner('c'), otherA});
    test::click(*c, "AddCurrent");
    test::click(*c, "AddCurrent");
    const QString dash = QStringLiteral(" \u2013 ");
    EXPECT_EQ(
        listTexts(c->list()),
        (QStringList{"planner_a" + dash + "Alpine Foods", "planner_b" + dash + "Alpine Foods",
                     "planner_c" + dash + "Alpine Foods", "planner_a (2)" + dash + "Alpine Foods",
                     "current analysis" + dash + "Example Ltd",
                     "current analysis (2)" + dash + "Example Ltd"}));
    c->select(5);
    test::click(*c, "Remove");
    c->select(4);
    test::click(*c, "Remove");
    c->select(3);
    test::click(*c, "Remove");

    // F2 on B: the editor starts from the name alone.
    c->list()->setFocus();
    c->select(1);
    QTest::keyClick(c->list(), Qt::Key_F2);
    auto* editor = c->list()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("planner_b"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Bernd"));
    // Enter hands the name over once the editor has taken the key.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->comparison().analysis(1).name != "planner_b"; }));
    EXPECT_EQ(c->comparison().analysis(1).name, QStringLiteral("Bernd"));
    EXPECT_EQ(c->list()->item(1)->text(), "Bernd" + dash + "Alpine Foods");
    EXPECT_EQ(dialogs.beeps(), 0);

    // A double click on A, and B's new name in another case: refused.
    const QRect a = c->list()->visualItemRect(c->list()->item(0));
    QTest::mouseClick(c->list()->viewport(), Qt::LeftButton, {}, a.center());
    QTest::mouseDClick(c->list()->viewport(), Qt::LeftButton, {}, a.center());
    editor = c->list()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("planner_a"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("bernd "));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.beeps() > 0; }));
    EXPECT_EQ(c->comparison().analysis(0).name, QStringLiteral("planner_a"));
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_TRUE(c->note()->text().startsWith(
        QStringLiteral("\"bernd\" already names another analysis; this one stays "
                       "\"planner_a\".")))
        << c->note()->text().toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "no box in the middle of a meeting";

    // Every output names B "Bernd".
    c->groupOption()->click();
    EXPECT_EQ(shown(c->weightsTable()).at(2).at(0), QStringLiteral("Bernd"));
    QGuiApplication::clipboard()->clear();
    test::click(*c, "Copy");
    EXPECT_TRUE(QString::fromUtf8(clipboardText())
                    .contains(QStringLiteral("\nBernd\t0.50\t0.30\t0.20\t\t0.80\t0.20\t\n")));
    c->tableCommands().setSaveFileChooser([&](const QString&, const QString&, const QString&) {
        return dir.filePath(QStringLiteral("team.csv"));
    });
    test::click(*c, "SaveCsv");
    QFile csv(dir.filePath(QStringLiteral("team.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("\r\nBernd,0.50,0.30,0.20,,0.80,0.20,\r\n"));
    for (Comparison::Mode mode : {Comparison::Mode::Movement, Comparison::Mode::Group}) {
        QStringList legend;
        for (const PlotOp& op : c->comparison().chart(mode).drawing().ops())
            if (op.kind == PlotOp::Kind::Text && op.x1 >= ExploreChart::ChartWidth)
                legend << op.text;
        EXPECT_EQ(legend, (QStringList{"planner_a", "Bernd", "planner_c"}));
    }
    QString chosen = dir.filePath(QStringLiteral("team.svg"));
    window.outputCommands()->setSaveFileChooser(
        [&](const QString&, const QString&, const QString&) { return chosen; });
    test::click(*c, "Export");
    QFile svg(chosen);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains(">Bernd<"));
    chosen = dir.filePath(QStringLiteral("team.odt"));
    test::click(*c, "Export");
    const QString report = test::odtText(test::odtContent(chosen));
    EXPECT_TRUE(report.contains("2. Bernd" + dash + "Alpine Foods")) << report.toStdString();
    EXPECT_EQ(test::odtTables(test::odtContent(chosen)).back().at(2).at(0),
              QStringLiteral("Bernd"));

    // A blank name gives back the file's.
    c->rename(1, QStringLiteral("  "));
    EXPECT_EQ(c->comparison().analysis(1).name, QStringLiteral("planner_b"));
    EXPECT_EQ(shown(c->weightsTable()).at(2).at(0), QStringLiteral("planner_b"));
}

// A team's shared folder: planner A's file changes on disk while the window
// shows it, step by step, and the window follows each step without a
// question. Dairy's MA in A's file is .80; the saves below give .30 (its
// movement from A, .30 MA .70 CP, bottom right, to B's .60 .40, top left).
// The file saved in place after it was saved as an editor saves shows that
// the file is watched again after its rename.
TEST_F(CompareWindowTest, FilesSavedAgainAreReadAgainAndThoseUnreadableOrGoneAreMarked) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("planner_a.qdv"));
    const QString b = dir.filePath(QStringLiteral("planner_b.qdv"));
    ASSERT_TRUE(QFile::copy(planner('a'), a));
    ASSERT_TRUE(QFile::copy(planner('b'), b));
    QFile original(planner('a'));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray asRead = original.readAll();
    QByteArray lowerDairy = asRead;
    lowerDairy.replace("1,\"Dairy\",100,.7,.8", "1,\"Dairy\",100,.7,.3");
    ASSERT_NE(lowerDairy, asRead);
    const QByteArray cutOff = asRead.left(asRead.indexOf("#TRUE#"));
    const auto saveAsAnEditor = [&](const QByteArray& bytes) {
        QSaveFile file(a);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        ASSERT_TRUE(file.commit());
    };
    const auto writeInPlace = [&](const QByteArray& bytes) {
        QFile file(a);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    enum class Shown { Read, Unreadable, Missing };
    const struct {
        const char* what;
        std::function<void()> act;
        Shown shown;
        const char* dairyFromMA; // the movement table's first figure
        bool readAgain;
    } steps[] = {
        {"saved as an editor saves", [&] { saveAsAnEditor(lowerDairy); }, Shown::Read, "0.30",
         true},
        {"saved in place", [&] { writeInPlace(asRead); }, Shown::Read, "0.80", true},
        {"cut off in place", [&] { writeInPlace(cutOff); }, Shown::Unreadable, "0.80", false},
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(a)); }, Shown::Missing, "0.80", false},
        {"saved again", [&] { saveAsAnEditor(lowerDairy); }, Shown::Read, "0.30", true},
        {"replaced by a folder",
         [&] {
             ASSERT_TRUE(QFile::remove(a));
             ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("planner_a.qdv")));
         },
         Shown::Unreadable, "0.30", false},
    };

    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    add(*c, {a, b});
    ASSERT_EQ(c->list()->count(), 2);
    ASSERT_EQ(shown(c->table()).at(1).at(1), QStringLiteral("0.80"));
    const QString dash = QStringLiteral(" \u2013 ");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        QSignalSpy changed(&c->files(), &ComparedFiles::changed);
        step.act();
        ASSERT_TRUE(changed.wait()) << "the window saw no change";
        ASSERT_EQ(c->comparison().count(), 2) << "never dropped";
        const ComparedAnalysis& shownA = c->comparison().analysis(0);
        EXPECT_EQ(shownA.name, QStringLiteral("planner_a"));
        EXPECT_EQ(shown(c->table()).at(1).at(1), QLatin1String(step.dairyFromMA));
        const QListWidgetItem* item = c->list()->item(0);
        const char* marks[] = {"", " (file unreadable)", " (file missing)"};
        EXPECT_EQ(item->text(),
                  "planner_a" + QLatin1String(marks[int(step.shown)]) + dash + "Alpine Foods");
        EXPECT_EQ(item->font().italic(), step.shown != Shown::Read);
        EXPECT_EQ(changed.at(0).at(0).toStringList().contains("planner_a"), step.readAgain);
        if (step.readAgain) {
            EXPECT_TRUE(c->note()->text().startsWith(
                QStringLiteral("Read again after a save: planner_a.")));
        }
        if (step.shown == Shown::Unreadable) {
            // Load Data's reason, for what stands at the path now.
            Portfolio p;
            const files::DataFileRead now = files::readDataFile(a, p);
            ASSERT_FALSE(now.ok);
            EXPECT_TRUE(item->toolTip().contains(now.reason)) << item->toolTip().toStdString();
            EXPECT_TRUE(c->note()->text().contains(
                QStringLiteral("File cannot be read now, shown as read last: planner_a.")));
        }
        if (step.shown == Shown::Missing) {
            EXPECT_TRUE(item->toolTip().contains(
                QStringLiteral("The file is gone: it was deleted, moved or renamed.")));
            EXPECT_TRUE(c->note()->text().contains(
                QStringLiteral("File missing, shown as read last: planner_a.")));
        }
    }
    // B was never touched, and nobody was asked anything.
    EXPECT_EQ(c->list()->item(1)->text(), "planner_b" + dash + "Alpine Foods");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST_F(CompareWindowTest, TheOrderIsThePlannersByKeyboard) {
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(test::showActive(*c));
    add(*c, {planner('a'), planner('b'), planner('c')});
    c->list()->setFocus();
    QTest::keyClick(c->list(), Qt::Key_Home);
    ASSERT_EQ(c->selected(), 0);
    // Alt+U at the top has nowhere to go: a beep and no change.
    alt(*c, Qt::Key_U, "MoveUp");
    EXPECT_EQ(dialogs.beeps(), 1);
    alt(*c, Qt::Key_D, "MoveDown");
    alt(*c, Qt::Key_D, "MoveDown");
    EXPECT_EQ(c->selected(), 2);
    EXPECT_EQ(listTexts(c->list()),
              (QStringList{"planner_b \u2013 Alpine Foods", "planner_c \u2013 Alpine Foods",
                           "planner_a \u2013 Alpine Foods"}));
    // The movement now runs B, C, A: Frozen from B to A, Dairy from B's
    // "dairy " to A.
    EXPECT_EQ(shown(c->table()).at(1),
              (QStringList{"dairy", "0.60", "0.40", "0.80", "0.70", "top left \u2192 top right"}));
    EXPECT_EQ(shown(c->table()).at(4), (QStringList{"FROZEN", "0.60", "0.95", "0.30", "0.85",
                                                    "top right \u2192 bottom right"}));
    // Alt+R removes the selected one; the selection stays in its place.
    c->list()->setCurrentRow(1);
    alt(*c, Qt::Key_R, "Remove");
    EXPECT_EQ(listTexts(c->list()),
              (QStringList{"planner_b \u2013 Alpine Foods", "planner_a \u2013 Alpine Foods"}));
    EXPECT_EQ(c->selected(), 1);
    EXPECT_EQ(shown(c->table()).size(), 5);
}

TEST_F(CompareWindowTest, EveryControlIsNamedAndReachedByTab) {
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(test::showActive(*c));
    EXPECT_EQ(c->objectName(), QStringLiteral("Compare"));
    EXPECT_FALSE(c->list()->accessibleName().isEmpty());
    for (QTableWidget* t : {c->table(), c->weightsTable()}) {
        EXPECT_FALSE(t->accessibleName().isEmpty()) << t->objectName().toStdString();
        EXPECT_FALSE(t->horizontalHeader()->accessibleName().isEmpty());
        EXPECT_FALSE(t->tabKeyNavigation()) << "Tab leaves the table";
    }
    const QStringList chain = test::tabChain(*c, c->list(), 12);
    EXPECT_EQ(chain,
              (QStringList{"Add", "AddCurrent", "Remove", "MoveUp", "MoveDown", "Movement",
                           "MovementTable", "Copy", "SaveCsv", "Export", "Close", "Analyses"}));
    // In "Group" Tab reaches the weights too.
    add(*c, {planner('a'), planner('b')});
    c->groupOption()->click();
    EXPECT_EQ(test::tabChain(*c, c->groupOption(), 3),
              (QStringList{"GroupTable", "Weights", "Copy"}));
}

TEST_F(CompareWindowTest, TheChartShowsTheWaysAndTheGroupAndExportsAsShown) {
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    add(*c, {planner('a'), planner('b'), planner('c')});
    using G = ExploreChart;
    const auto px = [](double cp) { return int((G::PlotLeft + cp * G::PlotWidth) / 15); };
    const auto py = [](double ma) {
        return int((G::PlotTop + G::PlotHeight - ma * G::PlotHeight) / 15);
    };
    const QColor black = paletteColour(0);
    const QColor blue = paletteColour(1);
    const QColor green = paletteColour(2);

    QImage chart = c->chart()->grab().toImage();
    ASSERT_EQ(chart.size(),
              QSize(int(Comparison::SceneWidth / 15), int(Comparison::SceneHeight / 15)));
    // Dairy ends in C (green) at (CP .45, MA .70), its centre marked; Frozen
    // ends in B (dark blue) at (.95, .60).
    EXPECT_EQ(chart.pixelColor(px(0.45), py(0.70)), green);
    EXPECT_EQ(chart.pixelColor(px(0.95), py(0.60)), blue);
    // Dairy's place in A is a thin black outline of the largest radius,
    // sqrt(1 / 3.1416) x H / 4, around (CP .70, MA .80): its top.
    const double radius = std::sqrt(1 / 3.1416) * G::PlotHeight / 4 / 15;
    int top = -1;
    for (int y = py(0.80) - int(radius) - 4; y <= py(0.80) - int(radius) + 4; ++y)
        if (chart.pixelColor(px(0.70), y) == black && top < 0)
            top = y;
    EXPECT_NEAR(top, py(0.80) - radius, 1.5);
    // The legend: A's swatch black, B's blue, beside the plot.
    const QFontMetricsF metrics(PlotDrawing::pixelFont(c->font()));
    const double line = metrics.height() * 15 + 15;
    const int swatchX = int((G::ChartWidth + 60) / 15);
    EXPECT_EQ(chart.pixelColor(swatchX, int((120 + line / 2) / 15)), black);
    EXPECT_EQ(chart.pixelColor(swatchX, int((120 + line + line / 2) / 15)), blue);

    // The group: each planner's place by the planner's mark in the
    // planner's colour, the marks reaching 0.45 of a line of text from their
    // centres: B's a square and C's a triangle, open in their middles, their
    // strokes within that reach. The group position's centre in the chart's
    // text colour.
    c->setMode(Comparison::Mode::Group);
    chart = c->chart()->grab().toImage();
    const double mark = metrics.height() * 0.45;
    const auto stroke = [&chart, mark](QPoint p, QPoint step, const QColor& colour) {
        for (int k = 0; k <= mark + 1.5; ++k, p += step)
            if (chart.pixelColor(p) == colour)
                return k >= 2;
        return false;
    };
    for (QPoint step : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
        EXPECT_TRUE(stroke(QPoint(px(0.10), py(0.30)), step, blue)); // B's Drinks
        if (step.y() <= 0) {                                         // a triangle's point is up
            EXPECT_TRUE(stroke(QPoint(px(0.30), py(0.10)), step, green)); // C's Drinks
        }
    }
    const QColor text = c->palette().color(QPalette::WindowText);
    EXPECT_EQ(chart.pixelColor(px(0.20), py(0.20)), text); // the group's Drinks
    // Drinks' cross: one standard deviation, .0816, either way, beyond its
    // bubble (importance 20 of the largest mean, 80).
    EXPECT_EQ(chart.pixelColor(px(0.20 - 0.0816) + 2, py(0.20)), text);
    EXPECT_EQ(chart.pixelColor(px(0.20), py(0.20 + 0.0816) + 2), text);
    EXPECT_EQ(chart.pixelColor(px(0.20), py(0.20 + 0.0816) - 3),
              QColor(c->comparison().chart().background()));

    // Export through Export Plot's routine: the picture on the screen.
    QTemporaryDir dir;
    QStringList asked;
    window.outputCommands()->setSaveFileChooser(
        [&](const QString& caption, const QString&, const QString& name) {
            asked << caption << name;
            return dir.filePath(QStringLiteral("group.png"));
        });
    test::click(*c, "Export");
    EXPECT_EQ(asked, (QStringList{"Export Comparison Chart", "comparison.png"}));
    const QImage png(dir.filePath(QStringLiteral("group.png")));
    ASSERT_EQ(png.size(), chart.size());
    int differing = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            differing += png.pixel(x, y) != chart.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CompareWindowTest, OnADarkDesktopTheChartKeepsALightBackgroundOfItsOwn) {
    window.show();
    CompareWindow* c = open();
    ASSERT_TRUE(c);
    add(*c, {planner('a'), planner('b')});
    QPalette dark = c->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    c->setPalette(dark);
    // A's colour is black, as the first plot's: it stays readable.
    const PlotScene& chart = c->comparison().chart();
    EXPECT_GT(chart.background().lightnessF(), 0.9);
    EXPECT_LT(chart.textColour().lightnessF(), 0.1);
    const QImage image = c->chart()->grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 2), chart.background());
    bool labelled = false;
    for (const PlotOp& op : chart.drawing().ops())
        labelled |= op.kind == PlotOp::Kind::Text && op.text == QStringLiteral("Dairy") &&
                    op.colour == chart.textColour();
    EXPECT_TRUE(labelled);
    // A light desktop's own colours are kept.
    QPalette light = c->palette();
    light.setColor(QPalette::Window, QColor(240, 235, 225));
    light.setColor(QPalette::WindowText, QColor(20, 20, 60));
    c->setPalette(light);
    EXPECT_EQ(c->comparison().chart().background(), QColor(240, 235, 225));
    EXPECT_EQ(c->comparison().chart().textColour(), QColor(20, 20, 60));
}

TEST_F(CompareWindowTest, NothingItDoesChangesTheRecordTheSurfaceOrTheOverlayCount) {
    loadExample();
    window.show();
    dialogs.answerMessage(ui::Answer::Yes);
    window.plot();
    ASSERT_EQ(portfolio.OverlayCount, 1);
    const Portfolio before = portfolio;
    const QString caption = window.windowTitle();
    const std::vector<PlotOp> drawn = window.surface()->drawing().ops();
    const QImage surface = window.surface()->image().copy();
    QTemporaryDir dir;
    window.outputCommands()->setSaveFileChooser(
        [&dir](const QString&, const QString&, const QString&) {
            return dir.filePath(QStringLiteral("compare.svg"));
        });

    CompareWindow* c = open();
    ASSERT_TRUE(c);
    QPointer<CompareWindow> guard(c);
    c->tableCommands().setSaveFileChooser([&dir](const QString&, const QString&, const QString&) {
        return dir.filePath(QStringLiteral("compare.csv"));
    });
    add(*c, {planner('a'), test::path("cut_off.qdv"), planner('b')});
    test::click(*c, "AddCurrent");
    c->groupOption()->click();
    test::click(*c, "Copy");
    test::click(*c, "SaveCsv");
    test::click(*c, "Export");
    c->select(0);
    test::click(*c, "MoveDown");
    test::click(*c, "Remove");
    c->movementOption()->click();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("compare.svg"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("compare.csv"))));
    ASSERT_EQ(dialogs.messages().size(), 2); // the plot's question, the cut file
    // Esc closes it, and the comparison goes with it.
    QTest::keyClick(c->list(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(window.compareWindow(), nullptr);

    EXPECT_TRUE(portfolio == before);
    EXPECT_EQ(portfolio.OverlayCount, 1);
    EXPECT_EQ(window.windowTitle(), caption);
    test::expectSameDrawing(window.surface()->drawing().ops(), drawn);
    EXPECT_EQ(window.surface()->image(), surface);
    EXPECT_EQ(window.surfaceLabel(3)->text(), QStringLiteral("1.00"));

    // Opened again, it starts empty.
    c = open();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->list()->count(), 0);
}

} // namespace
} // namespace qdv::explore
