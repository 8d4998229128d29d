// SPDX-License-Identifier: MIT
#include "app/AnzDat.h"
#include "app/EveryWindow.h"
#include "app/Form8.h"
#include "app/QDV.h"
#include "app/WorkingFolder.h"
#include "model/Portfolio.h"
#include "output/PlotSurfaceWidget.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace qdv::app {
namespace {

// Presses "&Okee Dokee" of the About box shown by load().
void loadPastAboutBox(QDV& window) {
    // arm() comes before load() because the About box is up while load() runs: the click has to be
    // waiting before the box appears, as no line after load() could still reach it.
    test::ModalDriver handler;
    handler.expect<Form8>([](Form8* box) {
        if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("Befehl1")))
            ok->click();
    });
    handler.arm();
    window.load();
}

// Every test gets a fresh record of its own. The windows under test work on this same object, so a
// test can change a field behind a window's back and read what a command left in it. The windows
// are locals of the test body and are gone before the record is destroyed.
class Shell : public ::testing::Test {
protected:
    Portfolio portfolio;
};

TEST_F(Shell, StartUpShowsTheAboutBoxFirstThenTheCentredWindowWithTheCross) {
    // These three values differ from the start values, so the checks after load() can tell a real
    // reset from fields nobody touched: OverlayCount has to go from 4 to 0, pair 3 from 7 to 1 and
    // direction 10 from 0 to 1.
    portfolio.OverlayCount = 4;
    portfolio.MAPair(3) = Value::number(7);
    portfolio.CPDir(10) = Value::number(0);
    QDV window(portfolio);
    // Whatever the surface held before is cleared.
    window.surface()->line(0, 1500, 9600, 1500);

    // Each flag starts as the opposite of what is expected below. If the handler never runs, the
    // expectations fail instead of passing on untouched values.
    bool mainVisible = true, aboutAlone = false, okDefault = false, escClosed = true,
         closeClosed = true;
    QString caption, product, version;
    test::ModalDriver handler;
    // Everything worth checking is copied out while the box is up, and the expectations follow
    // after load(). The captures are by reference, which holds because the handler runs inside
    // load(), while these locals exist.
    handler.expect<Form8>([&](Form8* box) {
        mainVisible = window.isVisible();
        // One visible top-level widget in the whole application, and the box itself visible,
        // together mean that the box is the only window on screen.
        aboutAlone = test::visibleTopLevels() == 1 && box->isVisible();
        caption = box->windowTitle();
        if (auto* l = box->findChild<QLabel*>(QStringLiteral("Bezeichnung1")))
            product = l->text();
        if (auto* l = box->findChild<QLabel*>(QStringLiteral("Label1")))
            version = l->text();
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("Befehl1"));
        okDefault = ok && ok->isDefault() && ok->text() == QStringLiteral("&Okee Dokee");
        // Escape and close() are tried before Enter, and both have to leave the box up. If either
        // ended it, the Enter press below would prove nothing about the default button.
        QTest::keyClick(box, Qt::Key_Escape);
        escClosed = !box->isVisible();
        box->close();
        closeClosed = !box->isVisible();
        // Enter presses the default button.
        QTest::keyClick(box, Qt::Key_Return);
    });
    handler.arm();
    window.load();

    EXPECT_TRUE(handler.done());
    EXPECT_FALSE(handler.leftOpen()) << "Enter did not press \"&Okee Dokee\"";
    EXPECT_FALSE(mainVisible);
    EXPECT_TRUE(aboutAlone);
    EXPECT_EQ(caption, QStringLiteral("About this program ..."));
    EXPECT_EQ(product, QStringLiteral("Quadrivel"));
    EXPECT_EQ(version, QStringLiteral("for Windows V. 1.1"));
    EXPECT_TRUE(okDefault);
    EXPECT_FALSE(escClosed);
    EXPECT_FALSE(closeClosed);

    // Start values of the record.
    EXPECT_EQ(portfolio.OverlayCount, 0);
    EXPECT_EQ(portfolio.CrLf, QStringLiteral("\r\n"));
    // Pairs are counted from 1 and MaxPairs is itself a valid index, hence the inclusive bound.
    for (int k = 1; k <= MaxPairs; ++k) {
        EXPECT_EQ(portfolio.MAPair(k), Value::number(1));
        EXPECT_EQ(portfolio.MADir(k), Value::number(1));
        EXPECT_EQ(portfolio.CPPair(k), Value::number(1));
        EXPECT_EQ(portfolio.CPDir(k), Value::number(1));
    }

    window.show();
    // The frame is only dependable once the window system has really shown the window, so the
    // position is read after the exposure. The tolerance of 2 pixels leaves room for integer
    // rounding in the two centres.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->geometry();
    EXPECT_NEAR(window.frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(window.frameGeometry().center().y(), screen.center().y(), 2);

    // The cross at W/2 and H/2 of the outer size, 9600 x 6630 twips.
    EXPECT_EQ(window.outerWidthTwips(), 9600);
    EXPECT_EQ(window.outerHeightTwips(), 6630);
    // At 15 twips to the pixel, 9600 x 6630 twips are 640 x 442 pixels. Half of each gives the
    // vertical line at x = 320 and the horizontal line at y = 221, the coordinates used below.
    const QImage& image = window.surface()->image();
    const QColor black(Qt::black);
    // Rows 0 and 441 are the first and last of the 442 rows and 221 is the crossing, so the line
    // has to run the full height without a gap there. The columns 0 to 639 below do the same for
    // the width.
    for (int y : {0, 50, 221, 300, 441})
        EXPECT_EQ(image.pixelColor(320, y), black) << "vertical line at y " << y;
    for (int x : {0, 100, 320, 500, 639})
        EXPECT_EQ(image.pixelColor(x, 221), black) << "horizontal line at x " << x;
    // (319, 100) and (100, 222) lie one pixel beside the lines and so bound their thickness on
    // that side. The points in row 100 lie where the line drawn before load() was: 1500 twips / 15
    // = 100.
    for (QPoint p : {QPoint(100, 100), QPoint(319, 100), QPoint(100, 222), QPoint(500, 400),
                     QPoint(50, 100), QPoint(500, 100)})
        EXPECT_NE(image.pixelColor(p), black) << p.x() << "," << p.y();
    // What is drawn stays on screen across repaints.
    window.surface()->update();
    // update() only queues a paint event; it is delivered here.
    QApplication::processEvents();
    // grab() renders the widget through its paint code, so this checks what the user sees and not
    // just the image kept behind it.
    const QImage shown = window.surface()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(320, 100), black);
    EXPECT_EQ(shown.pixelColor(100, 221), black);
    EXPECT_NE(shown.pixelColor(100, 100), black);
    window.hide();
}

