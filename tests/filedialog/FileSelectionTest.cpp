/*
 * Pins down path and name rules for choosing files by running free functions on tables of literal
 * inputs. Text and a current folder go through decideOk, which picks a branch and fills the result
 * fields that belong to it; further tests cover shortened labels, name patterns, folder chains,
 * drive lookup and path joining. Most inputs are plain strings, while the last two tests also look
 * at the real disk. The drive source is shared state, so the test that replaces it puts the
 * default back before it ends.
 */
#include "files/FileSelection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The path rules as they apply on POSIX systems ('/' separator, "/" root).

using namespace qdv::files;

namespace {

// The first three fields are the arguments of decideOk and the rest are expectations. Branch and
// caption are compared in all rows, typedFolder only for MoveToFolder, filePath only for Accept,
// and name for both of these.
struct OkCase {
    bool pending;
    QString text;
    QString folder;
    OkBranch branch;
    QString typedFolder;
    QString name;
    QString filePath;
    QString caption;
};

} // namespace

TEST(FileSelection, OkBranches) {
    // Text holding a separator is split at the last one: "sub/x.qdv" gives folder "sub" and name
    // "x.qdv", and the folder stays relative instead of being joined to "/w". A trailing separator
    // leaves the name empty. Without a separator the trimmed text is the name, so "  a.qdv " in
    // "/w" becomes "/w/a.qdv".
    const OkCase cases[] = {
        // A folder change wins over anything typed.
        {true, "/data/x.qdv", "/w", OkBranch::OpenSelectedFolder, "", "", "", ""},
        {false, "/data/x.qdv", "/w", OkBranch::MoveToFolder, "/data", "x.qdv", "", "/data"},
        {false, "/data/sub/", "/w", OkBranch::MoveToFolder, "/data/sub", "", "", "/data/sub"},
        // The root keeps its separator.
        {false, "/x.qdv", "/w", OkBranch::MoveToFolder, "/", "x.qdv", "", "/"},
        {false, "sub/x.qdv", "/w", OkBranch::MoveToFolder, "sub", "x.qdv", "", "sub"},
        {false, "  a.qdv ", "/w", OkBranch::Accept, "", "a.qdv", "/w/a.qdv", "a.qdv"},
        // No doubled separator in a root folder.
        {false, "X.QDV", "/", OkBranch::Accept, "", "X.QDV", "/X.QDV", "X.QDV"},
        // The name is not tested: a pattern is returned as typed.
        {false, "*.qdv", "/w", OkBranch::Accept, "", "*.qdv", "/w/*.qdv", "*.qdv"},
        {false, "   ", "/w", OkBranch::EmptyName, "", "", "", ""},
        {false, "", "/w", OkBranch::EmptyName, "", "", "", ""},
    };
    for (const OkCase& c : cases) {
        // The checks in this loop share their source lines, so the trace tells which text failed.
        SCOPED_TRACE(c.text.toStdString());
        const OkDecision d = decideOk(c.pending, c.text, c.folder);
        EXPECT_EQ(d.branch, c.branch);
        EXPECT_EQ(d.caption, c.caption);
        if (c.branch == OkBranch::MoveToFolder) {
            EXPECT_EQ(d.folder, c.typedFolder);
            EXPECT_EQ(d.name, c.name);
        }
        if (c.branch == OkBranch::Accept) {
            EXPECT_EQ(d.name, c.name);
            EXPECT_EQ(d.filePath, c.filePath);
        }
    }
}

