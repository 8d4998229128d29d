// SPDX-License-Identifier: MIT
// The recovery copy: its file, when it is written and removed, its folder
// and lock, and the copies that instances which ended left behind.

#include "files/RecoveryCopy.h"
#include "files/DataFile.h"
#include "files/FileAccess.h"
#include "files/FileFixtures.h"
#include "model/Portfolio.h"
#include "support/OtherUser.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <optional>

namespace qdv::files {
namespace {

// Drives RecoveryCopy, which keeps the unsaved analysis of one running instance on disk, and
// staleCopies, which lists what ended instances left there. encodeCopy and decodeCopy are checked
// on bytes alone, and decodeCopy then serves to read back what reached the folder. Most tests go
// through Writer, which supplies a predictable clock, collects the messages and flushes after a
// change. A Writer that goes out of scope stands for an instance that ends, and a StaleCopy keeps
// its file from being listed elsewhere until it is destroyed, so the scopes, reset() and clear()
// calls are steps of the tests.
const QString Caption = QStringLiteral("Quadrivel V 1.01 for Windows - [EXAMPLE.QDV]");

// A time on one fixed day in UTC, so the stamp's text does not depend on the time zone of the
// machine: at(9, 30, 250) is written as 2024-05-01T09:30:00.250Z.
QDateTime at(int hour, int minute, int ms = 0) {
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute, 0, ms), Qt::UTC);
}

// Two calls give equal records, which the tests use to stand for "the same analysis" without
// keeping the first one.
Portfolio example() {
    Portfolio p;
    test::fillExample(p);
    return p;
}

int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Names only, sorted, with hidden files but without folders. A missing folder also gives an empty
// list, so an empty result does not prove that the folder exists.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A file that cannot be opened reads as empty, which decodeCopy refuses; a test that expects a
// copy therefore fails with a reason and does not crash.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Made as the program makes its files there: the user's own, mode 0600.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The permissions are set explicitly because a copy with any wider mode would not be listed,
    // whatever the umask of the test run.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// A writer with a clock that moves a minute on at each write and a reporter
// that keeps its lines.
struct Writer {
    // The three callbacks hold this, so a Writer must stay where it was built; tests that need to
    // end one early build it inside a std::optional with std::in_place.
    explicit Writer(const QString& folder, QDateTime start = at(9, 30)) : copy(folder) {
        // The count is raised after use: the first call gives start itself, the second start plus
        // 60 seconds. With the default start the writes are stamped 9:30, 9:31 and so on.
        copy.setClock([this, start] { return start.addSecs(60 * writes++); });
        copy.setReporter([this](const QString& line) { reports << line; });
        copy.setAlert([this](const QString& reason) { alerts << reason; });
    }
    // Each call waits until the disk has it, so that the test can look.
    void change(const Portfolio& record, const QString& caption = Caption) {
        copy.recordChanged(record, caption);
        copy.flush();
    }
    void saved(const Portfolio& record, const QString& source) {
        copy.markSaved(record, source);
        copy.flush();
    }

    RecoveryCopy copy;
    // Counts calls of the clock. A change that needs no write does not ask for the time, so the
    // count also shows what was skipped.
    int writes = 0;
    QStringList reports;
    // The bare reasons, such as "No space left on device", where reports holds whole lines that
    // also say what could not be written.
    QStringList alerts;
};

// Gives the file a last change `age` ago.
bool agedBy(const QString& path, std::chrono::seconds age) {
    const qint64 when = QDateTime::currentSecsSinceEpoch() - age.count();
    // Both the access and the modification time are set, in whole seconds, and on the path itself
    // even if it is a link.
    const timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
}

// Gives each test a temporary directory of its own. folder() only names state/quadrivel inside it
// and creates nothing, so a test can tell whether the code made the folder, and with which mode.
class Recovery : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString folder() const { return dir.filePath(QStringLiteral("state/quadrivel")); }

    QTemporaryDir dir;
};

// ---- the file ------------------------------------------------------------

TEST(RecoveryFile, IsADescriptionLineAndTheDataFile) {
    // The checksum is sha256sum's of the two bytes "AB".
    const QByteArray expected =
        "Quadrivel recovery copy 1\n"
        "{\"caption\":\"Quadrivel V 1.1 for Windows\",\"changed\":\"2024-05-01T09:30:00.250Z\","
        "\"length\":\"2\","
        "\"sha256\":\"38164fbd17603d73f696b8b4d72664d735bb6a7c88577687fd2ae33fd6964153\","
        "\"source\":\"/home/ann/acme \\\"draft\\\".qdv\"}\n"
        "AB";
    // The steps done are left unset, which is why the expected line has no "done" key.
    const Stamp stamp{QStringLiteral("/home/ann/acme \"draft\".qdv"),
                      QStringLiteral("Quadrivel V 1.1 for Windows"), at(9, 30, 250)};
    // Compared byte for byte, so the order of the keys, the length written as a string and the
    // escaped quotes in the source are all fixed by this test.
    EXPECT_EQ(encodeCopy(stamp, "AB"), expected);

    const DecodedCopy back = decodeCopy(expected);
    ASSERT_TRUE(back.ok) << back.reason.toStdString();
    EXPECT_EQ(back.data, "AB");
    EXPECT_EQ(back.stamp.source, stamp.source);
    EXPECT_EQ(back.stamp.caption, stamp.caption);
    EXPECT_EQ(back.stamp.changed, stamp.changed);
}

