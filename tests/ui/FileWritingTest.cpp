// SPDX-License-Identifier: MIT
// Writing a whole file and the reasons of a failed save: a device that
// takes part, one whose last flush fails, a sync that fails, and what every
// save says when its file cannot be made, written or put in place.

#include "ui/FileWriting.h"

#include "support/FailingDevice.h"
#include "support/FailingSaveFile.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include <sys/stat.h>

// Checks writeWhole() against devices that stop short and syncs that fail, then saveFile() against
// folders, a FIFO, limited files and a small mounted file system. writeWhole() gives a
// WriteOutcome of ok and reason; saveFile() runs a writer that returns one, and gives back an
// empty text on success or else the whole message. The helpers set up and read files through plain
// QFile, apart from the code under test. PrintTo makes googletest print a QString as readable
// text; it stands in the global namespace, where QString lives, because googletest finds it by
// argument-dependent lookup.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace qdv::ui {
namespace {

// A file that cannot be opened gives a marker text, so a missing file is not taken for an empty
// one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The file is closed on return, so a caller can read it back or save over it at once.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// For its lifetime every sync of flushWhole gives `result` and `error`.
class FailingSync {
public:
    FailingSync(int error) {
        setFileSync([error, this](int) {
            ++calls;
            errno = error;
            return -1;
        });
    }
    // Takes the lambda out again, as it would otherwise count into an object that is gone.
    ~FailingSync() { setFileSync({}); }
    int calls = 0;
};

TEST(WriteWhole, ADeviceThatTakesPartIsGivenTheRestUntilItSaysWhy) {
    // Five of the ten bytes fit, and the reason is the device's own error text.
    test::FailingDevice part(5, QStringLiteral("the disk is full"),
                             test::FailingDevice::Overflow::TakePart);
    const WriteOutcome cut = writeWhole(part, "0123456789");
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.reason, QStringLiteral("the disk is full"));
    EXPECT_EQ(part.written(), "01234");

    // This device takes three bytes and then no more. Its own text must not turn up; the reason is
    // made from the counts, 3 of 10.
    test::FailingDevice stalled(3, QStringLiteral("unused"), test::FailingDevice::Overflow::Stall);
    const WriteOutcome stall = writeWhole(stalled, "0123456789");
    EXPECT_FALSE(stall.ok);
    EXPECT_EQ(stall.reason, QStringLiteral("the device took 3 of 10 bytes"));
}

TEST(WriteWhole, AFlushThatTakesEveryByteAndStillFailsIsAFailure) {
    // Through C's own buffer: Qt's flush hands every byte over to it, and
    // then its flush to the device (/dev/full) fails.
    FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    // Static, because the stream uses the buffer until fclose. The 16 bytes of the text fit into
    // it, so nothing goes to the device before the flush. setvbuf has to come before the first
    // write.
    static char buffer[BUFSIZ];
    std::setvbuf(full, buffer, _IOFBF, sizeof buffer);
    {
        // A QFile opened on a FILE* does not own it. The inner scope ends the QFile before fclose,
        // so it never touches a closed stream.
        QFile file;
        ASSERT_TRUE(file.open(full, QIODevice::WriteOnly));
        const WriteOutcome written = writeWhole(file, "a short analysis");
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.reason, QStringLiteral("No space left on device"));
    }
    std::fclose(full);
}

