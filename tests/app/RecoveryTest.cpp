// SPDX-License-Identifier: MIT
// Recovery copies at the program's start: the question for each copy left
// by an instance that ended, Yes and No, damaged copies, the file named on
// the command line, and no copy after a save or a load.

#include "app/QDV.h"
#include "app/RecoveryCommands.h"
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

#include <gtest/gtest.h>

namespace qdv {
namespace {

const QString Title = QStringLiteral("Unsaved analysis");
const QString ExampleCaption = QStringLiteral("Quadrivel V 1.01 for Windows - [EXAMPLE.QDV]");
const QString ExampleSource = QStringLiteral("/home/ann/example.qdv");

QDateTime at(int hour, int minute) {
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute), Qt::UTC);
}

Portfolio example(const QString& company = QStringLiteral("Example Ltd")) {
    Portfolio p;
    fixtures::fillExample(p);
    p.CompanyDest = company;
    return p;
}

// What an instance that ended with `record` unsaved leaves behind.
QString leaveCopy(const Portfolio& record, const QDateTime& when,
                  const QString& caption = ExampleCaption, const QString& source = ExampleSource) {
    recovery::RecoveryCopy copy(recovery::stateFolder());
    copy.setClock([when] { return when; });
    copy.markSaved(Portfolio(), source);
    copy.recordChanged(record, caption);
    return copy.path();
}

// The question as the issue words it, the date in the user's locale.
QString question(const char* company, int sbus, const QDateTime& when) {
    return QStringLiteral("An analysis of ") + QLatin1String(company) + QStringLiteral(" (") +
           QString::number(sbus) + QStringLiteral(" SBUs), last changed on ") +
           QLocale::system().toString(when.toLocalTime(), QLocale::ShortFormat) +
           QStringLiteral(", was not saved.\r\nRestore it?");
}

// The record as the main window's load handler leaves a new one.
Portfolio startRecord() {
    Portfolio p;
    p.CrLf = QStringLiteral("\r\n");
    p.OverlayCount = 0;
    p.resetPairsToStart();
    return p;
}

QStringList copiesLeft() {
    return QDir(recovery::stateFolder())
        .entryList({QStringLiteral("*.recovery")}, QDir::Files | QDir::Hidden);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList prompts(const test::ScriptedDialogs& dialogs) {
    QStringList all;
    for (const test::ShownMessage& m : dialogs.messages())
        all << m.prompt;
    return all;
}

RecoveryCommands* recoveryOf(QDV& window) {
    return window.findChild<RecoveryCommands*>();
}

TEST(RecoveryAtStart, YesRestoresTheAnalysisAsALoadWithItsCaptionAndFile) {
    leaveCopy(example(), at(9, 30));
    test::ScriptedDialogs dialogs;
    dialogs.answerMessage(ui::Answer::Yes);
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));

    ASSERT_EQ(dialogs.messages().size(), 1) << prompts(dialogs).join(u'|').toStdString();
    const test::ShownMessage& asked = dialogs.messages()[0];
    EXPECT_EQ(asked.prompt, question("Example Ltd", 2, at(9, 30)));
    EXPECT_EQ(asked.style, 36);
    EXPECT_EQ(asked.title, Title);
    EXPECT_EQ(dialogs.unexpected(), 0);
    EXPECT_EQ(dialogs.beeps(), 0);

    // The file's fields over the start values, no step flag, no message of
    // Load Data; the caption and file name of the time of the copy.
    Portfolio expected = startRecord();
    fixtures::fillExample(expected);
    expected.FilePath = ExampleSource;
    EXPECT_EQ(portfolio, expected);
    EXPECT_EQ(window.windowTitle(), ExampleCaption);
    window.hide();
}

