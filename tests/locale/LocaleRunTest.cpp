// SPDX-License-Identifier: MIT
// The worked example as a user runs it, in the locale the process was started
// in (ctest starts this program under C, de_DE.UTF-8 and fr_FR.UTF-8): every
// number it shows, prints and saves must be what the C locale gives, which is
// kept in fixtures/worked-example.txt.
//
// QUADRIVEL_TEST_LOCALE names the locale the process must be running in;
// QUADRIVEL_WRITE_TRANSCRIPT=<file> writes what was seen, to renew the fixture.

#include "app/QDV.h"
#include "app/WorkingFolder.h"
#include "files/FileFixtures.h"
#include "files/FileListWidgets.h"
#include "files/FileSelection.h"
#include "flow/AnalysisCommands.h"
#include "flow/QtAnalysisUi.h"
#include "output/Form3.h"
#include "output/Printout.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "weighting/Form1.h"
#include "weighting/Form12.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <langinfo.h>

namespace qdv {

using namespace app;
using namespace output;
using namespace weighting;

namespace {

using test::slide;
using test::typeRows;

QString testLocale() {
    return qEnvironmentVariable("QUADRIVEL_TEST_LOCALE");
}

// Any name other than C and POSIX is taken to have a decimal comma, as de_DE.UTF-8 and fr_FR.UTF-8
// do. A locale that uses a point, such as en_US.UTF-8, would not fit the test below.
bool commaLocale() {
    const QString name = testLocale();
    return !name.isEmpty() && name != QLatin1String("C") && name != QLatin1String("POSIX");
}

// Guards the other tests of this program: if the requested locale were not in force, they would
// run with a decimal point and pass without proving anything. The C library's radix character,
// Qt's system locale and an actual snprintf are looked at separately, since each could differ from
// the others.
TEST(LocaleRun, TheProcessRunsInTheLocaleItWasStartedIn) {
    const QString name = testLocale();
    if (name.isEmpty())
        GTEST_SKIP() << "QUADRIVEL_TEST_LOCALE is not set";
    // QApplication has set the C library's locale from the environment.
    const std::string radix = nl_langinfo(RADIXCHAR);
    const QChar qtPoint = QLocale::system().decimalPoint().front();
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    if (commaLocale()) {
        ASSERT_EQ(radix, ",") << name.toStdString()
                              << " is not in force: was it built (scripts/build-locales.sh) into "
                                 "the folder LOCPATH names ("
                              << qgetenv("LOCPATH").toStdString() << ")?";
        EXPECT_EQ(qtPoint, QLatin1Char(','));
        EXPECT_STREQ(printed, "2,5") << "the C library formats in the locale";
    } else {
        EXPECT_EQ(radix, ".");
        EXPECT_STREQ(printed, "2.5");
    }
}

// ------------------------------------------------------------ the transcript

class Transcript {
public:
    // The folder must be spelled as it appears in the texts, because add() replaces it literally.
    explicit Transcript(const QString& folder) : m_folder(folder) {}

    void add(const QString& what, const QString& text) {
        QString t = text;
        // The working folder can differ from run to run, so a fixed mark stands in for it and the
        // transcript stays comparable.
        t.replace(m_folder, QStringLiteral("<folder>"));
        // Line breaks become visible escapes, so that an entry takes up one line. The fixture is
        // split at newlines and compared line by line, and a raw break would shift the lines after
        // it.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"));
        t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
        m_lines << what + QStringLiteral(": ") + t;
    }

    // The numbers a dialog shows, by name: the texts of its labels and boxes
    // made of digits and separators (captions, which hold letters, are left
    // to the tests of their dialogs).
    void numbersOf(QDialog& d) {
        // A QMap sorts by key, so the lines come out by object name and not in the order in which
        // the children were created. Widgets that share a name would overwrite one another.
        QMap<QString, QString> texts;
        for (QLabel* l : d.findChildren<QLabel*>())
            texts.insert(l->objectName(), l->text());
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
            texts.insert(e->objectName(), e->text());
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            // Needs at least one digit and no letter: "0.35" and "0,35" are both taken, so a wrong
            // separator shows up in the comparison, while "C1" is left out.
            if (std::any_of(it->cbegin(), it->cend(), [](QChar c) { return c.isDigit(); }) &&
                std::none_of(it->cbegin(), it->cend(), [](QChar c) { return c.isLetter(); }))
                add(d.objectName() + QLatin1Char('.') + it.key(), *it);
        }
    }

