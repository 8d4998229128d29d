// SPDX-License-Identifier: MIT
#include "files/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qdv;
using files::PathState;

// Checks bounded reading of regular files, the description of what lies at a path, the test for
// faithful names, and the extension given to a save name. The tests that touch the disk build
// their files, links and FIFOs in a temporary folder that each test gets afresh. Two of them
// install a hook that changes the file in the middle of a read, so that a race happens at a known
// step. The name tests work on text alone and create nothing. Most checks are tables of cases,
// with the case name traced on failure.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

class FileAccess : public ::testing::Test {
protected:
    // Opening for writing empties an existing file, so the same name can be made again. The QFile
    // closes on return, which puts the bytes on disk before the caller reads them. The check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    QString make(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FileAccess, ReadsRegularFilesUpToTheBoundOnly) {
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang
    // the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString target = make(QStringLiteral("target"), "12345");
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(target, link));

    struct Case {
        const char* name;
        QString path;
        bool ok;
        QString reason;
    };
    // The bound in use is 10 bytes: 10 times 'x' is still accepted and 11 is refused. Each refusal
    // has its own wording and ends with the path as it was given, even where that path leads
    // through a link or a file.
    const Case cases[] = {
        {"an empty file", make(QStringLiteral("empty"), QByteArray()), true, QString()},
        {"a file at the bound", make(QStringLiteral("at"), QByteArray(10, 'x')), true, QString()},
        {"a file one byte over", make(QStringLiteral("over"), QByteArray(11, 'x')), false,
         QStringLiteral("The file is larger than any analysis (more than 10 bytes): ") +
             dir.filePath(QStringLiteral("over"))},
        {"a link to a file", link, true, QString()},
        {"a FIFO, not waited for", fifo, false,
         QStringLiteral("This is not a regular file: ") + fifo},
        {"a device", QStringLiteral("/dev/null"), false,
         QStringLiteral("This is not a regular file: /dev/null")},
        {"a folder", dir.path(), false,
         QStringLiteral("This is a folder, not a file: ") + dir.path()},
        {"nothing", dir.filePath(QStringLiteral("none")), false,
         QStringLiteral("The file does not exist: ") + dir.filePath(QStringLiteral("none"))},
        {"a path through a file", target + QStringLiteral("/x"), false,
         // the system's words, then the path
         QStringLiteral("Not a directory: ") + target + QStringLiteral("/x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const files::FileBytes read = files::readRegularFile(c.path, 10);
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(read.reason, c.reason);
        // An accepted file must give the same bytes as a plain read, and for the link that means
        // the target's "12345". A refused one must hand over no bytes at all, not a part up to the
        // bound.
        if (c.ok) {
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(read.bytes, file.readAll());
        } else {
            EXPECT_TRUE(read.bytes.isEmpty());
        }
    }
}

// Calls `change` when readRegularFile reaches `point`, for its lifetime.
class AtReadPoint {
public:
    AtReadPoint(files::ReadPoint point, std::function<void()> change) {
        // The hook is told of each point that is reached, so it filters for the one wanted. It
        // holds copies of `point` and `change`, but whatever `change` itself captured by reference
        // must outlive this object.
        files::setReadPointHook([point, change](files::ReadPoint reached) {
            if (reached == point)
                change();
        });
    }
    // Clears the hook and does not bring back an earlier one, so two of these objects must not be
    // alive at once.
    ~AtReadPoint() { files::setReadPointHook({}); }
    // A copy would clear the hook when it is destroyed, while the first object still counts on it.
    AtReadPoint(const AtReadPoint&) = delete;
    AtReadPoint& operator=(const AtReadPoint&) = delete;
};

TEST_F(FileAccess, AFileThatGrowsAfterItsSizeWasTakenIsReadNoFurtherThanTheBound) {
    const QString path = make(QStringLiteral("growing"), QByteArray(1000, 'a'));
    // The file ends up at the bound plus `growth`. With a bound of 4194304 bytes, the first round
    // appends 4193305 to the 1000 already there and gives 4194305, one too many; the second round
    // gives twice the bound.
    for (const qint64 growth : {qint64(1), files::MaxDataFileBytes}) {
        SCOPED_TRACE(growth);
        // The round before left the file over the bound. Without the cut back to 1000 bytes, the
        // next one would start with an oversized file and not with one that grows.
        ASSERT_TRUE(QFile::resize(path, 1000));
        AtReadPoint grow(files::ReadPoint::Sized, [&] {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(QByteArray(files::MaxDataFileBytes - 1000 + growth, 'b'));
        });
        // No bound is passed here, so the default applies, and the reason speaks of 4 MiB where an
        // explicit bound of 10 was told in bytes.
        const files::FileBytes read = files::readRegularFile(path);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.reason,
                  QStringLiteral("The file is larger than any analysis (more than 4 MiB): ") +
                      path);
        EXPECT_TRUE(read.bytes.isEmpty());
    }
}

