// SPDX-License-Identifier: MIT
// Recovery copies across real processes: the program (recovery_helper) is
// killed with SIGKILL or quits after a changed step, and a new start offers
// and restores what it had; a copy whose program still runs is never
// offered; two programs at the same time keep two copies; a state folder
// that cannot be written is told once on standard error and once in a box.

#include "app/QDV.h"
#include "app/RecoveryCommands.h"
#include "app/RecoveryDialog.h"
#include "app/RecoveryScripts.h"
#include "files/DataFile.h"
#include "files/FileFixtures.h"
#include "files/RecoveryCopy.h"
#include "model/Portfolio.h"
#include "support/ScriptedDialogs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qdv::app {
namespace {

const QString Title = QStringLiteral("Unsaved analysis");

// One run of the program, started with the test's state folder.
class Program {
public:
    Program(const QString& company, const char* end, const QString& stateHome = QString()) {
        EXPECT_TRUE(m_dir.isValid());
        m_report = m_dir.filePath(QStringLiteral("report.json"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (!stateHome.isEmpty())
            env.insert(QStringLiteral("XDG_STATE_HOME"), stateHome);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(QUADRIVEL_RECOVERY_HELPER),
                        {company, m_report, QLatin1String(end)});
    }
    ~Program() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Until it has made its change and written the report.
    bool ready() {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000)) {
                ADD_FAILURE() << "the program did not get ready: "
                              << m_process.readAllStandardError().toStdString();
                return false;
            }
        }
        const QByteArray line = m_process.readLine();
        if (line != "ready\n") {
            ADD_FAILURE() << "the program said " << line.toStdString();
            return false;
        }
        if (!readReport())
            return false;
        const QJsonArray problems = m_reportData.value(QStringLiteral("problems")).toArray();
        for (const QJsonValue& p : problems)
            ADD_FAILURE() << "the program met a problem: " << p.toString().toStdString();
        return problems.isEmpty();
    }
    // The report again, as a program that quit wrote it at its end.
    bool readReport() {
        QFile file(m_report);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_reportData = QJsonDocument::fromJson(file.readAll()).object();
        return !m_reportData.isEmpty();
    }
    void kill() {
        m_process.kill(); // SIGKILL
        m_process.waitForFinished();
    }
    // The exit status of a program that ended by itself, -1 otherwise.
    int finished() {
        if (!m_process.waitForFinished(60000) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }
    QString standardError() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    // The record's data file, caption and file name right before it ended.
    QByteArray data() const {
        return QByteArray::fromBase64(
            m_reportData.value(QStringLiteral("data")).toString().toLatin1());
    }
    QString caption() const { return m_reportData.value(QStringLiteral("caption")).toString(); }
    QString filePath() const { return m_reportData.value(QStringLiteral("filePath")).toString(); }
    QStringList messages() const {
        QStringList all;
        for (const QJsonValue& m : m_reportData.value(QStringLiteral("messages")).toArray())
            all << m.toString();
        return all;
    }

private:
    QTemporaryDir m_dir;
    QString m_report;
    QProcess m_process;
    QJsonObject m_reportData;
};

QStringList copiesLeft() {
    return QDir(files::stateFolder())
        .entryList({QStringLiteral("*.recovery")}, QDir::Files | QDir::Hidden);
}

// The record a new start holds after restoring `program`'s analysis: the
// start values with the fields of its data file read over them.
Portfolio restoredFrom(const Program& program) {
    Portfolio p;
    p.CrLf = QStringLiteral("\r\n");
    p.OverlayCount = 0;
    p.resetPairsToStart();
    QBuffer buffer;
    buffer.setData(program.data());
    buffer.open(QIODevice::ReadOnly);
    EXPECT_TRUE(files::read(buffer, p).ok);
    p.FilePath = program.filePath();
    return p;
}

