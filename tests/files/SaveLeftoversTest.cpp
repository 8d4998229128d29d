// SPDX-License-Identifier: MIT
// What a save cut off between the link of its new file and the rename
// leaves, and what a later save of the same target removes of it.

#include "files/SaveLeftovers.h"
#include "files/InterruptedSaves.h"
#include "support/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qdv;
using namespace std::chrono_literals;

// GoogleTest calls this to show a QString in a failed comparison, lists of them included. It finds
// the function through the namespace of QString, the global one, so it must stay outside the
// unnamed namespace below.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct stat statOf(const QString& path) {
    // Zeroed first, because the result of lstat is not checked and a failed call would otherwise
    // hand back indeterminate values. lstat describes a link itself, not the file it leads to.
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

int modeOf(const QString& path) {
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100600
    // becomes 0600.
    return int(statOf(path).st_mode & 07777);
}

// The name of the record of a save whose new file is at `path`.
QString recordNameOf(const QString& path) {
    // Device and inode in hexadecimal, joined by a dash: device 2049 and inode 42 give "801-2a".
    // The file must exist when this is called, as the name comes from its inode and not from its
    // path.
    const struct stat info = statOf(path);
    return QString::number(quint64(info.st_dev), 16) + u'-' +
           QString::number(quint64(info.st_ino), 16);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

class SaveLeftovers : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on the
        // record folder, the directory and the target.
        ASSERT_TRUE(records.ok());
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("analysis.qdv"));
        write(target, "the previous analysis");
    }
    // Replaces what the file held. The bytes are flushed when `file` is destroyed at the end, so a
    // caller can read them back at once. A failed ASSERT leaves only this helper, not the test
    // that called it.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Sorted by their code units.
    QStringList files() const {
        // QDir::System is needed to list links whose target is gone; one test leaves such a link
        // behind and expects to see it.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::System);
        names.sort();
        return names;
    }

    // Declared before `dir`, so it is built first and destroyed last.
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
    // Six characters follow the last dot, which makes 13 + 6 = 19 for this target. Other tests
    // choose suffixes of six, or of five and seven, around this rule.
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

    // Only the age of the file changes between the two calls, so the age alone decides between
    // keeping and removing it.
    ASSERT_TRUE(test::writtenBefore(leftover, 1h));
    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList{leftover});
    EXPECT_EQ(files(), QStringList{QStringLiteral("analysis.qdv")});
    EXPECT_EQ(contents(target), QByteArray("the previous analysis"));
    EXPECT_TRUE(records.records().isEmpty());
    // Nothing more to do.
    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList());
}

TEST_F(SaveLeftovers, ALeftoverOfASaveThatStillRunsIsKept) {
    // The leftover is made old at once, so its age cannot be what protects it. Between the two
    // removals nothing changes but the end of the save.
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
    // "Copy01", "backup" and "ToLeft" all have six characters, as a real suffix has, so the name
    // alone cannot tell these files from the leftover. The copy even has the same bytes, but an
    // inode of its own.
    ASSERT_TRUE(QFile::copy(leftover, copy));
    const QString backup = target + QStringLiteral(".backup");
    write(backup, contents(leftover));
    const QString link = target + QStringLiteral(".ToLeft");
    // This link dangles once the leftover is removed, and must still be there afterwards.
    ASSERT_EQ(
        ::symlink(QFile::encodeName(leftover).constData(), QFile::encodeName(link).constData()), 0);
    // All are made old, so that none is kept merely for being too young.
    for (const QString& path : {leftover, othersLeftover, copy, backup, link})
        ASSERT_TRUE(test::writtenBefore(path, 1h)) << path.toStdString();

    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList{leftover});
    QStringList expected{QStringLiteral("analysis.qdv"), QFileInfo(copy).fileName(),
                         QFileInfo(backup).fileName(),   QFileInfo(link).fileName(),
                         QStringLiteral("other.qdv"),    QFileInfo(othersLeftover).fileName()};
    // files() sorts in the same way, so the two lists can be compared item by item.
    expected.sort();
    EXPECT_EQ(files(), expected);
    EXPECT_EQ(contents(backup),
              QByteArray("\"*QDV V1.0 Win*\"\r\n\"Interrupted\"\r\n0\r\n0\r\n0\r\n"));
    EXPECT_EQ(records.records().size(), 1) << "the other target's record stays";

    // Through a link to the target and in a path of other words.
    const QString linkToOther = dir.filePath(QStringLiteral("link to other.qdv"));
    // The leftover is named after "other.qdv" and not after the link, so it is found only if the
    // link is followed to the real target first.
    ASSERT_TRUE(QFile::link(other, linkToOther));
    EXPECT_EQ(files::removeSaveLeftovers(linkToOther), QStringList{othersLeftover});
    EXPECT_TRUE(records.records().isEmpty());
}

