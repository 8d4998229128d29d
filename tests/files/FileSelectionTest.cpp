// SPDX-License-Identifier: MIT
#include "files/FileSelection.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The path rules as they apply on POSIX systems ('/' separator, "/" root).

using namespace qdv::files;

namespace {

// The first three fields are what decideOk is given, the others what it should answer. Fields a
// branch does not use stay empty in the table and are not compared.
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

// Glob with backtracking on whole case-folded copies of both sides: slow,
// plain and clearly right, to hold the compiled matcher against.
bool referenceMatch(const QString& name, const QString& pattern) {
    // Only the pattern is trimmed. Nothing at all and "*.*" stand for every name, so "noext"
    // matches "*.*" though it has no dot.
    const QString wanted = pattern.trimmed();
    if (wanted.isEmpty() || wanted == QLatin1String("*.*"))
        return true;
    const QString n = name.toCaseFolded();
    const QString p = wanted.toCaseFolded();
    // i walks the name and j the pattern. starJ is the place of the last star met, -1 while there
    // is none, and starI the place in the name where the text after that star is being tried.
    qsizetype i = 0, j = 0, starJ = -1, starI = 0;
    // Example: "aXbYb" against "*a*b". The second star is met at "X"; "b" fits the first "b", but
    // then the pattern is used up with "Yb" left. The search goes back to the star, lets it take
    // more, and fits "b" to the last letter.
    while (i < n.size()) {
        if (j < p.size() && (p[j] == u'?' || p[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == u'*') {
            starJ = j++;
            starI = i;
        } else if (starJ >= 0) {
            // A mismatch after a star: the star takes one more character of the name and the rest
            // of the pattern is tried again from there. Going back to the last star is enough,
            // since the earlier ones have already found their place.
            j = starJ + 1;
            i = ++starI;
        } else {
            return false;
        }
    }
    // The name is used up; stars still left may stand for nothing, any other character left over
    // means no match.
    while (j < p.size() && p[j] == u'*')
        ++j;
    return j == p.size();
}

// Characters beyond ASCII are written as hex code units, so look-alikes such as "K" and the Kelvin
// sign can be told apart in a failure. A character beyond 16 bits shows as its two halves.
QString show(const QString& text) {
    QString shown;
    for (const QChar c : text)
        shown += c.unicode() < 0x80 ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16);
    return shown;
}

} // namespace

// The decision is made from plain values, without a dialog, so each branch can be tried with
// folders that need not exist.
TEST(FileSelection, OkBranches) {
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
        SCOPED_TRACE(c.text.toStdString());
        // The text is cut at its last separator: "/data/x.qdv" gives the folder "/data" and the
        // name "x.qdv", while "/data/sub/" leaves an empty name. A text without a separator is a
        // name in the current folder.
        const OkDecision d = decideOk(c.pending, c.text, c.folder);
        EXPECT_EQ(d.branch, c.branch);
        // The caption is compared for every branch, so the two that change nothing must leave it
        // empty.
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
    // The first two cases differ only in the width and pin the edge: 2055 still shows the whole
    // path, 2056 the short form. That form keeps the root and the last component and puts "..."
    // for all between, be it one folder or several.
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
    // A pattern has to cover the whole name: "abc" does not match "abcd", and "*.qdv" needs the
    // dot, so "qdv" fails. Brackets are plain characters here, not a set to choose from.
    const Case cases[] = {
        {"Alpha.QDV", "*.qdv", true}, {"beta.qdv", "*.QDV", true},  {"x.qdvx", "*.qdv", false},
        {"qdv", "*.qdv", false},      {"ABC", "abc", true},         {"abcd", "abc", false},
        {"a1.qdv", "a?.qdv", true},   {"a12.qdv", "a?.qdv", false}, {"a.b.qdv", "*.qdv", true},
        {"aXbYb", "*a*b", true},      {"aXbYc", "*a*b", false},     {"noext", "*.*", true},
        {"anything", "", true},       {"anything", "  ", true},     {"abc", " abc ", true},
        {"[x]", "[x]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(matchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match);
    }
}

TEST(FileSelection, FolderChainFromTheRoot) {
    // Each step carries the full path up to it, so opening one needs no knowledge of the others.
    const QList<FolderStep> chain = folderChain("/a/b");
    ASSERT_EQ(chain.size(), 3);
    EXPECT_EQ(chain[0].label, "/");
    EXPECT_EQ(chain[0].path, "/");
    EXPECT_EQ(chain[1].label, "a");
    EXPECT_EQ(chain[1].path, "/a");
    EXPECT_EQ(chain[2].label, "b");
    EXPECT_EQ(chain[2].path, "/a/b");

    // The root is a single step; cutting "/" at its separator must not add a second one with an
    // empty label.
    const QList<FolderStep> root = folderChain("/");
    ASSERT_EQ(root.size(), 1);
    EXPECT_EQ(root[0].path, "/");
}

TEST(FileSelection, DrivesAndTheirFolders) {
    // Every path lies below "/", so the longest mount that fits has to win, although the root
    // comes first in the list.
    const QStringList drives = {"/", "/mnt/usb"};
    EXPECT_EQ(driveOf("/mnt/usb", drives), "/mnt/usb");
    EXPECT_EQ(driveOf("/mnt/usb/data", drives), "/mnt/usb");
    // A longer name is not a folder below the mount.
    EXPECT_EQ(driveOf("/mnt/usbstick", drives), "/");
    EXPECT_EQ(driveOf("/home", drives), "/");
    // Without a root in the list a path may lie on no drive at all; the answer is then empty.
    EXPECT_EQ(driveOf("/home", QStringList{"/mnt/usb"}), "");

    // A drive opens on the working folder only when that lies on it.
    EXPECT_EQ(driveFolder("/mnt/usb", "/home/u", drives), "/mnt/usb");
    EXPECT_EQ(driveFolder("/mnt/usb", "/mnt/usb/a", drives), "/mnt/usb/a");
    EXPECT_EQ(driveFolder("/", "/home/u", drives), "/home/u");
    // The working folder is below "/" by its text but lies on the other drive, so the root drive
    // opens at its own top.
    EXPECT_EQ(driveFolder("/", "/mnt/usb/a", drives), "/");
}

TEST(FileSelection, MachineDrivesHoldTheRootOnce) {
    const QStringList drives = machineDrives();
    EXPECT_TRUE(drives.contains(QDir::rootPath()));
    EXPECT_EQ(drives.count(QDir::rootPath()), 1);
    for (const QString& drive : drives)
        EXPECT_TRUE(QFileInfo(drive).isDir()) << drive.toStdString();

    // Replaces where the drives come from, so the answer no longer depends on the machine.
    setDriveSource([] { return QStringList{"/", "/x"}; });
    EXPECT_EQ(machineDrives(), (QStringList{"/", "/x"}));
    // An empty source brings the machine's own list back. The setting outlives the test, so
    // without this later tests in the same process would see "/x".
    setDriveSource({});
    EXPECT_TRUE(machineDrives().contains(QDir::rootPath()));
}

TEST(FileSelection, TypedFoldersAndListableFolders) {
    // A relative entry is taken from the folder given first, an absolute one replaces it. "..",
    // doubled separators and one at the end are worked out of the result.
    EXPECT_EQ(resolveFolder("/a/b", ".."), "/a");
    EXPECT_EQ(resolveFolder("/a", "c"), "/a/c");
    EXPECT_EQ(resolveFolder("/a", "/x//y/"), "/x/y");
    EXPECT_EQ(resolveFolder("/a", "/"), "/");
    // The root already ends in the separator, so none is added there.
    EXPECT_EQ(joinPath("/", "x"), "/x");
    EXPECT_EQ(joinPath("/a", "x"), "/a/x");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("plain.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(canListFolder(dir.path()));
    // A missing folder, a plain file and an empty text all give false; the empty one in particular
    // is not taken for the current folder.
    EXPECT_FALSE(canListFolder(dir.filePath("missing")));
    EXPECT_FALSE(canListFolder(dir.filePath("plain.txt")));
    EXPECT_FALSE(canListFolder(""));
}

TEST(FileSelection, CompiledPatternAgreesWithMatchingFoldedCopies) {
    // Letters in both cases, letters whose folded form lies elsewhere (the
    // Kelvin sign, long s), letters beyond the 16-bit range (Deseret), and
    // blanks, which are trimmed from the pattern only.
    const QStringList pieces = {
        "a", "A", "b",      ".", "q", " ", "\u00e9", "\u00c9",     "\u00df",    "\u212a",
        "k", "K", "\u017f", "s", "S", "*", "?",      "\U00010400", "\U00010428"};
    // A small alphabet as well, where stars and repeats meet more often.
    const QStringList few = {"a", "A", "b", "*", "?"};
    std::mt19937 random(20240611);
    // Puts together up to maxPieces random pieces, possibly none. With wild off a star or question
    // mark drawn is dropped, so wildcards stand in patterns only and a name can be shorter than
    // the number drawn.
    auto text = [&](const QStringList& from, int maxPieces, bool wild) {
        QString t;
        const int n = std::uniform_int_distribution<int>(0, maxPieces)(random);
        for (int i = 0; i < n; ++i) {
            const QString& piece =
                from[std::uniform_int_distribution<int>(0, int(from.size()) - 1)(random)];
            if (wild || (piece != "*" && piece != "?"))
                t += piece;
        }
        return t;
    };
    // The rounds alternate between the two alphabets. Names have up to nine pieces and patterns up
    // to seven, few enough for matches to turn up among the misses.
    for (int round = 0; round < 60000; ++round) {
        const QStringList& from = round % 2 ? pieces : few;
        const QString name = text(from, 9, false);
        const QString pattern = text(from, 7, true);
        const bool expected = referenceMatch(name, pattern);
        // Stops at the first difference and prints both sides, so the case can be copied into a
        // test of its own.
        ASSERT_EQ(NamePattern(pattern).matches(name), expected)
            << "name " << show(name).toStdString() << ", pattern " << show(pattern).toStdString();
    }

    // The pattern is compiled once and used for many names.
    const NamePattern dataFiles("*.qdv");
    EXPECT_TRUE(dataFiles.matches(u"a.QDV"));
    // The end of the pattern is bound to the end of the name.
    EXPECT_FALSE(dataFiles.matches(u"a.qdv.bak"));
    EXPECT_FALSE(dataFiles.matchesEverything());
    EXPECT_TRUE(NamePattern(" *.* ").matchesEverything());
}

TEST(FileSelection, NamesFoldedOnceMatchAsEachNameDoes) {
    // Both cases, folds elsewhere (Kelvin sign, long s), sharp s and the
    // Deseret pair, whose halves fold only together.
    const QStringList pieces = {"a",      "A",          "b",          ".",     "q", "Q",
                                "\u212a", "k",          "\u017f",     "s",     "S", "\u00df",
                                "\u00c9", "\U00010400", "\U00010428", "\u00e9"};
    std::mt19937 random(11);
    auto text = [&](int maxPieces, bool wild) {
        QString t;
        const int n = std::uniform_int_distribution<int>(0, maxPieces)(random);
        for (int i = 0; i < n; ++i) {
            // Draws two numbers more than there are pieces: with 16 pieces, 16 stands for "*" and
            // 17 for "?". For names these two draws add nothing.
            const int k = std::uniform_int_distribution<int>(0, int(pieces.size()) + 1)(random);
            if (k < pieces.size())
                t += pieces[k];
            else if (wild)
                t += k == pieces.size() ? u'*' : u'?';
        }
        return t;
    };
    QStringList names;
    for (int i = 0; i < 3000; ++i)
        names.append(text(7, false));
    // Folds all names once, for use with many patterns. Results are positions in the list given
    // here, so its order must stay as it is.
    const FoldedNames folded(names);
    ASSERT_EQ(folded.size(), names.size());
    for (int round = 0; round < 300; ++round) {
        // The first round takes the pattern that stands for every name, which random pieces would
        // hardly ever give.
        const QString pattern = round == 0 ? QString("*.*") : text(5, true);
        std::vector<qsizetype> expected;
        // Positions are collected in rising order, and the comparison below asks the same of
        // matching().
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (referenceMatch(names[i], pattern))
                expected.push_back(i);
        }
        std::vector<qsizetype> found = {-1}; // what was there before goes
        NamePattern(pattern).matching(folded, found);
        ASSERT_EQ(found, expected) << "pattern " << show(pattern).toStdString();
    }
    // With no names at all the old content has to go too, even for a pattern that matches
    // everything.
    std::vector<qsizetype> none = {0};
    NamePattern("*").matching(FoldedNames(), none);
    EXPECT_TRUE(none.empty());
}

TEST(FileSelection, EveryCharacterMatchesItsFoldedAndItsOwnForm) {
    // Folding one code unit at a time must give what folding the whole name
    // gives, for every character, surrogate pairs included.
    QStringList failures;
    // Gives up after five failures, as one mistake in the folding could otherwise list thousands
    // of characters.
    for (char32_t c = 0; c <= 0x10FFFF && failures.size() < 5; ++c) {
        // Surrogates are halves of a pair and no characters by themselves.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString original = QString::fromUcs4(&c, 1);
        const QString folded = original.toCaseFolded();
        const QString upper = original.toUpper();
        // The letter on both sides keeps a blank from being trimmed off the pattern, and keeps a
        // pattern from being empty and so matching everything.
        const QString x = QStringLiteral("x");
        // Folded and original form must match in both directions. The upper-case form need not:
        // sharp s becomes "SS", two letters against one, so there the reference decides what is
        // right.
        if (!NamePattern(x + folded + x).matches(x + original + x) ||
            !NamePattern(x + original + x).matches(x + folded + x) ||
            NamePattern(upper).matches(original) != referenceMatch(original, upper))
            failures.append(QString::number(uint(c), 16));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();
}

namespace {

// Makes an empty file, closed again on return. The assertion leaves only this helper, not the test
// that calls it.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(FileSelection, ReadingAFolderListsWhatQtListsInQtsOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    // Orders where lower case, folding and code units part ways: "_" and
    // "[" between the cases, U+0130 lowering to two units, long s, sharp s.
    const QStringList names = {"sa",        "\u017fb",  "sc",
                               "B",         "a",        "_x",
                               "[y",        "Zz",       "ib",
                               "ic",        "\u0130a",  "\u00c9t",
                               "\u00e9u",   "ev",       "\u00dfq",
                               "ssa",       "st",       "with space.qdv",
                               "Alpha.QDV", "beta.qdv", "\U00010400.qdv"};
    for (const QString& name : names)
        touch(root + "/" + name);
    for (const QString& folder : QStringList{"Data", "archive", "\u00c4rchiv", "zeta", ".cache"})
        ASSERT_TRUE(QDir(root).mkdir(folder));
    touch(root + "/.hidden.qdv");
    // A file one level down, to show that the reading does not go into subfolders.
    touch(root + "/Data/inner.qdv");
    // Three links: to a file, to a folder and to nothing. A link counts as what it leads to, so
    // the first belongs to the files, the second to the folders and the third to neither.
    ASSERT_TRUE(QFile::link(root + "/beta.qdv", root + "/link.qdv"));
    ASSERT_TRUE(QFile::link(root + "/Data", root + "/linked folder"));
    ASSERT_TRUE(QFile::link(root + "/gone.qdv", root + "/broken.qdv"));
    // A pipe has a fitting name but is no regular file, so it must be missing from both lists.
    ASSERT_EQ(mkfifo(QFile::encodeName(root + "/pipe.qdv").constData(), 0600), 0);

    const std::optional<FolderContents> contents = readFolder(root);
    ASSERT_TRUE(contents.has_value());
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    // Whole lists are compared with Qt's, so the order counts as well as the names.
    EXPECT_EQ(contents->files, QDir(root).entryList(QDir::Files, order));
    EXPECT_EQ(contents->folders, QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, order));
    // What that means, spelled out.
    EXPECT_TRUE(contents->files.contains("link.qdv"));
    EXPECT_TRUE(contents->folders.contains("linked folder"));
    for (const char* absent : {"broken.qdv", "pipe.qdv", ".hidden.qdv", "inner.qdv", "Data"})
        EXPECT_FALSE(contents->files.contains(absent)) << absent;
    EXPECT_FALSE(contents->folders.contains(".cache"));
    // The 21 names made first and link.qdv: nothing was lost and nothing else slipped in.
    EXPECT_EQ(contents->files.size(), names.size() + 1);
}

TEST(FileSelection, NamesAreDecodedAsQtDecodesThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A byte that is not UTF-8, a cut-off sequence, a leading byte order
    // mark, and letters of two and four bytes.
    const QList<QByteArray> names = {"bad\xff.qdv",
                                     "cut\xc3",
                                     "\xef\xbb\xbf"
                                     "bom.qdv",
                                     "\xc3\x84rger.qdv",
                                     "\xf0\x90\x90\x80.qdv",
                                     "plain.qdv"};
    QList<QByteArray> paths;
    // Kept as raw bytes, because a QString cannot hold every one of these names unchanged.
    for (const QByteArray& name : names)
        paths.append(QFile::encodeName(dir.path()) + '/' + name);
    // Qt cannot remove what it cannot name.
    const auto removeAll = qScopeGuard([&] {
        // Runs before the temporary folder is removed, which then finds itself empty. As it is set
        // up before the first file is made, it also cleans up after an assertion that ends the
        // test early.
        for (const QByteArray& path : paths)
            ::unlink(path.constData());
    });
    for (const QByteArray& path : paths) {
        // Made with the system call, which takes the bytes as they are; QFile would want a decoded
        // name.
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0) << path.toStdString();
        ::close(fd);
    }
    const std::optional<FolderContents> contents = readFolder(dir.path());
    ASSERT_TRUE(contents.has_value());
    // The order goes by 16-bit units, not by whole characters: the letter U+10400 begins with the
    // unit 0xD801 and so comes before the mark 0xFEFF, though its number is larger.
    EXPECT_EQ(contents->files,
              QDir(dir.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    // The names Qt could not open are left out; the mark stays in the name.
    EXPECT_EQ(contents->files, (QStringList{"plain.qdv", "\u00c4rger.qdv", "\U00010400.qdv",
                                            QChar(0xfeff) + QString("bom.qdv")}));
}

TEST(FileSelection, AReadingNobodyWantsStopsAtItsNextEntryAndClosesTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 50; ++i)
        touch(dir.filePath(QStringLiteral("f%1.qdv").arg(i)));
    // Counts the descriptors of this process that point to the folder, read from /proc/self/fd as
    // Linux offers it. One left open after a reading shows up here.
    const auto openFolders = [&dir] {
        const QFileInfoList fds =
            QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::AllEntries);
        return std::count_if(fds.begin(), fds.end(), [&dir](const QFileInfo& fd) {
            return fd.symLinkTarget() == dir.path();
        });
    };
    // Asked before every entry: once for each of the 52 ("." and ".."
    // included) and once more at the end, where it could still stop.
    int asked = 0;
    std::optional<FolderReader> reader = FolderReader::open(dir.path());
    ASSERT_TRUE(reader.has_value());
    // Opening already holds the folder, before anything is read from it.
    EXPECT_EQ(openFolders(), 1);
    // The question is never answered with yes, since the count only rises from zero. The reading
    // runs to its end and the count tells how often it asked.
    EXPECT_EQ(reader->read([&asked] { return ++asked < 0; }).files.size(), 50);
    EXPECT_GE(asked, 52);
    // The reader object still exists, so it is read() that closes the folder, not its destruction.
    EXPECT_EQ(openFolders(), 0);

    for (const int wanted : {0, 1, 10}) {
        SCOPED_TRACE(wanted);
        asked = 0;
        reader = FolderReader::open(dir.path());
        ASSERT_TRUE(reader.has_value());
        // Says stop at question number wanted + 1: with 10 the first ten are answered with no and
        // the eleventh with yes. With 0 it stops before the first entry.
        const FolderContents contents = reader->read([&] { return ++asked > wanted; });
        EXPECT_EQ(asked, wanted + 1) << "it goes on past the entry where it was dropped";
        // What was read up to the stop is thrown away, so a caller never gets part of a folder as
        // if it were the whole.
        EXPECT_TRUE(contents.files.isEmpty());
        EXPECT_TRUE(contents.folders.isEmpty());
        EXPECT_EQ(openFolders(), 0);
    }
}

TEST(FileSelection, FoldersThatCannotBeReadGiveNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touch(dir.filePath("plain.txt"));
    // No value means the folder could not be read. A folder that can be read always gives a value,
    // even if one of its lists is empty, as the last case shows.
    EXPECT_FALSE(readFolder(dir.filePath("missing")).has_value());
    EXPECT_FALSE(readFolder(dir.filePath("plain.txt")).has_value());
    EXPECT_FALSE(readFolder("").has_value());
    const std::optional<FolderContents> empty = readFolder(dir.filePath("."));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->files, QStringList{"plain.txt"});
    EXPECT_TRUE(empty->folders.isEmpty());
}