    // Adds what has come up since the previous call, messages first and then inputs, whatever
    // order they appeared in. The place of a box in the transcript therefore depends on when this
    // is called, which the test does after its commands.
    void boxes(const test::ScriptedDialogs& dialogs) {
        for (qsizetype k = m_messagesSeen; k < dialogs.messages().size(); ++k) {
            const test::ShownMessage& m = dialogs.messages()[k];
            add(QStringLiteral("message %1 \"%2\"").arg(m.style).arg(m.title), m.prompt);
        }
        m_messagesSeen = dialogs.messages().size();
        for (qsizetype k = m_inputsSeen; k < dialogs.inputs().size(); ++k) {
            const test::ShownInput& i = dialogs.inputs()[k];
            add(QStringLiteral("input \"%1\" default").arg(i.title), i.defaultText);
        }
        m_inputsSeen = dialogs.inputs().size();
        // Writes the running total and not the increase: one beep and later two more give "beeps:
        // 1" and then "beeps: 3". Nothing is written while the total stays the same.
        if (dialogs.beeps() != m_beeps)
            add(QStringLiteral("beeps"), QString::number(dialogs.beeps()));
        m_beeps = dialogs.beeps();
    }

    const QStringList& lines() const { return m_lines; }

private:
    QString m_folder;
    QStringList m_lines;
    // These two counters mark how far the lists of the dialogs have been copied, so nothing is
    // entered twice.
    qsizetype m_messagesSeen = 0;
    qsizetype m_inputsSeen = 0;
    int m_beeps = 0;
};

// ------------------------------------------------------------ the user

template <typename T> T* child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    // A missing child is recorded as a failure without ending the test, and the caller then
    // receives null.
    EXPECT_TRUE(c) << name.toStdString();
    return c;
}

// Keys go to the focused widget, as they would from a real keyboard; the fallback serves when no
// widget has the focus.
QWidget* focusOr(QWidget& fallback) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &fallback;
}

QAction* menuItem(QDV& window, const char* name) {
    auto* action = window.findChild<QAction*>(QLatin1String(name));
    EXPECT_TRUE(action) << name;
    return action;
}

// Types the name where the focus is (the name box) and presses Return.
void typeAndOk(QDialog& d, const QString& text) {
    QTest::keyClicks(focusOr(d), text);
    // The focus is looked up again, so Return goes to whichever widget has it after the typing.
    QTest::keyClick(focusOr(d), Qt::Key_Return);
}

// A criteria group of two criteria weighted by one pairwise judgement for
// the first; the count is typed with a decimal point.
void pairwiseGroup(test::ModalDriver& script, Transcript& seen, const QStringList& labels,
                   const std::array<std::array<int, 2>, 2>& ratings, int judgement) {
    // The steps are only queued here and run later, when the menu command brings the dialogs up.
    // That is why labels, column and judgement are captured by value, while seen is captured by
    // reference and must outlive the script.
    script.expect("Form9", [&seen](QDialog& d) {
        auto* box = child<QLineEdit>(d, QStringLiteral("Text1"));
        box->setFocus();
        // Selects the present text, so that the typing replaces it instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("1.6")); // rounds to 2
        seen.numbersOf(d);
        test::click(d, "Command1");
    });
    script.expect("Form4", [labels](QDialog& d) {
        typeRows(d, labels);
        test::click(d, "Command1");
    });
    // One dialog per criterion, with one value for each of the two SBUs: {{4, 2}, {4, 4}} gives
    // the SBUs 4 and 2 on the first criterion and 4 and 4 on the second.
    for (const std::array<int, 2>& column : ratings) {
        script.expect("Form6", [&seen, column](QDialog& d) {
            slide(d, 0, column[0]);
            slide(d, 1, column[1]);
            seen.numbersOf(d);
            test::click(d, "Command2");
        });
    }
    // Command1 picks the pairwise comparison, so Form1 has to follow; the direct run further down
    // presses Command2 and gets Form12.
    script.expect("Form11", [](QDialog& d) { test::click(d, "Command1"); });
    script.expect("Form1", [&seen, judgement](QDialog& d) {
        auto& f = static_cast<Form1&>(d);
        // Two criteria make a single pair, so the first slider is the one to set.
        slide(d, 0, judgement);
        QTest::keyClick(f.slider(0), Qt::Key_Return); // runs the calculation
        // Read after the calculation and before the dialog is closed, so the transcript holds the
        // computed numbers.
        seen.numbersOf(d);
        test::click(d, "Command3");
    });
    script.expect("Form2", [&seen](QDialog& d) {
        seen.numbersOf(d);
        test::click(d, "Command1");
    });
}

void results(test::ModalDriver& script, Transcript& seen) {
    script.expect("Form3", [&seen](QDialog& d) {
        seen.numbersOf(d);
        test::click(d, "Command1");
    });
}