TEST_F(SaveLeftovers, AFileThatTookTheRecordedInodeIsNeverRemoved) {
    // A save killed before its new file was linked leaves a record of an
    // inode that is then free, and a new file of the user's may take it.
    // The record is made to name the user's file as a reused inode would.
    const struct {
        const char* name;
        QByteArray bytes; // of the user's file; empty: the leftover's own
    } cases[] = {
        {"a backup of the target", "the previous analysis"},
        {"the very bytes of the save", QByteArray()},
    };
    for (const auto& c : cases) {
        const QString leftover = test::interruptedSave(target);
        ASSERT_FALSE(leftover.isEmpty()) << c.name;
        ASSERT_EQ(records.records().size(), 1) << c.name;
        const QString record = files::saveRecordFolder() + u'/' + records.records()[0];
        const QString backup = target + QStringLiteral(".backup");
        // The leftover's bytes must be read here, before the next step deletes it. Writing the
        // backup while the leftover still exists also gives it a different inode.
        write(backup, c.bytes.isEmpty() ? contents(leftover) : c.bytes);
        ASSERT_TRUE(QFile::remove(leftover));
        // The record keeps what it says about the deleted leftover, but its name now holds the
        // device and inode of the backup. Whoever goes by the name alone would take the backup for
        // the leftover.
        ASSERT_TRUE(QFile::rename(record, files::saveRecordFolder() + u'/' + recordNameOf(backup)));
        ASSERT_TRUE(test::writtenBefore(backup, 1h));
        const QByteArray before = contents(backup);

        EXPECT_EQ(files::removeSaveLeftovers(target), QStringList()) << c.name;
        EXPECT_EQ(contents(backup), before) << c.name;
        // Unlike the record of a leftover that is merely too young, this one is dropped while the
        // file it names stays.
        EXPECT_TRUE(records.records().isEmpty()) << c.name << ": a record that does not match goes";
        ASSERT_TRUE(QFile::remove(backup));
    }
}

TEST_F(SaveLeftovers, ALeftoverThatIsNoLongerAsTheSaveLeftItIsKept) {
    // Each change breaks one thing that ties the file to its record. An empty list from it means
    // that the case could not be set up here, and the loop then skips it.
    const struct {
        const char* name;
        // Changes the leftover; returns the files to find afterwards.
        std::function<QStringList(const QString& leftover)> change;
    } cases[] = {
        {"written to",
         [](const QString& l) {
             QFile file(l);
             // EXPECT and not ASSERT, because a fatal assertion returns without a value and these
             // lambdas return a list.
             EXPECT_TRUE(file.open(QIODevice::Append));
             file.write("a line of the user's\r\n");
             return QStringList{l};
         }},
        {"renamed with a seventh letter",
         [](const QString& l) {
             // The inode is still the recorded one; only the suffix no longer fits, with seven
             // characters instead of six.
             EXPECT_TRUE(QFile::rename(l, l + u'x'));
             return QStringList{l + u'x'};
         }},
        {"renamed with five letters",
         [](const QString& l) {
             EXPECT_TRUE(QFile::rename(l, l.chopped(1)));
             return QStringList{l.chopped(1)};
         }},
        {"given a second name",
         [this](const QString& l) {
             // A hard link, so both names share one inode. The second name also has a suffix of
             // six characters, and both have to survive.
             const QString link = target + QStringLiteral(".Kept01");
             // The local variable hides the function of the same name, hence the leading colons.
             EXPECT_TRUE(::link(QFile::encodeName(l).constData(),
                                QFile::encodeName(link).constData()) == 0);
             return QStringList{l, link};
         }},
        {"another user's",
         [](const QString& l) { return test::giveAway(l) ? QStringList{l} : QStringList(); }},
    };
    for (const auto& c : cases) {
        const QString leftover = test::interruptedSave(target);
        ASSERT_FALSE(leftover.isEmpty()) << c.name;
        const QStringList kept = c.change(leftover);
        if (kept.isEmpty()) {
            std::cout << "skipped (only root gives a file away): " << c.name << "\n";
            ASSERT_TRUE(QFile::remove(leftover));
            // removeSaveLeftovers is not run for a skipped case, so the file and its record are
            // cleared by hand to leave both folders as the other cases do.
            ASSERT_TRUE(QFile::remove(files::saveRecordFolder() + u'/' + records.records()[0]));
            continue;
        }
        // Done after the change, so that a fresh write time is not what keeps the file.
        for (const QString& path : kept)
            ASSERT_TRUE(test::writtenBefore(path, 1h)) << c.name;
        EXPECT_EQ(files::removeSaveLeftovers(target), QStringList()) << c.name;
        for (const QString& path : kept) {
            EXPECT_TRUE(QFileInfo::exists(path)) << c.name << ": " << path.toStdString();
            ASSERT_TRUE(QFile::remove(path));
        }
        EXPECT_TRUE(records.records().isEmpty()) << c.name;
    }
    EXPECT_EQ(files(), QStringList{QStringLiteral("analysis.qdv")});
}