TEST(WriteWhole, ASyncThatFailsIsAFailureUnlessTheFileCannotBeSynced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // EINVAL is what fsync reports for a file that does not support syncing, so it counts as
    // success with an empty reason; the other two errors are real losses. The names also serve as
    // file names.
    const struct {
        const char* name;
        int error;
        bool ok;
        const char* reason;
    } cases[] = {
        {"a disk that fails", EIO, false, "Input/output error"},
        {"a network disk that is full", ENOSPC, false, "No space left on device"},
        {"a device without a sync", EINVAL, true, ""},
    };
    for (const auto& c : cases) {
        QFile file(dir.filePath(QLatin1String(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        FailingSync sync(c.error);
        const WriteOutcome written = writeWhole(file, "an analysis");
        // Shows that the sync was reached; without this the EINVAL row would pass even if
        // writeWhole() never synced.
        EXPECT_EQ(sync.calls, 1) << c.name;
        EXPECT_EQ(written.ok, c.ok) << c.name;
        EXPECT_EQ(written.reason, QLatin1String(c.reason)) << c.name;
    }
}

TEST(SaveFile, EverySaveGivesTheSameReasons) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shownDir = QDir::toNativeSeparators(dir.path());
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("a file")), "x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a folder")));
    // A save must refuse this by its kind: opening a FIFO for writing normally waits until someone
    // reads from it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("a fifo"))).constData(), 0600),
              0);
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("old")), "the old file"));
    // The bytes are captured by value, since the returned writer runs later, in the loop over the
    // cases.
    const auto writes = [](const QByteArray& bytes) {
        return [bytes](QSaveFile& f) { return writeWhole(f, bytes); };
    };
    const struct {
        const char* name;
        const char* file;                              // in the test's folder
        std::function<WriteOutcome(QSaveFile&)> write; // what the save writes
        // "the new file" has 12 bytes, so a limit of 4 makes the write fail as on a full disk,
        // without needing one.
        qint64 limit;                                  // -1: no limit
        QString reason;
        const char* left; // what lies at the name afterwards, nullptr: nothing
    } cases[] = {
        {"saved", "new", writes("the new file"), -1, QString(), "the new file"},
        {"over a folder", "a folder", writes("x"), -1,
         QStringLiteral("This is a folder, not a file: ") + shownDir + QStringLiteral("/a folder"),
         nullptr},
        {"over a FIFO", "a fifo", writes("x"), -1,
         QStringLiteral("This is not a regular file: ") + shownDir + QStringLiteral("/a fifo"),
         nullptr},
        {"in no folder", "no folder/new", writes("x"), -1,
         QStringLiteral("The folder does not exist: ") + shownDir + QStringLiteral("/no folder"),
         nullptr},
        {"in a file", "a file/new", writes("x"), -1,
         QStringLiteral("Not a directory: ") + shownDir + QStringLiteral("/a file/new"), nullptr},
        {"a full disk, no old file", "new full", writes("the new file"), 4,
         QStringLiteral("The file could not be written (No space left on device): ") + shownDir +
             QStringLiteral("/new full"),
         nullptr},
        {"a full disk over an old file", "old", writes("the new file"), 4,
         QStringLiteral("The file could not be written (No space left on device): ") + shownDir +
             QStringLiteral("/old\r\nThe old file is left as it was."),
         "the old file"},
        {"a writer that fails", "old",
         [](QSaveFile&) {
             // Writes nothing and gives a reason of its own, which saveFile() puts in the brackets
             // where a device's error would stand.
             return WriteOutcome{false, QStringLiteral("the picture is empty")};
         },
         -1,
         QStringLiteral("The file could not be written (the picture is empty): ") + shownDir +
             QStringLiteral("/old\r\nThe old file is left as it was."),
         "the old file"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.file));
        // The limited file goes through the same base pointer, so saveFile() treats both kinds
        // alike.
        std::unique_ptr<QSaveFile> file =
            c.limit < 0 ? std::make_unique<QSaveFile>(path)
                        : std::make_unique<test::FailingSaveFile>(path, c.limit);
        bool committing = false;
        EXPECT_EQ(saveFile(*file, c.write, [&](QSaveFile&) { committing = true; }), c.reason)
            << c.name;
        // The callback must run in a save that succeeds and stay silent in one that fails, whether
        // it fails before the writing or during it.
        EXPECT_EQ(committing, c.reason.isEmpty()) << c.name;
        // Rows with nullptr are not read back: the folder and the FIFO still lie at their names,
        // and opening the FIFO could wait for a writer. The listing below covers what a failed
        // save might leave.
        if (c.left) {
            EXPECT_EQ(contents(path), QByteArray(c.left)) << c.name;
        }
    }
    // Hidden brings in temporary files with a leading dot, and System the FIFO. "a folder" is
    // missing because directories are not asked for, and "new full" because its save failed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"a fifo", "a file", "new", "old"}))
        << "nothing left of a failed save";
}

TEST(SaveFile, TheNewFileTakesTheOldOnesPermissions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shared.csv"));
    ASSERT_TRUE(writeFile(path, "old"));
    // Under the common umask of 022 a newly made file would get 0644, so 0640 shows that the mode
    // was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QSaveFile file(path);
    EXPECT_EQ(saveFile(file, [](QSaveFile& f) { return writeWhole(f, "new"); }), QString());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(contents(path), "new");
}

TEST(SaveFile, AReadOnlyOrFullDiskIsNamedAsSuch) {
    test::SmallFileSystem small;
    if (!small.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    const QString path = small.path() + QStringLiteral("/plan.csv");
    const QString shown = QDir::toNativeSeparators(path);
    ASSERT_TRUE(writeFile(path, "the old file"));
    // Makes a new QSaveFile for each attempt, and it is gone when the call returns. That matters
    // for the remount below, which the system refuses while a file there is open for writing.
    const auto save = [&] {
        QSaveFile file(path);
        return saveFile(file, [](QSaveFile& f) { return writeWhole(f, QByteArray(100, 'n')); });
    };
    // The old file is already in place, so the filler takes what is left of the 64 KiB and the 100
    // new bytes find no room.
    ASSERT_TRUE(small.fill(small.path() + QStringLiteral("/filler")));
    EXPECT_EQ(save(), QStringLiteral("The file could not be written (No space left on device): ") +
                          shown + QStringLiteral("\r\nThe old file is left as it was."));
    // With the space free again, the next failure can come only from the read-only state.
    ASSERT_TRUE(QFile::remove(small.path() + QStringLiteral("/filler")));
    ASSERT_TRUE(small.makeReadOnly());
    // Here no new file can be made at all, so the message names the folder, where the full disk's
    // message named the file.
    EXPECT_EQ(save(), QStringLiteral("The folder does not accept new files (Read-only file "
                                     "system): ") +
                          QDir::toNativeSeparators(small.path()) +
                          QStringLiteral("\r\nThe old file is left as it was."));
    EXPECT_EQ(contents(path), "the old file");
}

} // namespace
} // namespace qdv::ui
