// SPDX-License-Identifier: MIT
#include "files/FileCommands.h"
#include "app/QDV.h"
#include "app/WorkingFolder.h"
#include "files/FileAccess.h"
#include "files/FileFixtures.h"
#include "files/FileWindow.h"
#include "files/InterruptedSaves.h"
#include "model/Portfolio.h"
#include "support/FailingSaveFile.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qdv;
using namespace qdv::app;
using namespace qdv::files;

// Google Test finds this function through the namespace of QString, which is the global one, so it
// has to stay outside the unnamed namespace below. With it, failed comparisons show readable text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The caption expected after a load or save that failed, even if a file of the chosen name exists.
const QString NoNameCaption = QStringLiteral("Quadrivel V 1.01 for Windows - [NO NAME]");

// The substitute text keeps a missing file apart from an empty one in the comparisons, and shows
// up as such in a failure message.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Creates the file or cuts an existing one to the new bytes. A failed ASSERT leaves just this
// helper; the calling test goes on. The file is closed on return, before the command under test
// opens it.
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
        // The title picks out the success message of a save, so questions and errors shown earlier
        // do not overwrite the record. With no watched path set, nothing is read.
        if (title == QStringLiteral("File update") && !watched.isEmpty())
            atSuccessMessage = contents(watched);
        return ScriptedDialogs::message(prompt, style, title);
    }
};

// The permission bits of the file at `path` (following links), or -1.
int modeOf(const QString& path) {
    struct stat info {};
    // The mask keeps the permission bits together with the set-user, set-group and sticky bits,
    // and drops the file type.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The names in a folder as the file system holds them: bytes.
QList<QByteArray> rawNames(const QByteArray& folder) {
    QList<QByteArray> names;
    if (DIR* d = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(d))
            if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
                names << QByteArray(e->d_name);
        ::closedir(d);
    }
    // readdir() gives no particular order, so the names are sorted to let two listings be compared
    // directly.
    std::sort(names.begin(), names.end());
    return names;
}

// For its lifetime the process acts as an ordinary user, so that the
// permission bits of a folder hold for it: root passes every such check.
class ActingAsOrdinaryUser {
public:
    // Only the effective ids change, so the process keeps the right to become root again. The
    // group goes first: once the user is no longer root, the group could not be changed. A process
    // that did not start as root is left as it is.
    ActingAsOrdinaryUser() {
        if (::geteuid() == 0)
            m_dropped = ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
    }
    // Goes back in the reverse order, because setting the group needs the root user again. If that
    // fails, the program ends, since the tests that follow would run with the wrong rights and
    // give misleading results.
    ~ActingAsOrdinaryUser() {
        if (m_dropped && (::seteuid(0) != 0 || ::setegid(0) != 0))
            std::abort();
    }
    // A copy would restore the ids a second time, and too early if it ended first.
    ActingAsOrdinaryUser(const ActingAsOrdinaryUser&) = delete;
    ActingAsOrdinaryUser& operator=(const ActingAsOrdinaryUser&) = delete;
    // Asks the system for the current user and not `m_dropped`, so it also holds for a process
    // that was started as an ordinary user.
    bool ok() const { return ::geteuid() != 0; }

private:
    static constexpr uid_t Nobody = 65534;
    bool m_dropped = false;
};

using test::FailingSaveFile;

// Drives the commands through a real main window, with the file dialog replaced by choose() and
// the message boxes by scripted ones. The window works on `portfolio`, so a test sets and checks
// that member directly and the commands see the same record.
class FileCommandsTest : public ::testing::Test {
protected:
    FileCommandsTest() : window(portfolio), commands(*window.fileCommands()) {
        // A title that no command sets, so a test can tell an untouched caption from one that was
        // set again.
        window.setWindowTitle(QStringLiteral("before"));
    }

    QString inDir(const QString& name) const { return dir.filePath(name); }

    // The file selection dialog accepting `path`, as Form5 does: caption,
    // then FilePath.
    void choose(const QString& path) {
        // The path is captured by value because the chooser runs later, inside saveData() or
        // loadData(). It stays in place until it is replaced, so a save followed by a load uses
        // the same file.
        commands.setFileChooser([this, path](Portfolio& p) {
            ++choices;
            window.setFileCaption(QFileInfo(path).fileName());
            p.FilePath = path;
        });
    }

    // Lists plain files without folders or hidden names. A temporary file that a save left beside
    // its target would appear here, which is why many tests compare the whole list.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files); }

    // The members depend on their order: the folder comes first and so is removed last, and
    // `portfolio` has to exist before the window that is built on it and before the commands taken
    // from that window.
    QTemporaryDir dir;
    Portfolio portfolio = test::usedRecord();
    QDV window;
    FileCommands& commands;
    // Collects the messages unless a test declares its own ScriptedDialogs, which then receives
    // them in place of this one. Tests with a loop do that, so that each case counts its messages
    // from zero.
    WatchingDialogs dialogs;
    int choices = 0;
};

