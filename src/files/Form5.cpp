// SPDX-License-Identifier: MIT
#include "files/Form5.h"

#include "files/FileListWidgets.h"
#include "files/FileSelection.h"
#include "model/Portfolio.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qdv::files {

namespace {
// Builds the dialog's widgets, links them to its handlers and turns OK or Cancel into values in
// m_portfolio. A folder change goes through enterFolder, which opens the folder, starts one
// background reading and shows the path with empty lists; folderRead fills both lists when the
// entries arrive. DirPending carries state between handlers: a folder change or a selection in the
// folder list sets it, an edit of the name box clears it, and command1Click passes it to decideOk
// to settle what OK means.
constexpr int TwipsPerPixel = 15;
const QString DefaultPattern = QStringLiteral("*.qdv");
} // namespace

// The signals are connected before formLoad runs, because formLoad relies on them: setting the
// name box there is what gives the file list its first pattern.
Form5::Form5(Portfolio& portfolio, std::function<void(const QString&)> setCaption, QWidget* parent)
    : ui::FixedDialog(parent, 5595, 3705, QStringLiteral("Select a file")), m_portfolio(portfolio),
      m_setCaption(std::move(setCaption)) {
    setObjectName(QStringLiteral("Form5"));

    auto label = [this](const char* name, const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->adjustSize();
        l->move(ui::twips(left), ui::twips(top));
        return l;
    };
    auto caption = [](QLabel* l, QWidget* control) {
        l->setBuddy(control);
        control->setAccessibleName(l->text());
    };

    Label2 = label("Label2", QStringLiteral("Filename:"), 210, 240);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    place(Text1, 1200, 240, 3015, 315);
    caption(Label2, Text1);

    // Starts without text; ShowDirLabel fills it and fits its size after each folder change.
    Label1 = label("Label1", QString(), 1695, 660);

    Label4 = label("Label4", QStringLiteral("Directories:"), 225, 960);
    Dir1 = new FolderListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    place(Dir1, 240, 1200, 1575, 2280);
    caption(Label4, Dir1);

    Bezeichnung1 = label("Bezeichnung1", QStringLiteral("File:"), 2010, 1065);
    Datei1 = new FileListBox(this);
    Datei1->setObjectName(QStringLiteral("Datei1"));
    place(Datei1, 2025, 1305, 1680, 2136);
    caption(Bezeichnung1, Datei1);

    Label5 = label("Label5", QStringLiteral("Drive:"), 4230, 840);
    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    place(Drive1, 4245, 1065, 1215, 315);
    caption(Label5, Drive1);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 4320, 2580, 1095, 375);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    place(Command2, 4320, 3090, 1095, 375);
    setCancelButton(Command2);

    setTabOrder(Text1, Dir1);
    setTabOrder(Dir1, Datei1);
    setTabOrder(Datei1, Drive1);
    setTabOrder(Drive1, Command1);
    setTabOrder(Command1, Command2);

    // The folder on show is read on a worker thread; the lists complete
    // the reading before anything acts on them.
    m_reading = new FolderReading(this);
    Dir1->setReading(m_reading);
    Datei1->setReading(m_reading);
    connect(m_reading, &FolderReading::arrived, this, &Form5::folderRead);

    // textChanged is raised by setText too, not just by typing, so text1Change also runs when a
    // handler puts a different text in the box.
    connect(Text1, &QLineEdit::textChanged, this, &Form5::text1Change);
    // Selecting a folder opens nothing yet; it makes the next OK open it.
    connect(Dir1, &FolderListBox::entrySelected, this, [this] { DirPending = 1; });
    connect(Dir1, &FolderListBox::openRequested, this, &Form5::openFolder);
    connect(Datei1, &FileListBox::entryClicked, this, &Form5::datei1Click);
    connect(Datei1, &FileListBox::entryChosen, this, &Form5::command1Click);
    connect(Drive1, &DriveListBox::driveChosen, this, &Form5::drive1Change);
    connect(Command1, &QPushButton::clicked, this, &Form5::command1Click);
    connect(Command2, &QPushButton::clicked, this, &Form5::command2Click);

    formLoad();
}

void Form5::formLoad() {
    // The drives must be there before a folder is entered, as dir1Change looks up the folder's
    // drive among them.
    Drive1->setDrives(machineDrives());
    Text1->setText(DefaultPattern);
    // The working folder may have vanished under the process.
    const QString starts[] = {QDir::currentPath(), QDir::homePath(), QDir::rootPath()};
    for (const QString& start : starts) {
        // Calls enterFolder rather than openFolder, so a start folder that cannot be listed is
        // passed over without a beep.
        if (enterFolder(start))
            break;
    }
    Text1->setSelection(0, int(Text1->text().size()));
    Text1->setFocus();
    // Entering the start folder has set this to 1. Left so, the first OK would open the selected
    // folder instead of reading the name box.
    DirPending = 0;
}

