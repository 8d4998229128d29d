// SPDX-License-Identifier: MIT
#pragma once

#include "files/SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>

// Saves cut off between the link of their new file and the rename, made by
// the helper program interrupted_save, and a folder of save records of the
// test's own.

namespace qdv::test {

// A save of `target` that died there; the path of the new file it left,
// empty when the helper failed.
inline QString interruptedSave(const QString& target) {
    QProcess save;
    save.start(QStringLiteral(QUADRIVEL_INTERRUPTED_SAVE), {target, QStringLiteral("killed")});
    if (!save.waitForFinished(30000) || save.exitStatus() != QProcess::CrashExit)
        return QString();
    return QFile::decodeName(save.readAllStandardOutput().trimmed());
}

// A save of `target` still running there, until end().
class RunningSave {
public:
    explicit RunningSave(const QString& target) {
        m_save.start(QStringLiteral(QUADRIVEL_INTERRUPTED_SAVE),
                     {target, QStringLiteral("running")});
        if (m_save.waitForStarted(30000)) {
            while (!m_save.canReadLine() && m_save.waitForReadyRead(30000)) {
            }
            m_leftover = QFile::decodeName(m_save.readLine().trimmed());
        }
    }
    ~RunningSave() { end(); }
    RunningSave(const RunningSave&) = delete;
    RunningSave& operator=(const RunningSave&) = delete;

    const QString& leftover() const { return m_leftover; }
    // The process dies, its save unfinished.
    void end() {
        if (m_save.state() == QProcess::NotRunning)
            return;
        m_save.closeWriteChannel();
        m_save.waitForFinished(30000);
    }

private:
    QProcess m_save;
    QString m_leftover;
};

// Gives the file a last write `age` before this process began.
inline bool writtenBefore(const QString& path, std::chrono::seconds age) {
    const auto when = files::processStart() - age;
    const auto since =
        std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch());
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(since.count() / 1000000000);
    times[0].tv_nsec = times[1].tv_nsec = long(since.count() % 1000000000);
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
}

// For its lifetime the records of saves go to a folder of its own.
class OwnSaveRecords {
public:
    OwnSaveRecords() : m_old(qgetenv("XDG_STATE_HOME")) {
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.path()));
    }
    ~OwnSaveRecords() { qputenv("XDG_STATE_HOME", m_old); }
    OwnSaveRecords(const OwnSaveRecords&) = delete;
    OwnSaveRecords& operator=(const OwnSaveRecords&) = delete;

    bool ok() const { return m_dir.isValid(); }
    QStringList records() const {
        return QDir(files::saveRecordFolder()).entryList(QDir::Files | QDir::Hidden);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace qdv::test