TEST_F(FileCommandsTest, SaveWritesTheFileThenReportsIt) {
    Portfolio example;
    test::fillExample(example);
    portfolio = example;
    const QString path = inDir(QStringLiteral("analysis.qdv"));
    // Old contents at the target make this a replacement, and make it visible if the success
    // message came while they were still in place.
    writeFile(path, "an older analysis");
    dialogs.watched = path;
    choose(path);

    portfolio.Cancelled = true; // reset by the command before the dialog
    commands.saveData();

    EXPECT_EQ(choices, 1);
    EXPECT_EQ(contents(path), test::bytes("example.qdv"));
    EXPECT_EQ(dialogs.atSuccessMessage, test::bytes("example.qdv"))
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

    // Starts from the example and not from the record that was saved, so Cancelled, which was set
    // above, has to be back at the example's value. The path is the one difference.
    Portfolio expected = example;
    expected.FilePath = path;
    EXPECT_EQ(portfolio, expected) << "saving changes nothing in the record";
}

TEST_F(FileCommandsTest, ANameWithoutExtensionIsSavedAsAQdvFileAndSaidSo) {
    test::fillExample(portfolio);
    // A lone dot at the end counts as no extension, so `nordwind.` becomes `nordwind.qdv` and not
    // `nordwind..qdv`.
    const struct {
        const char* typed;
        const char* file;
        const char* caption;
    } cases[] = {
        {"nordwind_2026", "nordwind_2026.qdv", "NORDWIND_2026.QDV"},
        {"nordwind.", "nordwind.qdv", "NORDWIND.QDV"},
        {"nordwind.bak", "nordwind.bak", "NORDWIND.BAK"}, // an extension stays as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        test::ScriptedDialogs answers;
        const QString typed = inDir(QLatin1String(c.typed));
        const QString file = inDir(QLatin1String(c.file));
        choose(typed);
        commands.saveData();

        EXPECT_EQ(contents(file), test::bytes("example.qdv"));
        ASSERT_EQ(answers.messages().size(), 1);
        EXPECT_EQ(answers.messages()[0].prompt,
                  QStringLiteral("Data successfully saved to:\r\n") + file);
        EXPECT_EQ(window.windowTitle(),
                  QStringLiteral("Quadrivel V 1.01 for Windows - [%1]").arg(c.caption));
        // The record takes over the name that was really written and not the one typed, in line
        // with the message and the caption.
        EXPECT_EQ(portfolio.FilePath, file);
        // With the written file gone, the folder has to be empty. A second file under the typed
        // name would show up in the next check.
        QFile::remove(file);
        EXPECT_TRUE(filesInDir().isEmpty()) << "nothing under the name as typed";
    }
}

TEST_F(FileCommandsTest, ANameTypedWithoutExtensionNeverReplacesAnotherFileUnasked) {
    test::fillExample(portfolio);
    const QString plan = inDir(QStringLiteral("plan"));
    const QString planQdv = inDir(QStringLiteral("plan.qdv"));
    const QString question =
        planQdv + QStringLiteral(" already exists.\r\nReplace it?"); // the full path, as shown
    // The name as typed wins if such a file exists: the user chose it, so it is saved back without
    // a question. Otherwise .qdv is added, and if that leads to an existing file, which the user
    // did not name, the command asks first.
    const struct {
        const char* name;
        bool bare;          // a file "plan" is there
        bool qdv;           // a file "plan.qdv" is there
        const char* answer; // to the question, nullptr: none asked
        const char* saved;  // the file written, nullptr: none
        const char* caption;
    } cases[] = {
        {"an old file of the name as typed is saved back", true, true, nullptr, "plan", "PLAN"},
        {"only that file there", true, false, nullptr, "plan", "PLAN"},
        {"the .qdv file replaced on Yes", false, true, "Yes", "plan.qdv", "PLAN.QDV"},
        {"nothing written on No", false, true, "No", nullptr, "PLAN"},
        {"neither there", false, false, nullptr, "plan.qdv", "PLAN.QDV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bare)
            writeFile(plan, "the old bare file");
        if (c.qdv)
            writeFile(planQdv, "the old qdv file");
        test::ScriptedDialogs answers;
        // The answer has to be queued before the save, because the question comes up while
        // saveData() is running.
        if (c.answer)
            answers.answerMessage(QLatin1String(c.answer) == QLatin1String("Yes") ? ui::Answer::Yes
                                                                                  : ui::Answer::No);
        choose(plan);
        commands.saveData();

        // A copy, so that the question can be taken off the front. What is left is then checked
        // the same way whether or not a question came first.
        QList<test::ShownMessage> shown = answers.messages();
        if (c.answer) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown[0].prompt, question);
            EXPECT_EQ(shown[0].style, 52);
            EXPECT_EQ(shown[0].title, QStringLiteral("Save Data"));
            shown.removeFirst();
        }
        EXPECT_EQ(answers.unexpected(), 0);
        const QString saved = c.saved ? inDir(QLatin1String(c.saved)) : QString();
        if (c.saved) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].prompt, QStringLiteral("Data successfully saved to:\r\n") + saved);
            EXPECT_EQ(contents(saved), test::bytes("example.qdv"));
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
        // After No the caption stays PLAN, as the chooser set it. Declining is not a failure, so
        // it does not turn to NO NAME.
        EXPECT_EQ(window.windowTitle(),
                  QStringLiteral("Quadrivel V 1.01 for Windows - [%1]").arg(c.caption));
        // Whichever of the two files was not the target must keep its old contents. This matters
        // most when both exist and the bare one is saved.
        if (c.bare && saved != plan) {
            EXPECT_EQ(contents(plan), QByteArray("the old bare file"));
        }
        if (c.qdv && saved != planQdv) {
            EXPECT_EQ(contents(planQdv), QByteArray("the old qdv file"));
        }
        if (!c.bare && saved != plan) {
            EXPECT_FALSE(QFileInfo::exists(plan));
        }
        // Both names are removed because each case sets up its own starting files; one left over
        // would change which branch the next case takes.
        QFile::remove(plan);
        QFile::remove(planQdv);
    }
}