TEST_F(Shell, MainWindowDesign) {
    QDV window(portfolio);
    EXPECT_EQ(window.objectName(), QStringLiteral("QDV"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.1 for Windows"));
    EXPECT_EQ(window.size(), QSize(640, 442));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    // A missing close button does not stop close requests from the window manager; the Quit tests
    // below cover those.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowIcon().isNull());

    // The number serves twice: as the argument of surfaceLabel() and as the suffix of the object
    // name, so number 3 has to yield the label named "Bezeichnung3".
    struct Mark {
        int number;
        QString text;
        QPoint pos;
        double points;
    };
    const Mark marks[] = {
        {1, QStringLiteral("?"), {16, 8}, 24},       {2, QStringLiteral("$"), {608, 392}, 24},
        {3, QStringLiteral("0.0"), {344, 8}, 8.25},  {4, QStringLiteral(" 0.0"), {595, 248}, 8.25},
        {5, QStringLiteral("0.0"), {24, 248}, 8.25}, {6, QStringLiteral("0.0"), {344, 408}, 8.25},
    };
    for (const Mark& m : marks) {
        QLabel* label = window.surfaceLabel(m.number);
        ASSERT_TRUE(label) << m.number;
        EXPECT_EQ(label->objectName(), QStringLiteral("Bezeichnung") + QString::number(m.number));
        EXPECT_EQ(label->text(), m.text) << m.number;
        EXPECT_EQ(label->pos(), m.pos) << m.number;
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), m.points) << m.number;
        EXPECT_TRUE(label->font().bold()) << m.number;
    }
    // The first element spells out std::pair, which fixes the type of the list; the second is
    // converted to it.
    for (auto [name, pos] : {std::pair{"Bild1", QPoint(592, 8)}, {"Bild2", QPoint(8, 392)}}) {
        auto* picture = window.findChild<QLabel*>(QLatin1String(name));
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->geometry(), QRect(pos, QSize(32, 32))) << name;
        EXPECT_FALSE(picture->pixmap().isNull()) << name;
    }
}