TEST(RecoveryFile, ADamagedFileIsRefusedWithItsReason) {
    // The table below relies on the 179: it is the length in the description and the total in the
    // messages about a cut copy.
    const QByteArray data = test::bytes("example.qdv"); // 179 bytes
    const QByteArray good =
        encodeCopy({QStringLiteral("/a.qdv"), QStringLiteral("Caption"), at(9, 30)}, data);
    // The first line takes 26 bytes with its newline, so the search from 26 finds the end of the
    // description line. The analysis starts one byte later, at line + 1.
    const qsizetype line = good.indexOf('\n', 26);
    QByteArray flipped = good;
    // One byte changes and the size stays 179, so the length check passes and the checksum has to
    // notice.
    flipped[flipped.size() - 10] = 'X';
    // Works on a fresh copy because replace changes its object. If the text to replace were not
    // found, the good copy would come back whole and the case would fail, so a misspelt pattern
    // cannot pass unseen.
    auto replaced = [&](const char* from, const char* to) {
        return QByteArray(good).replace(from, to);
    };
    // Each reason is a fragment of the full message. The cases follow the file from front to back:
    // left(60) ends 34 bytes into the description line with no newline, and left(line + 1 + 100)
    // keeps the whole line and 100 bytes of analysis, hence "100 of the 179".
    const struct {
        const char* name;
        QByteArray file;
        const char* reason;
    } cases[] = {
        {"empty", "", "does not begin as a recovery copy"},
        {"another file", data, "does not begin as a recovery copy"},
        {"cut in the description line", good.left(60), "description line is cut off"},
        {"description no JSON", "Quadrivel recovery copy 1\n{\"caption\":\n" + data,
         "description line is damaged"},
        {"description an array", "Quadrivel recovery copy 1\n[]\n" + data,
         "description line is damaged"},
        {"no caption", replaced("\"caption\":\"Caption\",", ""), "lacks the caption"},
        {"a number for the length", replaced("\"length\":\"179\"", "\"length\":179"),
         "lacks the length"},
        {"time damaged", replaced("2024-05-01T09:30:00.000Z", "yesterday"),
         "time of change is damaged"},
        {"negative length", replaced("\"179\"", "\"-179\""), "length is damaged"},
        {"fractional length", replaced("\"179\"", "\"17.9\""), "length is damaged"},
        {"cut in the analysis", good.left(line + 1 + 100),
         "cut off: 100 of the 179 bytes of its analysis"},
        {"cut before the analysis", good.left(line + 1),
         "cut off: 0 of the 179 bytes of its analysis"},
        {"bytes after it", good + "\r\n", "2 bytes after its analysis"},
        {"a byte changed", flipped, "does not match its checksum"},
    };
    for (const auto& c : cases) {
        const DecodedCopy decoded = decodeCopy(c.file);
        EXPECT_FALSE(decoded.ok) << c.name;
        EXPECT_TRUE(decoded.reason.contains(QLatin1String(c.reason)))
            << c.name << ": " << decoded.reason.toStdString();
    }
}

TEST(RecoveryFile, TheFuzzSeedsAreWholeCopies) {
    // The fuzzer's mutator keeps a copy whole; its seeds start whole.
    const QDir seeds(QStringLiteral(QUADRIVEL_RECOVERY_CORPUS));
    const QStringList names = seeds.entryList(QDir::Files);
    // Without this an empty or misplaced folder would let the loop below pass without checking
    // anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const DecodedCopy copy = decodeCopy(contentOf(seeds.filePath(name)));
        EXPECT_TRUE(copy.ok) << name.toStdString() << ": " << copy.reason.toStdString();
    }
}

TEST(RecoveryFolder, FollowsXdgStateHome) {
    // A variable that is not set comes back as a null array, one set to nothing as an empty one.
    // The restore at the end depends on that difference.
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", "/home/ann");
    // A trailing slash must not be doubled, and an empty or relative value counts as if it were
    // unset, as the XDG base directory rules ask.
    const struct {
        const char* state; // nullptr: unset
        const char* folder;
    } cases[] = {
        {"/var/tmp/state", "/var/tmp/state/quadrivel"},
        {"/var/tmp/state/", "/var/tmp/state/quadrivel"},
        {nullptr, "/home/ann/.local/state/quadrivel"},
        {"", "/home/ann/.local/state/quadrivel"},
        {"relative/state", "/home/ann/.local/state/quadrivel"},
    };
    for (const auto& c : cases) {
        if (c.state)
            qputenv("XDG_STATE_HOME", c.state);
        else
            qunsetenv("XDG_STATE_HOME");
        EXPECT_EQ(stateFolder(), QLatin1String(c.folder)) << (c.state ? c.state : "unset");
    }
    qputenv("HOME", oldHome);
    // Setting an empty value is not the same as unsetting, so the variable is removed again if it
    // was not there before.
    if (oldState.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", oldState);
}

// ---- writing and removing ---------------------------------------------------

TEST_F(Recovery, AChangeWritesTheDataFileWithItsStampInAPrivateFolder) {
    Writer w(folder());
    Portfolio record;
    // Makes the empty record the saved state, against which the next change is compared.
    w.saved(record, QString());
    w.change(record);
    EXPECT_FALSE(w.copy.hasCopy()) << "nothing entered yet";
    // Looks one level above folder(): neither building the writer nor a change without content may
    // make anything on disk.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("state"))));

    test::fillExample(record);
    w.change(record);
    ASSERT_TRUE(w.copy.hasCopy());
    EXPECT_EQ(w.reports, QStringList());
    const QString path = w.copy.path();
    EXPECT_EQ(QFileInfo(path).absolutePath(), folder());
    EXPECT_TRUE(path.endsWith(QLatin1String(".recovery")));

    const DecodedCopy copy = decodeCopy(contentOf(path));
    ASSERT_TRUE(copy.ok) << copy.reason.toStdString();
    // The analysis inside the copy is the data file itself, so a restored copy can be read as a
    // loaded file is.
    EXPECT_EQ(copy.data, test::bytes("example.qdv")) << "as Save Data writes it";
    EXPECT_EQ(copy.stamp.caption, Caption);
    EXPECT_EQ(copy.stamp.source, QString());
    // Still the clock's first value: the change of the empty record above did not use up a minute.
    EXPECT_EQ(copy.stamp.changed, at(9, 30));

    // The folders it made, and the copy, are the user's alone; the lock is
    // beside the copy.
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("state"))), 0700);
    EXPECT_EQ(modeOf(folder()), 0700);
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".lock")));
    EXPECT_EQ(modeOf(path + QStringLiteral(".lock")), 0600);
}

