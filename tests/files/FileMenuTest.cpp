// SPDX-License-Identifier: MIT
// Load Data and Save Data from the main window's menu through the real file
// selection dialog, and a whole analysis that is saved, loaded into a fresh
// start of the program, tabled and plotted.

#include "app/QDV.h"
#include "app/WorkingFolder.h"
#include "files/DataFile.h"
#include "files/FileFixtures.h"
#include "files/FileListWidgets.h"
#include "files/FileSelection.h"
#include "flow/AnalysisCommands.h"
#include "flow/QtAnalysisUi.h"
#include "output/Form3.h"
#include "output/Form7.h"
#include "output/OutputCommands.h"
#include "output/PlotSurfaceWidget.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "weighting/Form1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qdv::files {

using namespace app;
using namespace output;
using namespace weighting;

namespace {

using test::slide;
using test::typeRows;

// Just the start of a caption; the tests add the file or folder name in capitals and the closing
// bracket.
const QString Caption = QStringLiteral("Quadrivel V 1.01 for Windows - [");
const QString NoNameCaption = QStringLiteral("Quadrivel V 1.01 for Windows - [NO NAME]");

// The marker tells a missing file from an empty one, which CancelTouchesNothing and the wildcard
// test rely on when they check that files are left alone.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// A missing widget is recorded as a failure under its name, but the test isn't stopped and the
// null pointer is handed back.
template <typename T> T* child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    EXPECT_TRUE(c) << name.toStdString();
    return c;
}

QAction* menuItem(QDV& window, const char* name) {
    auto* action = window.findChild<QAction*>(QLatin1String(name));
    EXPECT_TRUE(action) << name;
    return action;
}

QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// Keys go to whatever has the focus, as they would for a user, and to the dialog itself when
// nothing has it.
QWidget* focusOr(QWidget& fallback) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &fallback;
}

// Types where the focus is (the name box when the dialog opens, its text
// selected) and presses Return, which is OK.
void typeAndOk(QDialog& d, const QString& text) {
    QTest::keyClicks(focusOr(d), text);
    // The focus is looked up again, as it may have moved while the text was typed.
    QTest::keyClick(focusOr(d), Qt::Key_Return);
}

// Windows up beside the main window.
int windowsLeft() {
    int n = 0;
    for (QWidget* w : test::visibleTopLevelWindows())
        if (!qobject_cast<QDV*>(w))
            ++n;
    return n;
}

// The working folder is a temporary one: the dialog opens there.
class FileMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        root = cleanFolder(folder.path());
        ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("Data")));
        // A caption the program doesn't produce, so a test can tell "left alone" from "set again
        // to the same text".
        window.setWindowTitle(QStringLiteral("before"));
    }

    // Runs a menu command with the dialog answered by `act`.
    void run(const char* item, test::ModalDriver::Action act) {
        // The script has to be armed before the command is triggered: the dialog is modal, so its
        // answers must come from inside the call that opens it.
        test::ModalDriver script;
        script.expect(QStringLiteral("Form5"), std::move(act));
        script.arm();
        menuItem(window, item)->trigger();
        // done() covers a dialog that failed to appear; the check after it covers what went wrong
        // while one was up.
        EXPECT_TRUE(script.done()) << script.seen().join(", ").toStdString();
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    }

    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files); }

    test::WorkingFolder folder;
    QString root;
    // Declared before the window, which works on this record by reference, so the record is there
    // first and is destroyed last. It starts full of leftovers so that fields a command should
    // leave alone can be checked.
    Portfolio portfolio = test::usedRecord();
    QDV window{portfolio};
    test::ScriptedDialogs dialogs;
};