TEST_F(Shell, AboutBoxDesign) {
    // The box is built on its own and never shown, so its design can be read without a modal
    // driver.
    Form8 box;
    EXPECT_EQ(box.size(), QSize(502, 326)); // 7530 x 4890 twips
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    struct Label {
        const char* name;
        QPoint pos;
        double points;
    };
    const Label labels[] = {
        {"Bezeichnung1", {104, 24}, 18},    {"Label1", {104, 56}, 18},
        {"Bezeichnung2", {104, 96}, 8.25},  {"Label3", {104, 112}, 8.25},
        {"Bezeichnung3", {104, 128}, 8.25}, {"Label2", {104, 208}, 13.5},
    };
    // The names are looked up as object names among all descendants. A missing label ends the test
    // at the assertion, since the lines after it dereference the pointer.
    for (const Label& l : labels) {
        auto* label = box.findChild<QLabel*>(QLatin1String(l.name));
        ASSERT_TRUE(label) << l.name;
        EXPECT_EQ(label->pos(), l.pos) << l.name;
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), l.points) << l.name;
        EXPECT_TRUE(label->font().bold()) << l.name;
        EXPECT_FALSE(label->text().isEmpty()) << l.name;
    }
    auto* picture = box.findChild<QLabel*>(QStringLiteral("Picture1"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->geometry(), QRect(320, 152, 137, 121));
    for (const char* name : {"Image1", "Image2", "Image3"}) {
        auto* image = box.findChild<QLabel*>(QLatin1String(name));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->pixmap().size(), QSize(32, 32)) << name;
    }
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("Befehl1"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->geometry(), QRect(160, 280, 193, 33));
}