TEST_F(FileCommandsTest, LoadTakesOverTheFileAndReportsIt) {
    const QString path = test::path("example.qdv");
    choose(path);
    commands.loadData();

    // The expected record is the earlier one with the example filled over it, so whatever the file
    // does not carry has to come through the load unchanged.
    Portfolio expected = test::usedRecord();
    test::fillExample(expected);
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
    // The record holds an earlier analysis, so the company and the counts have to be overwritten
    // with nothing and zero. Skipping empty values would leave the old ones standing.
    choose(test::path("nothing_entered.qdv"));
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
    choose(test::path("unmarked.qdv"));
    commands.loadData();

    // The warning comes first and needs no decision: the load goes on and ends with the usual
    // success message. The single beep belongs to the warning, as a load without one does not
    // beep.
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

TEST_F(FileCommandsTest, FailuresBeepReportTheirReasonAndNameNoFile) {
    Portfolio example;
    test::fillExample(example);
    example.FilePath = portfolio.FilePath;
    const QString existing = inDir(QStringLiteral("existing.qdv"));
    // Things that are no regular file live in a folder of their own.
    QDir(dir.path()).mkdir(QStringLiteral("special"));
    const QString special = inDir(QStringLiteral("special"));
    const QString fifo = special + QStringLiteral("/pipe.qdv");
    // Opening a FIFO for reading waits until something opens it for writing, so the kind of file
    // has to be found out before it is opened. Otherwise this test would hang and not fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // A link that names itself can never be resolved, so looking it up ends in an error of the
    // system.
    const QString loop = special + QStringLiteral("/loop.qdv");
    ASSERT_TRUE(QFile::link(loop, loop));
    // A whole analysis, but larger than any the dialogs can make.
    const QString large = special + QStringLiteral("/large.qdv");
    // The company alone fills the limit, and the rest of the example goes beyond it. The contents
    // are otherwise well formed, so the size is the one reason to refuse the file.
    writeFile(large, test::bytes("example.qdv")
                         .replace("Example Ltd", QByteArray(files::MaxDataFileBytes, 'L')));

    // `message` has to match the first line in full, while `reason` only has to occur in the
    // second, which leaves room for the words around it.
    struct Case {
        const char* name;
        bool save;
        QString path;
        const char* message;
        QString reason; // a part of the line after the message
    };
    const Case cases[] = {
        {"load of a cut-off file", false, test::path("cut_off.qdv"), "Error reading data!",
         QStringLiteral("the file ends before")},
        {"load of a missing file", false, inDir(QStringLiteral("missing.qdv")),
         "Error reading data!",
         QStringLiteral("does not exist: ") + inDir(QStringLiteral("missing.qdv"))},
        {"load with the pattern left in the name box", false, inDir(QStringLiteral("*.qdv")),
         "Error reading data!", QStringLiteral("wildcard")},
        {"load of a folder", false, dir.path(), "Error reading data!",
         QStringLiteral("a folder, not a file")},
        {"load of a FIFO, which would wait for a writer for ever", false, fifo,
         "Error reading data!", QStringLiteral("not a regular file: ") + fifo},
        {"load of a device without end", false, QStringLiteral("/dev/zero"), "Error reading data!",
         QStringLiteral("not a regular file: /dev/zero")},
        {"load of a link to itself", false, loop, "Error reading data!", loop},
        {"load of a file larger than any analysis", false, large, "Error reading data!",
         QStringLiteral("larger than any analysis (more than 4 MiB): ") + large},
        {"save with the pattern left in the name box", true, inDir(QStringLiteral("*.qdv")),
         "Error writing data!", QStringLiteral("wildcard")},
        {"save into a missing folder", true, inDir(QStringLiteral("no/such.qdv")),
         "Error writing data!",
         QStringLiteral("folder does not exist: ") + inDir(QStringLiteral("no"))},
        {"save over a folder", true, special, "Error writing data!",
         QStringLiteral("a folder, not a file")},
        {"save over a FIFO", true, fifo, "Error writing data!",
         QStringLiteral("not a regular file: ") + fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDialogs answers;
        // Written anew for each case, so the check at the end shows that this very case left a
        // neighbouring file alone.
        writeFile(existing, "keep me");
        portfolio = example;
        window.setWindowTitle(QStringLiteral("before"));
        choose(c.path);
        if (c.save)
            commands.saveData();
        else
            commands.loadData();

        ASSERT_EQ(answers.messages().size(), 1);
        const QStringList lines = answers.messages()[0].prompt.split(QStringLiteral("\r\n"));
        // Two lines mean that no remark about the old file follows. That third line belongs to
        // saves that fail to replace an existing regular file.
        ASSERT_EQ(lines.size(), 2) << answers.messages()[0].prompt.toStdString();
        EXPECT_EQ(lines[0], QString::fromLatin1(c.message));
        EXPECT_TRUE(lines[1].contains(c.reason)) << lines[1].toStdString();
        EXPECT_EQ(answers.messages()[0].style, 16);
        EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Error!"));
        EXPECT_EQ(answers.beeps(), 1);
        // The chooser has already put the chosen name into the caption, so the command has to take
        // it back when it fails.
        EXPECT_EQ(window.windowTitle(), NoNameCaption);
        Portfolio expected = example;
        // The chosen path stays in the record even though nothing was loaded or saved; the other
        // fields have to be as before.
        expected.FilePath = c.path;
        EXPECT_EQ(portfolio, expected) << "a failed load changes nothing";
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("existing.qdv")});
        EXPECT_EQ(contents(existing), QByteArray("keep me"));
        EXPECT_FALSE(QFileInfo(fifo).isFile()) << "the FIFO is still one";
        // QDir leaves out FIFOs and links that lead nowhere unless QDir::System is given, so
        // without that flag two of the three names would be missing.
        EXPECT_EQ(QDir(special).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("large.qdv"), QStringLiteral("loop.qdv"),
                               QStringLiteral("pipe.qdv")}));
    }
}

