// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"
#include "app/Form8.h"
#include "app/QDV.h"
#include "app/StartupCommands.h"
#include "app/WorkingFolder.h"
#include "explore/CompareWindow.h"
#include "files/FileCommands.h"
#include "files/FileFixtures.h"
#include "model/Portfolio.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qdv::app {

using namespace explore;

namespace {

const QString NoNameCaption = QStringLiteral("Quadrivel V 1.01 for Windows - [NO NAME]");

// One shown message reduced to what the tests compare. The defaulted operator== lets whole lists
// be compared at once, so number, order and contents of the messages are checked together.
struct Seen {
    QString prompt;
    int style;
    QString title;
    bool operator==(const Seen&) const = default;
};

// Returns copies, so a test may alter an entry before comparing it and may keep the list while
// other dialogs are in use.
QList<Seen> seen(const test::ScriptedDialogs& dialogs) {
    QList<Seen> all;
    for (const test::ShownMessage& m : dialogs.messages())
        all.append({m.prompt, m.style, m.title});
    return all;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Seen.
// It makes a failed comparison print the messages in readable form.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.title.toStdString() << " (" << s.style << "): " << s.prompt.toStdString();
}

// Builds the whole prompt, spacing included. The path is inserted as given, so callers pass it
// with native separators.
QString loadedMessage(const QString& path, const char* company, int sbus) {
    return QStringLiteral("Data successfully loaded from:\r\n") + path +
           QStringLiteral("\r\n\r\nCompany / Destination:  ") + QLatin1String(company) +
           QStringLiteral("\r\nNumber of Brands/SBUs/Markets:    ") + QString::number(sbus);
}

class Startup : public ::testing::Test {
protected:
    // Runs the start with `file`, pressing "&Okee Dokee"; records whether a
    // load had begun while the About box was up.
    void start(QDV& window, const QString& file) {
        test::ModalDriver handler;
        handler.expect<Form8>([&](Form8* box) {
            messagesDuringAbout = dialogs.messages().size();
            mainVisibleDuringAbout = window.isVisible();
            if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("Befehl1")))
                ok->click();
        });
        handler.arm();
        startUp(window, file);
        aboutSeen = handler.done();
        // Read before the event loop gets to run again: 0 here shows that startUp() returned
        // without having loaded the file.
        messagesRightAfterStart = dialogs.messages().size();
        // The load waits for the event loop: until the loop has handled what
        // the start left for it, which was posted before this mark.
        bool handled = false;
        QTimer::singleShot(0, &window, [&handled] { handled = true; });
        // qWaitFor() runs the event loop until the mark is reached, or gives up after 5 seconds
        // and returns false. The tests therefore assert startHandled before they look at any
        // result.
        startHandled = QTest::qWaitFor([&handled] { return handled; }, 5000);
    }

    test::ScriptedDialogs dialogs;
    // These members start with values that fail the tests' checks, such as -1 for a count, so a
    // start() that never reached the About box cannot pass unnoticed.
    bool aboutSeen = false;
    bool startHandled = false;
    bool mainVisibleDuringAbout = true;
    qsizetype messagesDuringAbout = -1;
    qsizetype messagesRightAfterStart = -1;
};

