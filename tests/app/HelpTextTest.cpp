// SPDX-License-Identifier: MIT
#include "app/HelpText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace qdv::app {
namespace {

// Checks how the bytes of a help file become the text a user sees, from raw bytes up to the choice
// of file. The format tests hand bytes straight to formatText and compare the decoded, indented
// lines and the point where the text stops. The file tests go through readFile on a temporary
// folder, with formatText as the yardstick for a large file. The lookup tests feed the list from
// searchPaths to readFirst, so the order of that list decides which file wins. A read that fails
// gives no value, which is kept apart from an empty text.
struct Case {
    const char* name;
    QByteArray file;
    QString shown;
};

TEST(HelpTextFormat, IndentsEachLineAndEndsItWithCrLf) {
    const QChar acute(0x00B4);
    const Case cases[] = {
        {"three lines CR LF", "a\r\nb\r\nc\r\n", "   a\r\n   b\r\n   c\r\n"},
        {"last line without end", "a\r\nb\r\nc", "   a\r\n   b\r\n   c\r\n"},
        {"bare LF", "a\nb\nc\n", "   a\r\n   b\r\n   c\r\n"},
        {"bare CR", "a\rb\rc", "   a\r\n   b\r\n   c\r\n"},
        {"empty file", "", ""},
        {"empty lines keep their indent", "\r\n\r\nx", "   \r\n   \r\n   x\r\n"},
        {"only blanks and empty lines", "  \r\n\r\n", "     \r\n   \r\n"},
        {"trailing blanks of the last line stay inside", "a  ", "   a  \r\n"},
        {"Windows-1252 decoding", "Can\xb4t \x80 \xe4",
         QStringLiteral("   Can") + acute + QStringLiteral("t \u20ac \u00e4\r\n")},
        // Where the code page differs from Latin-1, an undefined byte included.
        {"Windows-1252 high bytes", "\x80\x81\x8a\x9f",
         QStringLiteral("   \u20ac\u0081\u0160\u0178\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatText(c.file), c.shown) << c.name;
}

TEST(HelpTextFormat, StopsAtTheFirstLineThatDoesNotFit) {
    // Pieces of 3 + 95 + 2 = 100 characters: 319 of them fill 31900.
    const QByteArray line(95, 'x');
    // These lines alone leave room for one more, so each tail below decides by its own length
    // whether it is shown.
    QByteArray file;
    for (int i = 0; i < 319; ++i)
        file += line + "\r\n";

    // expectedEnd is the last line shown, without its indent; size counts the characters after
    // formatting, indents and line ends included.
    struct Tail {
        const char* name;
        QByteArray tail;
        QString expectedEnd;
        qsizetype size;
    };
    const Tail tails[] = {
        // 31900 + 3 + 93 + 2 = 31998: fits exactly.
        {"exact fit", QByteArray(93, 'y') + "\r\n", QString(93, u'y') + "\r\n", 31998},
        // One more character would make 31999: dropped whole.
        {"one too many", QByteArray(94, 'y') + "\r\n", QString(95, u'x') + "\r\n", 31900},
        // A short line after one that did not fit is not tried.
        {"short line after it", QByteArray(200, 'y') + "\r\nz\r\n", QString(95, u'x') + "\r\n",
         31900},
        // Without its line end the last line counts the CrLf just the same.
        {"unterminated exact fit", QByteArray(93, 'y'), QString(93, u'y') + "\r\n", 31998},
    };
    for (const Tail& t : tails) {
        const QString shown = formatText(file + t.tail);
        EXPECT_EQ(shown.size(), t.size) << t.name;
        // The indent in front makes this match a line from its very start, so a line cut in the
        // middle would fail here.
        EXPECT_TRUE(shown.endsWith(QStringLiteral("   ") + t.expectedEnd)) << t.name;
        EXPECT_LE(shown.size(), MaxChars) << t.name;
    }
}

// The first line needs 3 + 40000 + 2 characters and is dropped whole. The short one behind it
// would fit but is not tried, so the text is empty.
TEST(HelpTextFormat, OneHugeLineShowsNothing) {
    EXPECT_EQ(formatText(QByteArray(40000, 'x') + "\r\nshort\r\n"), QString());
}

class HelpTextFile : public ::testing::Test {
protected:
    // The file is closed when `file` goes out of scope, so the bytes are on disk before the caller
    // reads the returned path. A second call replaces the earlier contents.
    QString write(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("QdvHlp.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(HelpTextFile, ReadsTheFile) {
    EXPECT_EQ(readFile(write("a\r\nb\r\nc\r\n")), QStringLiteral("   a\r\n   b\r\n   c\r\n"));
    // An empty file still gives a value, an empty text; a missing optional would not compare
    // equal.
    EXPECT_EQ(readFile(write("")), QString());
}

TEST_F(HelpTextFile, ReadsOnlyAsMuchOfALargeFileAsCanBeShown) {
    QByteArray big;
    for (int i = 0; i < 100000; ++i)
        big += "line " + QByteArray::number(i) + "\r\n";
    const std::optional<QString> shown = readFile(write(big));
    ASSERT_TRUE(shown);
    // Reading just a part of the file must not change the result, so the part read has to reach
    // past the last line that fits.
    EXPECT_EQ(*shown, formatText(big));
    EXPECT_LE(shown->size(), MaxChars);
    EXPECT_GT(shown->size(), MaxChars - 20);
}

TEST_F(HelpTextFile, MissingOrUnreadableFileGivesNoText) {
    // This comes before the folder is made, while nothing of that name exists.
    EXPECT_FALSE(readFile(dir.filePath(QStringLiteral("QdvHlp.txt"))));
    // A folder of that name cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("QdvHlp.txt")));
    EXPECT_FALSE(readFile(dir.filePath(QStringLiteral("QdvHlp.txt"))));
#ifdef Q_OS_UNIX
    // Nor can a pipe, which must not block the program either.
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // Opening a pipe for reading waits until someone writes to it. Nobody does here, so a readFile
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(readFile(pipe));
#endif
}

TEST(HelpTextPath, JoinsFolderAndNameWithTheSeparator) {
    const QString sep = QDir::separator();
    // The folder is given with forward slashes, as Qt keeps paths, and the result must carry the
    // separators of the platform.
    EXPECT_EQ(filePath(QDir::fromNativeSeparators(sep + "home" + sep + "u")),
              sep + "home" + sep + "u" + sep + "QdvHlp.txt");
    // The root folder already ends in its separator, and no second one may follow.
    EXPECT_EQ(filePath(sep), sep + "QdvHlp.txt");
    EXPECT_EQ(currentFilePath(), filePath(QDir::currentPath()));
}

// An installed program: <root>/bin/quadrivel, <root>/share/quadrivel/QdvHlp.txt.
class HelpLookup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // mkpath also makes the parents, so "share" need not exist before "share/quadrivel".
        for (const QString& folder : {work(), data(), program()})
            ASSERT_TRUE(QDir().mkpath(folder));
    }
    QString work() const { return root.filePath(QStringLiteral("work")); }
    QString program() const { return root.filePath(QStringLiteral("bin")); }
    QString data() const { return root.filePath(QStringLiteral("share/quadrivel")); }
    // Writes the file under the name filePath gives it, so the tests and the lookup agree on that
    // name. A failed ASSERT_TRUE leaves just this helper, not the calling test.
    static void put(const QString& folder, const QByteArray& text) {
        QFile file(filePath(folder));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir root;
};

TEST_F(HelpLookup, WorkingFolderThenInstalledDataThenProgramFolder) {
    const QStringList paths = searchPaths(work(), program());
    // The data folder is derived from the program folder: <root>/bin leads to
    // <root>/share/quadrivel. The paths are listed whether or not a file exists there.
    EXPECT_EQ(paths, (QStringList{filePath(work()), filePath(QDir::cleanPath(data())),
                                  filePath(program())}));

    struct Case {
        const char* name;
        bool inWork, inData, inProgram;
        QString shown; // empty: none is found
    };
    const Case cases[] = {
        {"working folder wins", true, true, true, QStringLiteral("   work\r\n")},
        {"installed data next", false, true, true, QStringLiteral("   data\r\n")},
        {"program folder last", false, false, true, QStringLiteral("   program\r\n")},
        {"only the working folder", true, false, false, QStringLiteral("   work\r\n")},
        {"none", false, false, false, QString()},
    };
    for (const Case& c : cases) {
        // The cases share one root, so files left by the case before must go first; removing one
        // that is not there does no harm.
        for (const QString& folder : {work(), data(), program()})
            QFile::remove(filePath(folder));
        if (c.inWork)
            put(work(), "work");
        if (c.inData)
            put(data(), "data");
        if (c.inProgram)
            put(program(), "program");
        const std::optional<Found> found = readFirst(paths);
        // An empty `shown` stands for "nothing found", so the optional must be empty and there is
        // no text to compare.
        if (c.shown.isEmpty()) {
            EXPECT_FALSE(found) << c.name;
            continue;
        }
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->text, c.shown) << c.name;
    }
}

TEST_F(HelpLookup, AFileThatCannotBeReadIsPassedOver) {
    // A folder named like the help file in the working folder.
    ASSERT_TRUE(QDir(work()).mkdir(QStringLiteral("QdvHlp.txt")));
    put(data(), "installed");
    const std::optional<Found> found = readFirst(searchPaths(work(), program()));
    ASSERT_TRUE(found);
    // The path must be that of the file that was read, not of the first one tried.
    EXPECT_EQ(found->path, filePath(QDir::cleanPath(data())));
    EXPECT_EQ(found->text, QStringLiteral("   installed\r\n"));
}

TEST_F(HelpLookup, WithoutAProgramFolderOnlyTheWorkingFolder) {
    EXPECT_EQ(searchPaths(work(), QString()), QStringList{filePath(work())});
    // A program run from its own folder does not look there twice.
    const QStringList same = searchPaths(program(), program());
    // The program folder would be both first and last in the list. It stays once, in first place,
    // followed by the installed data folder.
    EXPECT_EQ(same.size(), 2);
    EXPECT_EQ(same.front(), filePath(program()));
}

TEST(HelpTextFailure, TextsNameThePathWithTheAcuteAccent) {
    EXPECT_EQ(missingFileMessage(QStringLiteral("/x/QdvHlp.txt")),
              QStringLiteral("Can\u00b4t find HELP-file !\r\nSearching for \r\n/x/QdvHlp.txt"));
    // This text stands in for the help itself, so it brings its own empty lines and indent.
    EXPECT_EQ(missingFileText(),
              QStringLiteral("\r\n\r\n   Can\u00b4t find HELP-file   -   No help available !!!"));
}

TEST(ShippedHelp, IsShownWholeAndIsPlainText) {
    QFile file(QStringLiteral(QDV_SHIPPED_HELP));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Tabs fail here as well. Bytes from 0x80 up fail whether char is signed or not: they are
    // either negative or above 0x7e.
    for (char c : bytes)
        ASSERT_TRUE(c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7f)) << int(c);
    const std::optional<QString> shown = readFile(QStringLiteral(QDV_SHIPPED_HELP));
    // formatText ends each shown line with CR LF, also one without an end in the file. The counts
    // below therefore agree only if the file's last line has its line end.
    ASSERT_TRUE(shown);
    // Every line of the file is shown: nothing was cut at the limit.
    EXPECT_EQ(shown->count(QStringLiteral("\r\n")), bytes.count('\n'));
    EXPECT_LT(shown->size(), MaxChars);
}

} // namespace
} // namespace qdv::app
