// SPDX-License-Identifier: MIT
// Recovery copies at the program's start: the question for each copy left
// by an instance that ended, Yes and No, damaged copies, the file named on
// the command line, and no copy after a save or a load.

#include "app/QDV.h"
#include "app/RecoveryCommands.h"
#include "app/RecoveryDialog.h"
#include "app/RecoveryScripts.h"
#include "files/DataFile.h"
#include "files/FileCommands.h"
#include "files/FileFixtures.h"
#include "files/RecoveryCopy.h"
#include "model/Portfolio.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace qdv::app {
namespace {

// Plants recovery copies in the state folder, starts the program in-process and checks what is
// asked, restored, captioned and left on disk. leaveCopy plays the instance that ended,
// startProgram opens a window over a fresh Portfolio, and ScriptedDialogs hands out the queued
// answers and records the boxes. The dialogs and their answers have to be in place before the
// start, because the offers run while startProgram waits. Copies are judged by the files in
// files::stateFolder(), which the windows of a test share as separate instances would.
const QString Title = QStringLiteral("Unsaved analysis");
// A window with a file is expected to read V 1.01 and one without a file V 1.1, so the two
// captions cannot be built from one version text.
const QString ExampleCaption = QStringLiteral("Quadrivel V 1.01 for Windows - [EXAMPLE.QDV]");
// Its file name in capitals is the name in ExampleCaption. The two must stay a pair, because a
// restore makes the caption from the source.
const QString ExampleSource = QStringLiteral("/home/ann/example.qdv");

// UTC keeps the listed times independent of the machine's zone: at(11, 0) prints as
// 2024-05-01T11:00:00Z.
QDateTime at(int hour, int minute) {
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute), Qt::UTC);
}

// The company is set after the fixture has filled the record, so the caller's name wins; it is how
// the tests tell several copies apart.
Portfolio example(const QString& company = QStringLiteral("Example Ltd")) {
    Portfolio p;
    test::fillExample(p);
    p.CompanyDest = company;
    return p;
}

// An analysis whose chain was cut off in its importance step: the groups
// rated and weighted, the steps done as the chain leaves them.
Portfolio beforeImportance(const QString& company = QStringLiteral("Example Ltd")) {
    // With two steps done and the third at 0, a restore announces the importance step as the next
    // one. The flags themselves are not expected back in the restored record.
    Portfolio p = example(company);
    p.MADone = 1;
    p.CPDone = 1;
    p.IVDone = 0;
    return p;
}

// The second box after a restore of beforeImportance(), and the only box when the copy was chosen
// in the window of several copies.
const QString ImportanceNext =
    QStringLiteral("Importance values not yet entered: Analysis - Reanalyze - Importance Values");

// What an instance that ended with `record` unsaved leaves behind.
QString leaveCopy(const Portfolio& record, const QDateTime& when,
                  const QString& caption = ExampleCaption, const QString& source = ExampleSource) {
    // The object lives only for this call. Its end stands for the end of the instance, which
    // leaves the file to be offered by the next start.
    files::RecoveryCopy copy(files::stateFolder());
    // Set before recordChanged, so that the copy is stamped with `when` and not with the time of
    // the test run.
    copy.setClock([when] { return when; });
    // An empty record as the saved state makes `record` count as unsaved; `source` is the file
    // name that a restore puts into FilePath.
    copy.markSaved(Portfolio(), source);
    copy.recordChanged(record, caption);
    return copy.path();
}

// The question the start asks, the date in the user's locale.
QString question(const char* company, int sbus, const QDateTime& when) {
    // Built with the same locale and local time as the box, so the expected text holds in any time
    // zone although at() gives UTC.
    return QStringLiteral("An analysis of ") + QLatin1String(company) + QStringLiteral(" (") +
           QString::number(sbus) + QStringLiteral(" SBUs), last changed on ") +
           QLocale::system().toString(when.toLocalTime(), QLocale::ShortFormat) +
           QStringLiteral(", was not saved.\r\nRestore it?");
}

// The record as the main window's load handler leaves a new one.
Portfolio startRecord() {
    // The tests that expect nothing restored compare the whole record with this one, so it has to
    // follow whatever the window sets in a new record.
    Portfolio p;
    p.CrLf = QStringLiteral("\r\n");
    p.OverlayCount = 0;
    p.resetPairsToStart();
    return p;
}