// Covers the path by function key in both directions: the first OK on a full path merely opens its
// folder, the second one saves, and the load picks the same file from the lists.
TEST_F(FileMenuTest, SaveToATypedPathByF4ThenLoadItBackByF2FromTheLists) {
    test::fillExample(portfolio);
    const QString path = root + QStringLiteral("/Data/analysis.qdv");
    ASSERT_TRUE(test::showActive(window));

    // Filled in while the dialog is up and checked after it has closed, when its widgets may be
    // gone.
    QString focusAtStart, captionAfterFirstOk, nameAfterFirstOk, folderAfterFirstOk;
    {
        test::ModalDriver script;
        script.expect(QStringLiteral("Form5"), [&](QDialog& d) {
            focusAtStart = focusName();
            typeAndOk(d, path); // the path moves the lists; the name stays
            // Between the two OKs the caption shows the folder in capitals; the file name takes
            // its place once the save is through.
            captionAfterFirstOk = window.windowTitle();
            nameAfterFirstOk = child<QLineEdit>(d, QStringLiteral("Text1"))->text();
            folderAfterFirstOk = child<FolderListBox>(d, QStringLiteral("Dir1"))->path();
            QTest::keyClick(focusOr(d), Qt::Key_Return);
        });
        script.arm();
        QTest::keyClick(&window, Qt::Key_F4);
        EXPECT_TRUE(script.done()) << script.seen().join(", ").toStdString();
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    }
    EXPECT_EQ(focusAtStart, QStringLiteral("Text1"));
    EXPECT_EQ(captionAfterFirstOk, Caption + (root + QStringLiteral("/Data")).toUpper() + ']');
    EXPECT_EQ(nameAfterFirstOk, QStringLiteral("analysis.qdv"));
    EXPECT_EQ(folderAfterFirstOk, root + QStringLiteral("/Data"));
    // The file must equal the fixture byte for byte, so any change to how records are written
    // shows up here.
    EXPECT_EQ(contents(path), test::bytes("example.qdv"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt,
              QStringLiteral("Data successfully saved to:\r\n") + path);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("File update"));
    EXPECT_EQ(dialogs.messages()[0].style, 64);
    EXPECT_EQ(window.windowTitle(), Caption + QStringLiteral("ANALYSIS.QDV]"));
    EXPECT_EQ(portfolio.FilePath, path);
    EXPECT_EQ(QDir::currentPath(), root) << "the dialog leaves the working folder alone";

    // Wipes out the example in memory; otherwise a load that did nothing would pass the comparison
    // below.
    portfolio = test::usedRecord();
    window.setWindowTitle(QStringLiteral("before"));
    // The function key goes to the active window; a closed dialog need not
    // hand the activation back on every platform.
    ASSERT_TRUE(test::showActive(window));
    QStringList shownInData;
    {
        test::ModalDriver script;
        script.expect(QStringLiteral("Form5"), [&](QDialog& d) {
            // Opening Data moves the file list to that folder, which is why the names are read
            // after this click.
            test::clickEntry(child<FolderListBox>(d, QStringLiteral("Dir1")), "Data", true);
            auto* list = child<FileListBox>(d, QStringLiteral("Datei1"));
            shownInData = list->shownNames();
            test::clickEntry(list, QStringLiteral("analysis.qdv"));
            test::click(d, "Command1");
        });
        script.arm();
        QTest::keyClick(&window, Qt::Key_F2);
        EXPECT_TRUE(script.done()) << script.seen().join(", ").toStdString();
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    }
    EXPECT_EQ(shownInData, QStringList{QStringLiteral("analysis.qdv")});
    // The expected record starts from the same leftovers, so the test fails if the load misses one
    // of its fields and also if it touches one it should leave, such as the step flags or the
    // overlay count.
    Portfolio expected = test::usedRecord();
    test::fillExample(expected);
    expected.FilePath = path;
    expected.Cancelled = false;
    EXPECT_EQ(portfolio, expected);
    // The same message list has been in use since the save, so the load's message is the second
    // one.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[1].prompt,
              QStringLiteral("Data successfully loaded from:\r\n") + path +
                  QStringLiteral("\r\n\r\nCompany / Destination:  Example Ltd\r\n"
                                 "Number of Brands/SBUs/Markets:    2"));
    EXPECT_EQ(dialogs.messages()[1].title, QStringLiteral("File loaded"));
    EXPECT_EQ(dialogs.messages()[1].style, 64);
    EXPECT_EQ(window.windowTitle(), Caption + QStringLiteral("ANALYSIS.QDV]"));
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST_F(FileMenuTest, ANameTypedWithoutExtensionIsListedByLoadData) {
    test::fillExample(portfolio);
    // The name goes in without an extension; the file has to end in ".qdv", or the pattern of the
    // load dialog would not list it.
    run("SavePortf", [](QDialog& d) { typeAndOk(d, QStringLiteral("nordwind_2026")); });
    const QString saved = root + QStringLiteral("/nordwind_2026.qdv");
    EXPECT_EQ(filesIn(root), QStringList{QStringLiteral("nordwind_2026.qdv")});
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt,
              QStringLiteral("Data successfully saved to:\r\n") + saved);
    EXPECT_EQ(window.windowTitle(), Caption + QStringLiteral("NORDWIND_2026.QDV]"));

    // After a restart the planner finds it where Load Data looks.
    QStringList listed;
    run("LoadPortf", [&listed](QDialog& d) {
        auto* list = child<FileListBox>(d, QStringLiteral("Datei1"));
        // The folder is read on a worker thread, so the names are asked for once that has
        // finished.
        list->waitForReading();
        listed = list->shownNames();
        // Leaves the dialog by Cancel, as the listing is all that is of interest here.
        test::click(d, "Command2");
    });
    EXPECT_EQ(listed, QStringList{QStringLiteral("nordwind_2026.qdv")});
}

