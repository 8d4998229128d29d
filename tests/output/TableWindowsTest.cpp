// SPDX-License-Identifier: MIT
// The results and criteria tables as an analysis run and the menu show
// them: Ctrl+C and Copy put them on the clipboard, "Save as CSV..." writes
// the results to a file, all from the worked example of the data file.

#include "app/QDV.h"
#include "files/DataFile.h"
#include "files/FileFixtures.h"
#include "flow/AnalysisCommands.h"
#include "output/Form2.h"
#include "output/Form3.h"
#include "output/ResultsTexts.h"
#include "support/FailingSaveFile.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "ui/FixedDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Drives the table windows as a user would and compares what they copy and save, byte for byte,
// with fixture files. The fixture class reads a stored analysis into a Portfolio, a menu command
// of QDV opens the windows, and a ModalDriver script answers the modal ones in turn. The script
// has to be armed before the command is triggered, since those dialogs run inside the trigger
// call. A failed save and the placing of the buttons are tested on windows built directly.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qdv::output {

using namespace app;

namespace {

// A fixture that cannot be read gives a marker text, so it fails as a mismatch and is not taken
// for an empty table.
QByteArray tableFixture(const char* name) {
    QFile file(QStringLiteral(QUADRIVEL_TABLE_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing fixture");
}

// The marker differs from the one of tableFixture, so two unreadable files do not compare as
// equal.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing file");
}

// Works on the bytes of the text/plain format, which can be compared with a fixture file directly.
// The marker covers both a clipboard without data and one that holds some other format.
QByteArray clipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QStringLiteral("text/plain")))
        return QByteArray("nothing on the clipboard");
    return data->data(QStringLiteral("text/plain"));
}

// What a user gets from a table window: by Ctrl+C where the focus is, and
// by the Copy button.
struct Copies {
    QByteArray byKey;
    QByteArray byButton;
};

// The clipboard is cleared before each copy, so text left by the first cannot pass for the second.
// The key goes to the widget with the focus, as from a keyboard, and to the dialog itself when no
// widget has it.
Copies copyBothWays(QDialog& d) {
    Copies copies;
    QGuiApplication::clipboard()->clear();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &d, Qt::Key_C, Qt::ControlModifier);
    copies.byKey = clipboardText();
    QGuiApplication::clipboard()->clear();
    test::click(d, "Command2");
    copies.byButton = clipboardText();
    return copies;
}

// The chooser of a save: records what it was asked and answers `path`.
struct Chooser {
    QString path;
    int calls = 0;
    QString caption, filter, name;
    // The returned function keeps a pointer to this Chooser, which has to live as long as the
    // table may call it. The path is read at the time of the call, so a test can change the answer
    // after installing the function.
    TableCommands::SaveFileChooser seam() {
        return [this](const QString& c, const QString& f, const QString& n) {
            ++calls;
            caption = c;
            filter = f;
            name = n;
            return path;
        };
    }
};

using test::FailingSaveFile;

class TableWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A failed ASSERT here keeps the test body from running, so no test works on a half-read
        // record.
        QFile file(test::path("example.qdv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(files::read(file, p).ok);
    }
    void TearDown() override {
        // The clipboard belongs to the whole application and would carry text into the next test.
        QGuiApplication::clipboard()->clear();
        // Checked once the test body is over, so an unexpected box fails a test whose own checks
        // passed.
        EXPECT_EQ(boxes.unexpected(), 0);
    }

    // The name is the object name of the action, not its caption.
    QAction* menuItem(QDV& window, const char* name) {
        auto* action = window.findChild<QAction*>(QLatin1String(name));
        EXPECT_TRUE(action) << name;
        return action;
    }

    // The steps of one criteria group, each dialog accepted as the stored
    // analysis fills it: its count, labels, ratings and direct weights.
    void acceptGroupAsStored(test::ModalDriver& script) {
        // Form6 needs two entries because it comes up twice. The script ends before the tables:
        // the caller adds Form2 and, for the CP step, Form3.
        script.expect("Form9", [](QDialog& d) { test::click(d, "Command1"); })
            .expect("Form4", [](QDialog& d) { test::click(d, "Command1"); })
            .expect("Form6", [](QDialog& d) { test::click(d, "Command2"); })
            .expect("Form6", [](QDialog& d) { test::click(d, "Command2"); })
            .expect("Form11", [](QDialog& d) { test::click(d, "Command2"); })
            .expect("Form12", [](QDialog& d) { test::click(d, "Command2"); });
    }

    void play(test::ModalDriver& script, QAction* command) {
        script.arm();
        command->trigger();
        // The script has to be used up by the time the command returns. The dialogs seen are
        // printed on failure, to show how far the run came.
        EXPECT_TRUE(script.done()) << script.seen().join(", ").toStdString();
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    }

    Portfolio p;
    QTemporaryDir dir;
    test::ScriptedDialogs boxes;
};