TEST_F(FileCommandsTest, FailedWriteLeavesTheOldFileIntact) {
    test::fillExample(portfolio);
    const QString path = inDir(QStringLiteral("analysis.qdv"));
    const qint64 size = test::bytes("example.qdv").size();
    // No byte, a part, and everything but the last byte. In the last case nearly the whole new
    // file exists, and it still must not take the place of the old one.
    for (qint64 limit : {qint64(0), qint64(40), size - 1}) {
        SCOPED_TRACE(limit);
        test::ScriptedDialogs answers;
        writeFile(path, "the previous analysis");
        choose(path);
        // The factory is how a test puts a failing file under the real save path. The limit is
        // captured by value, and the factory is set again in each round to carry the new one.
        commands.setSaveFileFactory(
            [limit](const QString& p) { return std::make_unique<FailingSaveFile>(p, limit); });
        commands.saveData();

        ASSERT_EQ(answers.messages().size(), 1);
        // The device is asked for the rest until it says why it takes no more.
        EXPECT_EQ(answers.messages()[0].prompt,
                  QStringLiteral("Error writing data!\r\nThe file could not be written (No space "
                                 "left on device): ") +
                      path + QStringLiteral("\r\nThe old file is left as it was."));
        EXPECT_EQ(answers.messages()[0].style, 16);
        EXPECT_EQ(answers.beeps(), 1);
        EXPECT_EQ(window.windowTitle(), NoNameCaption);
        EXPECT_EQ(contents(path), QByteArray("the previous analysis"));
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("analysis.qdv")});
    }
}

TEST_F(FileCommandsTest, WriteThatTheSystemRefusesNamesItsReasonAndKeepsTheOldFile) {
    // The whole file goes to the system before the commit, which would not
    // tell a failure of its own flush and would put a cut file in place.
    const QString path = inDir(QStringLiteral("analysis.qdv"));
    struct Case {
        const char* name;
        bool large; // larger than what Qt buffers before it writes
        // Makes the file object that the save writes through: either one that ends up on a full
        // device or an ordinary QSaveFile, which then meets the size limit of the process.
        std::function<std::unique_ptr<QSaveFile>(const QString&)> factory;
        rlim_t limit;
        QString reason;
    };
    const auto onFullDevice = [](const QString& p) {
        return std::make_unique<test::FullDeviceSaveFile>(p);
    };
    const auto plain = [](const QString& p) { return std::make_unique<QSaveFile>(p); };
    const rlim_t none = RLIM_INFINITY;
    const Case cases[] = {
        {"a full device", false, onFullDevice, none, QStringLiteral("No space left on device")},
        {"a full device, large", true, onFullDevice, none,
         QStringLiteral("No space left on device")},
        {"a file size limit inside the file", false, plain, 100, QStringLiteral("File too large")},
        {"a file size limit, large", true, plain, 20000, QStringLiteral("File too large")},
    };
    // The check covers the whole test, so the two cases with a size limit are skipped as well
    // where there is no such device.
    if (!test::FullDeviceSaveFile::available())
        GTEST_SKIP() << "no /dev/full";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDialogs answers;
        test::fillExample(portfolio);
        // 40000 characters take 40000 bytes in the file. That is above the limit of 20000 in the
        // last case, so the system refuses in the middle of the text.
        if (c.large)
            portfolio.CompanyDest = QString(40000, QLatin1Char('C'));
        writeFile(path, "the previous analysis");
        choose(path);
        commands.setSaveFileFactory(c.factory);
        {
            // The limit applies to the whole process, so it is held just for the save. The braces
            // end it before the results are read and before the next case writes its old file.
            test::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.ok());
            commands.saveData();
        }
        ASSERT_EQ(answers.messages().size(), 1);
        EXPECT_EQ(answers.messages()[0].prompt,
                  QStringLiteral("Error writing data!\r\nThe file could not be written (") +
                      c.reason + QStringLiteral("): ") + path +
                      QStringLiteral("\r\nThe old file is left as it was."));
        EXPECT_EQ(answers.messages()[0].style, 16);
        EXPECT_EQ(answers.beeps(), 1);
        EXPECT_EQ(window.windowTitle(), NoNameCaption);
        EXPECT_EQ(contents(path), QByteArray("the previous analysis"));
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("analysis.qdv")});
    }
}