// Hidden files are included, so a copy with a leading dot would be counted too. The pattern covers
// the whole name: a file ending in .recovery.damaged is not a copy here.
QStringList copiesLeft() {
    return QDir(files::stateFolder())
        .entryList({QStringLiteral("*.recovery")}, QDir::Files | QDir::Hidden);
}

// Empty for a file that cannot be opened as well as for an empty one; the callers decode the
// result or compare it with known bytes, so neither passes unnoticed.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// In the order shown, for comparing whole runs of boxes and for telling in a failure which boxes
// came.
QStringList prompts(const test::ScriptedDialogs& dialogs) {
    QStringList all;
    for (const test::ShownMessage& m : dialogs.messages())
        all << m.prompt;
    return all;
}

// Looked up by type among the window's children, the way startProgram and settle find it.
RecoveryCommands* recoveryOf(QDV& window) {
    return window.findChild<RecoveryCommands*>();
}

TEST(RecoveryAtStart, YesRestoresTheAnalysisAsALoadWithItsCaptionAndFile) {
    leaveCopy(beforeImportance(), at(9, 30));
    test::ScriptedDialogs dialogs;
    // One answer for two boxes: only the question needs one. The information that follows is shown
    // without it and still leaves unexpected() at 0.
    dialogs.answerMessage(ui::Answer::Yes);
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));

    // Stops the test on another count, since both entries are read by index below.
    ASSERT_EQ(dialogs.messages().size(), 2) << prompts(dialogs).join(u'|').toStdString();
    const test::ShownMessage& asked = dialogs.messages()[0];
    EXPECT_EQ(asked.prompt, question("Example Ltd", 2, at(9, 30)));
    EXPECT_EQ(asked.style, 36);
    EXPECT_EQ(asked.title, Title);
    // Then one line of what it holds and what comes next.
    const test::ShownMessage& next = dialogs.messages()[1];
    EXPECT_EQ(next.prompt, ImportanceNext);
    EXPECT_EQ(next.style, 64);
    EXPECT_EQ(next.title, Title);
    EXPECT_EQ(dialogs.unexpected(), 0);
    // Neither the question nor the information beeps; the warnings in the later tests are expected
    // to beep once.
    EXPECT_EQ(dialogs.beeps(), 0);

    // The file's fields over the start values, no step flag, no message of
    // Load Data; the caption and file name of the time of the copy.
    Portfolio expected = startRecord();
    test::fillExample(expected);
    expected.FilePath = ExampleSource;
    // The whole record is compared, so a field that the restore forgets, or one that it sets
    // besides, fails here.
    EXPECT_EQ(portfolio, expected);
    EXPECT_EQ(window.windowTitle(), ExampleCaption);
    window.hide();
}

// Follows one copy through its life: restored and held by its window, kept from a second instance,
// rewritten by a change and removed by a save.
TEST(RecoveryAtStart, ARestoredCopyIsTheInstancesOwnUntilItsNextSave) {
    const QString path = leaveCopy(example(), at(9, 30));
    test::ScriptedDialogs dialogs;
    dialogs.answerMessage(ui::Answer::Yes);
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));
    ASSERT_EQ(dialogs.messages().size(), 2);

    {
        // Another instance started meanwhile is not offered it.
        test::ScriptedDialogs other;
        Portfolio otherRecord;
        QDV otherWindow(otherRecord);
        ASSERT_TRUE(test::startProgram(otherWindow));
        EXPECT_TRUE(other.messages().isEmpty()) << prompts(other).join(u'|').toStdString();
        // The end of this block also ends `other`; the boxes of the first window go to `dialogs`
        // again, which the count after the save relies on.
        otherWindow.hide();
    }

    // The next change replaces it in its place.
    ASSERT_TRUE(test::changeImportance(window, 90));
    // The same single name as before shows both that no second file was made and that the copy was
    // not renamed.
    EXPECT_EQ(copiesLeft(), QStringList{QFileInfo(path).fileName()});
    const files::DecodedCopy copy = files::decodeCopy(contentOf(path));
    ASSERT_TRUE(copy.ok) << copy.reason.toStdString();
    // Encoded from the live record after the change, so the copy must hold all of the current
    // analysis and not just what changed.
    EXPECT_EQ(copy.data, files::encode(portfolio).bytes);
    // The comparison above would also pass if the change had never reached the record. The 90
    // given to changeImportance must stand in the row of SBU 1.
    EXPECT_TRUE(copy.data.contains("1,\"North\",90,")) << copy.data.toStdString();
    EXPECT_EQ(copy.stamp.source, ExampleSource) << "still the file it came from";

    // Its save removes it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Answers in place of the file dialog: it supplies both the path and the caption before
    // saveData writes.
    window.fileCommands()->setFileChooser([&](Portfolio& p) {
        p.FilePath = dir.filePath(QStringLiteral("restored.qdv"));
        window.setFileCaption(QStringLiteral("restored.qdv"));
    });
    window.fileCommands()->saveData();
    test::settle(window);
    // The question, the line after the restore and the report of the save; the change of
    // importance adds no message box.
    EXPECT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.messages().last().title, QStringLiteral("File update"));
    EXPECT_EQ(copiesLeft(), QStringList());
    window.hide();
}

