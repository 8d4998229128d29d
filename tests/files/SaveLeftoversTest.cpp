// SPDX-License-Identifier: MIT
// What a save cut off between the link of its new file and the rename
// leaves, and what a later save of the same target removes of it.

#include "files/SaveLeftovers.h"
#include "files/InterruptedSaves.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

using namespace qdv;
using namespace std::chrono_literals;

// QString lives in the global namespace, and GoogleTest finds PrintTo by argument-dependent
// lookup, so this overload has to stand outside the unnamed namespace below for failures to show
// readable text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A file that cannot be opened gives the marker text instead of an empty array, so a vanished file
// is not mistaken for an empty one in a comparison.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Gives each test a fresh directory with one saved target. Members are destroyed in reverse order,
// so the directory and its files go before the save records do.
class SaveLeftovers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(records.ok());
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("analysis.qdv"));
        write(target, "the previous analysis");
    }
    // A failed ASSERT here returns from this helper alone, and a test body that called it runs on.
    // The file is flushed and closed when it goes out of scope.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Sorted by their code units.
    QStringList files() const {
        // QDir::System also lists symbolic links whose target is gone, which QDir::Files alone
        // leaves out. One test ends with such a link.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::System);
        names.sort();
        return names;
    }

    test::OwnSaveRecords records;
    QTemporaryDir dir;
    QString target;
};

} // namespace

TEST_F(SaveLeftovers, ACutOffSaveLeavesTheTargetWholeAndItsNewFileBeside) {
    const QString leftover = test::interruptedSave(target);
    ASSERT_FALSE(leftover.isEmpty());
    EXPECT_EQ(QFileInfo(leftover).path(), dir.path());
    EXPECT_TRUE(QFileInfo(leftover).fileName().startsWith(QStringLiteral("analysis.qdv.")));
    // The new file's name is the target's name, a dot and six more characters: 13 + 6 = 19 here.
    EXPECT_EQ(QFileInfo(leftover).fileName().size(), QStringLiteral("analysis.qdv.").size() + 6);
    EXPECT_TRUE(contents(leftover).startsWith("\"*QDV V1.0 Win*\"\r\n\"Interrupted\""));
    EXPECT_EQ(contents(target), QByteArray("the previous analysis"));
    EXPECT_EQ(records.records().size(), 1);
}

TEST_F(SaveLeftovers, ALeftoverIsRemovedOnlyOnceItIsOlderThanThisProcess) {
    const QString leftover = test::interruptedSave(target);
    ASSERT_FALSE(leftover.isEmpty());
    // Made after this process began: perhaps by a save of its own.
    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList());
    EXPECT_TRUE(QFileInfo::exists(leftover));
    EXPECT_EQ(records.records().size(), 1) << "its record stays while the file does";

    // From here on the leftover counts as an hour old, hence older than this process, and the same
    // call that kept it above now removes it.
    ASSERT_TRUE(test::writtenBefore(leftover, 1h));
    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList{leftover});
    EXPECT_EQ(files(), QStringList{QStringLiteral("analysis.qdv")});
    EXPECT_EQ(contents(target), QByteArray("the previous analysis"));
    EXPECT_TRUE(records.records().isEmpty());
    // Nothing more to do.
    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList());
}

TEST_F(SaveLeftovers, ALeftoverOfASaveThatStillRunsIsKept) {
    // Age alone does not release a leftover: it is an hour old below, yet it stays until end() is
    // called on the running save.
    test::RunningSave running(target);
    const QString leftover = running.leftover();
    ASSERT_FALSE(leftover.isEmpty());
    ASSERT_TRUE(test::writtenBefore(leftover, 1h));
    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList());
    EXPECT_TRUE(QFileInfo::exists(leftover));

    running.end();
    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList{leftover});
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

TEST_F(SaveLeftovers, NoFileButARecordedLeftoverOfTheSameTargetIsRemoved) {
    const QString leftover = test::interruptedSave(target);
    ASSERT_FALSE(leftover.isEmpty());
    const QString other = dir.filePath(QStringLiteral("other.qdv"));
    write(other, "another analysis");
    const QString othersLeftover = test::interruptedSave(other);
    ASSERT_FALSE(othersLeftover.isEmpty());
    // Files of the user's named as leftovers are: a copy of one (a file of
    // its own), a backup, and a link to the leftover.
    const QString copy = target + QStringLiteral(".Copy01");
    ASSERT_TRUE(QFile::copy(leftover, copy));
    // Copy01, backup and ToLeft are six characters long, like the ending of a real leftover, so
    // neither the name nor the age tells these files apart from one.
    const QString backup = target + QStringLiteral(".backup");
    // Has to run before the removal below, because the bytes are read from the leftover itself.
    write(backup, contents(leftover));
    const QString link = target + QStringLiteral(".ToLeft");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(leftover).constData(), QFile::encodeName(link).constData()), 0);
    for (const QString& path : {leftover, othersLeftover, copy, backup, link})
        ASSERT_TRUE(test::writtenBefore(path, 1h)) << path.toStdString();

    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList{leftover});
    QStringList expected{QStringLiteral("analysis.qdv"), QFileInfo(copy).fileName(),
                         QFileInfo(backup).fileName(),   QFileInfo(link).fileName(),
                         QStringLiteral("other.qdv"),    QFileInfo(othersLeftover).fileName()};
    // The ending of the other target's leftover is not known beforehand, so its place in the list
    // is settled by sorting as files() does.
    expected.sort();
    EXPECT_EQ(files(), expected);
    EXPECT_EQ(contents(backup),
              QByteArray("\"*QDV V1.0 Win*\"\r\n\"Interrupted\"\r\n0\r\n0\r\n0\r\n"));
    EXPECT_EQ(records.records().size(), 1) << "the other target's record stays";

    // Through a link to the target and in a path of other words.
    const QString linkToOther = dir.filePath(QStringLiteral("link to other.qdv"));
    ASSERT_TRUE(QFile::link(other, linkToOther));
    // The link has a name of its own, yet the leftover recorded for the file it points to is found
    // and returned by its path.
    EXPECT_EQ(files::removeSaveLeftovers(linkToOther), QStringList{othersLeftover});
    EXPECT_TRUE(records.records().isEmpty());
}