TEST_F(Recovery, OnlyAChangeOfTheStoredFieldsWritesAgain) {
    Writer w(folder());
    Portfolio record = example();
    w.change(record);
    ASSERT_EQ(w.writes, 1);

    // Fields a data file does not hold, and the caption alone, change nothing.
    record.MADone = 1;
    // These fields are results and display state. If they counted as changes, a mere calculation
    // would rewrite the copy.
    record.ResMAText = QStringLiteral("0.70\r\n");
    record.MANorm(1, 1) = 0.5;
    record.OverlayCount = 3;
    w.change(record, QStringLiteral("another caption"));
    EXPECT_EQ(w.writes, 1);

    // A stored field, so this one must be written.
    record.ImpValue(2) = Value::number(41);
    w.change(record);
    EXPECT_EQ(w.writes, 2);
    const DecodedCopy copy = decodeCopy(contentOf(w.copy.path()));
    ASSERT_TRUE(copy.ok);
    EXPECT_TRUE(copy.data.endsWith("2,\"South\",41,1,.625\r\n"));
    // 9:31 is the second value of the clock, so the skipped change in between did not ask for the
    // time.
    EXPECT_EQ(copy.stamp.changed, at(9, 31));
}

TEST_F(Recovery, ALoadOrASaveRemovesTheCopyAndBecomesTheSource) {
    Writer w(folder());
    Portfolio record = example();
    w.change(record);
    // Kept for later: the path must still be the same after the copy was removed and written anew.
    const QString path = w.copy.path();
    ASSERT_TRUE(QFileInfo::exists(path));

    w.saved(record, QStringLiteral("/home/ann/example.qdv"));
    EXPECT_FALSE(w.copy.hasCopy());
    EXPECT_FALSE(QFileInfo::exists(path));
    // The record equals what was just marked as saved, so the call must not bring the copy back.
    w.change(record);
    EXPECT_FALSE(w.copy.hasCopy()) << "the record is the file's";

    // The first difference from the saved file; its copy must carry that file's path as the
    // source.
    record.CompanyDest = QStringLiteral("Example Plc");
    w.change(record);
    ASSERT_TRUE(w.copy.hasCopy());
    EXPECT_EQ(w.copy.path(), path) << "one copy per instance";
    EXPECT_EQ(decodeCopy(contentOf(path)).stamp.source, QStringLiteral("/home/ann/example.qdv"));

    // Changed back to what the file holds: nothing is unsaved any more.
    record.CompanyDest = QStringLiteral("Example Ltd");
    // The comparison is with the saved state and not with the last copy: the record differs from
    // the copy on disk, yet the copy is removed, not rewritten.
    w.change(record);
    EXPECT_FALSE(w.copy.hasCopy());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(w.reports, QStringList());
}

TEST_F(Recovery, TheCopyOutlivesItsInstanceOnlyWhenSomethingIsUnsaved) {
    QString kept;
    {
        Writer w(folder());
        // Nothing was marked as saved, so the example is unsaved when the writer ends and its copy
        // has to stay.
        w.change(example());
        kept = w.copy.path();
    }
    EXPECT_EQ(filesIn(folder()), QStringList{QFileInfo(kept).fileName()}) << "its lock is gone";
    // Clears the folder, so that the second half can expect it to be completely empty.
    ASSERT_TRUE(QFile::remove(kept));
    {
        Writer w(folder());
        w.change(example());
        w.saved(example(), QStringLiteral("/x.qdv"));
    }
    // After a save neither the copy nor its lock may remain, or the next start would find
    // something to offer.
    EXPECT_EQ(filesIn(folder()), QStringList());
}

TEST_F(Recovery, TheDiskEndsWithTheLastStateAskedFor) {
    QString path;
    {
        Writer w(folder());
        Portfolio record = example();
        // Fifty changes without a flush between them. States on the way may be passed over, so the
        // test looks for the last value, 50, and does not count writes.
        for (int n = 1; n <= 50; ++n) {
            record.ImpValue(1) = Value::number(n);
            w.copy.recordChanged(record, Caption);
        }
        w.copy.flush();
        path = w.copy.path();
        EXPECT_TRUE(decodeCopy(contentOf(path)).data.contains("1,\"North\",50,.75,1\r\n"));

        // A save right after a change: the copy is gone, however fast.
        record.ImpValue(1) = Value::number(51);
        w.copy.recordChanged(record, Caption);
        // Follows the change without a flush. If the pending write were carried out after the
        // removal, the file would be there again.
        w.copy.markSaved(record, QStringLiteral("/home/ann/example.qdv"));
        w.copy.flush();
        EXPECT_FALSE(QFileInfo::exists(path));

        // An end right after a change leaves that change.
        record.ImpValue(1) = Value::number(52);
        // No flush here: the end of the writer itself must bring 52 to the disk before it gives up
        // the lock.
        w.copy.recordChanged(record, Caption);
    }
    EXPECT_TRUE(decodeCopy(contentOf(path)).data.contains("1,\"North\",52,.75,1\r\n"));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
}

