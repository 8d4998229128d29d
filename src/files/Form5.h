// SPDX-License-Identifier: MIT
// Form5: the file selection dialog of Load Data and Save Data.
#pragma once

#include "ui/FixedDialog.h"

#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The file selection dialog: name box, drive, folder and file lists. It
// returns the chosen path in FilePath or a cancellation in Cancelled, and
// names the choice in the main window's caption through `setCaption`.

namespace qdv {
struct Portfolio;
}

namespace qdv::files {

class DriveListBox;
class FileListBox;
class FolderListBox;
class FolderReading;
struct FolderContents;

class Form5 : public ui::FixedDialog {
    Q_OBJECT
public:
    // setCaption receives the text to show between the brackets of the
    // main window's caption (QDV::setFileCaption).
    Form5(Portfolio& portfolio, std::function<void(const QString&)> setCaption,
          QWidget* parent = nullptr);

    // 1 while the next OK opens the folder selected in the folder list.
    qint16 dirPending() const { return DirPending; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formLoad();
    void ShowDirLabel();
    // Shows `path` in the folder list and runs its change behaviour; false,
    // with nothing changed, when it cannot be read.
    bool enterFolder(const QString& path);
    // The same, with a beep when it cannot be read.
    bool openFolder(const QString& path);
    void drive1Change(const QString& drive);
    void dir1Change();
    // The entries of the folder on show, once read.
    void folderRead(const QString& folder, const FolderContents& contents);
    void text1Change();
    void datei1Click();
    void command1Click();
    void command2Click();
    void setCaption(const QString& text);

    Portfolio& m_portfolio;
    std::function<void(const QString&)> m_setCaption;
    qint16 DirPending = 0;
    QString m_drive; // the drive the lists are on
    FolderReading* m_reading = nullptr;

    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    FolderListBox* Dir1 = nullptr;
    QLabel* Bezeichnung1 = nullptr;
    FileListBox* Datei1 = nullptr;
    QLabel* Label5 = nullptr;
    DriveListBox* Drive1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace qdv::files