TEST_F(FileAccess, WhatIsOpenedIsLookedAtAgainAndNeverWaitedFor) {
    // A regular file when it is looked at; between that and the open, the
    // name is given to something else.
    struct Case {
        const char* name;
        std::function<void(const QString&)> swap;
        QString reason;
    };
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto replaceBy = [](const QString& other) {
        // `other` is copied into the returned function, which runs long after the call to
        // `replaceBy` has ended. The regular file is removed first because a folder cannot be
        // renamed over a file. A failed ASSERT leaves just this function, not the test.
        return [other](const QString& path) {
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_EQ(
                ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
                0);
        };
    };
    const QString path = dir.filePath(QStringLiteral("analysis.qdv"));
    // The rename moves the link itself, so `path` becomes a link to the device. Reading /dev/zero
    // to its end would never finish.
    const QString linkToDevice = dir.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), linkToDevice));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const Case cases[] = {
        {"a FIFO, which has no writer", replaceBy(fifo),
         QStringLiteral("This is not a regular file: ") + path},
        {"a device without end", replaceBy(linkToDevice),
         QStringLiteral("This is not a regular file: ") + path},
        {"a folder", replaceBy(folder), QStringLiteral("This is a folder, not a file: ") + path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(QStringLiteral("analysis.qdv"), "\"*QDV V1.0 Win*\"\r\n");
        // Declared before `reading`, so it is destroyed after it. A future from std::async waits
        // for its task when destroyed, which keeps the hook and the captured `path` valid for as
        // long as the other thread may use them.
        AtReadPoint swap(files::ReadPoint::Checked, [&] { c.swap(path); });
        // On a thread of its own: an open that waited for a writer would
        // stop this one. Given up on after a while, the FIFO is opened for
        // writing, which lets such an open go on.
        auto reading = std::async(std::launch::async, [&] { return files::readRegularFile(path); });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the open waits";
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY);
            ::close(writer);
        }
        const files::FileBytes read = reading.get();
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.reason, c.reason);
        EXPECT_TRUE(read.bytes.isEmpty());
        // Leaves the name free for the next case.
        if (QFileInfo(path).isDir())
            ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("analysis.qdv")));
        else
            ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(FileAccess, TellsWhatLiesAtAPathWithItsPermissionBits) {
    const QString file = make(QStringLiteral("file"), "x");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    // The mode was set with chmod, which the umask does not touch, so 0640 is exact: read and
    // write for the owner, read for the group, nothing for others.
    const PathState regular = files::stateOf(file);
    EXPECT_EQ(regular.kind, PathState::Kind::Regular);
    // The bits of owner, group and others, not what the caller may do.
    EXPECT_EQ(regular.permissions,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    EXPECT_EQ(files::stateOf(dir.path()).kind, PathState::Kind::Folder);
    EXPECT_EQ(files::stateOf(QStringLiteral("/dev/null")).kind, PathState::Kind::Other);
    EXPECT_EQ(files::stateOf(dir.filePath(QStringLiteral("none"))).kind, PathState::Kind::Missing);
    // Links are followed: one whose target is absent counts as missing, though the link itself
    // exists.
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("none")), dangling));
    EXPECT_EQ(files::stateOf(dangling).kind, PathState::Kind::Missing);
    const QString loop = dir.filePath(QStringLiteral("loop"));
    // A link to itself can be resolved neither to a thing nor to its absence. The state is then
    // Unknown, with an error text that ends in the path.
    ASSERT_TRUE(QFile::link(loop, loop));
    const PathState looped = files::stateOf(loop);
    EXPECT_EQ(looped.kind, PathState::Kind::Unknown);
    EXPECT_TRUE(looped.error.endsWith(QStringLiteral(": ") + loop)) << looped.error.toStdString();
}

TEST(FileNames, OnlyNamesThatRoundTripAsBytesAreTaken) {
    struct Case {
        const char* name;
        QString path;
        bool taken;
    };
    // A name is taken if turning it into bytes and back loses nothing. U+1F600 is a surrogate pair
    // in a QString and passes, while half a pair has no UTF-8 form. The byte 0xFF has already
    // become U+FFFD when the name is decoded, and that would be encoded as three other bytes.
    const Case cases[] = {
        {"plain", QStringLiteral("/home/a/Analysis 1.qdv"), true},
        {"accents", QStringLiteral("/home/a/\u00c5nalyse f\u00fcr M\u00e4rkte.qdv"), true},
        {"beyond the first plane", QStringLiteral("/home/a/") + QString::fromUcs4(U"\U0001F600"),
         true},
        {"a byte that is no UTF-8, as listed", QFile::decodeName("/home/a/old\xff.qdv"), false},
        {"a lone surrogate", QStringLiteral("/home/a/x") + QChar(0xD800) + QStringLiteral(".qdv"),
         false},
        {"a NUL, which would end the name early",
         QStringLiteral("/home/a/x") + QChar(0) + QStringLiteral(".qdv"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString problem = files::nameProblem(c.path);
        EXPECT_EQ(problem.isEmpty(), c.taken) << problem.toStdString();
    }
}

TEST(FileNames, ASaveNameWithoutExtensionGetsQdv) {
    // Only the last part of the path counts, so the dot in "v1.2" does not stand for an extension.
    // After a final dot just "qdv" is added, giving "plan.qdv" and not "plan..qdv". Any extension
    // already there stays, in its own case, and a leading dot as in ".plan" counts as one too.
    const struct {
        const char* name;
        const char* path;
        const char* saved;
    } cases[] = {
        {"no extension", "/home/a/nordwind_2026", "/home/a/nordwind_2026.qdv"},
        {"a dot in the folder only", "/home/a/v1.2/plan", "/home/a/v1.2/plan.qdv"},
        {"a final dot, an empty extension", "/home/a/plan.", "/home/a/plan.qdv"},
        {"a relative name", "plan", "plan.qdv"},
        {"qdv", "/home/a/plan.qdv", "/home/a/plan.qdv"},
        {"qdv in capitals", "/home/a/PLAN.QDV", "/home/a/PLAN.QDV"},
        {"another extension", "/home/a/a.b", "/home/a/a.b"},
        {"a name after a dot", "/home/a/.plan", "/home/a/.plan"},
        {"no file name", "/home/a/", "/home/a/"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files::withDataFileExtension(QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.saved));
    }
}

} // namespace