TEST_F(Shell, MenuTable) {
    struct Item {
        QString name; // "-" + name for a separator, ">" + name for a submenu
        QString caption;
        QKeySequence shortcut;
        // Enabled at all times; an added item may wait for an analysis.
        bool always = true;
    };
    // A submenu gets an entry of its own in the table, beside the ">" item that opens it. "Re" is
    // therefore checked twice: as an item of "PortfolioOpt" and for its own contents.
    struct Menu {
        QString name;
        QString title;
        QList<Item> items;
    };
    // An empty shortcut is a claim too: it is compared with the action's shortcut, so a key added
    // to such an item fails the test until the table lists it.
    const QList<Menu> table = {
        {"ProgramPortfolio",
         "&File",
         {{"LoadPortf", "&Load Data", Qt::Key_F2},
          {"SavePortf", "&Save Data", Qt::Key_F4},
          {"-line2", "", {}},
          {"exitPortfolio", "&Quit", {}}}},
        {"PortfolioOpt",
         "&Analysis",
         {{"NewAnalysis", "&New Analysis", Qt::Key_F5},
          {">Re", "&Reanalyze...", {}},
          {"-d2", "", {}},
          {"ResTab", "Results &Table", {}},
          {"EditRatings", "&Edit Ratings...", {}, false}}},
        {"Re",
         "&Reanalyze...",
         {{"MA", "&Market Attractiveness", {}},
          {"CP", "&Competitive Position", {}},
          {"IV", "&Importance Values", {}}}},
        {"MP",
         "&Plot",
         {{"OldAnalysis", "&Plot", {}},
          {"Legend", "&Show Legend", {}},
          {"Sensitivity", "Se&nsitivity...", {}},
          {"Compare", "&Compare Analyses...", {}},
          {"ExportPlot", "&Export Plot...", {}},
          {"ExportReport", "Export &Report...", {}}}},
        {"Drucke",
         "&Print",
         {{"DruckDaten", "&Results Table", {}},
          {"DruckGraph", "&Plot (NOT for Postscript printers)", {}}}},
        {"Infor", "&Help", {{"Hilfe", "&Help", {}}, {"Info", "&About ...", {}}}},
    };

    QDV window(portfolio);
    QStringList barMenus;
    // An entry that opens a menu is known by the name of its QMenu, and a plain command by the
    // name of its action. Submenus such as "Re" hang below an entry and do not show up here.
    for (QAction* a : window.menuBar()->actions())
        barMenus << (a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(barMenus, (QStringList{"ProgramPortfolio", "PortfolioOpt", "MP", "Drucke", "Infor"}));

    for (const Menu& m : table) {
        auto* menu = window.findChild<QMenu*>(m.name);
        ASSERT_TRUE(menu) << m.name.toStdString();
        EXPECT_EQ(menu->title(), m.title) << m.name.toStdString();
        const QList<QAction*> actions = menu->actions();
        // The loop below indexes both lists with the same i, so a difference in length has to stop
        // the test first.
        ASSERT_EQ(actions.size(), m.items.size()) << m.name.toStdString();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const Item& item = m.items[i];
            QAction* a = actions[i];
            const std::string where = (m.name + "/" + item.name).toStdString();
            QString name = item.name;
            // The marker is read before it is cut off: ">Re" sets submenu and leaves "Re", which
            // the action's object name has to match. The menu it opens bears the same name, and
            // findChild() tells the two apart by type.
            const bool separator = name.startsWith('-'), submenu = name.startsWith('>');
            if (separator || submenu)
                name.remove(0, 1);
            EXPECT_EQ(a->objectName(), name) << where;
            EXPECT_EQ(a->isSeparator(), separator) << where;
            EXPECT_EQ(a->menu() != nullptr, submenu) << where;
            // Separators have neither caption nor command, so their text, shortcut and enabled
            // state are left out.
            if (!separator) {
                EXPECT_EQ(a->text(), item.caption) << where;
                EXPECT_EQ(a->shortcut(), item.shortcut) << where;
                // The record is empty: the grid has nothing to show yet.
                EXPECT_EQ(a->isEnabled(), item.always) << where;
            }
        }
    }
}

// The letter after a caption's '&' ("&&" is an ampersand shown), lower case;
// none without one.
QChar mnemonicOf(const QString& text) {
    // Continuing at at + 2 steps over both halves of "&&". In "A && &B" the search finds index 2,
    // sees another '&' at 3, goes on from 4, finds 5 and returns 'b'. A lone '&' at the very end
    // has no letter after it and ends the loop.
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < text.size();
         at = text.indexOf(QLatin1Char('&'), at + 2)) {
        if (text.at(at + 1) != QLatin1Char('&'))
            return text.at(at + 1).toLower();
    }
    return QChar();
}