TEST_F(Startup, AFileNamedOnTheCommandLineIsLoadedOnceTheAboutBoxIsClosed) {
    // As the user types it: a name in the working folder.
    test::WorkingFolder folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(QFile::copy(test::path("example.qdv"), QStringLiteral("Example.qdv")));
    // The first argument is the program's own name. parse() has to turn the bare file name into
    // the full path with native separators, which the assertion below compares.
    const Request request = parse({QStringLiteral("quadrivel"), QStringLiteral("Example.qdv")});
    const QString path = QDir::toNativeSeparators(QDir(folder.path()).filePath("Example.qdv"));
    ASSERT_EQ(request.file, path);

    // A record already in use, not an empty one: fields that neither the start nor the file sets
    // have to keep their old values, and only this makes a wrongly cleared field visible.
    Portfolio portfolio = test::usedRecord();
    QDV window(portfolio);
    start(window, request.file);

    ASSERT_TRUE(startHandled);
    EXPECT_TRUE(aboutSeen);
    EXPECT_EQ(messagesDuringAbout, 0);
    EXPECT_FALSE(mainVisibleDuringAbout);
    EXPECT_EQ(messagesRightAfterStart, 0) << "loaded before the window was up";
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(seen(dialogs), (QList<Seen>{{loadedMessage(path, "Example Ltd", 2), 64,
                                           QStringLiteral("File loaded")}}));
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.01 for Windows - [EXAMPLE.QDV]"));

    // The file's fields over the start values, as after Load Data.
    Portfolio expected = test::usedRecord();
    // The order follows the program's: start values first, then the file's fields over them. The
    // other way round, the reset could wipe out what the file supplied.
    expected.CrLf = QStringLiteral("\r\n");
    expected.OverlayCount = 0;
    expected.resetPairsToStart();
    test::fillExample(expected);
    expected.FilePath = path;
    expected.Cancelled = false;
    EXPECT_EQ(portfolio, expected);
    window.hide();
}

TEST_F(Startup, WithoutAFileNothingIsLoaded) {
    Portfolio portfolio;
    QDV window(portfolio);
    start(window, QString());
    ASSERT_TRUE(startHandled);
    EXPECT_TRUE(aboutSeen);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.1 for Windows"));
    window.hide();
}

TEST_F(Startup, AFileThatCannotBeReadGivesLoadDatasErrorAndTheProgramGoesOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QString path;
    };
    // Three ways to fail: no such file, a file that is there but ends too early, and a path that
    // can't be read as a file at all.
    const Case cases[] = {
        {"missing", dir.filePath(QStringLiteral("nowhere.qdv"))},
        {"cut off", test::path("cut_off.qdv")},
        {"a folder", dir.path()},
    };
    for (const Case& c : cases) {
        // Each case has dialogs of its own, so its counts start at zero. start() still takes its
        // notes from the fixture's dialogs, which is why messagesDuringAbout and
        // messagesRightAfterStart are not used here.
        test::ScriptedDialogs caseDialogs;
        Portfolio portfolio;
        QDV window(portfolio);
        start(window, c.path);
        ASSERT_TRUE(startHandled) << c.name;
        EXPECT_TRUE(window.isVisible()) << c.name;
        // Load Data's text first, then the reason on a line of its own.
        QList<Seen> shown = seen(caseDialogs);
        ASSERT_EQ(shown.size(), 1) << c.name;
        // The reason differs from case to case, so only its presence is checked. value(1) yields
        // an empty string when there is no second line, and the prompt is then cut to its first
        // line for the exact comparison.
        const QStringList lines = shown[0].prompt.split(QStringLiteral("\r\n"));
        EXPECT_GE(lines.size(), 2) << c.name;
        EXPECT_FALSE(lines.value(1).isEmpty()) << c.name;
        shown[0].prompt = lines[0];
        EXPECT_EQ(shown, (QList<Seen>{{QStringLiteral("Error reading data!"), 16,
                                       QStringLiteral("Error!")}}))
            << c.name;
        EXPECT_EQ(caseDialogs.beeps(), 1) << c.name;
        EXPECT_EQ(window.windowTitle(), NoNameCaption) << c.name;
        // The menu still works afterwards.
        window.plot();
        // One message from the failed load and one more from plot(), which has no data to draw.
        EXPECT_EQ(caseDialogs.messages().size(), 2) << c.name;
        window.hide();
    }
}