TEST_F(FileCommandsTest, FullAndReadOnlyFileSystemsAreNamedAsSuch) {
    test::SmallFileSystem small;
    // Mounting usually needs special rights, so the test is skipped, not failed, where the process
    // lacks them.
    if (!small.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    const QString path = small.path() + QStringLiteral("/analysis.qdv");
    const QString filler = small.path() + QStringLiteral("/filler");
    // Saves, and checks that the save was refused with `prompt`.
    const auto saveRefused = [&](const QString& prompt) {
        // Since the record, the path and the state of the file system are set by the caller, each
        // call checks one refusal from the same starting point: the old file is there and has to
        // survive.
        test::ScriptedDialogs answers;
        commands.saveData();
        ASSERT_EQ(answers.messages().size(), 1);
        EXPECT_EQ(answers.messages()[0].prompt, prompt);
        EXPECT_EQ(answers.messages()[0].style, 16);
        EXPECT_EQ(window.windowTitle(), NoNameCaption);
        EXPECT_EQ(contents(path), QByteArray("the previous analysis"));
        // Hidden names are included here, so a temporary file with a leading dot would be noticed
        // too. The filler is expected only while it exists, as the helper runs both with and
        // without it.
        EXPECT_EQ(QDir(small.path()).entryList(QDir::Files | QDir::Hidden),
                  (QFileInfo::exists(filler) ? QStringList{"analysis.qdv", "filler"}
                                             : QStringList{"analysis.qdv"}));
    };
    const QString full = QStringLiteral("Error writing data!\r\nThe file could not be written (No "
                                        "space left on device): ") +
                         path + QStringLiteral("\r\nThe old file is left as it was.");
    writeFile(path, "the previous analysis");
    // Sets the bits directly, so they do not depend on the umask. With the write bit there, the
    // refusal on the read-only mount further down cannot come from the file itself.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    choose(path);

    // Larger than the file system: the system takes part, then refuses.
    test::fillExample(portfolio);
    portfolio.CompanyDest = QString(100 * 1024, QLatin1Char('C'));
    saveRefused(full);

    // A full file system and an analysis that Qt only buffers until the commit.
    ASSERT_TRUE(small.fill(filler));
    // Back to the small example: it is short enough to be buffered, so the lack of space shows
    // later than with the long company name above.
    test::fillExample(portfolio);
    saveRefused(full);
    // Has to happen before the next step, because nothing can be deleted once the mount is
    // read-only.
    ASSERT_TRUE(QFile::remove(filler));

    // A file with its write bits, on a read-only mount.
    ASSERT_TRUE(small.makeReadOnly());
    // This message names the folder and not the file: on a read-only mount the save already stops
    // at making its new file, before any byte is written.
    saveRefused(QStringLiteral("Error writing data!\r\nThe folder does not accept new files "
                               "(Read-only file system): ") +
                small.path() + QStringLiteral("\r\nThe old file is left as it was."));
}

TEST_F(FileCommandsTest, ASuccessfulSaveRemovesWhatACutOffSaveOfTheSameFileLeft) {
    test::OwnSaveRecords records;
    ASSERT_TRUE(records.ok());
    test::fillExample(portfolio);
    const QString path = inDir(QStringLiteral("analysis.qdv"));
    writeFile(path, "the previous analysis");
    const QString leftover = test::interruptedSave(path);
    ASSERT_FALSE(leftover.isEmpty());
    ASSERT_TRUE(test::writtenBefore(leftover, std::chrono::hours(1)));
    choose(path);

    // A save that fails leaves it.
    {
        test::ScriptedDialogs answers;
        // Fails after 10 bytes. The block ends the first set of dialogs before the second is
        // declared, so the messages of the two saves do not mix.
        commands.setSaveFileFactory(
            [](const QString& p) { return std::make_unique<FailingSaveFile>(p, 10); });
        commands.saveData();
        ASSERT_EQ(answers.messages().size(), 1);
        EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Error!"));
        // What an earlier save left may be removed only once a new save has succeeded; until then
        // it stays where it is.
        EXPECT_TRUE(QFileInfo::exists(leftover));
    }
    test::ScriptedDialogs answers;
    // An empty factory puts the normal way of making the file back, so the second save can
    // succeed.
    commands.setSaveFileFactory({});
    commands.saveData();
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("File update"));
    EXPECT_EQ(contents(path), test::bytes("example.qdv"));
    // The leftover lay in this folder too, so a list with one name shows both that it is gone and
    // that the new save left nothing of its own.
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("analysis.qdv")});
    EXPECT_TRUE(records.records().isEmpty()) << "nor does the save leave a record";
}