TEST_F(TableWindows, CriteriaTableOfTheMaStepIsCopiedAsTheFixture) {
    QDV window(p);
    Copies copies;
    test::ModalDriver script;
    acceptGroupAsStored(script);
    script.expect("Form2", [&](QDialog& d) {
        // The copies have to be made in this step, while the dialog is open; the comparison waits
        // until the command has returned.
        copies = copyBothWays(d);
        test::click(d, "Command1");
    });
    play(script, menuItem(window, "MA"));
    EXPECT_EQ(copies.byKey, tableFixture("example_ma_criteria.tsv"));
    EXPECT_EQ(copies.byButton, tableFixture("example_ma_criteria.tsv"));
}

TEST_F(TableWindows, TablesOfTheCpStepAndItsResultsAreCopiedAndSavedAsTheFixtures) {
    QDV window(p);
    Copies criteria, results;
    Chooser chooser;
    // The command has to add the extension itself: the chooser answers "example", and the bytes
    // are looked for in "example.csv".
    chooser.path = dir.filePath(QStringLiteral("example")); // no extension typed
    bool saved = false;
    test::ModalDriver script;
    acceptGroupAsStored(script);
    script.expect("Form2", [&](QDialog& d) {
        criteria = copyBothWays(d);
        test::click(d, "Command1");
    });
    script.expect("Form3", [&](QDialog& d) {
        auto& table = static_cast<Form3&>(d);
        results = copyBothWays(d);
        // Has to be in place before Command3 is clicked, so that the save asks this chooser for
        // its path.
        table.tableCommands().setSaveFileChooser(chooser.seam());
        test::click(d, "Command3");
        // Looked up before Command1 closes the table; a save put off until the window closes would
        // give false.
        saved = QFile::exists(chooser.path + QStringLiteral(".csv"));
        test::click(d, "Command1");
    });
    play(script, menuItem(window, "CP"));

    EXPECT_EQ(criteria.byKey, tableFixture("example_cp_criteria.tsv"));
    EXPECT_EQ(criteria.byButton, tableFixture("example_cp_criteria.tsv"));
    EXPECT_EQ(results.byKey, tableFixture("example_results.tsv"));
    EXPECT_EQ(results.byButton, tableFixture("example_results.tsv"));
    EXPECT_TRUE(saved) << "written while the table is open";
    EXPECT_EQ(fileBytes(chooser.path + QStringLiteral(".csv")),
              tableFixture("example_results.csv"));
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(chooser.caption, QStringLiteral("Save as CSV"));
    EXPECT_EQ(chooser.filter, QStringLiteral("CSV file (*.csv)"));
    EXPECT_EQ(chooser.name, QStringLiteral("results.csv"));
    EXPECT_TRUE(boxes.messages().isEmpty()) << "no message on success";
}