bool isQuestionFor(const test::ShownMessage& m, const char* company) {
    return m.style == 36 && m.title == Title &&
           m.prompt.startsWith(QStringLiteral("An analysis of ") + QLatin1String(company) +
                               QStringLiteral(" (2 SBUs), last changed on ")) &&
           m.prompt.endsWith(QStringLiteral(", was not saved.\r\nRestore it?"));
}

// What a restored analysis of the program holds, and what comes next: it
// was cut off in its MA step.
const QString MarketNext = QStringLiteral(
    "Market attractiveness not yet rated: Analysis - Reanalyze - Market Attractiveness");

// A new start answering `answers`, and the window of several copies with
// `chooser` where it comes.
struct NewStart {
    explicit NewStart(std::initializer_list<ui::Answer> answers,
                      RecoveryCommands::CopiesChooser chooser = {}) {
        for (ui::Answer a : answers)
            dialogs.answerMessage(a);
        started = test::startProgram(window, QString(), [&](RecoveryCommands& r) {
            if (chooser)
                r.setCopiesChooser(chooser);
        });
    }
    ~NewStart() { window.hide(); }

    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window{portfolio};
    bool started = false;
};

// What the program holds after the change, restored field by field.
void expectRestored(NewStart& start, const Program& program) {
    EXPECT_EQ(files::encode(start.portfolio).bytes, program.data());
    EXPECT_EQ(start.portfolio, restoredFrom(program));
    EXPECT_EQ(start.window.windowTitle(), program.caption());
    EXPECT_EQ(start.portfolio.CompanyDest, QStringLiteral("Killed Ltd"));
    EXPECT_EQ(start.window.windowTitle(),
              QStringLiteral("Quadrivel V 1.01 for Windows - [EXAMPLE.QDV]"));
    EXPECT_EQ(start.portfolio.FilePath, test::path("example.qdv"));
    // The change itself: the first MA criterion rated 5 and 1 (was 4 and 2).
    EXPECT_EQ(start.portfolio.MAValues(1, 1), Value::number(5));
    EXPECT_EQ(start.portfolio.MAValues(2, 1), Value::number(1));
}

TEST(RecoveryProcess, AKilledProgramsAnalysisIsOfferedAndRestoredWhole) {
    {
        Program program(QStringLiteral("Killed Ltd"), "wait");
        ASSERT_TRUE(program.ready());
        ASSERT_EQ(copiesLeft().size(), 1);
        program.kill();
        NewStart start({ui::Answer::Yes});
        ASSERT_TRUE(start.started);
        ASSERT_EQ(start.dialogs.messages().size(), 2);
        EXPECT_TRUE(isQuestionFor(start.dialogs.messages()[0], "Killed Ltd"))
            << start.dialogs.messages()[0].prompt.toStdString();
        EXPECT_EQ(start.dialogs.messages()[1].prompt, MarketNext);
        expectRestored(start, program);
    }
    EXPECT_EQ(copiesLeft().size(), 1) << "the restored analysis is still unsaved";
}

TEST(RecoveryProcess, AConfirmedQuitLeavesTheCopyForTheNextStart) {
    Program program(QStringLiteral("Killed Ltd"), "quit");
    ASSERT_TRUE(program.ready());
    EXPECT_EQ(program.finished(), 0) << program.standardError().toStdString();
    ASSERT_TRUE(program.readReport());
    EXPECT_EQ(program.messages().value(program.messages().size() - 1),
              QStringLiteral("Quit QDV?: Are you sure?"))
        << "Quit's own confirmation";
    NewStart start({ui::Answer::Yes});
    ASSERT_TRUE(start.started);
    ASSERT_EQ(start.dialogs.messages().size(), 2);
    EXPECT_TRUE(isQuestionFor(start.dialogs.messages()[0], "Killed Ltd"));
    EXPECT_EQ(start.dialogs.messages()[1].prompt, MarketNext);
    expectRestored(start, program);
}

