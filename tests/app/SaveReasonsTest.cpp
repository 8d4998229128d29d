// SPDX-License-Identifier: MIT
// Save Data, "Save as CSV..." and "Export Plot..." refused or failing in
// the same places say the same reasons after their own first line.

#include "app/QDV.h"
#include "files/FileCommands.h"
#include "files/FileFixtures.h"
#include "model/Portfolio.h"
#include "output/OutputCommands.h"
#include "output/TableCommands.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

// Runs the commands for saving data, a CSV table and a plot against places that cannot be written,
// and compares each message with the command's heading followed by a shared reason. Writers owns
// the window and answers the file choosers, and the Commands table lets both tests walk the
// commands with one expectation. One test puts obstacles into a temporary folder, the other fills
// a small file system and then makes it read-only. This printer stands in the global namespace
// because GoogleTest finds it there through QString, and failures then show readable text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace qdv::app {

using namespace output;

namespace {

// The messages show paths with the platform's separators, so the expected texts must do so too.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// False if the file cannot be opened or takes fewer bytes than given; an existing file is emptied
// first.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The three commands that write a file the user names, each to `folder`,
// with the name it is given there; each returns the message it showed.
struct Writers {
    Writers() : window(portfolio), table(&window) {
        test::fillExample(portfolio);
        // The choosers read `chosen` when a command asks for a name, not now, so run() only has to
        // set it before the command.
        window.outputCommands()->setSaveFileChooser(
            [this](const QString&, const QString&, const QString&) { return chosen; });
        table.setSaveFileChooser(
            [this](const QString&, const QString&, const QString&) { return chosen; });
        window.fileCommands()->setFileChooser([this](Portfolio& p) { p.FilePath = chosen; });
    }
    ~Writers() { window.hide(); }

    // Heading and reason of the one box a command showed, or what else it did.
    QString run(const std::function<void()>& command, const QString& path) {
        // New for each command, so that the count below covers this command's boxes alone.
        test::ScriptedDialogs dialogs;
        chosen = path;
        command();
        // Any other count comes back as text such as "0 boxes", which matches no expected message
        // and shows in the failure what happened.
        if (dialogs.messages().size() != 1)
            return QStringLiteral("%1 boxes").arg(dialogs.messages().size());
        return dialogs.messages()[0].prompt;
    }
    QString save(const QString& path) {
        return run([this] { window.fileCommands()->saveData(); }, path);
    }
    QString csv(const QString& path) {
        // One heading and one row are enough, as the reason depends on the path and not on the
        // contents.
        TextTable t;
        t.headings = {QStringLiteral("SBU")};
        t.rows = {{QStringLiteral("North")}};
        return run([&] { table.saveCsv(t, QStringLiteral("x.csv")); }, path);
    }
    QString exported(const QString& path) {
        return run([this] { window.outputCommands()->exportPlot(); }, path);
    }

    // The window is built on the portfolio and the table on the window, so the members must keep
    // this order.
    Portfolio portfolio;
    QDV window;
    TableCommands table;
    QString chosen;
};

// The message's first line, the file suffix and the member of Writers that runs the command; a row
// added here is covered by both tests.
const struct {
    const char* heading;
    const char* suffix;
    QString (Writers::*write)(const QString& path);
} Commands[] = {
    {"Error writing data!", "qdv", &Writers::save},
    {"Error writing the CSV file!", "csv", &Writers::csv},
    {"Error writing the file!", "png", &Writers::exported},
};

TEST(SaveReasons, AreTheSameForEveryCommandThatSaves) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Writers writers;
    const struct {
        const char* name;
        // Makes what lies at `path`; the reason every command gives then.
        std::function<QString(const QString& path)> make;
    } cases[] = {
        {"in a folder that is not there", [](const QString&) { return QString(); }},
        {"over a folder",
         [](const QString& path) {
             EXPECT_TRUE(QDir().mkdir(path));
             return QStringLiteral("This is a folder, not a file: ") + shown(path);
         }},
        {"over a FIFO",
         [](const QString& path) {
             // Opening a FIFO for writing waits for a reader, so a command that did not look at
             // the file type first would hang here.
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return QStringLiteral("This is not a regular file: ") + shown(path);
         }},
    };
    for (const auto& c : cases) {
        for (const auto& command : Commands) {
            // Case name and suffix make a path of its own for every round, such as
            // over-a-folder.csv, so no mkdir or mkfifo meets the leftovers of another.
            const QString base = QString::fromLatin1(c.name).replace(u' ', u'-');
            QString path = dir.filePath(base + u'.' + QLatin1String(command.suffix));
            QString reason = c.make(path);
            // An empty reason means that nothing was made. The path then moves into a folder that
            // does not exist, and the reason names that folder, not the file.
            if (reason.isEmpty()) {
                path =
                    dir.filePath(base + QStringLiteral("/plan.") + QLatin1String(command.suffix));
                reason = QStringLiteral("The folder does not exist: ") + shown(dir.filePath(base));
            }
            EXPECT_EQ((writers.*command.write)(path),
                      QLatin1String(command.heading) + QStringLiteral("\r\n") + reason)
                << c.name << ", " << command.heading;
        }
    }
}

// The old files must be written first, while there is still room, since both messages promise that
// they are left as they were.
TEST(SaveReasons, AFullOrReadOnlyDiskIsNamedAlikeByEveryCommand) {
    test::SmallFileSystem small;
    if (!small.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    Writers writers;
    const QString filler = small.path() + QStringLiteral("/filler");
    const auto pathOf = [&](const auto& command) {
        return small.path() + QStringLiteral("/plan.") + QLatin1String(command.suffix);
    };
    for (const auto& command : Commands)
        ASSERT_TRUE(writeFile(pathOf(command), "the old file"));
    ASSERT_TRUE(small.fill(filler));
    for (const auto& command : Commands) {
        const QString path = pathOf(command);
        EXPECT_EQ((writers.*command.write)(path),
                  QLatin1String(command.heading) +
                      QStringLiteral("\r\nThe file could not be written (No space left on "
                                     "device): ") +
                      shown(path) + QStringLiteral("\r\nThe old file is left as it was."))
            << "full, " << command.heading;
    }
    // Removed while the file system can still be written; the second half then meets the read-only
    // state alone and not a full disk.
    ASSERT_TRUE(QFile::remove(filler));
    ASSERT_TRUE(small.makeReadOnly());
    for (const auto& command : Commands) {
        // Here the reason names the folder, where the full disk names the file.
        EXPECT_EQ((writers.*command.write)(pathOf(command)),
                  QLatin1String(command.heading) +
                      QStringLiteral("\r\nThe folder does not accept new files (Read-only file "
                                     "system): ") +
                      shown(small.path()) + QStringLiteral("\r\nThe old file is left as it was."))
            << "read-only, " << command.heading;
    }
}

} // namespace
} // namespace qdv::app