TEST_F(SaveLeftovers, RecordsWhoseFileIsGoneGoWhateverTheirTarget) {
    const QString other = dir.filePath(QStringLiteral("other.qdv"));
    write(other, "another analysis");
    const QString othersLeftover = test::interruptedSave(other);
    ASSERT_FALSE(othersLeftover.isEmpty());
    // A record of the kind that named the file only: it proves nothing.
    const QString older = files::saveRecordFolder() + QStringLiteral("/801-2a");
    // Just the path of the target on one line, under a name of the device-inode form.
    write(older, QFile::encodeName(target) + '\n');
    ASSERT_EQ(records.records().size(), 2);
    ASSERT_TRUE(QFile::remove(othersLeftover));
    // A save killed before it linked its file, or whose file went since.
    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList());
    // Both records are gone although the call was for `target` and one belonged to `other`. The
    // returned list was empty all the same, as it names removed files and not dropped records.
    EXPECT_TRUE(records.records().isEmpty());
    EXPECT_EQ(contents(other), QByteArray("another analysis"));
}

TEST_F(SaveLeftovers, ALinkPlantedAsARecordIsNeitherReadNorWritten) {
    // A record moved away and a link to it put in its place.
    const QString leftover = test::interruptedSave(target);
    ASSERT_FALSE(leftover.isEmpty());
    ASSERT_TRUE(test::writtenBefore(leftover, 1h));
    const QString record = files::saveRecordFolder() + u'/' + records.records()[0];
    const QString away = dir.filePath(QStringLiteral("away"));
    // Read through the link, the record would still match the leftover, which is old enough to go.
    // Only its being a link keeps the leftover in place.
    ASSERT_TRUE(QFile::rename(record, away));
    ASSERT_TRUE(QFile::link(away, record));
    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList());
    EXPECT_TRUE(QFileInfo::exists(leftover));
    // Removes the link and not the file behind it, so `away` needs a removal of its own.
    ASSERT_TRUE(QFile::remove(record));
    ASSERT_TRUE(QFile::remove(away));

    // A save whose record's name holds a link writes nothing through it.
    const QString newFile = dir.filePath(QStringLiteral("analysis.qdv.New123"));
    write(newFile, "the new analysis");
    const QString victim = dir.filePath(QStringLiteral("victim"));
    write(victim, "the user's own");
    // The new file has to exist by now, since the name of its record is made from its inode.
    ASSERT_TRUE(QFile::link(victim, files::saveRecordFolder() + u'/' + recordNameOf(newFile)));
    const int fd = ::open(QFile::encodeName(newFile).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        // In a block of its own, so that the record object is destroyed while the descriptor is
        // still open.
        const files::SaveRecord planted(target, fd);
        EXPECT_FALSE(planted.recorded());
    }
    ::close(fd);
    EXPECT_EQ(contents(victim), QByteArray("the user's own"));
}

TEST_F(SaveLeftovers, RecordsAreKeptInFoldersOfTheUsersAlone) {
    // Folders an earlier version made as the umask allowed.
    const QString state = QFileInfo(files::saveRecordFolder()).path();
    ASSERT_TRUE(QDir().mkpath(files::saveRecordFolder()));
    // chmod sets these modes exactly, whatever the umask. The save that follows has to narrow both
    // the folder and its parent to 0700, though they exist already.
    ASSERT_EQ(::chmod(QFile::encodeName(state).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(files::saveRecordFolder()).constData(), 0777), 0);
    const QString leftover = test::interruptedSave(target);
    ASSERT_FALSE(leftover.isEmpty());
    EXPECT_EQ(modeOf(state), 0700);
    EXPECT_EQ(modeOf(files::saveRecordFolder()), 0700);
    ASSERT_EQ(records.records().size(), 1);
    EXPECT_EQ(modeOf(files::saveRecordFolder() + u'/' + records.records()[0]), 0600);

    // Records in a folder of another user's are not looked at.
    ASSERT_TRUE(test::writtenBefore(leftover, 1h));
    // Without the rights to give the folder away the test ends here, with the checks of the modes
    // already done.
    if (!test::giveAway(files::saveRecordFolder())) {
        std::cout << "skipped (only root gives a folder away): another user's folder\n";
        return;
    }
    // The leftover is old and has its record, so the owner of the folder is the only reason left
    // to keep it.
    EXPECT_EQ(files::removeSaveLeftovers(target), QStringList());
    EXPECT_TRUE(QFileInfo::exists(leftover));
    EXPECT_EQ(records.records().size(), 1);
    const QString newFile = dir.filePath(QStringLiteral("analysis.qdv.New123"));
    write(newFile, "the new analysis");
    const int fd = ::open(QFile::encodeName(newFile).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        const files::SaveRecord unrecorded(target, fd);
        EXPECT_FALSE(unrecorded.recorded());
    }
    ::close(fd);
    // Still the one record from before: the refused save added none and the removal dropped none.
    EXPECT_EQ(records.records().size(), 1);
}