void saveAs(test::ModalDriver& script, const QString& name) {
    script.expect("Form5", [name](QDialog& d) { typeAndOk(d, name); });
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields a text of its own, which makes the byte comparison fail
    // with a readable reason.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

QStringList fixtureLines() {
    QFile file(QStringLiteral(QUADRIVEL_LOCALE_FIXTURES "/worked-example.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no fixture>")};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void runScript(test::ModalDriver& script, QDV& window, const char* item) {
    // The driver has to be armed before the trigger, because the modal dialogs run inside
    // trigger() and it returns after they have closed. Whether the script was played to its end
    // can be checked only then.
    script.arm();
    menuItem(window, item)->trigger();
    EXPECT_TRUE(script.done()) << item << ": " << script.seen().join(", ").toStdString();
    EXPECT_TRUE(script.failures().isEmpty())
        << item << ": " << script.failures().join(", ").toStdString();
}

TEST(LocaleRun, WorkedExampleShowsPrintsAndSavesWhatTheCLocaleGives) {
    test::WorkingFolder folder;
    ASSERT_TRUE(folder.ok());
    // The cleaned form of the path serves both the transcript's replacement and the paths of the
    // saved files.
    const QString root = files::cleanFolder(folder.path());
    Transcript seen(root);

    Portfolio p;
    QDV window(p);
    {
        // Loading the window brings up Form8, so a driver must be waiting to close it. Its own
        // block ends it before the next driver is made.
        test::ModalDriver about;
        about.expect("Form8", [](QDialog& d) { test::click(d, "Befehl1"); });
        about.arm();
        window.load();
        EXPECT_TRUE(about.done());
    }
    test::ScriptedDialogs boxes;

    // The new analysis; 10.5 SBUs is more than ten and asked again, 1.6 is 2.
    boxes.answerInput(QStringLiteral("Example Ltd"));
    boxes.answerInput(QStringLiteral("10.5"));
    boxes.answerInput(QStringLiteral("1.6"));
    {
        test::ModalDriver script;
        script.expect("SBUs", [](QDialog& d) {
            typeRows(d, {QStringLiteral("North"), QStringLiteral("South")});
            test::click(d, "Befehl1");
        });
        // The judgement of 3 favours the first criterion, so this group ends up with unequal
        // weights.
        pairwiseGroup(script, seen, {QStringLiteral("Growth"), QStringLiteral("Size")},
                      {{{4, 2}, {4, 4}}}, 3);
        // A judgement of 1 rates the two criteria alike, which means half the weight each. The
        // direct weights of 50 and 50 further down depend on this to arrive at the same file.
        pairwiseGroup(script, seen, {QStringLiteral("Share"), QStringLiteral("Quality")},
                      {{{2, 4}, {4, 4}}}, 1);
        script.expect("Form10", [&seen](QDialog& d) {
            slide(d, 0, 80);
            slide(d, 1, 40);
            seen.numbersOf(d);
            test::click(d, "Command2");
        });
        results(script, seen);
        runScript(script, window, "NewAnalysis");
    }
    seen.boxes(boxes);
    // Stops the test here if the analysis was not completed, since the saving, plotting and
    // printing below all build on it.
    ASSERT_EQ(p.IVDone, 1);

    {
        test::ModalDriver script;
        saveAs(script, QStringLiteral("example.qdv"));
        runScript(script, window, "SavePortf");
    }
    seen.boxes(boxes);
    // Compares bytes, so a decimal comma or any other difference in the saved file is noticed.
    EXPECT_EQ(contents(root + QStringLiteral("/example.qdv")), test::bytes("example.qdv"));

    // The results table of the menu, the plot's axis values and the printout.
    menuItem(window, "ResTab")->trigger();
    // If there is no results table its lines are missing from the transcript, and the comparison
    // with the fixture reports it.
    if (Form3* table = window.analysisCommands()->ui().modelessResults()) {
        seen.numbersOf(*table);
        table->hide();
    }
    // Queued before the trigger, because the question comes up while the command is running.
    boxes.answerMessage(ui::Answer::No); // no overlay
    menuItem(window, "OldAnalysis")->trigger();
    seen.boxes(boxes);
    for (const char* name : {"Bezeichnung3", "Bezeichnung4", "Bezeichnung5", "Bezeichnung6"})
        seen.add(QStringLiteral("QDV.") + QLatin1String(name),
                 child<QLabel>(window, QLatin1String(name))->text());
    // Records the printed document in memory, so its lines can be compared without a printer.
    RecordingPrintTarget printout;
    EXPECT_TRUE(printData(p, printout));
    for (const QString& line : printout.document())
        seen.add(QStringLiteral("printout"), line);

    // The competitive position again, weighted directly half and half: the
    // file it saves is the example's again.
    {
        test::ModalDriver script;
        // Form9, Form4 and the two Form6 dialogs are confirmed as they open, so count, labels and
        // ratings stay as they were and just the way of weighting changes.
        script.expect("Form9", [](QDialog& d) { test::click(d, "Command1"); });
        script.expect("Form4", [](QDialog& d) { test::click(d, "Command1"); });
        for (int k = 0; k < 2; ++k)
            script.expect("Form6", [](QDialog& d) { test::click(d, "Command2"); });
        script.expect("Form11", [](QDialog& d) { test::click(d, "Command2"); });
        script.expect("Form12", [&seen](QDialog& d) {
            QScrollBar* rows[] = {child<QScrollBar>(d, QStringLiteral("HScroll1_0")),
                                  child<QScrollBar>(d, QStringLiteral("HScroll1_1"))};
            // Both bars are sent to their start before the first reading, so it does not depend on
            // the weights the dialog opened with.
            for (QScrollBar* s : rows) {
                s->setFocus();
                QTest::keyClick(s, Qt::Key_Home);
            }
            seen.numbersOf(d);
            for (QScrollBar* s : rows) {
                s->setFocus();
                // Raises the bar by key presses as a user would, up to 50, which stands for a
                // weight of 0.50.
                while (s->value() < 50)
                    QTest::keyClick(s, Qt::Key_Right);
            }
            seen.numbersOf(d);
            test::click(d, "Command2");
        });
        script.expect("Form2", [&seen](QDialog& d) {
            seen.numbersOf(d);
            test::click(d, "Command1");
        });
        results(script, seen);
        runScript(script, window, "CP");
    }
    seen.boxes(boxes);
    {
        test::ModalDriver script;
        saveAs(script, QStringLiteral("direct.qdv"));
        runScript(script, window, "SavePortf");
    }
    seen.boxes(boxes);
    // The same expected file as for the first save: equal weights must be stored alike whether
    // they were judged in pairs or entered directly.
    EXPECT_EQ(contents(root + QStringLiteral("/direct.qdv")), test::bytes("example.qdv"));

    // Loaded back, over a record that has forgotten it.
    p.SbuCount = 0;
    {
        test::ModalDriver script;
        script.expect("Form5", [](QDialog& d) {
            test::clickEntry(child<files::FileListBox>(d, QStringLiteral("Datei1")),
                             QStringLiteral("direct.qdv"), true);
        });
        runScript(script, window, "LoadPortf");
    }
    seen.boxes(boxes);
    EXPECT_EQ(p.SbuCount, 2);
    EXPECT_EQ(boxes.unexpected(), 0);

    // Written before the comparison, so the fixture can be renewed from a run whose transcript no
    // longer matches it.
    if (const QString out = qEnvironmentVariable("QUADRIVEL_WRITE_TRANSCRIPT"); !out.isEmpty()) {
        QFile file(out);
        if (file.open(QIODevice::WriteOnly))
            file.write((seen.lines().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    const QStringList expected = fixtureLines();
    // Runs to the end of the longer list, so missing lines and surplus lines are both reported,
    // with "<nothing>" on the side that has run out.
    for (qsizetype k = 0; k < std::max(expected.size(), seen.lines().size()); ++k) {
        EXPECT_EQ(k < seen.lines().size() ? seen.lines()[k].toStdString() : "<nothing>",
                  k < expected.size() ? expected[k].toStdString() : "<nothing>")
            << "line " << k + 1 << " of the transcript";
    }
}

TEST(LocaleRun, AWeightTypedOnASliderReadsThePointInEveryLocale) {
    test::ScriptedDialogs boxes;
    Form12 d;
    // Five rows are passed but the final 2 says how many are in use, so the test types on sliders
    // 0 and 1.
    d.setRows({"A", "B", "Label4", "Label4", "Label4"}, {0, 0, 0, 0, 0}, 2);
    // The dialog must be shown and active for setFocus and the simulated typing to act as they do
    // for a user.
    ASSERT_TRUE(test::showActive(d));
    d.slider(0)->setFocus();
    QTest::keyClicks(d.slider(0), QStringLiteral("0.35"));
    QTest::keyClick(d.slider(0), Qt::Key_Return);
    // The slider counts in hundredths: 0.35 becomes position 35, and the display turns it back
    // into 0.35.
    EXPECT_EQ(d.slider(0)->value(), 35);
    EXPECT_EQ(d.display(0)->text(), QStringLiteral("0.35"));
    // A comma is no decimal point here, whatever the locale says: it ends
    // the number 0 (0.00), and the 5 after it is a number of its own.
    d.slider(1)->setFocus();
    QTest::keyClicks(d.slider(1), QStringLiteral("0,5"));
    QTest::keyClick(d.slider(1), Qt::Key_Return);
    // The last number typed is the one that stays: the slider ends at 5 and not at 50, which is
    // where 0,5 would put it if read as one half.
    EXPECT_EQ(d.slider(1)->value(), 5);
    EXPECT_EQ(boxes.beeps(), 0);
    d.done(0);
}

} // namespace
} // namespace qdv
