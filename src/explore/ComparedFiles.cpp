// SPDX-License-Identifier: MIT
#include "explore/ComparedFiles.h"

#include "model/Portfolio.h"

#include <QFileInfo>

namespace qdv::explore {

namespace {

// A save of several writes comes as several reports close together.
constexpr int Settling = 150;

} // namespace

// Both watcher signals end in check() by way of one single-shot timer. Starting it again while it
// runs begins the wait anew, so check() comes once the reports have paused for the set interval. A
// file report also leaves its path in m_reported; a folder report carries no file, so check() must
// then find the change by comparing sizes and times.
ComparedFiles::ComparedFiles(Comparison& comparison, QObject* parent)
    : QObject(parent), m_comparison(comparison) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(Settling);
    connect(&m_settle, &QTimer::timeout, this, &ComparedFiles::check);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ComparedFiles::reported);
    // A file renamed over a watched one, or one deleted and written anew,
    // shows in its folder.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
}

ComparedFiles::Seen ComparedFiles::seen(const QString& path) {
    QFileInfo info(path);
    // Size and times are then asked of the file system and not taken from what QFileInfo has
    // cached.
    info.setCaching(false);
    Seen s;
    s.exists = info.exists();
    // The other fields keep their defaults, so two looks at a missing file compare equal and
    // check() passes over it the second time.
    if (!s.exists)
        return s;
    s.size = info.size();
    s.modified = info.lastModified();
    s.changed = info.fileTime(QFileDevice::FileMetadataChangeTime);
    s.born = info.birthTime();
    return s;
}

files::DataFileRead ComparedFiles::read(const QString& path, Portfolio& into) {
    // Seen before it is read: a change during the read shows at the next
    // check.
    const Seen before = seen(path);
    const files::DataFileRead result = files::readDataFile(path, into);
    // Remembered only after a good read, under the absolute path. check() and follow() look the
    // entry up by the analysis's path as it stands, so that path has to be the absolute one too.
    if (result.ok)
        m_seen.insert(QFileInfo(path).absoluteFilePath(), before);
    return result;
}

void ComparedFiles::reported(const QString& path) {
    m_reported.insert(path);
    m_settle.start();
}

void ComparedFiles::follow() {
    QStringList files;
    QStringList folders;
    for (int i = 0; i < m_comparison.count(); ++i) {
        const QString& path = m_comparison.analysis(i).path;
        // An analysis without a path has no file behind it, so there is nothing to watch.
        if (path.isEmpty())
            continue;
        files << path;
        const QString folder = QFileInfo(path).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString& watched : m_watcher.files())
        if (!files.contains(watched))
            m_watcher.removePath(watched);
    for (const QString& watched : m_watcher.directories())
        if (!folders.contains(watched))
            m_watcher.removePath(watched);
    // A file that is gone cannot be watched, but its folder still is; when the file comes back the
    // folder reports it, and the follow() at the end of check() takes it up again.
    for (const QString& path : files + folders)
        if (!m_watcher.files().contains(path) && !m_watcher.directories().contains(path) &&
            QFileInfo::exists(path))
            m_watcher.addPath(path);
    // What was seen of files no longer compared is dropped. A file read but not yet in the
    // comparison would lose its entry here too, so add the analysis before calling this.
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        if (files.contains(it.key()))
            ++it;
        else
            it = m_seen.erase(it);
    }
}

void ComparedFiles::check() {
    using File = ComparedAnalysis::File;
    QStringList reread;
    QStringList marked;
    for (int i = 0; i < m_comparison.count(); ++i) {
        const ComparedAnalysis& was = m_comparison.analysis(i);
        // A copy, because replace() below overwrites the analysis that `was` refers to.
        const QString path = was.path;
        if (path.isEmpty())
            continue;
        const Seen now = seen(path);
        const bool named = m_reported.contains(path);
        const auto last = m_seen.constFind(path);
        // A file the watcher named is read even when size and times look the same as before.
        if (!named && last != m_seen.constEnd() && *last == now)
            continue;
        // Noted whatever comes of the read, and before it: a file that is gone or unreadable is
        // not tried again until it changes or is named, and a write during the read shows as a
        // difference next time.
        m_seen.insert(path, now);
        const File before = was.file;
        const QString reasonBefore = was.fileReason;
        if (!now.exists) {
            m_comparison.setFileState(
                i, File::Missing,
                QStringLiteral("The file is gone: it was deleted, moved or renamed."));
        } else {
            Portfolio record;
            const files::DataFileRead result = files::readDataFile(path, record);
            if (!result.ok) {
                m_comparison.setFileState(i, File::Unreadable, result.reason);
            } else {
                ComparedAnalysis fresh = comparedAnalysis(record, QFileInfo(path).fileName(), path);
                fresh.unmarked = result.unmarked;
                // A save that left the figures as they were recomputes nothing and is not
                // announced as read again.
                if (!sameFigures(fresh, m_comparison.analysis(i))) {
                    m_comparison.replace(i, std::move(fresh));
                    reread << m_comparison.analysis(i).name;
                }
                // Set after replace(), which puts in a whole new analysis, and also when the
                // figures are the same, so that an earlier mark goes away.
                m_comparison.setFileState(i, File::Read, QString());
            }
        }
        const ComparedAnalysis& is = m_comparison.analysis(i);
        // A different reason counts as a change too, so an unreadable file that now fails in
        // another way is announced again.
        if (is.file != before || is.fileReason != reasonBefore)
            marked << is.name;
    }
    m_reported.clear();
    // The watcher forgets a file that was replaced or deleted: a file there
    // again is watched again.
    follow();
    if (!reread.isEmpty() || !marked.isEmpty())
        emit changed(reread, marked);
}

} // namespace qdv::explore