TEST_F(FileCommandsTest, TextTheFormatCannotHoldIsRefusedByName) {
    test::fillExample(portfolio);
    portfolio.SbuLabels(2) = QStringLiteral("South \"Coast\"");
    // Taken before the save, with the quotes in the label, so the comparison at the end would show
    // a label that had been changed to make it fit.
    const Portfolio before = portfolio;
    const QString path = inDir(QStringLiteral("analysis.qdv"));
    writeFile(path, "the previous analysis");
    choose(path);
    commands.saveData();

    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString& prompt = dialogs.messages()[0].prompt;
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Error writing data!\r\n")))
        << prompt.toStdString();
    // The message has to name the place as well as the text, since the user needs both to find and
    // correct the entry.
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
    // A cancelled dialog sets the flag and clears the path, while the second outcome clears only
    // the path. An empty path therefore has to be enough to stop the command, whatever the flag
    // says.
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
            portfolio = test::usedRecord();
            commands.setFileChooser(outcome);
            if (save)
                commands.saveData();
            else
                commands.loadData();
            Portfolio expected = test::usedRecord();
            // Follows the order in the command: the flag is reset first and the chooser runs after
            // it, so a cancelled choice leaves the flag set and the other outcome leaves it false.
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
    test::fillFiveCriteria(portfolio);
    const QString path = inDir(QStringLiteral("five.qdv"));
    choose(path);
    commands.saveData();
    // Puts the earlier analysis back between the two commands, so what is compared below has to
    // come from the file and not from the record that was just saved.
    portfolio = test::usedRecord();
    commands.loadData();

    Portfolio expected = test::usedRecord();
    test::fillFiveCriteria(expected);
    expected.FilePath = path;
    expected.Cancelled = false;
    EXPECT_EQ(portfolio, expected);
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(FileCommandsTest, SaveWhereNoNewFileCanBeMadeNeverWritesIntoTheOldFile) {
    // A folder that takes no new file, holding a file that may be written:
    // the one case where writing in place would be possible.
    test::fillExample(portfolio);
    // QTemporaryDir makes its folder accessible to its owner alone. Without this the ordinary user
    // could not even reach the folder inside, and the save would fail for another reason than the
    // one tested.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = inDir(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString path = folder + QStringLiteral("/analysis.qdv");
    // Differs from the example that is being saved, so even a partial write into the old file
    // would change what is compared below.
    const QByteArray old = test::bytes("five_criteria.qdv");
    writeFile(path, old);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    // Comes after the file is made, since no new name can be added from here on. The write bit is
    // given back at the end of the test, so that the folder can be emptied and removed.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

    const qint64 size = test::bytes("example.qdv").size();
    // The last limit leaves room for the whole file. The save is refused all the same, because the
    // new file cannot be made in this folder, which shows that the refusal does not depend on a
    // full disk.
    for (qint64 limit : {qint64(0), qint64(40), size - 1, size}) {
        SCOPED_TRACE(limit == size ? "no fault" : "disk full after some bytes");
        test::ScriptedDialogs answers;
        choose(path);
        commands.setSaveFileFactory(
            [limit](const QString& p) { return std::make_unique<FailingSaveFile>(p, limit); });
        {
            // The rights are lowered only around the save. Root would pass the folder's permission
            // check, and the save would then succeed.
            ActingAsOrdinaryUser user;
            ASSERT_TRUE(user.ok());
            commands.saveData();
        }
        ASSERT_EQ(answers.messages().size(), 1);
        const QString& prompt = answers.messages()[0].prompt;
        // Between the brackets: the system's words, in the user's language.
        EXPECT_TRUE(prompt.startsWith(
            QStringLiteral("Error writing data!\r\nThe folder does not accept new files (")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.endsWith(QStringLiteral("): ") + folder +
                                    QStringLiteral("\r\nThe old file is left as it was.")))
            << prompt.toStdString();
        EXPECT_EQ(answers.messages()[0].style, 16);
        EXPECT_EQ(answers.beeps(), 1);
        EXPECT_EQ(window.windowTitle(), NoNameCaption);
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("analysis.qdv")});
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST_F(FileCommandsTest, SaveKeepsThePermissionBitsOfTheFileItReplaces) {
    test::fillExample(portfolio);
    const QString path = inDir(QStringLiteral("analysis.qdv"));
    // The values are octal, as for chmod. The first two lack the owner's write bit, and the others
    // give group and others different rights, so a fixed default would not match them all.
    for (int mode : {0444, 0400, 0600, 0640, 0664, 0755, 0604}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        test::ScriptedDialogs answers;
        // Removed and made anew, because a read-only file from the round before could not be
        // opened for writing by an ordinary user. Deleting it needs rights on the folder, not on
        // the file.
        QFile::remove(path);
        writeFile(path, "the previous analysis");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        choose(path);
        // 0200 is the owner's write bit: 0444 & 0200 is 0, so the file is read-only, while 0640 &
        // 0200 is not 0.
        if (::geteuid() != 0 && !(mode & 0200)) {
            // Only root may replace a read-only file; anyone else is told why.
            commands.saveData();
            ASSERT_EQ(answers.messages().size(), 1);
            EXPECT_TRUE(answers.messages()[0].prompt.contains(QStringLiteral("read-only")));
            continue;
        }
        commands.saveData();
        ASSERT_EQ(answers.messages().size(), 1);
        EXPECT_EQ(answers.messages()[0].title, QStringLiteral("File update"));
        EXPECT_EQ(contents(path), test::bytes("example.qdv"));
        // The save puts a new file in the place of the old one, so the old bits do not carry over
        // by themselves and have to be set on the new file.
        EXPECT_EQ(modeOf(path), mode);
    }

    // A new file gets the ordinary bits for new files.
    test::ScriptedDialogs answers;
    const QString fresh = inDir(QStringLiteral("fresh.qdv"));
    // The mask can only be read by setting another one, so it is put back at once. With the usual
    // 022 the check below expects 0666 & ~022, which is 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    choose(fresh);
    commands.saveData();
    EXPECT_EQ(modeOf(fresh), int(0666 & ~mask));
}

TEST_F(FileCommandsTest, SaveThroughALinkReplacesTheFileItNames) {
    test::fillExample(portfolio);
    const QString target = inDir(QStringLiteral("target.qdv"));
    const QString link = inDir(QStringLiteral("link.qdv"));
    writeFile(target, "the previous analysis");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(target, link));
    choose(link);
    commands.saveData();

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("File update"));
    // Replacing the path as given would put a regular file where the link was and leave the target
    // with its old contents. The save therefore has to find the target and replace that.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), test::bytes("example.qdv"));
    EXPECT_EQ(modeOf(target), 0640);
}

