// SPDX-License-Identifier: MIT
#pragma once

#include "explore/Comparison.h"
#include "files/DataFileReading.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

// The files of a comparison's analyses, followed on disk, so that a team
// sharing a folder sees each planner's latest save. A file saved again, in
// place or as an editor saves (a new file renamed over the old one), is
// read again through Load Data's reader and its analysis shows the new
// figures, under its name. A file that cannot be read now keeps the figures
// read last and is marked unreadable, with the reader's reason; a file that
// is gone keeps them too and is marked missing, never dropped. It watches
// each file and its folder (QFileSystemWatcher drops a file replaced by a
// rename; the folder sees the new one), and reads a file again only when the
// watcher names it or its size or times changed since it was read.

namespace qdv::explore {

class ComparedFiles : public QObject {
    Q_OBJECT
public:
    explicit ComparedFiles(Comparison& comparison, QObject* parent = nullptr);

    // Reads the data file at `path` as Load Data does, into `into`, and
    // remembers the file as it was read.
    files::DataFileRead read(const QString& path, Portfolio& into);

    // Watches the files of the analyses compared now, and their folders,
    // and no others. Call after every change of the list.
    void follow();

    // Reads again each compared file that the watcher named or that changed
    // since it was read, and says what changed (changed()). The watcher's
    // reports come here once they have settled for a moment.
    void check();

    // How long the watcher's reports may come in before the files are
    // looked at, in milliseconds: a save of several writes is read once.
    void setSettling(int milliseconds) { m_settle.setInterval(milliseconds); }

signals:
    // After a check that changed something: the names of the analyses read
    // again with new figures, and of those whose file is now marked
    // (unreadable or missing) or no longer marked.
    void changed(const QStringList& reread, const QStringList& marked);

private:
    // What tells one state of a file from another without reading it.
    struct Seen {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        QDateTime changed; // the metadata: a rename over the file changes it
        QDateTime born;
        bool operator==(const Seen&) const = default;
    };
    static Seen seen(const QString& path);
    void reported(const QString& path);

    Comparison& m_comparison;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QHash<QString, Seen> m_seen; // by path, as each file was last read
    QSet<QString> m_reported;    // files the watcher named since the last check
};

} // namespace qdv::explore