TEST(RecoveryAtStart, NoDeletesTheCopy) {
    leaveCopy(example(), at(9, 30));
    {
        test::ScriptedDialogs dialogs;
        dialogs.answerMessage(ui::Answer::No);
        Portfolio portfolio;
        QDV window(portfolio);
        ASSERT_TRUE(test::startProgram(window));
        // After No there is no second box, as there is no analysis whose next step could be told.
        EXPECT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(portfolio, startRecord()) << "nothing restored";
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.1 for Windows"));
        // Looked at while the window is still open: the copy goes with the answer, not with the
        // end of the instance.
        EXPECT_EQ(copiesLeft(), QStringList());
        window.hide();
    }
    // A second start after the first instance has ended. A copy that was merely held by that
    // instance, and not deleted, would be offered now.
    test::ScriptedDialogs later;
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));
    EXPECT_TRUE(later.messages().isEmpty());
    window.hide();
}

// A start whose window of several copies answers `choice`; what it listed,
// as "company SBUs time".
struct StartChoosing {
    explicit StartChoosing(RecoveryDialog::Choice choice) {
        // The chooser has to be set through `prepare`: after startUp, when the recovery commands
        // exist, and before the wait in which the offers run. Once startProgram returns it would
        // be too late.
        started = test::startProgram(window, QString(), [this, choice](RecoveryCommands& r) {
            r.setCopiesChooser([this, choice](const std::vector<RecoveryDialog::Entry>& entries) {
                for (const RecoveryDialog::Entry& e : entries)
                    listed << e.company + QStringLiteral(" ") + QString::number(e.sbus) +
                                  QStringLiteral(" ") + e.changed.toString(Qt::ISODate);
                return choice;
            });
        });
    }
    ~StartChoosing() { window.hide(); }

    // The order of the members matters. The dialogs stand before the window is built and outlast
    // it, and the window works on the portfolio declared before it.
    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window{portfolio};
    bool started = false;
    QStringList listed;
};

// A choice is the row to restore, or -1 for none, and then the rows to discard, counted in the
// listed order. So {1, {0}} restores Middle and discards Newest, and {-1, {0, 1}} discards both
// that are left.
TEST(RecoveryAtStart, SeveralCopiesAreOfferedInOneWindowNewestFirst) {
    // Written in the order 9, 11, 10 o'clock, so that neither the order of writing nor its reverse
    // passes for newest first.
    leaveCopy(example(QStringLiteral("Older Ltd")), at(9, 0));
    leaveCopy(beforeImportance(QStringLiteral("Newest Ltd")), at(11, 0));
    leaveCopy(beforeImportance(QStringLiteral("Middle Ltd")), at(10, 0));
    {
        // Newest discarded, Middle restored; Older waits.
        StartChoosing start({1, {0}});
        ASSERT_TRUE(start.started);
        EXPECT_EQ(start.listed, (QStringList{"Newest Ltd 2 2024-05-01T11:00:00Z",
                                             "Middle Ltd 2 2024-05-01T10:00:00Z",
                                             "Older Ltd 2 2024-05-01T09:00:00Z"}));
        EXPECT_EQ(start.portfolio.CompanyDest, QStringLiteral("Middle Ltd"));
        EXPECT_EQ(prompts(start.dialogs), QStringList{ImportanceNext}) << "no question besides";
    }
    {
        // The restored analysis is still unsaved; the one not chosen waits.
        // Kept all for later:
        StartChoosing next({});
        ASSERT_TRUE(next.started);
        // Middle is offered again because its instance ended without a save, and with its old
        // 10:00: a restore alone does not give the copy a new time.
        EXPECT_EQ(next.listed, (QStringList{"Middle Ltd 2 2024-05-01T10:00:00Z",
                                            "Older Ltd 2 2024-05-01T09:00:00Z"}));
        EXPECT_TRUE(next.dialogs.messages().isEmpty());
        EXPECT_EQ(next.portfolio, startRecord()) << "nothing restored";
        EXPECT_EQ(copiesLeft().size(), 2);
    }
    {
        // Both discarded at the next start.
        StartChoosing last({-1, {0, 1}});
        ASSERT_TRUE(last.started);
    }
    EXPECT_EQ(copiesLeft(), QStringList());
}

