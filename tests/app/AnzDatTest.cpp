// SPDX-License-Identifier: MIT
#include "app/AnzDat.h"
#include "app/HelpText.h"
#include "app/WorkingFolder.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qdv::app {
namespace {

// Tests the help window: its design, where it finds its text, what it reports when there is none,
// and how it can be closed. The fixture gives each test a fresh working folder, so a test that has
// not called writeHelp() meets a missing file. Message boxes and beeps are collected in `dialogs`,
// where the tests count and compare them. shownLines() brings expected CR LF text into the form
// that toPlainText() returns. The last test runs the window modally and drives it from a handler.
QString shownLines(const QString& crLfText) {
    // The text box keeps lines, not line-end characters.
    return QString(crLfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Runs each test in a fresh working folder and restores the old one.
class AnzDatTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test goes on without
    // its folder.
    void SetUp() override { ASSERT_TRUE(folder.ok()); }
    // WriteOnly truncates, so a test can call this repeatedly to replace the text. The file is
    // closed when `file` goes out of scope, before the window reads it. A failed ASSERT leaves
    // this helper but not the calling test.
    void writeHelp(const QByteArray& bytes) {
        QFile file(QStringLiteral("QdvHlp.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QAction* item(AnzDat& window, const char* name) {
        return window.findChild<QAction*>(QLatin1String(name));
    }

    test::WorkingFolder folder;
    test::ScriptedDialogs dialogs;
};

TEST_F(AnzDatTest, DesignBeforeLoading) {
    AnzDat window;
    EXPECT_EQ(window.objectName(), QStringLiteral("AnzDat"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Help"));
    EXPECT_EQ(window.size(), QSize(562, 304));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);

    QPlainTextEdit* text = window.text();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->objectName(), QStringLiteral("Text1"));
    // load() has not run, so the box still holds its design text, which is the same as its object
    // name.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Text1"));
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(text->font().pointSizeF(), 12.0);
    EXPECT_EQ(text->font().styleHint(), QFont::SansSerif);

    // Menu "&Help": "&About Help", a separator, "&Quit".
    ASSERT_EQ(window.menuBar()->actions().size(), 1);
    QMenu* menu = window.menuBar()->actions().at(0)->menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("&Help"));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("About"));
    EXPECT_EQ(items[0]->text(), QStringLiteral("&About Help"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->objectName(), QStringLiteral("Ende"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("&Quit"));

    // Text1 fills the inner area below the menu bar, also after showing.
    window.show();
    // Lets pending show and layout events run, so that the menu bar has its final height when it
    // is read.
    QApplication::processEvents();
    const int menuHeight = window.menuBar()->height();
    EXPECT_GT(menuHeight, 0);
    // The menu bar's height depends on the platform style, so the expected area is derived from
    // it: a bar of 22 would leave 304 - 22 = 282 for the text.
    EXPECT_EQ(text->geometry(), QRect(0, menuHeight, 562, 304 - menuHeight));
    item(window, "Ende")->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AnzDatTest, ShowsTheHelpFileOfTheWorkingFolder) {
    struct Case {
        const char* name;
        QByteArray file;
        QString shown;
    };
    // Each line takes 48 to 50 bytes with its line end, which makes 49,890 for the thousand.
    QByteArray tooLong;
    for (int i = 0; i < 1000; ++i)
        tooLong += "Line number " + QByteArray::number(i) + " of a help text that is too long.\r\n";
    // The first two cases spell out the result: three blanks before each line, and an empty box
    // for an empty file. The third takes formatText() itself as the expectation, so it checks that
    // the window shows that result; the length limit is checked after the loop.
    const Case cases[] = {
        {"three lines", "a\r\nb\r\nc\r\n", "   a\r\n   b\r\n   c\r\n"},
        {"empty", "", ""},
        {"too long", tooLong, formatText(tooLong)},
    };
    for (const Case& c : cases) {
        writeHelp(c.file);
        // A new window for each case, so that neither title nor text can carry over from the one
        // before.
        AnzDat window;
        window.load();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Help !")) << c.name;
        EXPECT_EQ(window.text()->toPlainText(), shownLines(c.shown)) << c.name;
    }
    // Checked after the loop, so it covers all three cases: an empty file also counts as found and
    // raises no error.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.beeps(), 0);

    // The long text ends with the last whole line that fits.
    const QString shown = formatText(tooLong);
    EXPECT_LE(shown.size(), MaxChars);
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" too long.\r\n")));
}

TEST_F(AnzDatTest, MissingFileBeepsAndNamesThePathTried) {
    AnzDat window;
    window.load();
    // Put together here without filePath(), so that a mistake in that function would show up as a
    // difference.
    const QString path = QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator() +
                         QStringLiteral("QdvHlp.txt");
    EXPECT_EQ(dialogs.beeps(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const test::ShownMessage& m = dialogs.messages().at(0);
    EXPECT_EQ(m.prompt, QStringLiteral("Can\u00b4t find HELP-file !\r\nSearching for \r\n") + path);
    EXPECT_EQ(m.style, 16);
    EXPECT_EQ(m.title, QStringLiteral("Error"));
    // The title tells the outcome: it stays "Help" after a failed load and becomes "Help !" after
    // a successful one.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Help"));
    EXPECT_EQ(window.text()->toPlainText(),
              QStringLiteral("\n\n   Can\u00b4t find HELP-file   -   No help available !!!"));
}

TEST_F(AnzDatTest, InstalledHelpServesWhereTheWorkingFolderHasNone) {
    // <root>/bin/quadrivel with <root>/share/quadrivel/QdvHlp.txt.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = root.filePath(QStringLiteral("bin"));
    const QString data = root.filePath(QStringLiteral("share/quadrivel"));
    ASSERT_TRUE(QDir().mkpath(program) && QDir().mkpath(data));
    const QString workingPath = filePath(QDir::currentPath());

    {
        // Nothing installed either: the message names the working folder's path.
        AnzDat window;
        window.load(program);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().at(0).prompt, missingFileMessage(workingPath));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Help"));
    }
    QFile installed(filePath(data));
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.write("installed\r\n");
    // `installed` lives until the end of the test, so it must be closed here to flush its buffered
    // bytes before the window reads the file.
    installed.close();
    {
        AnzDat window;
        window.load(program);
        // The working folder still has no file, so this text can come only from the share folder
        // beside the program's bin.
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Help !"));
        EXPECT_EQ(window.text()->toPlainText(), QStringLiteral("   installed\n"));
    }
    // From here on both files exist, and the one in the working folder must win.
    writeHelp("working\r\n");
    {
        AnzDat window;
        window.load(program);
        EXPECT_EQ(window.text()->toPlainText(), QStringLiteral("   working\n"));
    }
    // Still the single message and beep of the first block: the two later loads each found a file
    // and added nothing.
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(AnzDatTest, AboutHelpAndOnlyQuitCloses) {
    writeHelp("a\r\n");
    AnzDat window;
    window.load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    item(window, "About")->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).prompt,
              QStringLiteral("The help-window contains a complete\r\ndescription of the 'QDV "
                             "for\r\nWindows' program.\r\nUse the Scrollbars to skim it."));
    EXPECT_EQ(dialogs.messages().at(0).style, 64);
    EXPECT_EQ(dialogs.messages().at(0).title, QStringLiteral("About help"));

    // Escape and close() would normally end a dialog; here both must be refused, which leaves the
    // Quit entry used below.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    // Typing into the box is allowed and changes nothing else.
    QTest::keyClicks(window.text(), QStringLiteral("xyz"));
    EXPECT_TRUE(window.isVisible());

    item(window, "Ende")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(AnzDatTest, QuitByKeyboardEndsTheModalWindow) {
    writeHelp("a\r\n");
    AnzDat window;
    window.load();
    // The flags start false and are set inside the handler, so a step that was never reached fails
    // the checks after exec().
    bool menuOpened = false;
    bool windowClosed = false;
    test::ModalDriver handler;
    handler.expect<AnzDat>([&](AnzDat* w) {
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        // Alt+H opens the menu, Q chooses "&Quit".
        QTest::keyClick(w, Qt::Key_H, Qt::AltModifier);
        auto* menu = w->findChild<QMenu*>(QStringLiteral("Help"));
        // The null test comes first because findChild() may find no menu. qWaitFor() keeps
        // processing events for up to 2000 ms while it waits, and Q is sent only once the menu is
        // visible.
        menuOpened = menu && QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000);
        if (menuOpened) {
            QTest::keyClick(menu, Qt::Key_Q);
            windowClosed = QTest::qWaitFor([w] { return !w->isVisible(); }, 2000);
        }
    });
    // Must come before exec(), which does not return until the window has closed.
    handler.arm();
    window.exec();
    EXPECT_TRUE(handler.done());
    EXPECT_TRUE(menuOpened);
    EXPECT_TRUE(windowClosed);
    EXPECT_FALSE(handler.leftOpen());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
} // namespace qdv::app
