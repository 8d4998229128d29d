#include "files/FileCommands.h"
#include "app/QDV.h"
#include "files/FileFixtures.h"
#include "model/Portfolio.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qdv;

namespace {

const QString NoNameCaption = QStringLiteral("Quadrivel V 1.01 for Windows - [NO NAME]");

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Records what the saved file holds at the moment the success message shows.
class WatchingDialogs : public test::ScriptedDialogs {
public:
    QString watched;
    QByteArray atSuccessMessage;
    ui::Answer message(const QString& prompt, int style, const QString& title) override {
        if (title == QStringLiteral("File update") && !watched.isEmpty())
            atSuccessMessage = contents(watched);
        return ScriptedDialogs::message(prompt, style, title);
    }
};

// Takes `limit` bytes, then fails like a full disk.
class FailingSaveFile : public QSaveFile {
public:
    FailingSaveFile(const QString& name, qint64 limit) : QSaveFile(name), m_limit(limit) {}

protected:
    qint64 writeData(const char* data, qint64 len) override {
        if (m_written >= m_limit)
            return -1;
        const qint64 n = QSaveFile::writeData(data, std::min(len, m_limit - m_written));
        if (n > 0)
            m_written += n;
        return n;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
};

class FileCommandsTest : public ::testing::Test {
protected:
    FileCommandsTest() : window(portfolio), commands(*window.fileCommands()) {
        window.setWindowTitle(QStringLiteral("before"));
    }

    QString inDir(const QString& name) const { return dir.filePath(name); }

    // The file selection dialog accepting `path`, as Form5 does: caption,
    // then FilePath.
    void choose(const QString& path) {
        commands.setFileChooser([this, path](Portfolio& p) {
            ++choices;
            window.setFileCaption(QFileInfo(path).fileName());
            p.FilePath = path;
        });
    }

    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    Portfolio portfolio = fixtures::usedRecord();
    QDV window;
    FileCommands& commands;
    WatchingDialogs dialogs;
    int choices = 0;
};

TEST_F(FileCommandsTest, SaveWritesTheFileThenReportsIt) {
    Portfolio example;
    fixtures::fillExample(example);
    portfolio = example;
    const QString path = inDir(QStringLiteral("analysis.qdv"));
    writeFile(path, "an older analysis");
    dialogs.watched = path;
    choose(path);

    portfolio.Cancelled = true; // reset by the command before the dialog
    commands.saveData();

    EXPECT_EQ(choices, 1);
    EXPECT_EQ(contents(path), fixtures::bytes("example.qdv"));
    EXPECT_EQ(dialogs.atSuccessMessage, fixtures::bytes("example.qdv"))
        << "the success message comes once the file is complete";
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt,
              QStringLiteral("Data successfully saved to:\r\n") + path);
    EXPECT_EQ(dialogs.messages()[0].style, 64);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("File update"));
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Quadrivel V 1.01 for Windows - [ANALYSIS.QDV]"));
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("analysis.qdv")}) << "no temporary left";

    Portfolio expected = example;
    expected.FilePath = path;
    EXPECT_EQ(portfolio, expected) << "saving changes nothing in the record";
}

TEST_F(FileCommandsTest, LoadTakesOverTheFileAndReportsIt) {
    const QString path = fixtures::path("example.qdv");
    choose(path);
    commands.loadData();

    Portfolio expected = fixtures::usedRecord();
    fixtures::fillExample(expected);
    expected.FilePath = path;
    expected.Cancelled = false;
    EXPECT_EQ(portfolio, expected) << "the file's fields only; step flags and tables stay";

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt,
              QStringLiteral("Data successfully loaded from:\r\n") + path +
                  QStringLiteral("\r\n\r\nCompany / Destination:  Example Ltd\r\n"
                                 "Number of Brands/SBUs/Markets:    2"));
    EXPECT_EQ(dialogs.messages()[0].style, 64);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("File loaded"));
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.01 for Windows - [EXAMPLE.QDV]"));
}

TEST_F(FileCommandsTest, LoadOfAnEmptyAnalysisNamesNoSbus) {
    choose(fixtures::path("nothing_entered.qdv"));
    commands.loadData();
    EXPECT_EQ(portfolio.CompanyDest, QString());
    EXPECT_EQ(portfolio.SbuCount, 0);
    EXPECT_EQ(portfolio.MACount, 0);
    EXPECT_EQ(portfolio.CPCount, 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.endsWith(
        QStringLiteral("\r\nCompany / Destination:  \r\nNumber of Brands/SBUs/Markets:    0")));
}

TEST_F(FileCommandsTest, UnmarkedFileWarnsAndLoads) {
    choose(fixtures::path("unmarked.qdv"));
    commands.loadData();

    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0].prompt,
              QStringLiteral("No QDV V1.0 Win file !\r\nContinue loading ..."));
    EXPECT_EQ(dialogs.messages()[0].style, 48);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(dialogs.messages()[1].title, QStringLiteral("File loaded"));
    EXPECT_EQ(portfolio.CompanyDest, QStringLiteral("Example Ltd"));
    EXPECT_EQ(portfolio.CPScore(2), Value::number(1));
}