TEST(RecoveryAtStart, ARestoredCopyIsTheInstancesOwnUntilItsNextSave) {
    const QString path = leaveCopy(example(), at(9, 30));
    test::ScriptedDialogs dialogs;
    dialogs.answerMessage(ui::Answer::Yes);
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));
    ASSERT_EQ(dialogs.messages().size(), 1);

    {
        // Another instance started meanwhile is not offered it.
        test::ScriptedDialogs other;
        Portfolio otherRecord;
        QDV otherWindow(otherRecord);
        ASSERT_TRUE(test::startProgram(otherWindow));
        EXPECT_TRUE(other.messages().isEmpty()) << prompts(other).join(u'|').toStdString();
        otherWindow.hide();
    }

    // The next change replaces it in its place.
    ASSERT_TRUE(test::changeImportance(window, 90));
    EXPECT_EQ(copiesLeft(), QStringList{QFileInfo(path).fileName()});
    const recovery::DecodedCopy copy = recovery::decodeCopy(contentOf(path));
    ASSERT_TRUE(copy.ok) << copy.reason.toStdString();
    EXPECT_EQ(copy.data, datafile::encode(portfolio).bytes);
    EXPECT_TRUE(copy.data.contains("1,\"North\",90,")) << copy.data.toStdString();
    EXPECT_EQ(copy.stamp.source, ExampleSource) << "still the file it came from";

    // Its save removes it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    window.fileCommands()->setFileChooser([&](Portfolio& p) {
        p.FilePath = dir.filePath(QStringLiteral("restored.qdv"));
        window.setFileCaption(QStringLiteral("restored.qdv"));
    });
    window.fileCommands()->saveData();
    test::settle(window);
    EXPECT_EQ(dialogs.messages().size(), 2);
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
        EXPECT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(portfolio, startRecord()) << "nothing restored";
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.1 for Windows"));
        EXPECT_EQ(copiesLeft(), QStringList());
        window.hide();
    }
    test::ScriptedDialogs later;
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));
    EXPECT_TRUE(later.messages().isEmpty());
    window.hide();
}

TEST(RecoveryAtStart, NewestFirstAndAfterAYesTheOthersWaitForTheNextStart) {
    leaveCopy(example(QStringLiteral("Older Ltd")), at(9, 0));
    leaveCopy(example(QStringLiteral("Newest Ltd")), at(11, 0));
    leaveCopy(example(QStringLiteral("Middle Ltd")), at(10, 0));
    {
        test::ScriptedDialogs dialogs;
        dialogs.answerMessage(ui::Answer::No);
        dialogs.answerMessage(ui::Answer::Yes);
        Portfolio portfolio;
        QDV window(portfolio);
        ASSERT_TRUE(test::startProgram(window));
        EXPECT_EQ(prompts(dialogs), (QStringList{question("Newest Ltd", 2, at(11, 0)),
                                                 question("Middle Ltd", 2, at(10, 0))}));
        EXPECT_EQ(portfolio.CompanyDest, QStringLiteral("Middle Ltd"));
        window.hide();
    }
    // The restored analysis is still unsaved; the one not asked about waits.
    test::ScriptedDialogs next;
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));
    EXPECT_EQ(prompts(next), (QStringList{question("Middle Ltd", 2, at(10, 0)),
                                          question("Older Ltd", 2, at(9, 0))}));
    EXPECT_EQ(copiesLeft(), QStringList());
    window.hide();
}