void Form5::showEvent(QShowEvent* event) {
    ui::FixedDialog::showEvent(event);
    Text1->setFocus();
}

// Qt measures in pixels while the limit is in twips: a path 150 pixels wide counts as 2250, above
// the limit of 2055, and may be shortened; one of 137 pixels counts as exactly 2055 and stays
// whole. The tooltip keeps the full path.
void Form5::ShowDirLabel() {
    const QString path = Dir1->path();
    const int width = QFontMetrics(Label1->font()).horizontalAdvance(path) * TwipsPerPixel;
    Label1->setText(dirLabelText(path, width));
    Label1->setToolTip(path);
    Label1->adjustSize();
}

bool Form5::enterFolder(const QString& path) {
    const QString folder = cleanFolder(path);
    // Whether the folder can be listed is known at once; one reading then
    // serves both lists, which take its entries when it ends.
    std::optional<FolderReader> reader = FolderReader::open(folder);
    if (!reader)
        return false;
    m_reading->start(std::move(*reader));
    // Shown without subfolders for now; folderRead adds them.
    Dir1->setPath(folder, {});
    dir1Change();
    return true;
}

void Form5::folderRead(const QString& folder, const FolderContents& contents) {
    Dir1->setSubfolders(contents.folders);
    Datei1->setFolder(folder, contents.files);
}

bool Form5::openFolder(const QString& path) {
    if (!enterFolder(path)) {
        ui::beep();
        return false;
    }
    return true;
}

void Form5::drive1Change(const QString& drive) {
    const QString folder = driveFolder(drive, QDir::currentPath(), Drive1->drives());
    if (!openFolder(folder)) {
        // The box already shows the drive the user chose, so it is put back to the drive of the
        // folder still on show. showDrive raises no driveChosen, so this handler does not run
        // again.
        Drive1->showDrive(m_drive);
        return;
    }
    DirPending = 1;
}

void Form5::dir1Change() {
    ShowDirLabel();
    // Follows the folder without raising the drive change, so a typed path
    // on another drive stays on show.
    m_drive = driveOf(Dir1->path(), Drive1->drives());
    Drive1->showDrive(m_drive);
    DirPending = 1;
    // Takes the previous folder's files off the list until folderRead brings the new ones.
    Datei1->setFolder(Dir1->path(), {});
}

// The name box is also the file list's filter, and editing it withdraws a pending folder, so the
// next OK goes by the text.
void Form5::text1Change() {
    DirPending = 0;
    Datei1->setPattern(Text1->text());
}

void Form5::datei1Click() {
    const QString entry = Datei1->selectedName();
    if (entry.trimmed().isEmpty())
        return;
    // Putting the entry in runs the change behaviour even when it is there
    // already, so a double click after a folder change still accepts it.
    if (Text1->text() == entry)
        text1Change();
    else
        Text1->setText(entry);
}

// Accept alone closes the dialog. After a folder move the dialog stays open with DirPending at 0,
// so a second OK acts on the name box. When a folder cannot be opened, the early return leaves the
// caption, the name box and DirPending as they were.
void Form5::command1Click() {
    const OkDecision ok = decideOk(DirPending == 1, Text1->text(), Dir1->path());
    switch (ok.branch) {
    case OkBranch::OpenSelectedFolder:
        if (!openFolder(Dir1->selectedPath()))
            return;
        // openFolder has just set this to 1 through dir1Change, so it must be cleared after the
        // call.
        DirPending = 0;
        break;
    case OkBranch::MoveToFolder:
        if (!openFolder(resolveFolder(Dir1->path(), ok.folder)))
            return;
        // Replaced once the folder is open; until then the box keeps the typed path for the user
        // to correct.
        Text1->setText(ok.name);
        DirPending = 0;
        break;
    case OkBranch::Accept:
        m_portfolio.FilePath = ok.filePath;
        setCaption(ok.caption);
        done(QDialog::Accepted);
        return;
    case OkBranch::EmptyName:
        ui::beep();
        Text1->setFocus();
        break;
    }
    setCaption(ok.caption);
}

void Form5::command2Click() {
    m_portfolio.Cancelled = true;
    // No path from an earlier choice may remain beside a cancellation.
    m_portfolio.FilePath.clear();
    done(QDialog::Rejected);
}

void Form5::setCaption(const QString& text) {
    // The callback may be empty, and calling an empty std::function throws.
    if (m_setCaption)
        m_setCaption(text);
}

} // namespace qdv::files