TEST_F(TableWindows, MenuTableIsCopiedAndSavedByKeyboardAsTheFixtures) {
    QDV window(p);
    // The results window is modeless here, so the trigger returns with the table still open and no
    // script is needed.
    menuItem(window, "ResTab")->trigger();
    // QPointer turns null when the window is deleted, so it never refers to a table that is gone.
    QPointer<Form3> table = window.analysisCommands()->ui().modelessResults();
    ASSERT_TRUE(table);
    ASSERT_TRUE(test::showActive(*table));
    EXPECT_FALSE(table->isModal());

    const Copies copies = copyBothWays(*table);
    EXPECT_EQ(copies.byKey, tableFixture("example_results.tsv"));
    EXPECT_EQ(copies.byButton, tableFixture("example_results.tsv"));

    Chooser chooser;
    chooser.path = dir.filePath(QStringLiteral("menu.csv"));
    table->tableCommands().setSaveFileChooser(chooser.seam());
    QWidget* focus = QApplication::focusWidget();
    // Alt+S is the mnemonic of the save button, which lets the save start without a mouse.
    QTest::keyClick(focus ? focus : table.data(), Qt::Key_S, Qt::AltModifier);
    // A mnemonic presses its button as a click a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser.calls > 0; }));
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(fileBytes(chooser.path), tableFixture("example_results.csv"));

    table->okButton()->click();
}

TEST_F(TableWindows, FailedSaveLeavesTheOldFileAndSaysWhy) {
    // No menu command runs in this test, so the texts the table shows have to be built by hand
    // before Form3 is made.
    buildResultsTexts(p);
    const QString path = dir.filePath(QStringLiteral("results.csv"));
    const QByteArray old("kept\r\n");
    {
        // The inner scope closes this file, so the old bytes are on disk before the save begins.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    Form3 table(p);
    ASSERT_TRUE(test::showActive(table));
    Chooser chooser;
    chooser.path = path;
    table.tableCommands().setSaveFileChooser(chooser.seam());
    // Replaces the file of the save with one that fails under a limit of 0, while the path stays
    // the one of the existing file.
    table.tableCommands().setSaveFileFactory(
        [](const QString& name) { return std::make_unique<FailingSaveFile>(name, 0); });

    EXPECT_FALSE(table.saveCsv());
    EXPECT_EQ(fileBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"results.csv"});
    EXPECT_EQ(boxes.beeps(), 1);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].prompt,
              QStringLiteral("Error writing the CSV file!\r\nThe file could not be written (No "
                             "space left on device): ") +
                  QDir::toNativeSeparators(path) +
                  QStringLiteral("\r\nThe old file is left as it was."));
    EXPECT_EQ(boxes.messages()[0].style, ui::Critical);
    EXPECT_EQ(boxes.messages()[0].title, QStringLiteral("Error!"));

    // Cancel in the chooser writes nothing and says nothing.
    chooser.path.clear();
    // Takes the failing file out of play, so that the unchanged bytes below cannot be put down to
    // it.
    table.tableCommands().setSaveFileFactory({});
    // A cancelled save returns false just as a failed one does. The counts tell them apart: they
    // stay at the one message and the one beep of the failure above.
    EXPECT_FALSE(table.saveCsv());
    EXPECT_EQ(fileBytes(path), old);
    EXPECT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.beeps(), 1);
    table.done(0);
}

// ---- Where the buttons stand --------------------------------------------

// The letter after '&' in a caption, upper case; none without one.
QChar mnemonic(const QString& caption) {
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    // "&Save" gives S, and so does "&save", because Qt does not tell the case of a mnemonic apart.
    // A caption that ends in '&' has no letter after it and gives none.
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toUpper() : QChar();
}

// The '&' only marks the mnemonic and takes no room on the button, so it is removed from a copy of
// the caption before measuring.
int captionWidth(const QPushButton& b) {
    return QFontMetrics(b.font()).horizontalAdvance(QString(b.text()).remove(QLatin1Char('&')));
}

// The room the style leaves for the caption inside the button's frame, with
// half the style's button margin clear of the frame on either side.
int contentsWidth(const QPushButton& b) {
    QStyleOptionButton option;
    option.initFrom(&b);
    option.text = b.text();
    const QRect contents = b.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &b);
    // One whole margin is taken off, half for each side: contents 80 pixels wide with a margin of
    // 6 leave 74 for the caption.
    return contents.width() - b.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &b);
}