TEST(FileSelection, NamesThatDifferOnlyInCaseHaveOneOrder) {
    QStringList names = {"A", "a", "B", "b", "\u00c4", "\u00e4"};
    // Copied before the sort below changes names. Letters that are equal in lower case are ordered
    // by their own code, so "A" (0x41) comes before "a" (0x61).
    const QStringList expected = names;
    // next_permutation reaches every order only when it starts from the smallest. Six different
    // names give 720 orders, and each must sort to the same result.
    std::sort(names.begin(), names.end());
    do {
        QStringList sorted = names;
        sortByName(sorted);
        ASSERT_EQ(sorted, expected) << names.join(" ").toStdString();
    } while (std::next_permutation(names.begin(), names.end()));
}

TEST(FileSelection, SortedNamesFollowTheirLowerCaseWhateverTheyShare) {
    // Shared prefixes of every length around the four units a pass takes,
    // names that begin others, letters in both cases, letters beyond ASCII
    // whose lower case lies elsewhere or is longer, and surrogate pairs.
    const QStringList pieces = {"a",      "A",      "b",      "B",      " ",          "0",
                                "9",      ".",      "_",      "[",      "\u00c4",     "\u00e4",
                                "\u0130", "\u017f", "\u212a", "\u00df", "\U00010400", "\U00010428"};
    // Names all ASCII are sorted eight units at a time: far apart in code.
    const QStringList asciiPieces = {"a", "A", "b", "z", "Z", " ", "0", "9", ".", "_", "[", "~"};
    const QStringList stems = {"", "Analysis 000", "analysis 0", "ANAL", "abcd", "abcdefgh"};
    std::mt19937 random(7);
    auto pick = [&](const QStringList& from) {
        return from[std::uniform_int_distribution<int>(0, int(from.size()) - 1)(random)];
    };
    // The rule written plainly: compare in lower case first, and by the names as they are if that
    // is equal. Only identical names then count as equal, so std::sort can give just one result
    // although it is not stable.
    auto lowerFirst = [](const QString& a, const QString& b) {
        const QString la = a.toLower();
        const QString lb = b.toLower();
        return la != lb ? la < lb : a < b;
    };
    for (int round = 0; round < 300; ++round) {
        QStringList names;
        // Zero is among the counts, so the empty list is sorted too.
        const int count = std::uniform_int_distribution<int>(0, 60)(random);
        for (int i = 0; i < count; ++i) {
            // The stems give many names a common beginning, so the decision often falls only after
            // several units. An empty stem without extra pieces gives an empty name, and the same
            // name may come up twice.
            QString name = pick(stems);
            const int extra = std::uniform_int_distribution<int>(0, 9)(random);
            // Every third round uses ASCII pieces only. The others draw from the mixed set, where
            // lowering a letter can change the length of the name.
            for (int k = 0; k < extra; ++k)
                name += round % 3 ? pick(pieces) : pick(asciiPieces);
            names.append(name);
        }
        QStringList expected = names;
        std::sort(expected.begin(), expected.end(), lowerFirst);
        QStringList sorted = names;
        sortByName(sorted);
        ASSERT_EQ(sorted, expected) << show(names.join(" | ")).toStdString();
    }
}