TEST_F(Recovery, AFailureIsToldOnceUntilAWriteSucceedsAgain) {
    // Root may write anywhere, so the folder is blocked by a file in its way.
    const QString blocker = dir.filePath(QStringLiteral("state"));
    ASSERT_TRUE(writeFile(blocker, "not a folder"));
    Writer w(folder());
    Portfolio record = example();
    // Five changes fail in a row for the same cause, and one line is reported, not five.
    for (int n = 1; n <= 5; ++n) {
        record.ImpValue(1) = Value::number(n);
        w.change(record);
    }
    EXPECT_FALSE(w.copy.hasCopy());
    ASSERT_EQ(w.reports.size(), 1);
    // The message names the file in the way, which lies one level above the folder the writer was
    // given.
    EXPECT_TRUE(w.reports[0].contains(QDir::toNativeSeparators(blocker) +
                                      QStringLiteral(" is not a folder")))
        << w.reports[0].toStdString();

    ASSERT_TRUE(QFile::remove(blocker));
    record.ImpValue(1) = Value::number(6);
    w.change(record);
    // The write succeeds and adds no report, but it ends the run of failures, so that the next one
    // is told again.
    EXPECT_TRUE(w.copy.hasCopy());
    EXPECT_EQ(w.reports.size(), 1);

    // The folder taken away again: a new run of failures is told again.
    ASSERT_TRUE(QDir(blocker).removeRecursively());
    ASSERT_TRUE(writeFile(blocker, "not a folder"));
    record.ImpValue(1) = Value::number(7);
    w.change(record);
    record.ImpValue(1) = Value::number(8);
    w.change(record);
    EXPECT_EQ(w.reports.size(), 2);
}

TEST_F(Recovery, ARecordTheDataFileCannotHoldKeepsTheLastCopy) {
    Writer w(folder());
    Portfolio record = example();
    w.change(record);
    const QByteArray before = contentOf(w.copy.path());
    // A quote inside a label is something the data file cannot hold, so encoding fails before
    // anything is written.
    record.SbuLabels(1) = QStringLiteral("North \"Hub\"");
    w.change(record);
    record.SbuLabels(2) = QStringLiteral("South \"Hub\"");
    w.change(record);
    // The copy on disk is older than the record but whole. Removing it or writing a part would
    // lose the last state that could be stored.
    EXPECT_EQ(contentOf(w.copy.path()), before);
    // The second label fails in the same run of failures, so the one report is still about label
    // 1.
    ASSERT_EQ(w.reports.size(), 1);
    EXPECT_TRUE(w.reports[0].contains(QLatin1String("SBU label 1"))) << w.reports[0].toStdString();
}

// ---- copies left behind ---------------------------------------------------------

TEST_F(Recovery, ACopyIsStaleOnlyOnceItsInstanceIsGone) {
    // The optional lets the test end the instance at a chosen line with reset(), without a scope
    // around the rest.
    std::optional<Writer> running(std::in_place, folder());
    // Saving an empty record under this name gives the later copy a source to carry.
    running->saved(Portfolio(), QStringLiteral("/home/ann/example.qdv"));
    running->change(example());
    EXPECT_TRUE(staleCopies(folder()).empty());
    running.reset();

    std::vector<StaleCopy> stale = staleCopies(folder());
    ASSERT_EQ(stale.size(), 1u);
    const StaleCopy& copy = stale[0];
    EXPECT_FALSE(copy.damaged()) << copy.reason().toStdString();
    // Company name and SBU count are taken from the analysis in the copy, the rest from its
    // description line.
    EXPECT_EQ(copy.companyName(), QStringLiteral("Example Ltd"));
    EXPECT_EQ(copy.sbuCount(), 2);
    EXPECT_EQ(copy.stamp().caption, Caption);
    EXPECT_EQ(copy.stamp().source, QStringLiteral("/home/ann/example.qdv"));
    EXPECT_EQ(copy.stamp().changed, at(9, 30));
    // While one instance holds it, another does not list it.
    EXPECT_TRUE(staleCopies(folder()).empty());

    // Restored as a load sets the fields: over a used record, exactly the
    // file's fields change.
    Portfolio restored = test::usedRecord();
    ASSERT_TRUE(copy.restoreInto(restored));
    // The same used record with the example filled in is the yardstick. Comparing whole records
    // also catches a field that restoring cleared although no data file holds it.
    Portfolio expected = test::usedRecord();
    test::fillExample(expected);
    EXPECT_EQ(restored, expected);
}

TEST_F(Recovery, TheLockOfAKilledInstanceIsStale) {
    QString copy;
    {
        Writer w(folder());
        w.change(example());
        copy = w.copy.path();
    }
    // What QLockFile leaves when its process is killed: the pid, the
    // program and the host. No process has this pid.
    const QByteArray killed =
        "2147483646\nquadrivel\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    ASSERT_TRUE(writeFile(copy + QStringLiteral(".lock"), killed));
    // And the lock of one killed before it wrote anything.
    const QString lonely = QDir(folder()).filePath(QStringLiteral("lonely.recovery.lock"));
    ASSERT_TRUE(writeFile(lonely, killed));

    std::vector<StaleCopy> stale = staleCopies(folder());
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].path(), copy);
    // A lock without a copy offers nothing to restore, so looking for stale copies clears it away.
    EXPECT_FALSE(QFileInfo::exists(lonely));
}

TEST_F(Recovery, StaleCopiesComeNewestFirst) {
    // Neither rising nor falling, so the order of creation cannot pass for the order by time. The
    // writers end one after another, and each leaves a copy of its own.
    for (const QDateTime& when : {at(10, 0), at(12, 0), at(11, 0)}) {
        Writer w(folder(), when);
        Portfolio record = example();
        // The hour goes into the company name, so the list can be read back as a row of times.
        record.CompanyDest = when.toString(QStringLiteral("HH:mm"));
        w.change(record);
    }
    const std::vector<StaleCopy> stale = staleCopies(folder());
    QStringList order;
    for (const StaleCopy& copy : stale)
        order << copy.companyName();
    EXPECT_EQ(order, (QStringList{"12:00", "11:00", "10:00"}));
}