TEST_F(FileMenuTest, OkWithThePatternLeftInTheNameBoxFailsAndNamesNoFile) {
    test::fillExample(portfolio);
    // A file that matches the pattern must not be taken for it.
    ASSERT_TRUE(QFile(root + QStringLiteral("/old.qdv")).open(QIODevice::WriteOnly));
    struct Case {
        const char* item;
        const char* message;
    };
    // Saving and loading go through the same steps and differ in the first line of the message.
    for (const Case& c :
         {Case{"SavePortf", "Error writing data!"}, Case{"LoadPortf", "Error reading data!"}}) {
        SCOPED_TRACE(c.item);
        // A new script per case, so its messages and beeps are counted from zero.
        test::ScriptedDialogs answers;
        // Taken anew for each case, because the first one already changes the FilePath and
        // Cancelled fields.
        const Portfolio before = portfolio;
        QString captionAtClose;
        bool closedByOneOk = false;
        run(c.item, [&](QDialog& d) {
            QTest::keyClick(focusOr(d), Qt::Key_Return);
            // Unlike a typed folder, the untouched pattern closes the dialog at the first OK, and
            // the failure is reported afterwards.
            closedByOneOk = !d.isVisible();
            captionAtClose = window.windowTitle();
        });
        EXPECT_TRUE(closedByOneOk);
        EXPECT_EQ(captionAtClose, Caption + QStringLiteral("*.QDV]"));
        ASSERT_EQ(answers.messages().size(), 1);
        const QString& prompt = answers.messages()[0].prompt;
        // Only the first line and the word "wildcard" are fixed; the rest of the prompt is left
        // open.
        EXPECT_TRUE(prompt.startsWith(QString::fromLatin1(c.message) + QStringLiteral("\r\n")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("wildcard"))) << prompt.toStdString();
        EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Error!"));
        EXPECT_EQ(answers.messages()[0].style, 16);
        EXPECT_EQ(answers.beeps(), 1);
        // After the failure the caption names no file, while FilePath keeps the path with the
        // pattern in it.
        EXPECT_EQ(window.windowTitle(), NoNameCaption);
        EXPECT_EQ(portfolio.FilePath, root + QStringLiteral("/*.qdv"));
        // Nothing but FilePath and Cancelled may change, so a failed load must not clear or partly
        // fill the analysis.
        Portfolio expected = before;
        expected.FilePath = portfolio.FilePath;
        expected.Cancelled = false;
        EXPECT_EQ(portfolio, expected);
        EXPECT_EQ(filesIn(root), QStringList{QStringLiteral("old.qdv")});
        // old.qdv was created empty, so a save that took it for the pattern would have left
        // content in it.
        EXPECT_EQ(contents(root + QStringLiteral("/old.qdv")), QByteArray());
    }
}