// Uses the real dialog where StartChoosing puts a chooser in its place, so the list's contents and
// the row selected at opening are covered as well.
TEST(RecoveryAtStart, TheWindowOfSeveralCopiesRestoresTheOneChosen) {
    leaveCopy(example(QStringLiteral("Older Ltd")), at(9, 0));
    leaveCopy(beforeImportance(QStringLiteral("Newest Ltd")), at(11, 0));
    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window(portfolio);
    test::ModalDriver offer;
    QStringList listed;
    // The driver is armed in `prepare`, after startUp and before the offers, while startProgram's
    // own driver answers the Form8 box.
    ASSERT_TRUE(test::startProgram(window, QString(), [&](RecoveryCommands&) {
        offer.expect("RecoveryDialog", [&](QDialog& d) {
            if (auto* list = d.findChild<QTreeWidget*>(QStringLiteral("Copies")))
                for (int r = 0; r < list->topLevelItemCount(); ++r)
                    listed << list->topLevelItem(r)->text(0);
            test::click(d, "Restore"); // the newest, chosen as the window opens
        });
        offer.arm();
    }));
    // startProgram reports only on its own driver, so this one has to be checked separately.
    EXPECT_TRUE(offer.done());
    EXPECT_TRUE(offer.failures().isEmpty()) << offer.report();
    EXPECT_EQ(listed, (QStringList{"Newest Ltd", "Older Ltd"}));
    EXPECT_EQ(portfolio.CompanyDest, QStringLiteral("Newest Ltd"));
    EXPECT_EQ(prompts(dialogs), QStringList{ImportanceNext});
    EXPECT_EQ(copiesLeft().size(), 2) << "the restored one is this instance's, the other waits";
    window.hide();
}

// The source decides: a copy captioned PAY.QDV with the source /home/ann/acme.qdv shows ACME.QDV,
// and one without a source shows the plain caption whatever its own caption says.
TEST(RecoveryAtStart, ARestoreTakesTheCaptionFromTheFileNotFromTheCopy) {
    const struct {
        const char* name;
        QString caption; // as the copy has it
        QString source;
        QString shown;
    } cases[] = {
        {"a caption that is not the file's", QStringLiteral("Quadrivel - [<b>PAY.QDV</b>]"),
         QStringLiteral("/home/ann/acme.qdv"),
         QStringLiteral("Quadrivel V 1.01 for Windows - [ACME.QDV]")},
        {"no file yet", QStringLiteral("Quadrivel V 1.01 for Windows - [ELSEWHERE.QDV]"), QString(),
         QStringLiteral("Quadrivel V 1.1 for Windows")},
    };
    for (const auto& c : cases) {
        leaveCopy(example(), at(9, 30), c.caption, c.source);
        test::ScriptedDialogs dialogs;
        dialogs.answerMessage(ui::Answer::Yes);
        Portfolio portfolio;
        QDV window(portfolio);
        ASSERT_TRUE(test::startProgram(window)) << c.name;
        EXPECT_EQ(window.windowTitle(), c.shown) << c.name;
        EXPECT_EQ(portfolio.FilePath, c.source) << c.name;
        window.hide();
        // The restored copy is still unsaved and stays on disk. Left there, it would make two
        // copies in the next round, and the window of several would come instead of the one
        // question.
        for (const QString& name : copiesLeft())
            QFile::remove(QDir(files::stateFolder()).filePath(name));
    }
}