// Walks up the parents, starting above w itself, so a scroll area passed in counts only if it lies
// within another one. A table's corner button is caught because the table view is among its
// ancestors.
bool partOfAView(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// Within a menu, each item's mnemonic reaches that item alone: Alt+P, S
// opens the legend however many items the menu gains. (The menu bar's own
// "&Plot" and "&Print" are designed to share their letter.) So does each
// control of every added window (everyAddedWindow): there Alt+C presses one
// button, not whichever of several takes the focus first.
TEST_F(Shell, EachMenuGivesEveryItemAMnemonicOfItsOwn) {
    QDV window(portfolio);
    // findChildren() searches recursively, so submenus are included. The assertion after it keeps
    // the test from passing on an empty list.
    const QList<QMenu*> menus = window.findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    for (QMenu* menu : menus) {
        if (menu->objectName().isEmpty())
            continue; // the menu bar's own overflow menu
        // The map starts empty for each menu: two menus may use the same letter, two items of one
        // menu may not. It keeps the caption beside the letter so that a failure can name both
        // items.
        QMap<QChar, QString> taken;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QString text = a->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            ASSERT_GE(amp, 0) << text.toStdString() << " has no mnemonic";
            // Lower case on both sides makes "&Plot" and a caption with "&p" collide, as they do
            // on the keyboard.
            const QChar key = text.at(amp + 1).toLower();
            EXPECT_FALSE(taken.contains(key))
                << menu->title().toStdString() << ": " << text.toStdString() << " and "
                << taken.value(key).toStdString() << " share " << QString(key).toStdString();
            taken.insert(key, text);
        }
    }

    for (const test::Window& added : test::everyAddedWindow(portfolio, window)) {
        SCOPED_TRACE(added.name);
        // make() hands over a new widget that the test owns; it is destroyed at the end of each
        // round, before the next window is built.
        std::unique_ptr<QWidget> w(added.make());
        // Buttons and labels share this one map, so a label that leads to a field cannot take the
        // letter of a button.
        QMap<QChar, QString> taken;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            // An option named by a criterion shows the planner's text, and
            // a table's corner button belongs to the table.
            if (b->objectName().contains(QLatin1String("Sweep_")) || partOfAView(b))
                continue;
            const QChar key = mnemonicOf(b->text());
            // A button without a mnemonic is reported and skipped, so the remaining buttons of the
            // window are still checked in the same run.
            EXPECT_FALSE(key.isNull()) << b->objectName().toStdString() << " has no mnemonic";
            if (key.isNull())
                continue;
            EXPECT_FALSE(taken.contains(key))
                << b->text().toStdString() << " and " << taken.value(key).toStdString() << " share "
                << QString(key).toStdString();
            taken.insert(key, b->text());
        }
        // A label's mnemonic moves the focus to its buddy: it too is the
        // window's own.
        for (QLabel* l : w->findChildren<QLabel*>()) {
            const QChar key = mnemonicOf(l->text());
            // A label without a buddy moves no focus, so it may go without a letter and claims
            // none.
            if (key.isNull() || !l->buddy())
                continue;
            EXPECT_FALSE(taken.contains(key))
                << l->text().toStdString() << " and " << taken.value(key).toStdString() << " share "
                << QString(key).toStdString();
            taken.insert(key, l->text());
        }
        // Guards against a window whose controls were not found, where the loops above would pass
        // without checking anything. The count is of distinct letters, since a repeated one
        // replaces its entry.
        EXPECT_GE(taken.size(), 4);
    }
}

TEST_F(Shell, FunctionKeysWorkFromAnywhereInTheMainWindow) {
    test::ScriptedDialogs dialogs;
    QDV window(portfolio);
    window.show();
    window.activateWindow();
    // Qt delivers shortcuts only to the active window, so being shown is not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (auto [key, name] : {std::pair{Qt::Key_F2, "LoadPortf"},
                             {Qt::Key_F4, "SavePortf"},
                             {Qt::Key_F5, "NewAnalysis"}}) {
        auto* action = window.findChild<QAction*>(QLatin1String(name));
        ASSERT_TRUE(action) << name;
        // Only whether the key reaches the command; the command itself is not run.
        QObject::disconnect(action, &QAction::triggered, &window, nullptr);
        // The spy is a receiver of its own, attached after the window's connections are cut, so it
        // still counts each trigger.
        QSignalSpy spy(action, &QAction::triggered);
        for (QWidget* target : {static_cast<QWidget*>(&window), window.plotArea(),
                                static_cast<QWidget*>(window.surface()),
                                static_cast<QWidget*>(window.surfaceLabel(3))}) {
            QTest::keyClick(target, key);
        }
        // One press on each of the four targets. Fewer means that a widget swallowed the key, more
        // that one press fired the command twice.
        EXPECT_EQ(spy.count(), 4) << name;
    }
    window.hide();
}

