// SPDX-License-Identifier: MIT
// The file and folder lists on their own and the dialog on a big folder: the
// rows shown for a pattern, what stays selected, what each folder entry
// opens, and that long names can still be scrolled into view.

#include "files/FileListWidgets.h"
#include "files/FileSelection.h"
#include "files/Form5.h"
#include "model/Portfolio.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

using namespace qdv;
using namespace qdv::files;
using files::FileListBox;

namespace {

// Sized as in the dialog, with names that are not on any disk: the list
// works from the names it is given.
class FileListTest : public ::testing::Test {
protected:
    // With this pattern gamma.txt is filtered out, so each test starts with three of the four
    // names shown.
    void SetUp() override {
        list.resize(ui::twips(1680), ui::twips(2136));
        list.setFolder("/nowhere", {"alpha.qdv", "Beta.qdv", "gamma.txt", "zeta.qdv"});
        list.setPattern("*.qdv");
    }

    // Asks for all hits (-1) instead of the first, so that a caller can also notice a name listed
    // twice.
    static QModelIndexList found(const QAbstractItemView& view, const QString& name) {
        const QAbstractItemModel* rows = view.model();
        return rows->match(rows->index(0, 0), Qt::DisplayRole, name, -1, Qt::MatchExactly);
    }
    // With asCurrentOnly the entry becomes the current one while the selection is left as it is, a
    // state the list has to tell apart from a chosen entry. The assertion leaves just this helper
    // when the name isn't shown exactly once.
    void select(const QString& name, bool asCurrentOnly = false) {
        const QModelIndexList entries = found(list, name);
        ASSERT_EQ(entries.size(), 1) << name.toStdString();
        list.selectionModel()->setCurrentIndex(entries.first(),
                                               asCurrentOnly ? QItemSelectionModel::NoUpdate
                                                             : QItemSelectionModel::ClearAndSelect);
    }
    // The marker keeps "no current entry" distinct from an entry with an empty text.
    QString current() const {
        return list.currentIndex().isValid() ? list.currentIndex().data().toString() : "(none)";
    }

    FileListBox list;
};

} // namespace