TEST(RecoveryAtStart, DamagedCopiesAreMovedAsideWithAWarningAndNeverOffered) {
    leaveCopy(example(), at(9, 30));
    const QDir state(files::stateFolder());
    // The folder holds just the one copy so far; the damaged ones are added below, after this name
    // has been taken.
    const QString good = state.filePath(copiesLeft().value(0));
    const QByteArray whole = contentOf(good);
    // The first has a good beginning but lacks its last 30 bytes, the second is wrong from the
    // start. The length 4 must be given, because QByteArray would otherwise end the literal at its
    // first zero.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } damaged[] = {
        {"truncated.recovery", whole.left(whole.size() - 30), "It is cut off"},
        {"garbage.recovery", QByteArray("\0\0\0\0", 4), "does not begin as a recovery copy"},
    };
    for (const auto& d : damaged) {
        // Closed at the end of each round, which puts the bytes on the disk before the program
        // starts.
        QFile file(state.filePath(QLatin1String(d.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(d.bytes);
        // As the program writes its copies.
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }

    test::ScriptedDialogs dialogs;
    // Answers are used in the order queued: Ok for the warning, then No for the question about the
    // good copy.
    dialogs.answerMessage(ui::Answer::Ok);
    dialogs.answerMessage(ui::Answer::No);
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));

    // One warning names both damaged copies, before the question of the
    // 2024 copy: however many are damaged, the user reads them once.
    ASSERT_EQ(dialogs.messages().size(), 2) << prompts(dialogs).join(u'|').toStdString();
    const test::ShownMessage& m = dialogs.messages()[0];
    EXPECT_EQ(m.style, 48);
    EXPECT_EQ(m.title, Title);
    EXPECT_TRUE(m.prompt.startsWith(QStringLiteral(
        "2 recovery copies of unsaved analyses are damaged and cannot be restored:")))
        << m.prompt.toStdString();
    for (const auto& d : damaged) {
        const QString path = QDir::toNativeSeparators(state.filePath(QLatin1String(d.name)));
        // Its place, its reason and where it is kept, in that order.
        const qsizetype at =
            m.prompt.indexOf(QStringLiteral("\r\n\r\n") + path + QStringLiteral("\r\n"));
        // Must stop on -1, since a negative start would make the next indexOf count from the end
        // of the text.
        ASSERT_GE(at, 0) << d.name << ": " << m.prompt.toStdString();
        // Each search begins where the one before it found its text. A missing text gives -1 and
        // so fails the comparison just as a misplaced one does.
        const qsizetype reason = m.prompt.indexOf(QLatin1String(d.reason), at);
        EXPECT_GT(reason, at) << m.prompt.toStdString();
        EXPECT_GT(m.prompt.indexOf(QStringLiteral("It is kept as:\r\n") + path +
                                       QStringLiteral(".damaged"),
                                   reason),
                  reason)
            << m.prompt.toStdString();
    }
    // One beep for the one warning, though it names two files; the question adds none.
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(dialogs.messages()[1].prompt, question("Example Ltd", 2, at(9, 30)));
    EXPECT_EQ(portfolio, startRecord());
    for (const auto& d : damaged) {
        EXPECT_FALSE(QFileInfo::exists(state.filePath(QLatin1String(d.name))));
        EXPECT_EQ(contentOf(state.filePath(QLatin1String(d.name) + QStringLiteral(".damaged"))),
                  d.bytes)
            << "kept as it was";
    }
    window.hide();
}

TEST(RecoveryAtStart, ARestoredAnalysisIsNotLoadedOverByTheFileOfTheCommandLine) {
    const QString file = test::path("one_sbu.qdv");
    for (const ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        const bool yes = answer == ui::Answer::Yes;
        leaveCopy(example(), at(9, 30));
        test::ScriptedDialogs dialogs;
        dialogs.answerMessage(answer);
        Portfolio portfolio;
        QDV window(portfolio);
        ASSERT_TRUE(test::startProgram(window, file));
        // Yes gives the question, the line after the restore and the notice about the file; No
        // gives the question and the report of the load.
        ASSERT_EQ(dialogs.messages().size(), yes ? 3 : 2)
            << prompts(dialogs).join(u'|').toStdString();
        EXPECT_EQ(dialogs.messages()[0].prompt, question("Example Ltd", 2, at(9, 30)));
        // In both rounds the box about the command line's file comes last, after the offer has
        // been settled.
        const test::ShownMessage& then = dialogs.messages().constLast();
        if (yes) {
            EXPECT_EQ(then.title, Title);
            EXPECT_EQ(then.style, 64);
            EXPECT_TRUE(then.prompt.contains(QStringLiteral("\r\n") +
                                             QDir::toNativeSeparators(file) +
                                             QStringLiteral("\r\nwas not loaded over it.")))
                << then.prompt.toStdString();
            EXPECT_EQ(portfolio.CompanyDest, QStringLiteral("Example Ltd"));
            EXPECT_EQ(window.windowTitle(), ExampleCaption);
        } else {
            EXPECT_EQ(then.title, QStringLiteral("File loaded"));
            EXPECT_EQ(portfolio.CompanyDest, QStringLiteral("Solo AG"));
        }
        window.hide();
        // The restored analysis stays unsaved; the next round starts afresh.
        for (const QString& name : copiesLeft())
            QFile::remove(QDir(files::stateFolder()).filePath(name));
    }
}