TEST_F(Shell, QuitAnsweredNoChangesNothing) {
    // Declared before the window, so it outlives it. The answer to a question has to be set before
    // the action is triggered, because the question is asked and answered within trigger().
    test::ScriptedDialogs dialogs;
    QDV window(portfolio);
    window.show();
    // A recognizable value: it has to be still 3 after the refusal, which shows that the question
    // alone clears nothing.
    portfolio.SbuCount = 3;
    QSignalSpy quits(&window, &QDV::quitConfirmed);
    dialogs.answerMessage(ui::Answer::No);
    window.findChild<QAction*>(QStringLiteral("exitPortfolio"))->trigger();

    EXPECT_EQ(dialogs.beeps(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).prompt, QStringLiteral("Are you sure?"));
    EXPECT_EQ(dialogs.messages().at(0).style, 36);
    EXPECT_EQ(dialogs.messages().at(0).title, QStringLiteral("Quit QDV?"));
    EXPECT_EQ(quits.count(), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(portfolio.SbuCount, 3);

    // A close request from the window manager asks the same question.
    dialogs.answerMessage(ui::Answer::No);
    // QWidget::close() returns false when the window refuses the close event.
    EXPECT_FALSE(window.close());
    // The list keeps growing over the test: one message from the menu and one from the close
    // request.
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(window.isVisible());
    // hide() sends no close event, so the test can end without the question being asked a third
    // time.
    window.hide();
}

TEST_F(Shell, QuitAnsweredYesClosesTheWindow) {
    // Both ways out have to behave alike. Dialogs, window and spy are built anew for each round,
    // so the counts start from zero.
    for (bool byWindowManager : {false, true}) {
        test::ScriptedDialogs dialogs;
        QDV window(portfolio);
        window.show();
        QSignalSpy quits(&window, &QDV::quitConfirmed);
        dialogs.answerMessage(ui::Answer::Yes);
        if (byWindowManager)
            EXPECT_TRUE(window.close());
        else
            window.findChild<QAction*>(QStringLiteral("exitPortfolio"))->trigger();
        EXPECT_EQ(dialogs.beeps(), 1) << byWindowManager;
        EXPECT_EQ(dialogs.messages().size(), 1) << byWindowManager;
        // Exactly one, also by the menu: closing the window as part of Quit must not ask or
        // confirm a second time.
        EXPECT_EQ(quits.count(), 1) << byWindowManager;
        EXPECT_FALSE(window.isVisible()) << byWindowManager;
    }
}

TEST_F(Shell, QuitAnsweredYesEndsTheWindowsBesideTheMainWindow) {
    // The results table shown without modality refuses close requests; it
    // must not keep the program alive after Quit.
    test::ScriptedDialogs dialogs;
    QDV window(portfolio);
    window.show();
    window.findChild<QAction*>(QStringLiteral("ResTab"))->trigger();
    int tables = 0;
    // The results table is looked for among all top-level widgets of the application, by object
    // name, and counts only if it is visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("Form3") && w->isVisible())
            ++tables;
    // A precondition: without an open table the rest of the test would show nothing.
    ASSERT_EQ(tables, 1);

    dialogs.answerMessage(ui::Answer::Yes);
    window.findChild<QAction*>(QStringLiteral("exitPortfolio"))->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(test::visibleTopLevels(), 0);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(Shell, QuitAnsweredYesEndsTheEventLoopWithTheResultsTableOpen) {
    test::ScriptedDialogs dialogs;
    QDV window(portfolio);
    // As the program's main() sets it up.
    QObject::connect(&window, &QDV::quitConfirmed, qApp, &QApplication::quit);
    // Without this, Qt could end the loop by itself when the last window closes. Now only
    // quitConfirmed or the time limit below can end it. The setting belongs to the whole
    // application, so it is put back after exec().
    QApplication::setQuitOnLastWindowClosed(false);
    window.show();
    dialogs.answerMessage(ui::Answer::Yes);
    window.findChild<QAction*>(QStringLiteral("ResTab"))->trigger();
    // Quit has to be triggered from within the running loop: quit() called before exec() would
    // have no effect.
    QTimer::singleShot(50, &window, [&window] {
        window.findChild<QAction*>(QStringLiteral("exitPortfolio"))->trigger();
    });
    // The time limit: if Quit does not end the loop, this does after 3 seconds, and the code 99
    // instead of 0 makes the test fail rather than hang.
    QTimer::singleShot(3000, qApp, [] { QCoreApplication::exit(99); });
    const int exitCode = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(true);
    EXPECT_EQ(exitCode, 0) << "the program did not end";
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(Shell, PlotWithoutDataRefusesAndDrawsNothing) {
    test::ScriptedDialogs dialogs;
    QDV window(portfolio);
    loadPastAboutBox(window);
    portfolio.Cancelled = true;
    // Taken after load(), which itself clears and draws on the surface. The deep copy stays as it
    // is whatever is drawn later.
    const QImage before = window.surface()->image().copy();
    window.findChild<QAction*>(QStringLiteral("OldAnalysis"))->trigger();

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).prompt, QStringLiteral("Data not yet loaded/entered."));
    EXPECT_EQ(dialogs.messages().at(0).style, 16);
    EXPECT_EQ(dialogs.messages().at(0).title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_EQ(window.surface()->image(), before);
    EXPECT_EQ(portfolio.OverlayCount, 0);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(Shell, HelpMenuShowsHelpWindowAndAboutBoxModally) {
    test::ScriptedDialogs dialogs;
    QDV window(portfolio);
    window.show();
    QString helpCaption, helpText;
    {
        test::WorkingFolder folder;
        ASSERT_TRUE(folder.ok());
        // The name is relative, so the help file lands in the working folder, and it has to be
        // complete and closed before the Help command looks for it.
        QFile file(QStringLiteral("QdvHlp.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Quadrivel help\r\n");
        file.close();
        // Set to true so that the false expected afterwards can only come from the command. It is
        // set again before "Info", because "Hilfe" has already cleared it.
        portfolio.Cancelled = true;
        test::ModalDriver handler;
        handler.expect<AnzDat>([&](AnzDat* w) {
            helpCaption = w->windowTitle();
            helpText = w->text()->toPlainText();
            w->findChild<QAction*>(QStringLiteral("Ende"))->trigger();
        });
        handler.arm();
        window.findChild<QAction*>(QStringLiteral("Hilfe"))->trigger();
        EXPECT_TRUE(handler.done());
        EXPECT_FALSE(handler.leftOpen());
    }
    EXPECT_FALSE(portfolio.Cancelled);
    EXPECT_EQ(helpCaption, QStringLiteral("Help !"));
    // The line "Quadrivel help\r\n" of the file is shown with three spaces in front, and its line
    // end reads back as a single "\n".
    EXPECT_EQ(helpText, QStringLiteral("   Quadrivel help\n"));

    portfolio.Cancelled = true;
    {
        test::ModalDriver handler;
        handler.expect<Form8>(
            [](Form8* box) { box->findChild<QPushButton*>(QStringLiteral("Befehl1"))->click(); });
        handler.arm();
        window.findChild<QAction*>(QStringLiteral("Info"))->trigger();
        EXPECT_TRUE(handler.done());
        EXPECT_FALSE(handler.leftOpen());
    }
    EXPECT_FALSE(portfolio.Cancelled);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    window.hide();
}

} // namespace
} // namespace qdv::app