TEST_F(FileListTest, ShownRowsFollowThePattern) {
    struct Case {
        const char* pattern;
        QStringList shown;
    };
    // The cases run on one list in this order, so each pattern starts from the rows of the one
    // before, and the repeated "*.qdv" at the end shows that rows come back after narrower
    // patterns. Matching ignores case: "*A*" finds all four names, as each contains an "a". A "?"
    // stands for exactly one character, so "?eta*" finds Beta.qdv and zeta.qdv.
    const Case cases[] = {
        {"*.qdv", {"alpha.qdv", "Beta.qdv", "zeta.qdv"}},
        {"*A*", {"alpha.qdv", "Beta.qdv", "gamma.txt", "zeta.qdv"}},
        {"?eta*", {"Beta.qdv", "zeta.qdv"}},
        {"beta.QDV", {"Beta.qdv"}},
        {"*.doc", {}},
        {"*.*", {"alpha.qdv", "Beta.qdv", "gamma.txt", "zeta.qdv"}},
        {"*.qdv", {"alpha.qdv", "Beta.qdv", "zeta.qdv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        list.setPattern(c.pattern);
        EXPECT_EQ(list.shownNames(), c.shown);
        // Checks the row count separately from the names, so the two answers of the list can't
        // drift apart.
        EXPECT_EQ(list.count(), c.shown.size());
    }
}

TEST_F(FileListTest, TheCurrentEntryStaysWhileItIsShown) {
    QSignalSpy clicks(&list, &FileListBox::entryClicked);
    struct Step {
        const char* pattern;
        QString current;
        QString selected;
    };
    // A selected entry: kept while it matches, dropped for good once not.
    select("Beta.qdv");
    // Drops whatever the selection itself may have signalled, so that only the filtering that
    // follows is counted.
    clicks.clear();
    // The steps build on each other: "*.txt" hides Beta.qdv and takes the choice with it, and the
    // "*.qdv" after it shows the entry again without choosing it.
    const Step selected[] = {
        {"*eta*", "Beta.qdv", "Beta.qdv"},
        {"*", "Beta.qdv", "Beta.qdv"},
        {"*.txt", "(none)", ""},
        {"*.qdv", "(none)", ""},
    };
    for (const Step& s : selected) {
        SCOPED_TRACE(s.pattern);
        list.setPattern(s.pattern);
        EXPECT_EQ(current(), s.current);
        EXPECT_EQ(list.selectedName(), s.selected);
    }
    // The current entry without a selection stays unselected.
    select("zeta.qdv", true);
    clicks.clear();
    // zeta.qdv still matches, so it must stay current, but filtering must not turn that into a
    // selection.
    list.setPattern("z*");
    EXPECT_EQ(current(), "zeta.qdv");
    EXPECT_EQ(list.selectedName(), "");
    // Filtering is the program's doing, never a user's click.
    EXPECT_EQ(clicks.count(), 0);

    // A new folder starts with nothing chosen.
    select("zeta.qdv");
    clicks.clear();
    // The new folder holds a file with the very name that was chosen and the pattern "z*" still
    // shows it, so a choice carried over by name would be noticed here.
    list.setFolder("/elsewhere", {"zeta.qdv"});
    EXPECT_EQ(current(), "(none)");
    EXPECT_EQ(list.shownNames(), QStringList{"zeta.qdv"});
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(FileListTest, LongNamesCanBeScrolledIntoView) {
    const QString longName = "an analysis whose name is far wider than the list.qdv";
    list.setFolder("/nowhere", {"a.qdv", longName, "b.qdv", "c.txt"});
    list.setPattern("*.qdv");
    list.show();
    // The list must really be on screen, since scroll ranges and row rectangles are only settled
    // once it has been laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QApplication::processEvents();

    const int textWidth = list.fontMetrics().horizontalAdvance(longName);
    // The furthest scroll position plus the visible width is the width of content that can be
    // brought into view. Pending events are handled first because item views lay out their rows
    // with a delay.
    auto reach = [&] {
        QApplication::processEvents();
        return list.horizontalScrollBar()->maximum() + list.viewport()->width();
    };
    EXPECT_GE(reach(), textWidth);
    const QModelIndex item = found(list, longName).value(0);
    ASSERT_TRUE(item.isValid());
    // The row itself must be as wide as its text; a scroll range alone would not show that the
    // name is drawn in full.
    EXPECT_GE(list.visualRect(item).width(), textWidth);
    // All rows have one height, the short ones too.
    EXPECT_EQ(list.visualRect(list.model()->index(0, 0)).height(), list.visualRect(item).height());

    // Without the long name nothing is left to scroll to; with it back, it is.
    list.setPattern("?.*");
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), reach() - list.viewport()->width());
    // A maximum of 0 means the bar has nowhere to move, so the width of the removed row isn't
    // remembered.
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    list.setPattern("*");
    EXPECT_GE(reach(), textWidth);
    list.hide();
}

TEST(FolderList, EntriesOpenTheirFoldersAndLongNamesCanBeScrolledIntoView) {
    const QString longName = "a folder whose name is far wider than the folder list";
    files::FolderListBox list;
    list.resize(ui::twips(1575), ui::twips(2280));
    list.setPath("/home/user", {"archive", longName, "Data"});
    // The entries are the parts of the open path from the root down, followed by its subfolders in
    // the order given.
    EXPECT_EQ(list.entries(), (QStringList{"/", "home", "user", "archive", longName, "Data"}));
    // Right after setPath the open folder itself is selected, not the root and not a subfolder.
    EXPECT_EQ(list.selectedPath(), "/home/user");
    // Runs parallel to the entries above. A row within the path stands for the path up to that
    // part, so row 1 is "/home"; a later row adds its name to the open folder, so row 3 is
    // "/home/user/archive".
    const QStringList paths = {"/",
                               "/home",
                               "/home/user",
                               "/home/user/archive",
                               "/home/user/" + longName,
                               "/home/user/Data"};
    for (int row = 0; row < list.count(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex entry = list.model()->index(row, 0);
        // Moving the current row must be enough for selectedPath() to follow; the folder isn't
        // opened by it, so the rows stay the same throughout the loop.
        list.setCurrentIndex(entry);
        EXPECT_EQ(list.selectedPath(), paths[row]);
        EXPECT_FALSE(entry.data(Qt::DecorationRole).value<QIcon>().isNull());
    }

    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QApplication::processEvents();
    // The subfolders stand three steps in, below "/", "home" and "user".
    const int needed =
        list.fontMetrics().horizontalAdvance(longName) + 3 * list.fontMetrics().averageCharWidth();
    // The indent counts towards the width: measuring the text alone would let the end of an
    // indented name remain out of reach.
    EXPECT_GE(list.horizontalScrollBar()->maximum() + list.viewport()->width(), needed);
    // With short entries only, the range must shrink back to nothing.
    list.setPath("/home", {"user"});
    QApplication::processEvents();
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    list.hide();
}

namespace {

// The dialog on a folder of a few thousand files, against Qt's own listing
// with its own wildcard filter as the judge.
class BigFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Brought into the same form as the folders the dialog reports, because the tests compare
        // them as strings.
        m_root = files::cleanFolder(m_dir.path());
        // The fixed seed makes every run build the same names, so a failure can be repeated.
        std::mt19937 random(7);
        const QString letters = "abcxyzABCXYZ0123456789_- ";
        const QStringList endings = {".qdv", ".QDV", ".txt", "", ".qdv.bak"};
        for (int i = 0; i < 3000; ++i) {
            QString name;
            const int length = std::uniform_int_distribution<int>(1, 12)(random);
            for (int k = 0; k < length; ++k)
                name +=
                    letters[std::uniform_int_distribution<int>(0, int(letters.size()) - 1)(random)];
            // Trimming can leave nothing of a name made of blanks; the number keeps it from being
            // empty. The endings take turns, so file 0 gets ".qdv", file 1 ".QDV" and file 4
            // ".qdv.bak".
            name = name.trimmed() + QString::number(i) + endings[i % endings.size()];
            QFile file(m_root + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        }
        // On Unix-like systems the leading dot makes the file hidden, though its ending matches
        // the pattern the dialog starts with.
        QFile hidden(m_root + "/.hidden.qdv");
        ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
        m_previousCwd = QDir::currentPath();
        // The dialog isn't told a folder; it opens on the working folder, so this must happen
        // before a test creates the form.
        ASSERT_TRUE(QDir::setCurrent(m_root));
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(m_previousCwd); }

    // QDir matches name filters without regard to case and skips hidden files unless asked for
    // them. The sort flags matter too, since the lists are compared in order.
    QStringList expected(const QString& pattern) const {
        return QDir(m_root).entryList(QStringList{pattern}, QDir::Files,
                                      QDir::Name | QDir::IgnoreCase);
    }

    QTemporaryDir m_dir;
    QString m_root;
    QString m_previousCwd;
    test::ScriptedDialogs m_dialogs;
};

} // namespace

TEST_F(BigFolderTest, TypedPatternsShowWhatQtsOwnFilterFinds) {
    Portfolio portfolio;
    Form5 form(portfolio, nullptr);
    auto* text1 = form.findChild<QLineEdit*>("Text1");
    auto* datei1 = form.findChild<FileListBox*>("Datei1");
    ASSERT_TRUE(text1 && datei1);
    EXPECT_EQ(datei1->shownNames(), expected("*.qdv"));
    EXPECT_FALSE(datei1->shownNames().contains(".hidden.qdv"));
    // "*.qdv.*" needs something after the second dot and so finds the ".qdv.bak" names; "12.qdv"
    // has no wildcard and stands for that one name.
    const QStringList patterns = {"*",     "*.QDV", "a*", "*5*",     "?b*.txt",
                                  "*x*Y*", "*3",    "c?", "*.qdv.*", "12.qdv"};
    for (const QString& pattern : patterns) {
        SCOPED_TRACE(pattern.toStdString());
        // Selects the old pattern so that the first key replaces it instead of adding to it.
        text1->selectAll();
        QTest::keyClicks(text1, pattern);
        // The rows follow the typing alone: OK isn't pressed here.
        EXPECT_EQ(datei1->shownNames(), expected(pattern));
    }
}

TEST_F(BigFolderTest, TheFolderIsReadOnceUntilItIsOpenedAgain) {
    Portfolio portfolio;
    Form5 form(portfolio, nullptr);
    auto* text1 = form.findChild<QLineEdit*>("Text1");
    auto* datei1 = form.findChild<FileListBox*>("Datei1");
    auto* dir1 = form.findChild<files::FolderListBox*>("Dir1");
    auto* ok = form.findChild<QPushButton*>("Command1");
    ASSERT_TRUE(text1 && datei1 && dir1 && ok);

    // Read as the dialog opens, on a worker thread.
    datei1->waitForReading();
    QFile late(m_root + "/late arrival.qdv");
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.close();
    text1->selectAll();
    QTest::keyClicks(text1, "late*");
    // The file exists and matches, yet the list filters the names it read earlier.
    EXPECT_TRUE(datei1->shownNames().isEmpty());

    // Opening the folder again (OK on its path typed) reads it.
    text1->selectAll();
    // Typing a folder and a pattern together makes OK split them: the folder goes to the folder
    // list and "late*" stays in the name box, now applied to fresh names.
    QTest::keyClicks(text1, m_root + "/late*");
    ok->click();
    EXPECT_EQ(dir1->path(), m_root);
    EXPECT_EQ(text1->text(), "late*");
    EXPECT_EQ(datei1->shownNames(), QStringList{"late arrival.qdv"});
    EXPECT_EQ(m_dialogs.beeps(), 0);
}
