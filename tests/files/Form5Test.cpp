// SPDX-License-Identifier: MIT
#include "files/Form5.h"
#include "app/QDV.h"
#include "files/FileListWidgets.h"
#include "files/FileSelection.h"
#include "model/Portfolio.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qdv;
using namespace qdv::app;
using namespace qdv::files;
using files::DriveListBox;
using files::FileListBox;
using files::FolderListBox;

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace,
// where QString lives. With it a failed comparison shows readable quoted text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A working folder with files of mixed letter case and two subfolders.
class Form5Test : public ::testing::Test {
protected:
    // Builds the folder each test starts from. "Data" comes into being through its file, while
    // "archive" has none and needs its own mkpath. The old working folder is noted before the
    // change so that TearDown can go back to it.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Expected paths are built from this root and compared as plain strings, so it goes
        // through the same cleanFolder that the tests use for expected folders elsewhere.
        m_root = files::cleanFolder(m_dir.path());
        for (const char* name : {"Alpha.QDV", "beta.qdv", "gamma.txt", "notes", "Data/inner.qdv"})
            touch(name);
        ASSERT_TRUE(QDir(m_root).mkpath("archive"));
        m_previousCwd = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_root));
    }

    // Runs before the members are destroyed: the dialog goes first, and the process leaves the
    // temporary folder before m_dir removes it.
    void TearDown() override {
        m_form.reset();
        QDir::setCurrent(m_previousCwd);
        // The drive source outlives a single fixture, and tests install lambdas that capture
        // `this` or locals. Emptying it here keeps the next test from calling into a destroyed
        // one.
        files::setDriveSource({});
    }

    // Creates an empty file and, where needed, the folders above it. A failed ASSERT leaves just
    // this function, so SetUp would carry on after it.
    void touch(const QString& relative) {
        const QString path = m_root + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Makes the dialog on first use and then keeps returning the same one. Whatever it reads when
    // made, such as the working folder, the drive source or the pool hook, must therefore be set
    // up before the first call. After m_form.reset() the next call makes a fresh dialog, but
    // m_captions keeps its entries.
    Form5& form() {
        if (!m_form) {
            m_form = std::make_unique<Form5>(
                m_portfolio, [this](const QString& text) { m_captions.append(text); });
        }
        return *m_form;
    }

    // Runs `act` inside exec(); a dialog `act` leaves open is cancelled.
    int runModal(const std::function<void()>& act) {
        // exec() blocks until the dialog closes, so the driver has to be armed beforehand and
        // calls `act` from inside the dialog's event loop.
        test::ModalDriver modal;
        modal.expect("Form5", [&](QDialog&) {
            act();
            // Without this cancel, a dialog that `act` left open would keep exec() from returning.
            // It also means that the portfolio may change after `act` ends, so values an OK was
            // meant to leave alone have to be checked inside `act`.
            if (form().isVisible())
                command2()->click();
        });
        modal.arm();
        const int result = form().exec();
        EXPECT_TRUE(modal.done()) << "the dialog was never shown";
        EXPECT_TRUE(modal.failures().isEmpty()) << modal.report();
        return result;
    }

    // Looks a control up by its object name and type, at any depth below the dialog. A miss is
    // recorded as a failure and gives null, which callers other than the placement test use
    // unchecked.
    template <typename T> T* child(const char* name) {
        T* widget = form().findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* text1() { return child<QLineEdit>("Text1"); }
    QLabel* label1() { return child<QLabel>("Label1"); }
    FolderListBox* dir1() { return child<FolderListBox>("Dir1"); }
    FileListBox* datei1() { return child<FileListBox>("Datei1"); }
    DriveListBox* drive1() { return child<DriveListBox>("Drive1"); }
    QPushButton* command1() { return child<QPushButton>("Command1"); }
    QPushButton* command2() { return child<QPushButton>("Command2"); }

    // Replaces the text by real key events, so the dialog sees every intermediate text as a user's
    // typing would produce it.
    void type(const QString& text) {
        text1()->setFocus();
        text1()->selectAll();
        // keyClicks with an empty string sends no key at all and would leave the old text
        // standing; Delete removes the selection instead.
        if (text.isEmpty())
            QTest::keyClick(text1(), Qt::Key_Delete);
        else
            QTest::keyClicks(text1(), text);
    }

    QTemporaryDir m_dir;
    QString m_root;
    QString m_previousCwd;
    Portfolio m_portfolio;
    QStringList m_captions;
    // Counts beeps over the whole test, not per dialog. Tests that loop over several dialogs
    // therefore note the count first and expect one more.
    test::ScriptedDialogs m_dialogs;
    // Declared last so that it would be destroyed first, before the portfolio and the caption list
    // that the dialog refers to.
    std::unique_ptr<Form5> m_form;
};

} // namespace

