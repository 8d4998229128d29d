#pragma once

#include <QComboBox>
#include <QListWidget>

// The drive, folder and file lists of the file selection dialog. They show
// what they are told and report user gestures; the dialog holds the rules.
// Changes made by the program raise none of the user signals.

namespace qdv::files {

// The open folder's ancestors from the root, the open folder itself
// (selected after every path change) and its subfolders.
class FolderListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FolderListBox(QWidget* parent = nullptr);

    // Shows `path`; false, with nothing changed, when it cannot be listed.
    bool setPath(const QString& path);
    QString path() const { return m_path; }
    // Folder of the selected entry (the open folder when none is).
    QString selectedPath() const;
    // Labels of the entries, in order.
    QStringList entries() const;

signals:
    // The user selected or clicked an entry.
    void entrySelected();
    // The user asked to open an entry (double click).
    void openRequested(const QString& path);

private:
    QString m_path;
    bool m_filling = false;
};

// The files of one folder matching a pattern; the others are hidden rows.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    void setFolder(const QString& folder);
    void setPattern(const QString& pattern);
    QString folder() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    // Names shown, in order.
    QStringList shownNames() const;
    // Text of the selected entry; empty when none.
    QString selectedName() const;

signals:
    // The user selected or clicked an entry.
    void entryClicked();
    // The user double-clicked an entry.
    void entryChosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyPattern();

    QString m_folder;
    QString m_pattern;
    bool m_filling = false;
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