TEST_F(FileMenuTest, CancelTouchesNothing) {
    const QString path = root + QStringLiteral("/kept.qdv");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The block around it closes the file, so the text is on disk before a command runs.
        file.write("the previous analysis");
    }
    for (const char* item : {"SavePortf", "LoadPortf"}) {
        for (const char* how : {"Cancel", "Esc"}) {
            SCOPED_TRACE(std::string(item) + " " + how);
            test::ScriptedDialogs answers;
            // Set up again for each way of leaving, since the cancelled command before has cleared
            // FilePath.
            portfolio = test::usedRecord();
            portfolio.FilePath = path; // from an earlier command
            run(item, [&](QDialog& d) {
                // An existing file is named first, so that saving over it or loading it by mistake
                // would be noticed.
                QTest::keyClicks(focusOr(d), QStringLiteral("kept.qdv"));
                if (QString::fromLatin1(how) == QLatin1String("Cancel"))
                    test::click(d, "Command2");
                else
                    QTest::keyClick(focusOr(d), Qt::Key_Escape);
            });
            // The cleared FilePath is the one visible change: usedRecord() already has Cancelled
            // set, and the line for it states the rule.
            Portfolio expected = test::usedRecord();
            expected.FilePath.clear();
            expected.Cancelled = true;
            EXPECT_EQ(portfolio, expected);
            EXPECT_TRUE(answers.messages().isEmpty());
            EXPECT_EQ(answers.beeps(), 0);
            EXPECT_EQ(window.windowTitle(), QStringLiteral("before"));
            EXPECT_EQ(contents(path), QByteArray("the previous analysis"));
            EXPECT_EQ(filesIn(root), QStringList{QStringLiteral("kept.qdv")});
        }
    }
}

// ------------------------------------------------------------ a whole run

QString labelText(QDialog& d, const char* name) {
    return child<QLabel>(d, QLatin1String(name))->text();
}

// One criteria group of two criteria rated per SBU and weighted by a
// single pairwise judgement in favour of the first criterion.
void group(test::ModalDriver& script, const QStringList& labels,
           const std::array<std::array<int, 2>, 2>& ratings, int judgement) {
    // The dialogs are queued in the order in which the program opens them: an opening one, the
    // labels, a rating dialog per criterion, and then the weighting and its result.
    script.expect("Form9", [](QDialog& d) { test::click(d, "Command1"); });
    // The labels are captured by value because the action runs long after this function has
    // returned.
    script.expect("Form4", [labels](QDialog& d) {
        typeRows(d, labels);
        test::click(d, "Command1");
    });
    // The outer index is the criterion and the inner one the SBU, so {{{4, 2}, {4, 4}}} rates
    // North 4 and South 2 on the first criterion, as fillExample() has it.
    for (const std::array<int, 2>& column : ratings) {
        script.expect("Form6", [column](QDialog& d) {
            slide(d, 0, column[0]);
            slide(d, 1, column[1]);
            test::click(d, "Command2");
        });
    }
    script.expect("Form11", [](QDialog& d) { test::click(d, "Command1"); });
    script.expect("Form1", [judgement](QDialog& d) {
        auto& f = static_cast<Form1&>(d);
        // A judgement of 3 leads to weights of 0.75 and 0.25 in the saved example, and a judgement
        // of 1 to 0.5 each.
        slide(d, 0, judgement);
        QTest::keyClick(f.slider(0), Qt::Key_Return); // runs the calculation
        test::click(d, "Command3");
    });
    script.expect("Form2", [](QDialog& d) { test::click(d, "Command1"); });
}

void startUp(QDV& window) {
    // The dialog comes up inside load(), so its answer is prepared beforehand.
    test::ModalDriver about;
    about.expect("Form8", [](QDialog& d) { test::click(d, "Befehl1"); });
    about.arm();
    window.load();
    EXPECT_TRUE(about.done());
}

struct Drawn {
    QList<std::array<double, 3>> circles;
    QStringList texts;
};