TEST(FileSelection, FolderLabelShortening) {
    struct Case {
        QString path;
        int width;
        QString shown;
    };
    // The first two rows fix the limit: the same path is shown whole at 2055 and shortened at
    // 2056. Even a single middle component is replaced, as "/home/Analyses" shows.
    const Case cases[] = {
        {"/home/user/Analyses", 2055, "/home/user/Analyses"},
        {"/home/user/Analyses", 2056, "/.../Analyses"},
        {"/home/Analyses", 9000, "/.../Analyses"},
        // Nothing between root and last component: shortening hides nothing.
        {"/Analyses", 9000, "/Analyses"},
        {"/", 9000, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(dirLabelText(c.path, c.width), c.shown);
    }
}

TEST(FileSelection, PatternsIgnoreLetterCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // A pattern must cover the whole name, so "abc" rejects "abcd". "*.*" accepts a name without a
    // dot, a blank pattern accepts anything, and brackets are literal. "*a*b" on "aXbYb" needs the
    // second star to reach past the first "b" to the last one.
    const Case cases[] = {
        {"Alpha.QDV", "*.qdv", true}, {"beta.qdv", "*.QDV", true},  {"x.qdvx", "*.qdv", false},
        {"qdv", "*.qdv", false},      {"ABC", "abc", true},         {"abcd", "abc", false},
        {"a1.qdv", "a?.qdv", true},   {"a12.qdv", "a?.qdv", false}, {"a.b.qdv", "*.qdv", true},
        {"aXbYb", "*a*b", true},      {"aXbYc", "*a*b", false},     {"noext", "*.*", true},
        {"anything", "", true},       {"anything", "  ", true},     {"abc", " abc ", true},
        {"[x]", "[x]", true},
    };
    for (const Case& c : cases) {
        // The std::string makes the concatenation possible, since two char pointers cannot be
        // added.
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(matchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match);
    }
}

TEST(FileSelection, FolderChainFromTheRoot) {
    const QList<FolderStep> chain = folderChain("/a/b");
    // ASSERT stops the test here on a wrong size, before the indexing below could run past the
    // end.
    ASSERT_EQ(chain.size(), 3);
    EXPECT_EQ(chain[0].label, "/");
    EXPECT_EQ(chain[0].path, "/");
    EXPECT_EQ(chain[1].label, "a");
    EXPECT_EQ(chain[1].path, "/a");
    EXPECT_EQ(chain[2].label, "b");
    EXPECT_EQ(chain[2].path, "/a/b");

    const QList<FolderStep> root = folderChain("/");
    ASSERT_EQ(root.size(), 1);
    EXPECT_EQ(root[0].path, "/");
}

TEST(FileSelection, DrivesAndTheirFolders) {
    // "/mnt/usb/data" lies below both entries, so the expected answer is the deeper mount,
    // whatever the root also matches.
    const QStringList drives = {"/", "/mnt/usb"};
    EXPECT_EQ(driveOf("/mnt/usb", drives), "/mnt/usb");
    EXPECT_EQ(driveOf("/mnt/usb/data", drives), "/mnt/usb");
    // A longer name is not a folder below the mount.
    EXPECT_EQ(driveOf("/mnt/usbstick", drives), "/");
    EXPECT_EQ(driveOf("/home", drives), "/");
    // With no drive containing the path, the result is empty.
    EXPECT_EQ(driveOf("/home", QStringList{"/mnt/usb"}), "");

    // A drive opens on the working folder only when that lies on it.
    EXPECT_EQ(driveFolder("/mnt/usb", "/home/u", drives), "/mnt/usb");
    EXPECT_EQ(driveFolder("/mnt/usb", "/mnt/usb/a", drives), "/mnt/usb/a");
    EXPECT_EQ(driveFolder("/", "/home/u", drives), "/home/u");
    // The working folder is below "/" by name but belongs to "/mnt/usb", so the root drive opens
    // at its own top.
    EXPECT_EQ(driveFolder("/", "/mnt/usb/a", drives), "/");
}

TEST(FileSelection, MachineDrivesHoldTheRootOnce) {
    const QStringList drives = machineDrives();
    EXPECT_TRUE(drives.contains(QDir::rootPath()));
    EXPECT_EQ(drives.count(QDir::rootPath()), 1);
    for (const QString& drive : drives)
        EXPECT_TRUE(QFileInfo(drive).isDir()) << drive.toStdString();

    setDriveSource([] { return QStringList{"/", "/x"}; });
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(machineDrives(), (QStringList{"/", "/x"}));
    // An empty function restores the built-in lookup; otherwise later callers in this process
    // would still get "/x".
    setDriveSource({});
    EXPECT_TRUE(machineDrives().contains(QDir::rootPath()));
}

TEST(FileSelection, TypedFoldersAndListableFolders) {
    // Relative text is applied to the current folder, absolute text replaces it, and the result is
    // cleaned: "/x//y/" becomes "/x/y".
    EXPECT_EQ(resolveFolder("/a/b", ".."), "/a");
    EXPECT_EQ(resolveFolder("/a", "c"), "/a/c");
    EXPECT_EQ(resolveFolder("/a", "/x//y/"), "/x/y");
    EXPECT_EQ(resolveFolder("/a", "/"), "/");
    EXPECT_EQ(joinPath("/", "x"), "/x");
    EXPECT_EQ(joinPath("/a", "x"), "/a/x");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("plain.txt"));
    // Opening for writing creates the file, which gives the check below an existing path that is
    // not a folder.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(canListFolder(dir.path()));
    EXPECT_FALSE(canListFolder(dir.filePath("missing")));
    EXPECT_FALSE(canListFolder(dir.filePath("plain.txt")));
    EXPECT_FALSE(canListFolder(""));
}
