#include "files/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qdv;
using files::PathState;

namespace {

class FileAccess : public ::testing::Test {
protected:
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
         // the system's words, in the user's language, then the path
         QStringLiteral(": ") + target + QStringLiteral("/x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const files::FileBytes read = files::readRegularFile(c.path, 10);
        EXPECT_EQ(read.ok, c.ok);
        if (c.reason.startsWith(QStringLiteral(": ")))
            EXPECT_TRUE(read.reason.endsWith(c.reason)) << read.reason.toStdString();
        else
            EXPECT_EQ(read.reason, c.reason);
        if (c.ok) {
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(read.bytes, file.readAll());
        } else {
            EXPECT_TRUE(read.bytes.isEmpty());
        }
    }
}

TEST_F(FileAccess, TellsWhatLiesAtAPathWithItsPermissionBits) {
    const QString file = make(QStringLiteral("file"), "x");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const PathState regular = files::stateOf(file);
    EXPECT_EQ(regular.kind, PathState::Kind::Regular);
    // The bits of owner, group and others, not what the caller may do.
    EXPECT_EQ(regular.permissions,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    EXPECT_EQ(files::stateOf(dir.path()).kind, PathState::Kind::Folder);
    EXPECT_EQ(files::stateOf(QStringLiteral("/dev/null")).kind, PathState::Kind::Other);
    EXPECT_EQ(files::stateOf(dir.filePath(QStringLiteral("none"))).kind, PathState::Kind::Missing);
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("none")), dangling));
    EXPECT_EQ(files::stateOf(dangling).kind, PathState::Kind::Missing);
    const QString loop = dir.filePath(QStringLiteral("loop"));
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