TEST_F(FileCommandsTest, FailuresBeepReportAndNameNoFile) {
    Portfolio example;
    fixtures::fillExample(example);
    example.FilePath = portfolio.FilePath;
    const QString existing = inDir(QStringLiteral("existing.qdv"));

    struct Case {
        const char* name;
        bool save;
        QString path;
        const char* message;
    };
    const Case cases[] = {
        {"load of a cut-off file", false, fixtures::path("cut_off.qdv"), "Error reading data!"},
        {"load of a missing file", false, inDir(QStringLiteral("missing.qdv")),
         "Error reading data!"},
        {"load with the pattern left in the name box", false, inDir(QStringLiteral("*.qdv")),
         "Error reading data!"},
        {"load of a folder", false, dir.path(), "Error reading data!"},
        {"save with the pattern left in the name box", true, inDir(QStringLiteral("*.qdv")),
         "Error writing data!"},
        {"save into a missing folder", true, inDir(QStringLiteral("no/such.qdv")),
         "Error writing data!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDialogs answers;
        writeFile(existing, "keep me");
        portfolio = example;
        window.setWindowTitle(QStringLiteral("before"));
        choose(c.path);
        if (c.save)
            commands.saveData();
        else
            commands.loadData();

        ASSERT_EQ(answers.messages().size(), 1);
        EXPECT_EQ(answers.messages()[0].prompt, QString::fromLatin1(c.message));
        EXPECT_EQ(answers.messages()[0].style, 16);
        EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Error!"));
        EXPECT_EQ(answers.beeps(), 1);
        EXPECT_EQ(window.windowTitle(), NoNameCaption);
        Portfolio expected = example;
        expected.FilePath = c.path;
        EXPECT_EQ(portfolio, expected) << "a failed load changes nothing";
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("existing.qdv")});
        EXPECT_EQ(contents(existing), QByteArray("keep me"));
    }
}

TEST_F(FileCommandsTest, FailedWriteLeavesTheOldFileIntact) {
    fixtures::fillExample(portfolio);
    const QString path = inDir(QStringLiteral("analysis.qdv"));
    const qint64 size = fixtures::bytes("example.qdv").size();
    for (qint64 limit : {qint64(0), qint64(40), size - 1}) {
        SCOPED_TRACE(limit);
        test::ScriptedDialogs answers;
        writeFile(path, "the previous analysis");
        choose(path);
        commands.setSaveFileFactory(
            [limit](const QString& p) { return std::make_unique<FailingSaveFile>(p, limit); });
        commands.saveData();

        ASSERT_EQ(answers.messages().size(), 1);
        EXPECT_EQ(answers.messages()[0].prompt, QStringLiteral("Error writing data!"));
        EXPECT_EQ(answers.messages()[0].style, 16);
        EXPECT_EQ(answers.beeps(), 1);
        EXPECT_EQ(window.windowTitle(), NoNameCaption);
        EXPECT_EQ(contents(path), QByteArray("the previous analysis"));
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("analysis.qdv")});
    }
}

TEST_F(FileCommandsTest, TextTheFormatCannotHoldIsRefusedByName) {
    fixtures::fillExample(portfolio);
    portfolio.SbuLabels(2) = QStringLiteral("South \"Coast\"");
    const Portfolio before = portfolio;
    const QString path = inDir(QStringLiteral("analysis.qdv"));
    writeFile(path, "the previous analysis");
    choose(path);
    commands.saveData();

    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString& prompt = dialogs.messages()[0].prompt;
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Error writing data!\r\n")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("SBU label 2"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("South \"Coast\""))) << prompt.toStdString();
    EXPECT_EQ(dialogs.messages()[0].style, 16);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error!"));
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(window.windowTitle(), NoNameCaption);
    EXPECT_EQ(contents(path), QByteArray("the previous analysis"));
    Portfolio expected = before;
    expected.FilePath = path;
    expected.Cancelled = false;
    EXPECT_EQ(portfolio, expected) << "the text is not altered";
}

TEST_F(FileCommandsTest, CancelOrNoPathTouchesNothing) {
    const QString path = inDir(QStringLiteral("analysis.qdv"));
    writeFile(path, "the previous analysis");
    const std::function<void(Portfolio&)> outcomes[] = {
        [](Portfolio& p) {
            p.Cancelled = true;
            p.FilePath.clear();
        },
        [](Portfolio& p) { p.FilePath.clear(); },
    };
    for (const auto& outcome : outcomes) {
        for (bool save : {false, true}) {
            SCOPED_TRACE(save ? "save" : "load");
            test::ScriptedDialogs answers;
            portfolio = fixtures::usedRecord();
            commands.setFileChooser(outcome);
            if (save)
                commands.saveData();
            else
                commands.loadData();
            Portfolio expected = fixtures::usedRecord();
            expected.Cancelled = false;
            outcome(expected);
            EXPECT_EQ(portfolio, expected);
            EXPECT_TRUE(answers.messages().isEmpty());
            EXPECT_EQ(answers.beeps(), 0);
            EXPECT_EQ(window.windowTitle(), QStringLiteral("before"));
            EXPECT_EQ(contents(path), QByteArray("the previous analysis"));
            EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("analysis.qdv")});
        }
    }
}

TEST_F(FileCommandsTest, SavedAnalysisLoadsBackUnchanged) {
    fixtures::fillFiveCriteria(portfolio);
    const QString path = inDir(QStringLiteral("five.qdv"));
    choose(path);
    commands.saveData();
    portfolio = fixtures::usedRecord();
    commands.loadData();

    Portfolio expected = fixtures::usedRecord();
    fixtures::fillFiveCriteria(expected);
    expected.FilePath = path;
    expected.Cancelled = false;
    EXPECT_EQ(portfolio, expected);
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_EQ(dialogs.messages().size(), 2);
}

} // namespace