TEST_F(Form5Test, OpensOnTheWorkingFolderWithItsDesignValues) {
    // A failed ASSERT inside the lambda returns from the lambda alone and the test would go on.
    // The flag is set on the lambda's last line and so proves that every check was reached.
    bool checked = false;
    runModal([&] {
        EXPECT_EQ(form().windowTitle(), "Select a file");
        EXPECT_EQ(form().size(), QSize(ui::twips(5595), ui::twips(3705)));
        EXPECT_EQ(text1()->text(), "*.qdv");
        EXPECT_EQ(text1()->selectedText(), "*.qdv");
        EXPECT_EQ(form().focusWidget(), text1());
        EXPECT_TRUE(command1()->isDefault());
        EXPECT_EQ(form().dirPending(), 0);
        EXPECT_EQ(dir1()->path(), m_root);
        // Ancestors, the open folder selected, then its subfolders.
        const QStringList entries = dir1()->entries();
        ASSERT_GE(entries.size(), 3);
        EXPECT_EQ(entries.first(), "/");
        // The number of ancestors depends on where the temporary folder lies, so the end of the
        // list is compared. "archive" before "Data" also shows an order that disregards case: by
        // character code the capital D would come first.
        EXPECT_EQ(entries.mid(entries.size() - 3),
                  (QStringList{QFileInfo(m_root).fileName(), "archive", "Data"}));
        EXPECT_EQ(dir1()->selectedPath(), m_root);
        // The starting pattern "*.qdv" takes in "Alpha.QDV" in spite of its capitals and leaves
        // out "gamma.txt" and "notes".
        EXPECT_EQ(datei1()->shownNames(), (QStringList{"Alpha.QDV", "beta.qdv"}));
        EXPECT_EQ(drive1()->drive(), files::driveOf(m_root, drive1()->drives()));
        EXPECT_EQ(dir1()->accessibleName(), "Directories:");
        EXPECT_EQ(text1()->accessibleName(), "Filename:");
        checked = true;
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(m_dialogs.beeps(), 0);
}

TEST_F(Form5Test, ControlsStandAtTheirDesignPlaces) {
    struct Case {
        const char* name;
        QString text;                 // of a label or button
        int left, top, width, height; // twips; width 0: sized to the text
    };
    const Case cases[] = {
        {"Label2", "Filename:", 210, 240, 0, 0},
        {"Text1", "", 1200, 240, 3015, 315},
        {"Label1", "", 1695, 660, 0, 0},
        {"Label4", "Directories:", 225, 960, 0, 0},
        {"Dir1", "", 240, 1200, 1575, 2280},
        {"Bezeichnung1", "File:", 2010, 1065, 0, 0},
        {"Datei1", "", 2025, 1305, 1680, 2136},
        {"Label5", "Drive:", 4230, 840, 0, 0},
        {"Drive1", "", 4245, 1065, 1215, 315},
        {"Command1", "&OK", 4320, 2580, 1095, 375},
        {"Command2", "&Cancel", 4320, 3090, 1095, 375},
    };
    QRect frame;
    // The frame is taken while the dialog is on screen. The controls can be examined afterwards,
    // since closing hides the dialog and m_form still owns it.
    runModal([&] { frame = form().frameGeometry(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = child<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->pos(), QPoint(ui::twips(c.left), ui::twips(c.top)));
        // Controls with width 0 in the table have no fixed size to compare; labels among them are
        // held against their size hint below.
        if (c.width > 0) {
            EXPECT_EQ(w->size(), QSize(ui::twips(c.width), ui::twips(c.height)));
        }
        // Label1 has an empty text in the table because it shows the current folder, which differs
        // from run to run; only its position is checked.
        if (auto* label = qobject_cast<QLabel*>(w); label && !c.text.isEmpty()) {
            EXPECT_EQ(label->text(), c.text);
            EXPECT_EQ(label->size(), label->sizeHint());
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(button->text(), c.text);
        }
    }
    const QRect screen = form().screen()->geometry();
    // Two pixels of tolerance absorb the integer rounding of the two centres.
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 2);
    EXPECT_NEAR(frame.center().y(), screen.center().y(), 2);
}

TEST_F(Form5Test, OkAtOnceReturnsThePatternAndNamesItInTheCaption) {
    QDV window(m_portfolio);
    // Placed in m_form by hand so that form(), and with it runModal, uses this dialog, whose
    // captions go to a real main window instead of m_captions.
    m_form = std::make_unique<Form5>(
        m_portfolio, [&](const QString& text) { window.setFileCaption(text); }, &window);
    // Return in the name box reaches OK because that is the default button.
    const int result = runModal([&] { QTest::keyClick(text1(), Qt::Key_Return); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(m_portfolio.Cancelled);
    // The untouched pattern is accepted like a file name and joined to the folder. The title shows
    // it in capitals, while FilePath keeps the case as typed.
    EXPECT_EQ(m_portfolio.FilePath, m_root + "/*.qdv");
    EXPECT_EQ(window.windowTitle(), "Quadrivel V 1.01 for Windows - [*.QDV]");
    EXPECT_EQ(QDir::currentPath(), m_root);
    // `window` is destroyed at the end of this body, before TearDown, and would delete its child.
    // m_form would then delete the same dialog a second time.
    m_form.reset(); // a child of the window
}

// An OK on a name with a folder part opens that folder, leaves the bare name in the box and keeps
// the dialog open; the next OK accepts. For "Data/x.qdv" the captions are "Data" and then "x.qdv",
// and FilePath becomes the root plus "/Data/x.qdv".
TEST_F(Form5Test, TypedPathMovesTheListsThenASecondOkAccepts) {
    struct Case {
        QString typed;
        QString folder;
        QString name;
        QString caption;
        QString filePath;
    };
    // The captions show the folder as it was typed, so the relative case expects "Data" and not
    // the full path. The "/x.qdv" case makes sure that joining to the root folder gives no double
    // slash.
    const Case cases[] = {
        {m_root + "/Data/X.QDV", m_root + "/Data", "X.QDV", m_root + "/Data",
         m_root + "/Data/X.QDV"},
        // Relative to the folder on show.
        {"Data/x.qdv", m_root + "/Data", "x.qdv", "Data", m_root + "/Data/x.qdv"},
        {"/x.qdv", "/", "x.qdv", "/", "/x.qdv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case needs a new dialog, since the one before has moved to another folder and a
        // relative path would be taken from there.
        m_form.reset();
        m_captions.clear();
        QString folder, name;
        // Starting values that no expectation matches, so a lambda that never ran cannot pass for
        // a good result.
        int pending = -1;
        bool open = false;
        const int result = runModal([&] {
            type(c.typed);
            command1()->click();
            folder = dir1()->path();
            name = text1()->text();
            pending = form().dirPending();
            open = form().isVisible();
            command1()->click();
        });
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(pending, 0);
        EXPECT_TRUE(open);
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(m_portfolio.FilePath, c.filePath);
        EXPECT_EQ(m_captions, (QStringList{c.caption, c.name}));
    }
    EXPECT_EQ(m_dialogs.beeps(), 0);
    // Moving through folders belongs to the dialog alone; the working folder of the process stays
    // where it was.
    EXPECT_EQ(QDir::currentPath(), m_root);
}

TEST_F(Form5Test, TypedFolderThatCannotBeOpenedBeepsAndChangesNothing) {
    // The first path leads through a folder that does not exist, the second treats a plain file as
    // a folder.
    QStringList typedPaths = {m_root + "/missing/x.qdv", "gamma.txt/x.qdv"};
    // A folder without permissions, where the user is not allowed past them.
    const QString locked = m_root + "/locked";
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // A user with full rights can list the folder in spite of its empty permissions; opening it
    // would then succeed, so the case is left out.
    if (!files::canListFolder(locked))
        typedPaths.append("locked/x.qdv");
    for (const QString& typed : typedPaths) {
        SCOPED_TRACE(typed.toStdString());
        m_form.reset();
        const int beeps = m_dialogs.beeps();
        bool checked = false;
        runModal([&] {
            type(typed);
            const QStringList files = datei1()->shownNames();
            command1()->click();
            EXPECT_EQ(m_dialogs.beeps(), beeps + 1);
            EXPECT_TRUE(form().isVisible());
            // The whole typed path stays in the box, so the user can correct it instead of typing
            // it again.
            EXPECT_EQ(text1()->text(), typed);
            EXPECT_EQ(dir1()->path(), m_root);
            EXPECT_EQ(datei1()->shownNames(), files);
            EXPECT_EQ(form().dirPending(), 0);
            checked = true;
        });
        EXPECT_TRUE(checked);
    }
    EXPECT_TRUE(m_captions.isEmpty());
    // Gives the folder its permissions back so that the removal of the temporary folder can enter
    // it.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Form5Test, VanishedWorkingFolderOpensOnTheHomeFolder) {
    const QString gone = m_root + "/gone";
    // The folder has to be entered before it is removed: the process is then left in a working
    // folder that no longer exists, which is the state under test.
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));
    QString folder;
    runModal([&] { folder = dir1()->path(); });
    EXPECT_EQ(folder, files::cleanFolder(QDir::homePath()));
    EXPECT_EQ(m_dialogs.beeps(), 0);
}

// Choosing an entry just marks it, with dirPending at 1; OK or Return then opens it, sets
// dirPending back to 0 and leaves the dialog open. The name box has no folder part here, which is
// why the caption recorded is empty.
TEST_F(Form5Test, ChosenFolderEntryIsOpenedByOk) {
    struct Case {
        const char* gesture;
        QString folder;
    };
    const Case cases[] = {{"click", m_root + "/Data"}, {"keys", m_root + "/archive"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        m_form.reset();
        m_captions.clear();
        int pendingAfterChoice = -1, pendingAfterOk = -1;
        QString folder;
        QStringList files;
        bool open = false;
        runModal([&] {
            if (QString(c.gesture) == "click") {
                test::clickEntry(dir1(), "Data");
            } else {
                dir1()->setFocus();
                // The open folder is selected at the start and its subfolders follow, so one step
                // down lands on "archive".
                QTest::keyClick(dir1(), Qt::Key_Down);
            }
            pendingAfterChoice = form().dirPending();
            if (QString(c.gesture) == "click")
                command1()->click();
            else
                QTest::keyClick(dir1(), Qt::Key_Return);
            pendingAfterOk = form().dirPending();
            folder = dir1()->path();
            files = datei1()->shownNames();
            open = form().isVisible();
        });
        EXPECT_EQ(pendingAfterChoice, 1);
        EXPECT_EQ(pendingAfterOk, 0);
        EXPECT_EQ(folder, c.folder);
        // The pattern "*.qdv" is still in force after the move: "Data" shows its one matching
        // file, and "archive" is empty.
        EXPECT_EQ(files, folder.endsWith("Data") ? QStringList{"inner.qdv"} : QStringList{});
        EXPECT_TRUE(open);
        EXPECT_EQ(m_captions, QStringList{""});
    }
    EXPECT_EQ(QDir::currentPath(), m_root);
}

// A double click opens the folder at once but leaves dirPending at 1. The first OK therefore opens
// the same folder again and clears the mark, and it takes a second OK to accept.
TEST_F(Form5Test, DoubleClickedFolderOpensAndTheNextOkOnlyReopensIt) {
    QString afterDouble, afterOk;
    int pendingAfterDouble = -1, pendingAfterOk = -1;
    const int result = runModal([&] {
        test::clickEntry(dir1(), "Data", true);
        afterDouble = dir1()->path();
        pendingAfterDouble = form().dirPending();
        command1()->click();
        afterOk = dir1()->path();
        pendingAfterOk = form().dirPending();
        command1()->click();
    });
    EXPECT_EQ(afterDouble, m_root + "/Data");
    EXPECT_EQ(pendingAfterDouble, 1);
    EXPECT_EQ(afterOk, m_root + "/Data");
    EXPECT_EQ(pendingAfterOk, 0);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(m_portfolio.FilePath, m_root + "/Data/*.qdv");
    EXPECT_EQ(m_captions, (QStringList{"", "*.qdv"}));
}

TEST_F(Form5Test, FolderEntryThatVanishedBeepsOnOk) {
    bool checked = false;
    runModal([&] {
        test::clickEntry(dir1(), "archive");
        // Removed between choice and OK, so the list still offers an entry that can no longer be
        // opened.
        ASSERT_TRUE(QDir(m_root).rmdir("archive"));
        command1()->click();
        EXPECT_EQ(m_dialogs.beeps(), 1);
        EXPECT_TRUE(form().isVisible());
        EXPECT_EQ(dir1()->path(), m_root);
        // A failed opening does not use up the choice: the entry stays pending and the shown
        // folder stays the old one.
        EXPECT_EQ(form().dirPending(), 1);
        checked = true;
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(m_captions.isEmpty());
}

TEST_F(Form5Test, DriveChangeThenOkFirstReopensThenAccepts) {
    // The temporary folder stands in for a mounted volume.
    files::setDriveSource([this] { return QStringList{"/", m_root}; });
    QString onRoot, backOnVolume, afterFirstOk, label;
    int pendingAfterDrive = -1, pendingAfterFirstOk = -1;
    bool openAfterFirstOk = false;
    const int result = runModal([&] {
        // Both "/" and the temporary folder contain the working folder; the dialog starts on the
        // closer of the two.
        EXPECT_EQ(drive1()->drive(), m_root);
        drive1()->setFocus();
        // The drives stand in the order "/", m_root, so Up goes to "/" and Down comes back.
        QTest::keyClick(drive1(), Qt::Key_Up);
        onRoot = dir1()->path();
        label = label1()->text();
        pendingAfterDrive = form().dirPending();
        // Back on the volume that holds the working folder: that folder.
        QTest::keyClick(drive1(), Qt::Key_Down);
        backOnVolume = dir1()->path();
        QTest::keyClick(drive1(), Qt::Key_Up);
        command1()->click();
        afterFirstOk = dir1()->path();
        pendingAfterFirstOk = form().dirPending();
        openAfterFirstOk = form().isVisible();
        command1()->click();
    });
    EXPECT_EQ(onRoot, "/");
    EXPECT_EQ(label, "/");
    EXPECT_EQ(pendingAfterDrive, 1);
    EXPECT_EQ(backOnVolume, m_root);
    EXPECT_EQ(afterFirstOk, "/");
    EXPECT_EQ(pendingAfterFirstOk, 0);
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(m_portfolio.FilePath, "/*.qdv");
    EXPECT_EQ(m_captions, (QStringList{"", "*.qdv"}));
    EXPECT_EQ(QDir::currentPath(), m_root);
}

// The third drive is a folder that is never created. Moving to it has to beep and put back the
// drive, while the folder, the file list and the entry chosen earlier stay as they were.
TEST_F(Form5Test, UnreadableDriveBeepsAndReturnsToThePreviousOne) {
    const QString gone = m_root + "/gone";
    files::setDriveSource([&] { return QStringList{"/", m_root, gone}; });
    bool checked = false;
    runModal([&] {
        // Chosen first so that the selection differs from the open folder; otherwise a list that
        // was reset after the failure would look the same as one left alone.
        test::clickEntry(dir1(), "Data");
        drive1()->setFocus();
        QTest::keyClick(drive1(), Qt::Key_Down);
        EXPECT_EQ(m_dialogs.beeps(), 1);
        EXPECT_EQ(drive1()->drive(), m_root);
        EXPECT_EQ(dir1()->path(), m_root);
        EXPECT_EQ(dir1()->selectedPath(), m_root + "/Data");
        EXPECT_EQ(datei1()->shownNames(), (QStringList{"Alpha.QDV", "beta.qdv"}));
        EXPECT_TRUE(form().isVisible());
        checked = true;
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(m_captions.isEmpty());
}

TEST_F(Form5Test, LongFolderIsShownShortened) {
    const QString last = "AFolderNameLongEnoughToOverflowTheLabel";
    const QString deep = m_root + "/level one/" + last;
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QDir::setCurrent(deep));
    QString longLabel, rootLabel, tip;
    runModal([&] {
        longLabel = label1()->text();
        tip = label1()->toolTip();
        type("/");
        command1()->click();
        rootLabel = label1()->text();
    });
    // A path too long for the label keeps its root and its last folder, with "..." for what lies
    // between. The tool tip carries the full path, and a short path such as "/" is shown whole.
    EXPECT_EQ(longLabel, "/.../" + last);
    EXPECT_EQ(tip, deep);
    EXPECT_EQ(rootLabel, "/");
}

TEST_F(Form5Test, TypedPatternFiltersFilesWithoutRegardToCase) {
    struct Case {
        QString pattern;
        QStringList shown;
    };
    // "Notes" has no wildcard and must match a whole name. "*.*" also takes in "notes", which has
    // no dot, and an empty pattern shows every file.
    const Case cases[] = {
        {"*.QDV", {"Alpha.QDV", "beta.qdv"}},
        {"ALPHA*", {"Alpha.QDV"}},
        {"Notes", {"notes"}},
        {"abc", {}},
        {"*.*", {"Alpha.QDV", "beta.qdv", "gamma.txt", "notes"}},
        {"", {"Alpha.QDV", "beta.qdv", "gamma.txt", "notes"}},
    };
    runModal([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pattern.toStdString());
            // Choosing "archive" does not open it, so the file list still belongs to the root
            // folder.
            test::clickEntry(dir1(), "archive"); // typing must clear the pending folder
            ASSERT_EQ(form().dirPending(), 1);
            type(c.pattern);
            EXPECT_EQ(form().dirPending(), 0);
            EXPECT_EQ(datei1()->shownNames(), c.shown);
        }
    });
}

TEST_F(Form5Test, ChosenFileFillsTheNameBoxAndIsAccepted) {
    struct Case {
        const char* gesture;
        QString file;
    };
    const Case cases[] = {
        {"click then OK", "beta.qdv"}, {"double click", "beta.qdv"}, {"keys", "Alpha.QDV"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        m_form.reset();
        m_captions.clear();
        QString name;
        QStringList shown;
        const int result = runModal([&] {
            // Leaves a folder pending on purpose. Choosing a file has to clear it, or the next OK
            // would open "archive" instead of accepting the file.
            test::clickEntry(dir1(), "archive");
            const QString gesture = c.gesture;
            if (gesture == "click then OK") {
                test::clickEntry(datei1(), c.file);
                name = text1()->text();
                // The chosen name now stands in the box and works as the pattern too, so the list
                // narrows to that one file.
                shown = datei1()->shownNames();
                EXPECT_EQ(form().dirPending(), 0);
                command1()->click();
            } else if (gesture == "double click") {
                // The double click accepts and closes the dialog by itself, so there is no moment
                // at which to read the name or the list.
                test::clickEntry(datei1(), c.file, true);
            } else {
                datei1()->setFocus();
                // Space selects the current entry, which is the first one, "Alpha.QDV".
                QTest::keyClick(datei1(), Qt::Key_Space);
                name = text1()->text();
                shown = datei1()->shownNames();
                QTest::keyClick(datei1(), Qt::Key_Return);
            }
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(m_portfolio.FilePath, m_root + "/" + c.file);
        EXPECT_EQ(m_captions, QStringList{c.file});
        if (QString(c.gesture) != "double click") {
            EXPECT_EQ(name, c.file);
            EXPECT_EQ(shown, QStringList{c.file});
        }
    }
}

TEST_F(Form5Test, BlankNameBeepsAndStaysOpen) {
    for (const QString& blank : {QString("   "), QString()}) {
        m_form.reset();
        m_captions.clear();
        // An earlier choice, so that a refused OK can be seen to leave it alone.
        m_portfolio.FilePath = "/earlier/choice.qdv";
        const int beeps = m_dialogs.beeps();
        bool checked = false;
        runModal([&] {
            type(blank);
            // click() does not move the focus itself. With the focus on Cancel beforehand, finding
            // it in the name box shows that the refusal put it there.
            command2()->setFocus();
            command1()->click();
            EXPECT_EQ(m_dialogs.beeps(), beeps + 1);
            EXPECT_TRUE(form().isVisible());
            EXPECT_EQ(form().focusWidget(), text1());
            // Checked here because runModal cancels the open dialog afterwards, and cancelling
            // empties FilePath.
            EXPECT_EQ(m_portfolio.FilePath, "/earlier/choice.qdv");
            checked = true;
        });
        EXPECT_TRUE(checked);
        // The refused OK still reports a caption, an empty one; the cancel that follows adds none.
        EXPECT_EQ(m_captions, QStringList{""});
    }
}

TEST_F(Form5Test, CancelReturnsNothingAndLeavesTheCaption) {
    for (const char* how : {"button", "escape"}) {
        SCOPED_TRACE(how);
        m_form.reset();
        // Both values start as the opposite of what is expected, so the checks pass only if
        // cancelling really writes them.
        m_portfolio.Cancelled = false;
        m_portfolio.FilePath = "/earlier/choice.qdv";
        bool closed = false;
        const int result = runModal([&] {
            if (QString(how) == "button")
                command2()->click();
            else
                QTest::keyClick(text1(), Qt::Key_Escape);
            // Read before `act` returns, since runModal would cancel a dialog still open and hide
            // a button or key that did nothing.
            closed = !form().isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(m_portfolio.Cancelled);
        EXPECT_TRUE(m_portfolio.FilePath.isEmpty());
    }
    EXPECT_TRUE(m_captions.isEmpty());
    EXPECT_EQ(m_dialogs.beeps(), 0);
}

namespace {

// Holds the folder readings' workers of every dialog made meanwhile busy
// from its start, so that a reading started meanwhile stays queued until it
// is let go: the lists' waiting can then be seen whatever the speed of the
// machine.
class HeldWorkers {
public:
    // Must be constructed before the dialog, as the hook is what reaches its pool. One thread and
    // one task that waits on the future leave no worker free, so later readings queue. The future
    // is shared because several pools may wait on the same promise.
    HeldWorkers() {
        std::shared_future<void> held = m_hold.get_future().share();
        files::setReadingPoolHook([this, held](QThreadPool& pool) {
            m_pools.append(&pool);
            pool.setMaxThreadCount(1);
            pool.start([held] { held.wait(); });
        });
    }
    // The order matters: the hook captures `this` and goes first, then the workers and the timer
    // thread are released, and the thread is joined before the mutex and the condition it uses are
    // destroyed.
    ~HeldWorkers() {
        files::setReadingPoolHook({});
        letGo();
        if (m_later.joinable())
            m_later.join();
        waitForDone();
    }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    void letGo() {
        std::lock_guard lock(m_mutex);
        // Setting a promise twice throws, and letGo() may be called by the test, the timer thread
        // and the destructor; the flag lets just the first call through.
        if (!m_gone) {
            m_gone = true;
            m_hold.set_value();
        }
        // Wakes the timer thread early, so that joining it does not last for the rest of the
        // delay.
        m_wake.notify_all();
    }
    bool gone() {
        std::lock_guard lock(m_mutex);
        return m_gone;
    }
    // From another thread after `delay`, or sooner by letGo().
    void letGoAfter(std::chrono::milliseconds delay) {
        // Allowed once per object: assigning to a std::thread that is still joinable ends the
        // program.
        m_later = std::thread([this, delay] {
            {
                std::unique_lock lock(m_mutex);
                // The inner block gives the mutex up before letGo() locks it again; it is not
                // recursive, so keeping it would block the thread for good.
                m_wake.wait_for(lock, delay, [this] { return m_gone; });
            }
            letGo();
        });
    }
    // Waits until the workers of the dialogs still there are idle.
    void waitForDone() {
        // Pools that went with their dialog have become null and are skipped. Called before the
        // workers are let go, this would wait for as long as they are held.
        for (const QPointer<QThreadPool>& pool : std::as_const(m_pools))
            if (pool)
                pool->waitForDone();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::promise<void> m_hold;
    bool m_gone = false;
    std::thread m_later;
    QList<QPointer<QThreadPool>> m_pools;
};

// The folders at or under `root` this process has open.
int openFolders(const QString& root) {
    int count = 0;
    const QByteArray at = QFile::encodeName(root);
    // The slash keeps a sibling out: with "/tmp/a" as root, "/tmp/a/x" counts and "/tmp/ab" does
    // not.
    const QByteArray under = at + '/';
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds)) {
            const QByteArray link = QByteArray("/proc/self/fd/") + entry->d_name;
            char target[4096];
            const ssize_t n = ::readlink(link.constData(), target, sizeof target);
            struct stat info {};
            // readlink adds no terminating zero, so its length is used. It returns -1 for entries
            // that are not links, such as "." and "..", which gives an empty path that matches
            // nothing.
            const QByteArray path(target, n > 0 ? n : 0);
            // stat follows the link to the open object itself, so that plain files open below the
            // root are not counted.
            if ((path == at || path.startsWith(under)) && ::stat(link.constData(), &info) == 0 &&
                S_ISDIR(info.st_mode))
                ++count;
        }
        ::closedir(fds);
    }
    return count;
}

// For its lifetime no more than `room` descriptors can be opened beyond
// those open now (the limit counts descriptor numbers, so it is set above
// the highest in use).
class DescriptorLimit {
public:
    explicit DescriptorLimit(int room) {
        int highest = 0;
        if (DIR* fds = ::opendir("/proc/self/fd")) {
            while (const dirent* entry = ::readdir(fds))
                highest = std::max(highest, std::atoi(entry->d_name));
            ::closedir(fds);
        }
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        rlimit limit = m_old;
        // The limit is one above the highest number allowed. With 20 as the highest in use and
        // room for 16 it becomes 37, so 36 is the last number that can be given out.
        limit.rlim_cur = rlim_t(highest + 1 + room);
        m_set = ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    // Only the soft limit was lowered, so the process may raise it again without special rights.
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_old); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    bool ok() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

} // namespace

TEST_F(Form5Test, OpensBeforeItsFolderIsReadAndActsOnlyOnTheWholeFolder) {
    // Comes before the first form() call so that the dialog's pool is held from the start.
    HeldWorkers workers;
    // Shown without exec(), so the test body goes on and decides itself when events are processed.
    form().show();
    // Open and answering, its folder still being read.
    EXPECT_EQ(dir1()->path(), m_root);
    EXPECT_EQ(label1()->toolTip(), m_root);
    EXPECT_EQ(text1()->selectedText(), "*.qdv");
    // Asks the model directly and so sees what has arrived so far, which is nothing while the
    // workers are held.
    EXPECT_EQ(datei1()->model()->rowCount(), 0);
    type("*.TXT"); // applied to the names when they come

    // Releases the workers from another thread, because the key press below keeps this one waiting
    // for the folder.
    workers.letGoAfter(std::chrono::milliseconds(30));
    dir1()->setFocus();
    QTest::keyClick(dir1(), Qt::Key_Down); // waits for the folder first
    EXPECT_EQ(form().dirPending(), 1);
    EXPECT_EQ(dir1()->selectedPath(), m_root + "/archive");
    // The pattern typed while the list was empty has been applied to the names that came in: of
    // the four files in the root only "gamma.txt" fits.
    EXPECT_EQ(datei1()->model()->rowCount(), 1);
    EXPECT_EQ(datei1()->shownNames(), QStringList{"gamma.txt"});
    form().hide();
}

// The first reading finishes after the dialog has moved on to "Data". Its late result must not
// replace the folder, the files or the entries now shown.
TEST_F(Form5Test, FolderLeftBeforeItIsReadNeverComesBack) {
    HeldWorkers workers;
    form().show();
    type(m_root + "/Data/*.qdv");
    command1()->click(); // its reading queues behind the first one
    EXPECT_EQ(dir1()->path(), m_root + "/Data");
    workers.letGo();
    workers.waitForDone();
    // Delivers whatever the finished workers have posted to this thread; without it a late result
    // would go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(dir1()->path(), m_root + "/Data");
    EXPECT_EQ(datei1()->folder(), m_root + "/Data");
    EXPECT_EQ(datei1()->shownNames(), QStringList{"inner.qdv"});
    EXPECT_EQ(dir1()->entries().last(), "Data");
    form().hide();
}

TEST_F(Form5Test, ClosedWhileItsFolderIsReadLeavesNothingBehind) {
    HeldWorkers workers;
    form().show();
    // The folder is already open although its reading is still queued, so a dialog that goes away
    // has a descriptor to give back.
    EXPECT_EQ(openFolders(m_root), 1);
    // The dialog waits for its workers as it goes: let them go meanwhile.
    workers.letGoAfter(std::chrono::milliseconds(30));
    m_form.reset();
    // Gives anything still posted for the destroyed dialog the chance to arrive before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_captions, QStringList{});
    EXPECT_EQ(openFolders(m_root), 0);
}

TEST_F(Form5Test, FoldersLeftBeforeTheyAreReadAreClosedAtOnceAndNeverWaitedFor) {
    // Entering another folder once per pass of the event loop, faster than
    // any worker reads, with room for few descriptors.
    HeldWorkers workers;
    form().show();
    const QString folders[] = {m_root + "/Data", m_root + "/archive"};
    int most = 0;
    {
        // Holds for the loop alone. Over 200 changes, one descriptor left open per change would
        // soon use up the room for 16, and opening a folder would start to fail.
        DescriptorLimit limit(16);
        ASSERT_TRUE(limit.ok());
        for (int change = 0; change < 200; ++change) {
            text1()->setText(folders[change % 2] + "/*.qdv");
            command1()->click();
            QCoreApplication::processEvents();
            most = std::max(most, openFolders(m_root));
        }
    }
    EXPECT_EQ(most, 1) << "folders left behind stay open";
    EXPECT_EQ(m_dialogs.beeps(), 0);
    // The last change is number 199, which is odd, so the dialog ends on folders[1].
    EXPECT_EQ(dir1()->path(), folders[1]);
    // The lists read the folder on show themselves while the workers are
    // still busy: nothing they wait for is a reading nobody wants.
    workers.letGoAfter(std::chrono::seconds(20));
    // Asking for the count makes the list complete its folder first; "archive" is empty, so the
    // answer is 0.
    EXPECT_EQ(datei1()->count(), 0);
    EXPECT_EQ(dir1()->entries().last(), "archive");
    EXPECT_FALSE(workers.gone()) << "the lists waited for the workers";
    EXPECT_EQ(openFolders(m_root), 0) << "no folder is open once read";
    text1()->setText(folders[0] + "/*.qdv");
    command1()->click();
    EXPECT_EQ(datei1()->shownNames(), QStringList{"inner.qdv"});
    EXPECT_FALSE(workers.gone());
    workers.letGo();
    workers.waitForDone();
    QCoreApplication::processEvents();
    // The held workers have now run through their queue, and none of those old readings has
    // changed the folder on show.
    EXPECT_EQ(datei1()->folder(), folders[0]);
    EXPECT_EQ(openFolders(m_root), 0);
    form().hide();
}

TEST_F(Form5Test, ReadingsOfBigFoldersLeftBehindStopAndTheDialogEndsOnTheLastOne) {
    // Two folders of some thousands of files entered in turn, once per pass
    // of the event loop: every reading left behind stops where it is.
    constexpr int Files = 4000;
    const QString folders[] = {m_root + "/many1", m_root + "/many2"};
    for (const QString& folder : folders) {
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < Files; ++i) {
            QFile file(folder + QStringLiteral("/n%1.qdv").arg(i, 5, 10, QLatin1Char('0')));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QList<QPointer<QThreadPool>> pools;
    // Here the workers run freely and the hook merely notes the pool. It captures a local and is
    // therefore taken out again as soon as the dialog exists.
    files::setReadingPoolHook([&pools](QThreadPool& pool) { pools.append(&pool); });
    form().show();
    files::setReadingPoolHook({});
    ASSERT_EQ(pools.size(), 1);
    // Lets the reading of the starting folder finish, so that its descriptor does not count
    // towards the highest number seen in the loop.
    pools[0]->waitForDone();
    QCoreApplication::processEvents();
    int most = 0;
    for (int change = 0; change < 300; ++change) {
        text1()->setText(folders[change % 2] + "/*.qdv");
        command1()->click();
        QCoreApplication::processEvents();
        most = std::max(most, openFolders(m_root));
    }
    // The folder asked for, and at most a reading on each worker that has
    // not yet come to its next entry.
    EXPECT_LE(most, 3) << "readings left behind hold their folders";
    EXPECT_EQ(m_dialogs.beeps(), 0);
    EXPECT_EQ(dir1()->path(), folders[1]);
    // The reading may still be under way at this point, yet the count has to cover the whole
    // folder: 4000 files, not the part that has arrived.
    EXPECT_EQ(datei1()->count(), Files);
    EXPECT_EQ(datei1()->folder(), folders[1]);
    // Once the remaining workers are done and their events delivered, no folder may be open and
    // the last one entered must still be on show.
    pools[0]->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(openFolders(m_root), 0);
    EXPECT_EQ(datei1()->folder(), folders[1]);
    form().hide();
}