TEST_F(Recovery, DamagedCopiesAreListedWithTheirReasonAndMovedAside) {
    {
        Writer w(folder());
        w.change(example());
    }
    // The list is a temporary that ends with the statement, and its hold on the copy ends with it;
    // the next call can list the same file again.
    const QString good = staleCopies(folder()).at(0).path();
    const QByteArray goodBytes = contentOf(good);
    const QString cut = QDir(folder()).filePath(QStringLiteral("cut.recovery"));
    // Takes 40 bytes off the end. The analysis has 179, so the description line stays whole and
    // 139 bytes of the analysis remain.
    ASSERT_TRUE(writeFile(cut, goodBytes.left(goodBytes.size() - 40)));
    const QString garbage = QDir(folder()).filePath(QStringLiteral("garbage.recovery"));
    ASSERT_TRUE(writeFile(garbage, "\x01\x02 power cut"));
    // A whole copy whose analysis is no data file.
    const QString notData = QDir(folder()).filePath(QStringLiteral("text.recovery"));
    // Description, length and checksum are all in order here; the damage shows only when the
    // analysis is read as a data file and ends too early.
    ASSERT_TRUE(writeFile(
        notData, encodeCopy({QString(), Caption, at(8, 0)}, "\"*QDV V1.0 Win*\"\r\n\"A\"\r\n")));

    std::vector<StaleCopy> stale = staleCopies(folder());
    ASSERT_EQ(stale.size(), 4u);
    QStringList damaged;
    // Not const, since moveAside changes the copy it is called on. The good copy is among the four
    // and is passed over.
    for (StaleCopy& copy : stale) {
        if (!copy.damaged())
            continue;
        damaged << QFileInfo(copy.path()).fileName();
        EXPECT_FALSE(copy.reason().isEmpty());
        Portfolio record;
        EXPECT_FALSE(copy.restoreInto(record));
        const QString aside = copy.moveAside();
        // path() still gives the old name after the move, which the check that nothing is left
        // there depends on.
        EXPECT_EQ(aside, copy.path() + QStringLiteral(".damaged"));
        EXPECT_TRUE(QFileInfo::exists(aside));
        EXPECT_FALSE(QFileInfo::exists(copy.path()));
    }
    // Sorted by name because the order among damaged copies is not what this test settles.
    damaged.sort();
    EXPECT_EQ(damaged, (QStringList{"cut.recovery", "garbage.recovery", "text.recovery"}));
    // Releases the good copy as well; while the list held it, the next call would have found
    // nothing.
    stale.clear();
    EXPECT_EQ(staleCopies(folder()).size(), 1u) << "moved aside, never listed again";

    // A second damaged copy of the same name keeps the first one aside.
    ASSERT_TRUE(writeFile(cut, "again"));
    std::vector<StaleCopy> again = staleCopies(folder());
    for (StaleCopy& copy : again)
        if (copy.damaged()) {
            // The name .damaged is taken by the first one, so a number goes in between:
            // cut.recovery.2.damaged. Overwriting would lose what could still be saved by hand.
            EXPECT_EQ(copy.moveAside(), cut + QStringLiteral(".2.damaged"));
        }
    EXPECT_TRUE(QFileInfo::exists(cut + QStringLiteral(".damaged")));
}

TEST_F(Recovery, ADiscardedCopyIsGone) {
    {
        Writer w(folder());
        w.change(example());
    }
    {
        // The inner scope ends the list before the folder is looked at, so the check also covers
        // the lock that the list held.
        std::vector<StaleCopy> stale = staleCopies(folder());
        ASSERT_EQ(stale.size(), 1u);
        EXPECT_TRUE(stale[0].discard());
    }
    EXPECT_EQ(filesIn(folder()), QStringList());
}