// Copies what is compared out of the surface, so the result outlives the window. Operations other
// than circles and texts are left out.
Drawn drawn(QDV& window) {
    Drawn d;
    for (const PlotOp& op : window.surface()->drawing().ops()) {
        if (op.kind == PlotOp::Kind::Circle)
            d.circles.append({op.x1, op.y1, op.x2});
        else if (op.kind == PlotOp::Kind::Text)
            d.texts.append(op.text);
    }
    return d;
}

// The results table of the menu, shown without modality: its four columns.
QStringList menuTable(QDV& window) {
    menuItem(window, "ResTab")->trigger();
    Form3* table = window.analysisCommands()->ui().modelessResults();
    EXPECT_TRUE(table && table->isVisible());
    QStringList columns;
    // Without a table an empty list goes back, after the failure has been recorded.
    if (!table)
        return columns;
    for (int c = 1; c <= 4; ++c)
        columns << table->column(c)->text();
    // Hidden again because it is modeless and would otherwise count among the windows left open at
    // the end.
    table->hide();
    return columns;
}

TEST(FileRoundTrip, AnalysisSavedLoadedIntoAFreshStartTablesAndPlotsAlike) {
    test::WorkingFolder folder;
    ASSERT_TRUE(folder.ok());
    const QString root = cleanFolder(folder.path());
    const QString path = root + QStringLiteral("/example.qdv");

    // These copies and the saved file are all that passes from the first run to the second; the
    // window and the record of the first run end with the block below.
    QStringList firstTable, firstResults;
    Drawn firstPlot;
    QByteArray firstRecord;
    {
        Portfolio p;
        QDV window(p);
        startUp(window);
        test::ScriptedDialogs boxes;
        // Input boxes are answered in the order queued: the company first, then the number of
        // SBUs.
        boxes.answerInput(QStringLiteral("Example Ltd"));
        boxes.answerInput(QStringLiteral("2"));
        test::ModalDriver script;
        script.expect("SBUs", [](QDialog& d) {
            typeRows(d, {QStringLiteral("North"), QStringLiteral("South")});
            test::click(d, "Befehl1");
        });
        // Ratings and judgements are those of fillExample(), which is what makes the comparison
        // with example.qdv possible later on.
        group(script, {QStringLiteral("Growth"), QStringLiteral("Size")}, {{{4, 2}, {4, 4}}}, 3);
        group(script, {QStringLiteral("Share"), QStringLiteral("Quality")}, {{{2, 4}, {4, 4}}}, 1);
        script.expect("Form10", [](QDialog& d) {
            slide(d, 0, 80);
            slide(d, 1, 40);
            test::click(d, "Command2");
        });
        // The results are read from the dialog at the end of the analysis, to be held against the
        // table opened from the menu.
        script.expect("Form3", [&](QDialog& d) {
            for (const char* name :
                 {"Bezeichnung1", "Bezeichnung2", "Bezeichnung3", "Bezeichnung4"})
                firstResults << labelText(d, name);
            test::click(d, "Command1");
        });
        // Belongs to the save triggered further down. One script covers both commands, so it is
        // armed once and checked after the second.
        script.expect("Form5", [](QDialog& d) { typeAndOk(d, QStringLiteral("example.qdv")); });
        script.arm();
        menuItem(window, "NewAnalysis")->trigger();
        EXPECT_EQ(p.IVDone, 1);
        menuItem(window, "SavePortf")->trigger();
        EXPECT_TRUE(script.done()) << script.seen().join(", ").toStdString();
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
        EXPECT_EQ(boxes.unexpected(), 0);
        ASSERT_FALSE(boxes.messages().isEmpty());
        EXPECT_EQ(boxes.messages().back().title, QStringLiteral("File update"));
        EXPECT_EQ(window.windowTitle(), Caption + QStringLiteral("EXAMPLE.QDV]"));

        firstTable = menuTable(window);
        // Queued before the plot command, which asks whether to overlay the graphics.
        boxes.answerMessage(ui::Answer::No);
        menuItem(window, "OldAnalysis")->trigger();
        firstPlot = drawn(window);
        firstRecord = files::encode(p).bytes;
    }
    // The analysis of the worked example gives the example file.
    EXPECT_EQ(contents(path), test::bytes("example.qdv"));
    EXPECT_EQ(firstResults, firstTable);
    EXPECT_EQ(firstPlot.circles.size(), 2);

    // A new record and window stand for a restart, so whatever the second half shows must come
    // from the file.
    Portfolio p;
    QDV window(p);
    startUp(window);
    test::ScriptedDialogs boxes;
    {
        test::ModalDriver script;
        script.expect("Form5", [](QDialog& d) {
            // No button is pressed in this dialog: activating the entry is enough to choose the
            // file and close it.
            test::clickEntry(child<FileListBox>(d, QStringLiteral("Datei1")),
                             QStringLiteral("example.qdv"), true);
        });
        script.arm();
        menuItem(window, "LoadPortf")->trigger();
        EXPECT_TRUE(script.done()) << script.seen().join(", ").toStdString();
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    }
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].title, QStringLiteral("File loaded"));
    EXPECT_EQ(window.windowTitle(), Caption + QStringLiteral("EXAMPLE.QDV]"));
    EXPECT_EQ(p.MADone, 0) << "a load sets no step flag";
    // Compared in encoded form, where the step flags, which a load doesn't set, play no part.
    EXPECT_EQ(files::encode(p).bytes, firstRecord);

    EXPECT_EQ(menuTable(window), firstTable);
    EXPECT_EQ(firstTable[0], QStringLiteral("North\nSouth"));

    // The loaded importance values are the starting positions of a new
    // entry, and the loaded scores go to its table.
    int starts[2] = {};
    QStringList reanalysed;
    {
        test::ModalDriver iv;
        iv.expect("Form10", [&](QDialog& d) {
            for (int row = 0; row < 2; ++row)
                starts[row] = child<QScrollBar>(d, QStringLiteral("HScroll1_%1").arg(row))->value();
            // Confirms without moving a bar; the importance values therefore stay as loaded and
            // the table has to come out the same.
            test::click(d, "Command2");
        });
        iv.expect("Form3", [&](QDialog& d) {
            for (const char* name :
                 {"Bezeichnung1", "Bezeichnung2", "Bezeichnung3", "Bezeichnung4"})
                reanalysed << labelText(d, name);
            test::click(d, "Command1");
        });
        iv.arm();
        menuItem(window, "IV")->trigger();
        EXPECT_TRUE(iv.done()) << iv.seen().join(", ").toStdString();
        EXPECT_TRUE(iv.failures().isEmpty()) << iv.failures().join(", ").toStdString();
    }
    EXPECT_EQ(starts[0], 80);
    EXPECT_EQ(starts[1], 40);
    // The scores in this table come from the file, as neither group has been entered in this run.
    EXPECT_EQ(reanalysed, firstTable);

    boxes.answerMessage(ui::Answer::No);
    menuItem(window, "OldAnalysis")->trigger();
    // One message came from the load and the other is the overlay question; entering the
    // importance values adds none.
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(boxes.messages()[1].prompt, QStringLiteral("Graphics overlay ?"));
    EXPECT_EQ(boxes.messages()[1].title, QStringLiteral("Question"));
    EXPECT_EQ(boxes.beeps(), 0);
    EXPECT_EQ(p.OverlayCount, 1);
    const Drawn plot = drawn(window);
    // Compared exactly, without a tolerance, so any digit lost in the file that moves a circle
    // would show.
    EXPECT_EQ(plot.circles, firstPlot.circles);
    EXPECT_EQ(plot.texts, firstPlot.texts);
    EXPECT_TRUE(plot.texts.contains(QStringLiteral("North")));
    EXPECT_EQ(window.outputCommands()->legend()->rowText(1), QStringLiteral("Example Ltd"));
    // Every dialog and the hidden table must be off the screen, which leaves the main window
    // alone.
    EXPECT_EQ(windowsLeft(), 0);
}

} // namespace
} // namespace qdv::files