TEST(RecoveryAtStart, DamagedCopiesAreMovedAsideWithAWarningAndNeverOffered) {
    leaveCopy(example(), at(9, 30));
    const QDir state(recovery::stateFolder());
    const QString good = state.filePath(copiesLeft().value(0));
    const QByteArray whole = contentOf(good);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } damaged[] = {
        {"truncated.recovery", whole.left(whole.size() - 30), "It is cut off"},
        {"garbage.recovery", QByteArray("\0\0\0\0", 4), "does not begin as a recovery copy"},
    };
    for (const auto& d : damaged) {
        QFile file(state.filePath(QLatin1String(d.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(d.bytes);
        // As the program writes its copies.
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }

    test::ScriptedDialogs dialogs;
    dialogs.answerMessage(ui::Answer::Ok);
    dialogs.answerMessage(ui::Answer::Ok);
    dialogs.answerMessage(ui::Answer::No);
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));

    // The damaged ones, dated by their files, come before the 2024 copy.
    ASSERT_EQ(dialogs.messages().size(), 3) << prompts(dialogs).join(u'|').toStdString();
    QStringList warned;
    for (int k = 0; k < 2; ++k) {
        const test::ShownMessage& m = dialogs.messages()[k];
        EXPECT_EQ(m.style, 48);
        EXPECT_EQ(m.title, Title);
        for (const auto& d : damaged) {
            const QString path = QDir::toNativeSeparators(state.filePath(QLatin1String(d.name)));
            if (!m.prompt.contains(path + QStringLiteral("\r\n")))
                continue;
            warned << QLatin1String(d.name);
            EXPECT_TRUE(m.prompt.contains(QLatin1String(d.reason))) << m.prompt.toStdString();
            EXPECT_TRUE(m.prompt.endsWith(QStringLiteral("It is kept as:\r\n") + path +
                                          QStringLiteral(".damaged")))
                << m.prompt.toStdString();
        }
    }
    warned.sort();
    EXPECT_EQ(warned, (QStringList{"garbage.recovery", "truncated.recovery"}));
    EXPECT_EQ(dialogs.beeps(), 2);
    EXPECT_EQ(dialogs.messages()[2].prompt, question("Example Ltd", 2, at(9, 30)));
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
    const QString file = fixtures::path("one_sbu.qdv");
    for (const ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        const bool yes = answer == ui::Answer::Yes;
        leaveCopy(example(), at(9, 30));
        test::ScriptedDialogs dialogs;
        dialogs.answerMessage(answer);
        Portfolio portfolio;
        QDV window(portfolio);
        ASSERT_TRUE(test::startProgram(window, file));
        ASSERT_EQ(dialogs.messages().size(), 2) << prompts(dialogs).join(u'|').toStdString();
        EXPECT_EQ(dialogs.messages()[0].prompt, question("Example Ltd", 2, at(9, 30)));
        const test::ShownMessage& then = dialogs.messages()[1];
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
            QFile::remove(QDir(recovery::stateFolder()).filePath(name));
    }
}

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
        {"load",
         [](QDV& window) { window.fileCommands()->loadFile(fixtures::path("one_sbu.qdv")); }},
        {"importance back as loaded", [](QDV& window) { test::changeImportance(window, 80); }},
    };
    for (const auto& c : cases) {
        {
            test::ScriptedDialogs dialogs;
            Portfolio portfolio;
            QDV window(portfolio);
            ASSERT_TRUE(test::startProgram(window)) << c.name;
            window.fileCommands()->loadFile(fixtures::path("example.qdv"));
            test::settle(window);
            EXPECT_EQ(copiesLeft(), QStringList()) << c.name << ": as loaded";
            ASSERT_TRUE(test::changeImportance(window, 55)) << c.name;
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
        EXPECT_EQ(QDir(recovery::stateFolder())
                      .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                      .filter(QStringLiteral(".recovery")),
                  QStringList{})
            << c.name << ": no lock either, once the instance ended";
        window.hide();
    }
}

TEST(RecoveryAtStart, AStateFolderThatCannotBeWrittenShowsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Root writes anywhere: the state folder is a file.
    const QString blocked = dir.filePath(QStringLiteral("state"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    qputenv("XDG_STATE_HOME", QFile::encodeName(blocked));
    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_TRUE(test::startProgram(window));
    QStringList told;
    recoveryOf(window)->copy().setReporter([&](const QString& line) { told << line; });
    window.fileCommands()->loadFile(fixtures::path("example.qdv"));
    ASSERT_TRUE(test::changeImportance(window, 55));
    ASSERT_TRUE(test::changeImportance(window, 65));
    EXPECT_EQ(prompts(dialogs).size(), 1) << "Load Data's message only";
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    window.hide();
}

} // namespace
} // namespace qdv
