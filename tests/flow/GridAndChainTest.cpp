// SPDX-License-Identifier: MIT
// The worked example changed twice from the main window's menu, once through
// Reanalyze's dialogs and once through "&Edit Ratings...", with the same
// values: Save Data writes the same bytes either way.

#include "app/QDV.h"
#include "explore/RatingsWindow.h"
#include "files/FileCommands.h"
#include "files/FileFixtures.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "weighting/Form1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qdv::flow {

using namespace app;
using namespace explore;
using namespace weighting;

namespace {

using test::click;
using test::slide;

// The changes, made either way: North's Growth 4 -> 3; Market
// Attractiveness weighted directly, 0.60 and 0.40; South's Share 4 -> 5;
// Competitive Position compared with Quality three times as important as
// Share; South's importance 40 -> 60.

void loadExample(QDV& window, test::ScriptedDialogs& boxes) {
    window.fileCommands()->setFileChooser(
        [](Portfolio& p) { p.FilePath = test::path("example.qdv"); });
    boxes.answerMessage(ui::Answer::Ok); // "File loaded"
    window.loadData();
}

QByteArray saveTo(QDV& window, test::ScriptedDialogs& boxes, const QString& path) {
    window.fileCommands()->setFileChooser([path](Portfolio& p) { p.FilePath = path; });
    boxes.answerMessage(ui::Answer::Ok); // "File update"
    window.saveData();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("not saved");
}

void trigger(QDV& window, const char* item) {
    auto* action = window.findChild<QAction*>(QLatin1String(item));
    ASSERT_TRUE(action) << item;
    action->trigger();
}

// Quality three times as important as Share, calculated and accepted; the
// two "Report" boxes of the calculation are answered.
void compareQualityOverShare(test::ModalDriver& script, test::ScriptedDialogs& boxes) {
    boxes.answerMessage(ui::Answer::Ok);
    boxes.answerMessage(ui::Answer::Ok);
    script.expect("Form1", [](QDialog& d) {
        static_cast<Form1&>(d).second(0)->setChecked(true);
        slide(d, 0, 3);
        click(d, "Command2");
        click(d, "Command3");
    });
}

QByteArray throughTheChain(const QString& path) {
    test::ScriptedDialogs boxes;
    Portfolio p;
    QDV window(p);
    loadExample(window, boxes);
    test::ModalDriver script;
    script.expect("Form9", [](QDialog& d) { click(d, "Command1"); })
        .expect("Form4", [](QDialog& d) { click(d, "Command1"); })
        .expect("Form6",
                [](QDialog& d) {
                    slide(d, 0, 3);
                    click(d, "Command2");
                })
        .expect("Form6", [](QDialog& d) { click(d, "Command2"); })
        .expect("Form11", [](QDialog& d) { click(d, "Command2"); })
        .expect("Form12",
                [](QDialog& d) {
                    d.findChild<QScrollBar*>(QStringLiteral("HScroll1_0"))->setValue(60);
                    d.findChild<QScrollBar*>(QStringLiteral("HScroll1_1"))->setValue(40);
                    click(d, "Command2");
                })
        .expect("Form2", [](QDialog& d) { click(d, "Command1"); });
    script.arm();
    trigger(window, "MA");
    EXPECT_TRUE(script.done()) << script.report();

    test::ModalDriver cp;
    cp.expect("Form9", [](QDialog& d) { click(d, "Command1"); })
        .expect("Form4", [](QDialog& d) { click(d, "Command1"); })
        .expect("Form6",
                [](QDialog& d) {
                    slide(d, 1, 5);
                    click(d, "Command2");
                })
        .expect("Form6", [](QDialog& d) { click(d, "Command2"); })
        .expect("Form11", [](QDialog& d) { click(d, "Command1"); });
    compareQualityOverShare(cp, boxes);
    cp.expect("Form2", [](QDialog& d) { click(d, "Command1"); }).expect("Form3", [](QDialog& d) {
        click(d, "Command1");
    });
    cp.arm();
    trigger(window, "CP");
    EXPECT_TRUE(cp.done()) << cp.report();

    test::ModalDriver iv;
    iv.expect("Form10", [](QDialog& d) {
          slide(d, 1, 60);
          click(d, "Command2");
      }).expect("Form3", [](QDialog& d) { click(d, "Command1"); });
    iv.arm();
    trigger(window, "IV");
    EXPECT_TRUE(iv.done()) << iv.report();

    const QByteArray saved = saveTo(window, boxes, path);
    EXPECT_EQ(boxes.unexpected(), 0);
    return saved;
}

QByteArray throughTheGrid(const QString& path) {
    test::ScriptedDialogs boxes;
    Portfolio p;
    QDV window(p);
    loadExample(window, boxes);
    trigger(window, "EditRatings");
    RatingsWindow* grid = window.ratingsWindow();
    EXPECT_TRUE(grid);
    if (!grid)
        return {};
    grid->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(grid));
    QTableView* view = grid->view();
    // By keyboard, as a planner types: the value, then Enter.
    const auto typeAt = [&](int row, int column, const QString& text) {
        view->setCurrentIndex(grid->grid().index(row, column));
        view->setFocus();
        // Each key to the focus: the first opens the cell's editor.
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    typeAt(0, 0, QStringLiteral("3"));
    grid->method(Group::MA)->setFocus();
    QTest::keyClick(grid->method(Group::MA), Qt::Key_Up); // Direct Input
    typeAt(2, 0, QStringLiteral("0.6"));
    typeAt(2, 1, QStringLiteral("0.4"));
    typeAt(1, 2, QStringLiteral("5"));
    test::ModalDriver script;
    compareQualityOverShare(script, boxes);
    script.arm();
    grid->pairwiseButton(Group::CP)->click();
    EXPECT_TRUE(script.done()) << script.report();
    // The offscreen platform gives no window back its activation.
    grid->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(grid));
    typeAt(1, 4, QStringLiteral("60"));
    EXPECT_EQ(grid->line()->text(), QStringLiteral("Type a value, or paste a block copied from "
                                                   "a spreadsheet (Ctrl+V)."))
        << "nothing was refused";
    boxes.answerMessage(ui::Answer::No); // "Graphics overlay ?"
    grid->okButton()->click();

    const QByteArray saved = saveTo(window, boxes, path);
    EXPECT_EQ(boxes.unexpected(), 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    return saved;
}

TEST(GridAndChain, TheSameChangesEitherWaySaveTheSameFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray chain = throughTheChain(dir.filePath(QStringLiteral("chain.qdv")));
    const QByteArray grid = throughTheGrid(dir.filePath(QStringLiteral("grid.qdv")));
    EXPECT_EQ(grid, chain);
    // The lines that change, worked by hand: the MA weights and ratings, the
    // CP judgement 1/3 (written as 3) and the weights 1/4, 3/4 it gives.
    const QList<QByteArray> lines = grid.split('\n');
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[11], QByteArray(".6,.4\r"));
    EXPECT_EQ(lines[12], QByteArray("3,2\r"));
    EXPECT_EQ(lines[14], QByteArray("#FALSE#\r"));
    EXPECT_EQ(lines[15], QByteArray("3\r"));
    EXPECT_EQ(lines[16], QByteArray(".25,.75\r"));
    EXPECT_EQ(lines[17], QByteArray("2,5\r"));
    EXPECT_TRUE(lines[20].startsWith("2,\"South\",60,1,.8")) << lines[20].toStdString();
}

} // namespace
} // namespace qdv::flow