TEST(RecoveryProcess, ACopyWhoseProgramStillRunsIsNeverOffered) {
    Program program(QStringLiteral("Running Ltd"), "wait");
    ASSERT_TRUE(program.ready());
    {
        NewStart start({});
        ASSERT_TRUE(start.started);
        EXPECT_TRUE(start.dialogs.messages().isEmpty());
    }
    EXPECT_EQ(copiesLeft().size(), 1);
    program.kill();
    NewStart start({ui::Answer::No});
    ASSERT_EQ(start.dialogs.messages().size(), 1);
    EXPECT_TRUE(isQuestionFor(start.dialogs.messages()[0], "Running Ltd"));
    EXPECT_EQ(copiesLeft(), QStringList());
}

TEST(RecoveryProcess, TwoProgramsChangingAtTheSameTimeKeepTwoCopies) {
    Program first(QStringLiteral("First Ltd"), "wait");
    Program second(QStringLiteral("Second Ltd"), "wait");
    ASSERT_TRUE(first.ready());
    ASSERT_TRUE(second.ready());
    const QStringList copies = copiesLeft();
    ASSERT_EQ(copies.size(), 2);
    first.kill();
    second.kill();

    // Newest first by the time of change each copy holds; the same time
    // (the two may change within one millisecond) in the order of the
    // copies' names.
    const QDir state(files::stateFolder());
    struct Copy {
        QDateTime changed;
        QString name;
        QString company;
    };
    QList<Copy> expected;
    for (const QString& name : copies) {
        QFile file(state.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const files::DecodedCopy copy = files::decodeCopy(file.readAll());
        ASSERT_TRUE(copy.ok) << copy.reason.toStdString();
        expected.append({copy.stamp.changed, name,
                         copy.data.contains("\"First Ltd\"") ? QStringLiteral("First Ltd")
                                                             : QStringLiteral("Second Ltd")});
    }
    std::sort(expected.begin(), expected.end(), [](const Copy& a, const Copy& b) {
        return a.changed != b.changed ? a.changed > b.changed : a.name < b.name;
    });

    QStringList offered;
    NewStart start({}, [&](const std::vector<RecoveryDialog::Entry>& entries) {
        for (const RecoveryDialog::Entry& e : entries)
            offered << e.company;
        return RecoveryDialog::Choice{1, {0}};
    });
    ASSERT_TRUE(start.started);
    EXPECT_EQ(offered, (QStringList{expected[0].company, expected[1].company}));
    const Program& older = expected[1].company == QLatin1String("First Ltd") ? first : second;
    EXPECT_EQ(files::encode(start.portfolio).bytes, older.data());
    EXPECT_EQ(start.portfolio.CompanyDest, expected[1].company);
    EXPECT_EQ(start.dialogs.messages().size(), 1) << "the line after the restore, no question";
    EXPECT_EQ(copiesLeft().size(), 1) << "the one discarded is gone";
}

TEST(RecoveryProcess, AStateFolderThatCannotBeWrittenIsToldOnceOnStandardError) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocked = dir.filePath(QStringLiteral("state"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Six stored steps, each a failed write.
    Program program(QStringLiteral("Killed Ltd"), "quit", blocked);
    ASSERT_TRUE(program.ready());
    EXPECT_EQ(program.finished(), 0);
    ASSERT_TRUE(program.readReport());
    const QStringList lines =
        program.standardError().split(u'\n').filter(QStringLiteral("recovery"));
    ASSERT_EQ(lines.size(), 1) << program.standardError().toStdString();
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("quadrivel: the recovery copy cannot be written: ")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(blocked)) << lines[0].toStdString();
    // Load Data's box, the one that says no copy is kept, and Quit's own.
    const QStringList boxes = program.messages();
    ASSERT_EQ(boxes.size(), 3) << boxes.join(u'|').toStdString();
    EXPECT_EQ(boxes[1], Title + QStringLiteral(": Unsaved work cannot be kept for recovery: ") +
                            QDir::toNativeSeparators(blocked) + QStringLiteral(" is not a folder"));
}

} // namespace
} // namespace qdv::app