// Every case loads, changes SBU 1 to 55 so that a copy appears, and then does its own step, which
// must make the copy go. In the last case 55 goes back to the loaded 80: a record equal to the
// loaded one needs no copy.
TEST(RecoveryAtStart, NoCopyIsLeftAfterASaveOrALoadOrWhenNothingChanged) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        std::function<void(QDV&)> after;
    } cases[] = {
        {"save",
         [&](QDV& window) {
             window.fileCommands()->setFileChooser(
                 [&](Portfolio& p) { p.FilePath = dir.filePath(QStringLiteral("saved.qdv")); });
             window.fileCommands()->saveData();
         }},
        {"load", [](QDV& window) { window.fileCommands()->loadFile(test::path("one_sbu.qdv")); }},
        {"importance back as loaded", [](QDV& window) { test::changeImportance(window, 80); }},
    };
    for (const auto& c : cases) {
        {
            test::ScriptedDialogs dialogs;
            Portfolio portfolio;
            QDV window(portfolio);
            ASSERT_TRUE(test::startProgram(window)) << c.name;
            window.fileCommands()->loadFile(test::path("example.qdv"));
            test::settle(window);
            EXPECT_EQ(copiesLeft(), QStringList()) << c.name << ": as loaded";
            ASSERT_TRUE(test::changeImportance(window, 55)) << c.name;
            // Without this check the empty folder after the step would prove nothing.
            EXPECT_EQ(copiesLeft().size(), 1) << c.name << ": changed";
            c.after(window);
            test::settle(window);
            EXPECT_EQ(copiesLeft(), QStringList()) << c.name;
            EXPECT_EQ(dialogs.unexpected(), 0) << c.name;
            window.hide();
        }
        test::ScriptedDialogs next;
        Portfolio portfolio;
        QDV window(portfolio);
        ASSERT_TRUE(test::startProgram(window)) << c.name;
        EXPECT_TRUE(next.messages().isEmpty()) << c.name;
        // Wider than copiesLeft(): any name containing .recovery counts, so lock files and files
        // set aside are found too.
        EXPECT_EQ(QDir(files::stateFolder())
                      .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                      .filter(QStringLiteral(".recovery")),
                  QStringList{})
            << c.name << ": no lock either, once the instance ended";
        window.hide();
    }
}

TEST(RecoveryAtStart, AStateFolderThatCannotBeWrittenIsToldOnceInTheWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Root writes anywhere: the state folder is a file.
    const QString blocked = dir.filePath(QStringLiteral("state"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Set before the window is built, so that its recovery commands meet the blocked folder from
    // the start.
    qputenv("XDG_STATE_HOME", QFile::encodeName(blocked));
    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));
    QStringList told;
    // The reporter works beside the box and does not replace it: one line is collected here and
    // the warning is still shown.
    recoveryOf(window)->copy().setReporter([&](const QString& line) { told << line; });
    window.fileCommands()->loadFile(test::path("example.qdv"));
    ASSERT_TRUE(test::changeImportance(window, 55));
    // A second change that cannot be kept either. It adds neither a box nor a reported line, so
    // the counts stay at two boxes, the load's included, and one line.
    ASSERT_TRUE(test::changeImportance(window, 65));
    // The work goes on; the user knows that it is not kept, and why.
    ASSERT_EQ(prompts(dialogs).size(), 2) << prompts(dialogs).join(u'|').toStdString();
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("File loaded"));
    EXPECT_EQ(dialogs.messages()[1].prompt,
              QStringLiteral("Unsaved work cannot be kept for recovery: ") +
                  QDir::toNativeSeparators(blocked) + QStringLiteral(" is not a folder"));
    EXPECT_EQ(dialogs.messages()[1].style, 48);
    EXPECT_EQ(dialogs.messages()[1].title, Title);
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    // The value of the second change: the record takes it although no copy could be written.
    EXPECT_EQ(portfolio.ImpValue(1), Value::number(65));
    window.hide();
}

} // namespace
} // namespace qdv::app