struct Layout {
    const char* name;
    // Returns a new dialog that belongs to the caller; the test hands it to a unique_ptr at once.
    std::function<ui::FixedDialog*()> make;
    int widthTwips; // the design width; Form2 may be wider where its SBU numbers need it
    int heightTwips;
    QStringList added; // the buttons beside OK, left to right
};

TEST_F(TableWindows, AddedButtonsStandBesideOkWithinTheDescribedDialog) {
    const Layout layouts[] = {
        {"Form2", [] { return new Form2; }, 9480, 3900, {"Command2"}},
        {"Form3", [this] { return new Form3(p); }, 7215, 4500, {"Command2", "Command3"}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        std::unique_ptr<ui::FixedDialog> d(l.make());
        // The expected sizes are in twips and have to be converted before they are compared with
        // the pixels of a widget.
        EXPECT_EQ(d->height(), ui::twips(l.heightTwips));
        if (QLatin1String(l.name) == QLatin1String("Form3")) {
            EXPECT_EQ(d->width(), ui::twips(l.widthTwips));
        } else {
            EXPECT_GE(d->width(), ui::twips(l.widthTwips));
        }
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
        // Whole-pixel rounding can put the two centres one pixel apart, hence the tolerance.
        EXPECT_NEAR(ok->geometry().center().x(), d->width() / 2, 1) << "OK stays centred";

        // Two buttons with the same letter would compete for one Alt key, so no letter may come
        // twice, that of OK included.
        QSet<QChar> mnemonics;
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            const QChar m = mnemonic(b->text());
            EXPECT_FALSE(m.isNull()) << b->objectName().toStdString();
            EXPECT_FALSE(mnemonics.contains(m)) << b->text().toStdString();
            mnemonics.insert(m);
        }

        // Holds the button checked last. Each added button has to begin to the right of it, so the
        // order of the list is also the order on screen.
        QWidget* left = ok;
        for (const QString& name : l.added) {
            SCOPED_TRACE(name.toStdString());
            auto* b = d->findChild<QPushButton*>(name);
            ASSERT_TRUE(b);
            EXPECT_FALSE(b->isDefault());
            EXPECT_EQ(b->geometry().top(), ok->geometry().top());
            EXPECT_EQ(b->height(), ok->height());
            EXPECT_GT(b->x(), left->geometry().right()) << "to the right, not over it";
            EXPECT_LE(b->geometry().right(), d->width() - ui::twips(240)) << "inside the margin";
            EXPECT_LE(captionWidth(*b), contentsWidth(*b)) << "the caption fits";
            // Only direct children are compared, because a widget's geometry is relative to its
            // parent: that of a deeper child would be measured from another origin.
            for (QWidget* other : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != b) {
                    EXPECT_FALSE(b->geometry().intersects(other->geometry()))
                        << other->objectName().toStdString();
                }
            }
            left = b;
        }

        // Tab runs from OK through the new buttons, left to right.
        ASSERT_TRUE(test::showActive(*d));
        // Asks for as many steps from OK as there are added buttons, one for Form2 and two for
        // Form3.
        EXPECT_EQ(test::tabChain(*d, ok, int(l.added.size())), l.added);
        d->done(0);
    }
}

// A table without rows can still be copied and gives its heading line, ended by LF.
TEST_F(TableWindows, CopyOfAnEmptyMenuTableIsItsHeadings) {
    Portfolio empty;
    QDV window(empty);
    menuItem(window, "ResTab")->trigger();
    QPointer<Form3> table = window.analysisCommands()->ui().modelessResults();
    ASSERT_TRUE(table);
    ASSERT_TRUE(test::showActive(*table));
    EXPECT_EQ(copyBothWays(*table).byButton,
              QByteArray("SBUs    Brands  Markets\tMarket Attractiveness Score\t"
                         "Competitive Position Score\tImportance Value\n"));
    table->okButton()->click();
}

} // namespace
} // namespace qdv::output