TEST_F(Startup, FilesAfterCompareOpenTheCompareWindowOnceTheAboutBoxIsClosed) {
    const QString second = test::path("five_criteria.qdv");
    const QString first = test::path("example.qdv");
    // "five_criteria.qdv" is named before "example.qdv", against the alphabet, so the checks of
    // analysis 0 and 1 show that the order of the command line is kept.
    const Request request =
        parse({QStringLiteral("quadrivel"), QStringLiteral("--compare"), second, first});
    ASSERT_EQ(request.action, Action::Run);
    Portfolio portfolio;
    const Portfolio before = portfolio;
    QDV window(portfolio);
    bool compareDuringAbout = true;
    test::ModalDriver handler;
    // start() is not used here, because compareAtStart() has to follow startUp() before the event
    // loop runs.
    handler.expect<Form8>([&](Form8* box) {
        compareDuringAbout = window.compareWindow() != nullptr;
        if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("Befehl1")))
            ok->click();
    });
    handler.arm();
    startUp(window, request.file);
    compareAtStart(window, request.compare);
    EXPECT_TRUE(handler.done());
    EXPECT_FALSE(compareDuringAbout);
    EXPECT_EQ(window.compareWindow(), nullptr) << "opened before the main window was up";
    // The window opens only once the event loop runs, which is why the pointer is null just before
    // this line and set after it.
    QTest::qWait(50);

    CompareWindow* compare = window.compareWindow();
    ASSERT_TRUE(compare);
    EXPECT_TRUE(compare->isVisible());
    ASSERT_EQ(compare->comparison().count(), 2);
    EXPECT_EQ(compare->comparison().analysis(0).source, QStringLiteral("five_criteria.qdv"));
    EXPECT_EQ(compare->comparison().analysis(1).source, QStringLiteral("example.qdv"));
    // Nothing is loaded into the record.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(portfolio.SbuCount, before.SbuCount);
    EXPECT_EQ(portfolio.CompanyDest, before.CompanyDest);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.1 for Windows"));
    delete compare;
    window.hide();
}

// loadFile(path) leaves the record, caption and messages exactly as Load Data
// does when the file selection accepts the same path.
TEST(LoadFile, DoesWhatLoadDataDoesAfterTheSelection) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The last two paths lie in an empty temporary folder: one names a file that does not exist,
    // the other is a pattern and not a file name.
    const QString cases[] = {
        test::path("example.qdv"),
        test::path("unmarked.qdv"),
        test::path("cut_off.qdv"),
        test::path("nothing_entered.qdv"),
        dir.filePath(QStringLiteral("x.qdv")),
        dir.filePath(QStringLiteral("*.qdv")),
    };
    for (const QString& path : cases) {
        const std::string name = QFileInfo(path).fileName().toStdString();

        test::ScriptedDialogs viaMenu;
        Portfolio chosen = test::usedRecord();
        QDV menuWindow(chosen);
        // Stands in for an accepted file selection, which sets the caption and FilePath;
        // loadData() then goes on with that path.
        menuWindow.fileCommands()->setFileChooser([&](Portfolio& p) {
            menuWindow.setFileCaption(QFileInfo(path).fileName());
            p.FilePath = path;
        });
        menuWindow.fileCommands()->loadData();
        // Copied before the second dialogs object is created, so the results of the two runs stay
        // apart.
        const QList<Seen> menuMessages = seen(viaMenu);
        const int menuBeeps = viaMenu.beeps();

        test::ScriptedDialogs direct;
        Portfolio named = test::usedRecord();
        // Set on this side only. The records can be equal below only if loadFile() leaves the flag
        // just as loadData() does.
        named.Cancelled = true;
        QDV directWindow(named);
        directWindow.fileCommands()->loadFile(path);

        EXPECT_EQ(named, chosen) << name;
        EXPECT_EQ(directWindow.windowTitle(), menuWindow.windowTitle()) << name;
        EXPECT_EQ(seen(direct), menuMessages) << name;
        EXPECT_EQ(direct.beeps(), menuBeeps) << name;
        // Two empty lists would also be equal, so this makes sure that each path led to a message.
        EXPECT_FALSE(menuMessages.isEmpty()) << name;
    }
}

} // namespace
} // namespace qdv::app