TEST_F(Recovery, AnAdoptedCopyIsTheInstancesOwn) {
    {
        Writer old(folder());
        old.saved(Portfolio(), QStringLiteral("/home/ann/example.qdv"));
        old.change(example());
    }
    std::vector<StaleCopy> stale = staleCopies(folder());
    ASSERT_EQ(stale.size(), 1u);
    const QString path = stale[0].path();

    // Starts at 14:00, so a stamp of the new instance cannot be mistaken for the 9:30 of the old
    // one.
    Writer w(folder(), at(14, 0));
    // Hands over the file, its lock and its source. From here on the writer is responsible for
    // them, and the element left in the list is an empty shell.
    w.copy.adopt(std::move(stale[0]));
    // Destroying the moved-from element must not release the lock or touch the file, which the
    // checks below would show.
    stale.clear();
    EXPECT_TRUE(w.copy.hasCopy());
    EXPECT_EQ(w.copy.path(), path);
    EXPECT_EQ(w.copy.source(), QStringLiteral("/home/ann/example.qdv"));
    EXPECT_TRUE(staleCopies(folder()).empty()) << "never offered while its new instance runs";

    // The same analysis is not written again; the next change replaces it.
    w.change(example());
    // No call of the clock: adopting also tells the writer what the disk already holds.
    EXPECT_EQ(w.writes, 0);
    Portfolio changed = example();
    changed.ImpValue(1) = Value::number(90);
    w.change(changed);
    EXPECT_EQ(w.writes, 1);
    // The filter matches any name that contains .recovery, so it counts copy and lock. A third
    // name would mean that the writer had started a file of its own beside the adopted one.
    EXPECT_EQ(filesIn(folder()).filter(QStringLiteral(".recovery")).size(), 2) << "copy and lock";
    const DecodedCopy copy = decodeCopy(contentOf(path));
    // The time is that of the new change, while the source is still the one the old instance
    // recorded.
    EXPECT_EQ(copy.stamp.changed, at(14, 0));
    EXPECT_EQ(copy.stamp.source, QStringLiteral("/home/ann/example.qdv"));

    w.saved(changed, QStringLiteral("/home/ann/new.qdv"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// ---- the bounds of a copy ---------------------------------------------------------

TEST(RecoveryFile, TheDescriptionLineAndTheAnalysisHaveBounds) {
    // The line without a caption, counted by hand: {"caption":"", is 14
    // characters, "changed":"2024-05-01T09:30:00.000Z", 37, "length":"2", 13,
    // "sha256":"<64 digits>", 76 and "source":""} 12: 152 in all. A caption
    // of 256 KiB - 152 characters makes the line exactly 256 KiB.
    const auto withCaption = [](qsizetype size) {
        // The letter a needs no escape in JSON, so each character of the caption adds exactly one
        // byte to the line.
        return encodeCopy({QString(), QString(size, u'a'), at(9, 30)}, "AB");
    };
    const QByteArray atBound = withCaption(256 * 1024 - 152);
    // 26 is where the description starts, so the difference is its length without the newline. If
    // a key is added to the line, this check fails first and the 152 has to be counted again.
    ASSERT_EQ(atBound.indexOf('\n', 26) - 26, 256 * 1024) << "the count by hand";
    EXPECT_TRUE(decodeCopy(atBound).ok) << decodeCopy(atBound).reason.toStdString();
    // One character more: 261,993 and 152 make 262,145, a byte over the bound.
    const DecodedCopy over = decodeCopy(withCaption(256 * 1024 - 151));
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.reason, QStringLiteral("Its description line is longer than any copy's."));

    // The analysis may be as long as a data file that Load Data reads.
    const QByteArray largest(MaxDataFileBytes, 'x');
    EXPECT_TRUE(decodeCopy(encodeCopy({QString(), QString(), at(9, 30)}, largest)).ok);
    // Length and checksum agree with the content, so the refusal can come only from the bound on
    // the length.
    const DecodedCopy longer =
        decodeCopy(encodeCopy({QString(), QString(), at(9, 30)}, largest + 'x'));
    EXPECT_FALSE(longer.ok);
    EXPECT_EQ(longer.reason, QStringLiteral("Its length is damaged."));
}

TEST(RecoveryFile, KeepsTheStepsDoneWhereTheyWereWritten) {
    const struct {
        const char* name;
        // Three answers are kept apart: steps known to be done, none done, which is written as an
        // empty text, and not known, which leaves the key out.
        std::optional<StepsDone> done;
        const char* text; // nullptr: no key
    } cases[] = {
        {"none", StepsDone{}, ""},
        {"MA", StepsDone{true, false, false}, "MA"},
        {"CP and IV after a Reanalyze MA cut off", StepsDone{false, true, true}, "CP IV"},
        {"all", StepsDone{true, true, true}, "MA CP IV"},
        {"not known", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        Stamp stamp{QStringLiteral("/a.qdv"), QStringLiteral("Caption"), at(9, 30)};
        stamp.done = c.done;
        const QByteArray file = encodeCopy(stamp, "AB");
        // The comma is part of the pattern because the keys are in alphabetical order and "length"
        // follows, so the value must end right there.
        if (c.text) {
            EXPECT_TRUE(file.contains("\"done\":\"" + QByteArray(c.text) + "\","))
                << c.name << ": " << file.toStdString();
        } else {
            EXPECT_FALSE(file.contains("\"done\"")) << c.name;
        }
        const DecodedCopy back = decodeCopy(file);
        ASSERT_TRUE(back.ok) << c.name;
        EXPECT_EQ(back.stamp.done, c.done) << c.name;
    }
    // Anything else there leaves the steps unknown, and the copy whole.
    const QByteArray good =
        encodeCopy({QString(), QString(), at(9, 30), StepsDone{true, false, false}}, "AB");
    // Wrong case, a repeated step, wrong order, two spaces, and values that are not strings. The
    // accepted texts are exactly those the writer produces.
    for (const char* other : {"\"ma\"", "\"MA MA\"", "\"IV MA\"", "\"MA  CP\"", "1", "[]"}) {
        const DecodedCopy back = decodeCopy(
            QByteArray(good).replace("\"done\":\"MA\"", "\"done\":" + QByteArray(other)));
        // The copy stays whole because the checksum covers the analysis and not the description
        // line.
        ASSERT_TRUE(back.ok) << other;
        EXPECT_EQ(back.stamp.done, std::nullopt) << other;
    }
}

TEST_F(Recovery, TheStepsDoneGoWithTheCopy) {
    Writer w(folder());
    Portfolio record = example();
    // The marks are numbers in the record: 1 becomes true and 0 false in the stamp.
    record.MADone = 1;
    record.CPDone = 0;
    record.IVDone = 0;
    w.change(record);
    EXPECT_EQ(decodeCopy(contentOf(w.copy.path())).stamp.done, (StepsDone{true, false, false}));
}

TEST_F(Recovery, AHugeFileIsNotReadWhole) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    // 300 MB without a byte written: sparse, so the test costs nothing.
    const QString huge = QDir(folder()).filePath(QStringLiteral("huge.recovery"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(300LL * 1000 * 1000));
        // With a wider mode the file would not be listed at all, and the test would not reach the
        // limit on its size.
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    const std::vector<StaleCopy> stale = staleCopies(folder());
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_TRUE(stale[0].damaged());
    // The reason is about the size and not about the beginning of the file, which holds no copy
    // either: the size is judged first.
    EXPECT_TRUE(
        stale[0].reason().startsWith(QStringLiteral("The file is larger than any analysis")))
        << stale[0].reason().toStdString();
}

TEST_F(Recovery, ACopyAsLargeAsTheLargestAnalysisIsOffered) {
    // An analysis near the largest data file, with a long caption: the copy
    // file is larger than any data file, and still whole.
    Portfolio record = example();
    // The four texts add up to 3 * 1,048,512 + 1,028,032 = 4,173,568 characters, which brings the
    // data file close to its bound without any one text being 1 MiB long.
    const qsizetype item = 1024 * 1024 - 64;
    record.CompanyDest = QString(item, u'C');
    record.SbuLabels(1) = QString(item, u'N');
    record.SbuLabels(2) = QString(item, u'S');
    record.MALabels(1) = QString(item - 20 * 1024, u'G');
    const QByteArray data = files::encode(record).bytes;
    // The two checks keep the test honest: if the format or the bound changes, they fail here and
    // the lengths above need new numbers.
    ASSERT_GT(data.size(), MaxDataFileBytes - 64 * 1024);
    ASSERT_LE(data.size(), MaxDataFileBytes);
    {
        Writer w(folder());
        // 200 KiB of caption fit in the 256 KiB of the description line, and they are more than
        // the 64 KiB at most that the analysis lacks to its bound. The copy is therefore larger
        // than the largest data file.
        w.change(record, QString(200 * 1024, u'T'));
        ASSERT_GT(QFileInfo(w.copy.path()).size(), MaxDataFileBytes);
    }
    const std::vector<StaleCopy> stale = staleCopies(folder());
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_FALSE(stale[0].damaged()) << stale[0].reason().toStdString();
    EXPECT_EQ(stale[0].data(), data);
}

// ---- a folder and files of the user's own -------------------------------------------

TEST_F(Recovery, ACopyThatIsNotTheUsersOwnIsNeverOffered) {
    {
        Writer w(folder());
        w.change(example());
    }
    const QString good = staleCopies(folder()).at(0).path();
    const QByteArray bytes = contentOf(good);
    const QDir state(folder());
    const QString loose = state.filePath(QStringLiteral("loose.recovery"));
    // The same bytes as the good copy, so its content gives no cause for refusal; the mode set
    // next is the one difference.
    ASSERT_TRUE(writeFile(loose, bytes));
    ASSERT_TRUE(QFile::setPermissions(loose, QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ReadGroup | QFile::ReadOther));
    const QString link = state.filePath(QStringLiteral("link.recovery"));
    ASSERT_TRUE(QFile::link(good, link));
    const QString planted = state.filePath(QStringLiteral("planted.recovery"));
    ASSERT_TRUE(writeFile(planted, bytes));
    const bool given = test::giveAway(planted);
    if (!given) {
        // A file that stayed the user's own would be a proper copy and would be listed as a second
        // one, so it is taken away.
        ASSERT_TRUE(QFile::remove(planted)) << "only root gives a file away";
    }

    const std::vector<StaleCopy> stale = staleCopies(folder());
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].path(), good);
    // Nor moved aside nor locked: they are left as they are.
    for (const QString& path : {loose, link, given ? planted : QString()}) {
        if (path.isEmpty())
            continue;
        // Both questions are asked because exists follows a link and so speaks of its target,
        // while isSymLink speaks of the link itself.
        EXPECT_TRUE(QFileInfo(path).isSymLink() || QFileInfo::exists(path)) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock"))) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".damaged"))) << path.toStdString();
    }
}

TEST_F(Recovery, AStateFolderOthersCouldWriteIsRefusedOrMadeTheUsersAlone) {
    // The user's own, open to all: it becomes the user's alone, and is used.
    {
        Writer w(folder());
        w.change(example());
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 01777), 0);
    // Looking for copies already closes the folder: 01777 becomes 0700, and the copy in it is
    // still found.
    EXPECT_EQ(staleCopies(folder()).size(), 1u);
    EXPECT_EQ(modeOf(folder()), 0700);
    // Opened once more, to see that a writer closes the folder as well and not just the search.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
    {
        Writer w(folder());
        Portfolio record = example();
        record.CompanyDest = QStringLiteral("Another Ltd");
        // The first copy was not adopted, so this writer leaves a second one under another name;
        // the count of two further down rests on that.
        w.change(record);
        EXPECT_EQ(w.reports, QStringList());
        EXPECT_EQ(modeOf(folder()), 0700);
    }

    // A link to a folder elsewhere is neither looked into nor written.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    // The folder and its copies move away and a link takes the old name, so whoever followed the
    // link would find two good copies.
    ASSERT_TRUE(QDir().rename(folder(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, folder()));
    EXPECT_TRUE(staleCopies(folder()).empty());
    Writer w(folder());
    w.change(example());
    EXPECT_FALSE(w.copy.hasCopy());
    ASSERT_EQ(w.reports.size(), 1);
    EXPECT_EQ(w.reports[0], QStringLiteral("the recovery copy cannot be written: ") +
                                QDir::toNativeSeparators(folder()) +
                                QStringLiteral(" is a symbolic link, not a folder of its own"));
    EXPECT_EQ(w.alerts,
              QStringList{QDir::toNativeSeparators(folder()) +
                          QStringLiteral(" is a symbolic link, not a folder of its own")});
    EXPECT_EQ(filesIn(elsewhere).size(), 2) << "the two copies, nothing more";

    // Another user's folder.
    ASSERT_TRUE(QFile::remove(folder()));
    // Removing the link left the folder behind it alone, so it can move back to its old place as a
    // real folder.
    ASSERT_TRUE(QDir().rename(elsewhere, folder()));
    if (!test::giveAway(folder()))
        return; // only root gives a folder away
    EXPECT_TRUE(staleCopies(folder()).empty());
    Writer other(folder());
    other.change(example());
    EXPECT_FALSE(other.copy.hasCopy());
    EXPECT_EQ(other.alerts,
              QStringList{QStringLiteral("the folder ") + QDir::toNativeSeparators(folder()) +
                          QStringLiteral(" belongs to another user")});
}

TEST_F(Recovery, TheNewCopyOfAKilledWriterGoesOnceItsInstanceEnded) {
    QString copy;
    std::optional<Writer> running(std::in_place, folder());
    running->change(example());
    copy = running->copy.path();
    // What a writer killed between its write and its rename leaves: the new
    // copy under the name QSaveFile gave it. The names that only look alike
    // are not such files.
    const QString left = copy + QStringLiteral(".Ab12Cd");
    // Seven characters, five characters, and six with a hyphen. A leftover is recognised by a dot
    // and exactly six letters or digits after the copy's name.
    const QStringList alike{copy + QStringLiteral(".Ab12Cde"), copy + QStringLiteral(".Ab12C"),
                            copy + QStringLiteral(".Ab-2Cd")};
    const QStringList made = alike + QStringList{left};
    for (const QString& path : made)
        ASSERT_TRUE(writeFile(path, contentOf(copy)));
    // The name fits the pattern, so the owner alone can keep it from being removed.
    const QString others = copy + QStringLiteral(".Zz99Yy");
    ASSERT_TRUE(writeFile(others, contentOf(copy)));
    const bool given = test::giveAway(others);

    EXPECT_TRUE(staleCopies(folder()).empty());
    // A running instance may be between its write and its rename, and taking the file from it
    // would make that save fail.
    EXPECT_TRUE(QFileInfo::exists(left)) << "its writer still runs";

    running.reset();
    std::vector<StaleCopy> stale = staleCopies(folder());
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].path(), copy);
    EXPECT_FALSE(QFileInfo::exists(left));
    for (const QString& path : alike)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // Follows from the owner: given away the file stays, and if it could not be given away it is
    // the user's own leftover and goes like the first one.
    EXPECT_EQ(QFileInfo::exists(others), given) << "another user's is left";

    // Also where the instance was killed before its first copy was renamed.
    stale.clear();
    const QString lonely = QDir(folder()).filePath(QStringLiteral("lonely.recovery.x1Y2z3"));
    ASSERT_TRUE(writeFile(lonely, "the new copy"));
    // Called for what it clears away; the list it returns is not needed.
    staleCopies(folder());
    EXPECT_FALSE(QFileInfo::exists(lonely));
}