TEST_F(FileCommandsTest, NamesThatAreNoTextAreRefused) {
    // A listed name with a byte that is not UTF-8 reaches the program with
    // U+FFFD in its place: the text names another file.
    test::fillExample(portfolio);
    const QByteArray folder = QFile::encodeName(dir.path());
    // The byte 0xff cannot occur in UTF-8. The file is made with the system's own calls, since a
    // QString could not carry this name without changing it.
    const QByteArray raw = folder + "/old\xff.qdv";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "the previous analysis", 21), 21);
    ::close(fd);
    const QString listed = QFile::decodeName(raw);
    // The test rests on this: turning the name into text and back must give other bytes. Otherwise
    // the chosen text would name the real file and there would be nothing to refuse.
    ASSERT_NE(QFile::encodeName(listed), raw);
    // The text's own bytes (U+FFFD in UTF-8) name a second, real file, which
    // a choice of the listed name must never reach.
    const QString lookalike = listed;
    writeFile(lookalike, test::bytes("five_criteria.qdv"));
    // Both files are in the list by now. It holds raw bytes, so the two names stay distinct, which
    // they would not be as text.
    const QList<QByteArray> before = rawNames(folder);

    const Portfolio example = portfolio;
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "load");
        test::ScriptedDialogs answers;
        portfolio = example;
        choose(listed);
        if (save)
            commands.saveData();
        else
            commands.loadData();
        ASSERT_EQ(answers.messages().size(), 1);
        EXPECT_EQ(answers.messages()[0].prompt,
                  QString::fromLatin1(save ? "Error writing data!" : "Error reading data!") +
                      QStringLiteral("\r\nThe name holds bytes that are not UTF-8 text, so it "
                                     "cannot name the file faithfully: ") +
                      listed);
        EXPECT_EQ(answers.messages()[0].style, 16);
        EXPECT_EQ(answers.beeps(), 1);
        EXPECT_EQ(window.windowTitle(), NoNameCaption);
        Portfolio expected = example;
        expected.FilePath = listed;
        expected.Cancelled = false;
        EXPECT_EQ(portfolio, expected);
        EXPECT_EQ(rawNames(folder), before);
        // The second file does exist under the chosen text, so a command that simply opened the
        // path would load it or replace it without any error.
        EXPECT_EQ(contents(lookalike), test::bytes("five_criteria.qdv"));
    }
    const int rfd = ::open(raw.constData(), O_RDONLY);
    ASSERT_GE(rfd, 0);
    // Set to zero, so the 21 bytes read are followed by an end mark and can be compared as a C
    // string.
    char buffer[64] = {};
    EXPECT_EQ(::read(rfd, buffer, sizeof buffer), 21);
    ::close(rfd);
    EXPECT_STREQ(buffer, "the previous analysis");
}

