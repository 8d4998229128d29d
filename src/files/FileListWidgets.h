// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileSelection.h"

#include <QComboBox>
#include <QListView>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

template <typename T> class QFutureWatcher;
class QThreadPool;

// The drive, folder and file lists of the file selection dialog. They show
// what they are told and report user gestures; the dialog holds the rules.
// Changes made by the program raise none of the user signals.

namespace qdv::files {

class FileRows;
class FolderRows;
class RowDelegate;

// The entries of one folder, read on a worker thread so that a big or slow
// folder does not hold up the dialog that shows it. The workers are its own,
// so that no other work queues ahead of a reading. A reading nobody wants
// any more (another folder was entered, or this object goes) stops at its
// next entry and closes its folder; one that no worker has begun closes it
// at once.
class FolderReading : public QObject {
    Q_OBJECT
public:
    explicit FolderReading(QObject* parent = nullptr);
    // Drops the reading under way and waits until no worker reads.
    ~FolderReading() override;

    // Reads the folder; a reading still under way is dropped.
    void start(FolderReader reader);
    // Delivers the reading under way, if any, now: it waits for a worker
    // that has begun it, and reads the folder itself where none has, so
    // that it never waits behind a reading that is not wanted.
    void complete();

signals:
    // The folder last started, on this object's thread. Empty contents when
    // it could not be read after all.
    void arrived(const QString& folder, const qdv::files::FolderContents& contents);

private:
    struct Task;
    // Tells the reading under way that it is not wanted.
    void drop();
    void deliver();

    QThreadPool* m_pool = nullptr;
    std::shared_ptr<Task> m_task;
    QFutureWatcher<FolderContents>* m_watcher = nullptr;
    QString m_folder;
};

// For tests: called with the workers of each FolderReading made from now
// on, before it reads anything. An empty function for none.
void setReadingPoolHook(std::function<void(QThreadPool&)> hook);

// A list fed by a folder reading. Before it tells what it holds, or takes a
// key, a click or the focus, it completes the reading under way: what the
// list does never depends on how long the folder takes, only the moment its
// entries first appear does.
class FolderEntriesView : public QListView {
    Q_OBJECT
public:
    explicit FolderEntriesView(QWidget* parent = nullptr) : QListView(parent) {}

    void setReading(FolderReading* reading) { m_reading = reading; }
    // Waits until the list holds the whole folder it is told to show.
    void waitForReading() const;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    // Single selection of whole rows of `rows`, drawn by `delegate`, each of
    // one height; a row the user selects or clicks (not one the list
    // selects while it fills) calls `picked`.
    void showRows(QAbstractItemModel* rows, QAbstractItemDelegate* delegate,
                  std::function<void()> picked);

    // While the list fills itself, its selections are not the user's.
    bool m_filling = false;

private:
    QPointer<FolderReading> m_reading;
};

// The open folder's ancestors from the root, the open folder itself
// (selected after every path change) and its subfolders, as rows of a
// small model of its own: a folder of many subfolders makes no item for
// each.
class FolderListBox : public FolderEntriesView {
    Q_OBJECT
public:
    explicit FolderListBox(QWidget* parent = nullptr);

    // Shows `folder` (clean, see cleanFolder) with its `subfolders`.
    void setPath(const QString& folder, const QStringList& subfolders);
    // The open folder's subfolders, read after its path was set.
    void setSubfolders(const QStringList& subfolders);
    QString path() const { return m_path; }
    // Folder of the selected entry (the open folder when none is).
    QString selectedPath() const;
    // Labels of the entries, in order.
    QStringList entries() const;
    // Number of entries.
    int count() const;

signals:
    // The user selected or clicked an entry.
    void entrySelected();
    // The user asked to open an entry (double click).
    void openRequested(const QString& path);

private:
    void measureWidest(const QList<FolderStep>& chain, const QStringList& subfolders);

    QString m_path;
    FolderRows* m_rows = nullptr;
    RowDelegate* m_delegate = nullptr;
};

// The files of one folder that match a pattern. The folder's names are held
// once; a new pattern filters them with a compiled matcher into the indices
// of the matches, which are the rows of the list's model, and shows them as
// rows of one height: the folder is not read again, no item is made per
// name and the rows are not measured one by one.
class FileListBox : public FolderEntriesView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // `names` in the order to show (see readFolder).
    void setFolder(const QString& folder, QStringList names);
    void setPattern(const QString& pattern);
    QString folder() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    // Names shown, in order.
    QStringList shownNames() const;
    // Text of the selected entry; empty when none.
    QString selectedName() const;
    // Number of names shown.
    int count() const;

signals:
    // The user selected or clicked an entry.
    void entryClicked();
    // The user double-clicked an entry.
    void entryChosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void measureNames();
    void applyPattern();
    // Shows m_matches, whose room is then used for the next ones.
    void showMatches();

    QString m_folder;
    QString m_pattern;
    FoldedNames m_folded;      // the names, as patterns are matched against them
    std::vector<int> m_widths; // of each name in the list's font, near enough
    FileRows* m_rows = nullptr;
    std::vector<qsizetype> m_matches;
    RowDelegate* m_delegate = nullptr;
};

// The machine's drives: roots and mounted volumes.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    void setDrives(const QStringList& drives);
    QStringList drives() const;
    QString drive() const;
    // Shows `drive` without raising driveChosen.
    void showDrive(const QString& drive);

signals:
    // The user chose another drive.
    void driveChosen(const QString& drive);

private:
    bool m_filling = false;
};

} // namespace qdv::files