TEST_F(Recovery, ALiveInstancesLockIsLiveHoweverOld) {
    QString copy;
    {
        Writer w(folder());
        w.change(example());
        copy = w.copy.path();
    }
    // The lock of an instance that runs (this process) where no file lock
    // holds it, as on a file system without them, last written an hour ago.
    QByteArray live;
    {
        // A real lock taken by this process supplies the right content, with a pid that is alive.
        QLockFile lock(copy + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.tryLock(0));
        QFile file(copy + QStringLiteral(".lock"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Read while the lock is held, because its end removes the file. Written back below, the
        // same bytes lie there with no lock on them.
        live = file.readAll();
    }
    ASSERT_TRUE(writeFile(copy + QStringLiteral(".lock"), live));
    // An hour is far beyond the 30 seconds after which QLockFile by default calls a lock stale by
    // age, so the running process must be what counts.
    ASSERT_TRUE(agedBy(copy + QStringLiteral(".lock"), std::chrono::hours(1)));
    EXPECT_TRUE(staleCopies(folder()).empty());
    EXPECT_EQ(contentOf(copy + QStringLiteral(".lock")), live);
}

TEST_F(Recovery, AWriteThatFailedIsTriedAgainWithTheSameAnalysis) {
    Writer w(folder());
    Portfolio record = example();
    w.change(record);
    const QString path = w.copy.path();
    // A folder in the copy's place makes the next write fail.
    ASSERT_TRUE(QFile::remove(path));
    // A folder cannot be replaced by renaming a file onto it, and this obstacle stops root too.
    ASSERT_TRUE(QDir().mkdir(path));
    record.ImpValue(1) = Value::number(33);
    w.change(record);
    ASSERT_EQ(w.reports.size(), 1);
    EXPECT_TRUE(w.reports[0].startsWith(QStringLiteral("the recovery copy ") +
                                        QDir::toNativeSeparators(path) +
                                        QStringLiteral(" cannot be written: ")))
        << w.reports[0].toStdString();

    ASSERT_TRUE(QDir().rmdir(path));
    // The record is the same as in the failed call. The writer must compare with what reached the
    // disk and not with what it was last given, or 33 would never be written.
    w.change(record);
    const DecodedCopy copy = decodeCopy(contentOf(path));
    ASSERT_TRUE(copy.ok) << copy.reason.toStdString();
    EXPECT_TRUE(copy.data.contains("1,\"North\",33,")) << copy.data.toStdString();
    EXPECT_EQ(w.reports.size(), 1);
}

TEST_F(Recovery, AFullOrReadOnlyDiskIsToldInTheSystemsWords) {
    test::SmallFileSystem small;
    if (!small.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    const QString state = small.path() + QStringLiteral("/quadrivel");
    // Made while there is still room, so that the write of the copy is what fails and not the
    // making of its folder.
    ASSERT_TRUE(QDir().mkdir(state));
    ASSERT_TRUE(small.fill(small.path() + QStringLiteral("/filler")));
    {
        Writer w(state);
        w.change(example());
        // The alert is the system's text alone, while the report puts it in brackets at the end of
        // its line.
        EXPECT_EQ(w.alerts, QStringList{QStringLiteral("No space left on device")});
        ASSERT_EQ(w.reports.size(), 1);
        EXPECT_TRUE(w.reports[0].endsWith(QStringLiteral("(No space left on device)")))
            << w.reports[0].toStdString();
    }
    // Gives the room back before the next half; otherwise a full disk could be the cause there as
    // well.
    ASSERT_TRUE(QFile::remove(small.path() + QStringLiteral("/filler")));
    ASSERT_TRUE(small.makeReadOnly());
    // A new writer, whose run of failures starts afresh, so its first failure is told.
    Writer w(state);
    w.change(example());
    EXPECT_EQ(w.alerts, QStringList{QStringLiteral("Read-only file system")});
    EXPECT_FALSE(w.copy.hasCopy());
}

} // namespace
} // namespace qdv::files
