// SPDX-License-Identifier: MIT
// The folders of the user's own state and the files in them: what is used,
// what is made private, and what is refused, with its reason.

#include "files/PrivateFolder.h"
#include "support/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace qdv::files {
namespace {

// Tries usePrivateFolder, isPrivateFile and isOwnFile on real files and folders in fresh temporary
// directories. In the two table tests a case brings a function that prepares a path; the code
// under test then gets that path, and its answer is compared with the table. Giving a file to
// another user takes root, so such a case is skipped with a printed line when its preparation
// fails, while a failure in another case ends the test. Modes are read with lstat, so a link is
// never mistaken for what it points to.
int modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Sets the mode by chmod, which the umask does not narrow, so 0777 and 01777 arrive exactly as the
// table states them.
bool setMode(const QString& path, int mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

bool makeFile(const QString& path, int mode) {
    QFile file(path);
    // The mode is set last, while the file is already open: with 0400 applied first, an ordinary
    // user could not open it for writing.
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1 && setMode(path, mode);
}

TEST(PrivateFolder, IsMadeForTheUserAloneOrTakenOnlyWhenItIsTheirs) {
    const struct {
        const char* name;
        // Prepares what lies at the folder's path; false when it cannot.
        std::function<bool(const QString& path)> prepare;
        // True where prepare may fail for want of root; the loop accepts a failed preparation in
        // no other case.
        bool needsAnotherUser;
        const char* problem; // nullptr: usable
        int mode;            // afterwards, -2 for "not looked at"
    } cases[] = {
        {"missing, with a missing folder above", [](const QString&) { return true; }, false,
         nullptr, 0700},
        {"the user's, 0755", [](const QString& p) { return QDir().mkpath(p) && setMode(p, 0755); },
         false, nullptr, 0700},
        {"the user's, 1777 as /tmp",
         [](const QString& p) { return QDir().mkpath(p) && setMode(p, 01777); }, false, nullptr,
         0700},
        {"the user's, 0700", [](const QString& p) { return QDir().mkpath(p) && setMode(p, 0700); },
         false, nullptr, 0700},
        {"a link to a folder of the user's",
         [](const QString& p) {
             // The real folder is the user's own and usable, so the link alone can be the reason
             // for the refusal.
             return QDir().mkpath(p + QStringLiteral(".real")) &&
                    QFile::link(p + QStringLiteral(".real"), p);
         },
         false, "is a symbolic link, not a folder of its own", -2},
        {"a file",
         [](const QString& p) { return QDir().mkpath(QFileInfo(p).path()) && makeFile(p, 0600); },
         false, "is not a folder", -2},
        {"another user's, 0777",
         [](const QString& p) { return QDir().mkpath(p) && setMode(p, 0777) && test::giveAway(p); },
         true, "belongs to another user", 0777},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Two levels down, so that in the first case "state" is missing as well and has to be made
        // on the way.
        const QString path = dir.filePath(QStringLiteral("state/quadrivel"));
        if (!c.prepare(path)) {
            ASSERT_TRUE(c.needsAnotherUser) << c.name;
            std::cout << "skipped (only root gives a folder away): " << c.name << "\n";
            continue;
        }
        const QString problem = usePrivateFolder(path);
        if (c.problem) {
            // A refusal has to name the folder as well as the reason, since the user sees the text
            // without other context.
            EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(path)))
                << c.name << ": " << problem.toStdString();
            EXPECT_TRUE(problem.contains(QLatin1String(c.problem)))
                << c.name << ": " << problem.toStdString();
        } else {
            EXPECT_EQ(problem, QString()) << c.name;
        }
        // -2 cannot be confused with a result of modeOf, which gives -1 for a path it cannot look
        // at.
        if (c.mode != -2) {
            EXPECT_EQ(modeOf(path), c.mode) << c.name;
        }
    }
}

TEST(PrivateFolder, AFolderAboveIsMadePrivateTooAndAFileInTheWayNamed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a/b/c"));
    EXPECT_EQ(usePrivateFolder(path), QString());
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("a"))), 0700);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("a/b"))), 0700);
    EXPECT_EQ(modeOf(path), 0700);

    // A plain file where a folder is needed, two levels above the folder asked for. The message
    // must name x, the thing in the way, and not x/y/z.
    const QString blocker = dir.filePath(QStringLiteral("x"));
    ASSERT_TRUE(makeFile(blocker, 0600));
    EXPECT_EQ(usePrivateFolder(dir.filePath(QStringLiteral("x/y/z"))),
              QDir::toNativeSeparators(blocker) + QStringLiteral(" is not a folder"));
}

TEST(PrivateFolder, AMissingFolderIsNotMadeWhenOnlyLookedAt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("state/quadrivel"));
    EXPECT_TRUE(
        usePrivateFolder(path, IfMissing::Refuse).contains(QLatin1String("does not exist")));
    // Checks the parent, not just the folder itself: a refusal that had already made "state" would
    // leave a trace of a mere look.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("state"))));
}

// isOwnFile asks for a regular file of the user's, isPrivateFile for mode 0600 besides. The 0400
// case shows that the mode is compared exactly: a file closed to others is still not private here.
TEST(PrivateFile, IsARegularFileOfTheUsersWithMode0600) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString own = dir.filePath(QStringLiteral("own"));
    ASSERT_TRUE(makeFile(own, 0600));
    const struct {
        const char* name;
        std::function<bool(const QString& path)> make;
        bool needsAnotherUser;
        bool isPrivate;
        bool isOwn;
    } cases[] = {
        {"0600", [](const QString& p) { return makeFile(p, 0600); }, false, true, true},
        {"0644", [](const QString& p) { return makeFile(p, 0644); }, false, false, true},
        {"0400", [](const QString& p) { return makeFile(p, 0400); }, false, false, true},
        {"a link to a 0600 file", [&](const QString& p) { return QFile::link(own, p); }, false,
         false, false},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, false, false, false},
        {"another user's, 0600",
         [](const QString& p) { return makeFile(p, 0600) && test::giveAway(p); }, true, false,
         false},
        {"missing", [](const QString&) { return true; }, false, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The number moves on before the preparation, so a skipped case cannot disturb the next:
        // "another user's" leaves its file at 6 when it cannot be given away, and "missing" then
        // looks at 7, where nothing lies.
        const QString path = dir.filePath(QString::number(++n));
        if (!c.make(path)) {
            ASSERT_TRUE(c.needsAnotherUser) << c.name;
            std::cout << "skipped (only root gives a file away): " << c.name << "\n";
            continue;
        }
        EXPECT_EQ(isPrivateFile(path), c.isPrivate) << c.name;
        EXPECT_EQ(isOwnFile(path), c.isOwn) << c.name;
    }
}

} // namespace
} // namespace qdv::files