TEST_F(FileCommandsTest, AHugeCompanyNameShowsShortAndLoadsWhole) {
    // A million characters stay below the 4 MiB limit for a file, so the load has to succeed. What
    // is tested is how such a text is shown.
    const QString name(1000 * 1000, QLatin1Char('N'));
    const QString path = inDir(QStringLiteral("long.qdv"));
    writeFile(path, test::bytes("example.qdv").replace("Example Ltd", name.toLatin1()));
    choose(path);
    commands.loadData();

    EXPECT_EQ(portfolio.CompanyDest, name);
    EXPECT_EQ(portfolio.SbuCount, 2);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QStringList lines = dialogs.messages()[0].prompt.split(QStringLiteral("\r\n"));
    // Heading, path, an empty line, company and count. The shortening touches just the company
    // line, so the count is still visible below it.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Data successfully loaded from:"));
    EXPECT_EQ(lines[1], path);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Company / Destination:  NNN")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("N\u2026")));
    EXPECT_LE(lines[3].size(), 300);
    EXPECT_EQ(lines[4], QStringLiteral("Number of Brands/SBUs/Markets:    2"));
}

// The window as the commands see it.
class RecordingWindow : public FileWindow {
public:
    // Keeps the captions in the order they were set, because a failed load sets two: first the
    // name and then NO NAME.
    QStringList captions;
    void setFileCaption(const QString& name) override { captions << name; }
    QWidget* dialogParent() override { return nullptr; }
};

TEST(FileCommandsLoadFile, LoadsAPathWithoutTheChooserAndNamesItInTheCaption) {
    const QString path = test::path("example.qdv");
    struct Case {
        const char* name;
        QString given;
        QString filePath;
        QString caption;
        const char* title;
    };
    const QString folder = QFileInfo(path).absolutePath();
    test::WorkingFolder working;
    ASSERT_TRUE(working.ok());
    // The copy has a name of its own, with a capital letter, so loading it by its bare name can
    // only succeed through the working folder, and the caption shows whether the spelling is kept.
    QFile::copy(path, working.path() + QStringLiteral("/Copy.qdv"));
    // A relative path has to end up complete in the record: `Copy.qdv` becomes the working
    // folder's path with `/Copy.qdv` added. The caption gets only the last part in each case, even
    // for the missing file.
    const Case cases[] = {
        {"a full path", path, path, QStringLiteral("example.qdv"), "File loaded"},
        {"a path in the working folder", QStringLiteral("Copy.qdv"),
         working.path() + QStringLiteral("/Copy.qdv"), QStringLiteral("Copy.qdv"), "File loaded"},
        {"a missing file", folder + QStringLiteral("/missing.qdv"),
         folder + QStringLiteral("/missing.qdv"), QStringLiteral("missing.qdv"), "Error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDialogs dialogs;
        Portfolio portfolio = test::usedRecord();
        // Set as if an earlier dialog had been cancelled; loadFile() has to reset it although it
        // shows no dialog.
        portfolio.Cancelled = true;
        RecordingWindow window;
        FileCommands commands(portfolio, window);
        // Makes the test fail if the command asks for a file although it was given one.
        commands.setFileChooser([](Portfolio&) { ADD_FAILURE() << "no chooser is shown"; });
        commands.loadFile(c.given);

        EXPECT_EQ(portfolio.FilePath, c.filePath);
        EXPECT_FALSE(portfolio.Cancelled);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].title, QString::fromLatin1(c.title));
        if (QLatin1String(c.title) == QLatin1String("File loaded")) {
            EXPECT_EQ(window.captions, QStringList{c.caption});
            EXPECT_TRUE(dialogs.messages()[0].prompt.startsWith(
                QStringLiteral("Data successfully loaded from:\r\n") + c.filePath +
                QStringLiteral("\r\n")));
            EXPECT_EQ(portfolio.CompanyDest, QStringLiteral("Example Ltd"));
        } else {
            // The name is set before the file is read, so a failure shows as a second caption that
            // replaces the first.
            EXPECT_EQ(window.captions, (QStringList{c.caption, QStringLiteral("NO NAME")}));
            EXPECT_TRUE(
                dialogs.messages()[0].prompt.startsWith(QStringLiteral("Error reading data!\r\n")));
        }
    }

    // An empty path is no choice: nothing happens.
    test::ScriptedDialogs dialogs;
    Portfolio portfolio = test::usedRecord();
    RecordingWindow window;
    FileCommands commands(portfolio, window);
    commands.loadFile(QString());
    // The record is compared as a whole, so the stored path has to stay too: an empty argument
    // must not clear it.
    EXPECT_EQ(portfolio, test::usedRecord());
    EXPECT_TRUE(window.captions.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FileCommandsTest, LoadFileOnTheMainWindowShowsTheNameInCapitals) {
    commands.loadFile(test::path("example.qdv"));
    // The commands pass on the name as it is spelled, as the recorded captions above show, so the
    // capitals and the text around them come from the main window.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.01 for Windows - [EXAMPLE.QDV]"));
    EXPECT_EQ(portfolio.CompanyDest, QStringLiteral("Example Ltd"));
    EXPECT_EQ(choices, 0);
}

} // namespace
