// SPDX-License-Identifier: MIT
// quadrivel --export-plot OUT FILE.qdv and quadrivel --report OUT FILE.qdv,
// run as a script runs them: the real program, with and without a display
// in its environment, never a window, its exit status and what it says on
// standard error, and the target whole or as it was.

#include "files/DataFileReading.h"
#include "model/Portfolio.h"
#include "support/FailingSaveFile.h"
#include "support/ReportReading.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qdv::app {
namespace {

// Runs the built executable as a child process and judges it from outside by its exit status, its
// output and the files it leaves in a temporary folder. Tests go through run(), which sets up the
// environment, waits for the end and hands back a ProgramRun; contents() then reads a target back
// as raw bytes. Status 0 goes with a written file, 1 with a data file or target that fails, and 2
// with an unusable command line. Each test has its own QTemporaryDir, so none depends on what
// another left behind.
const QString Program = QStringLiteral(QUADRIVEL_PROGRAM);
const QString Example = QStringLiteral(QUADRIVEL_FIXTURES "/example.qdv");

struct ProgramRun {
    bool finished = false;
    // Stays -1 after a timeout or a crash, so such a run cannot match an expected 0, 1 or 2.
    int status = -1;
    QString out;
    QStringList said; // the program's own lines on standard error
};

enum class Display { None, Offscreen, Unreachable };

// The program run to its end; a window it opened would keep it from ending.
ProgramRun run(const QStringList& arguments, Display display = Display::None) {
    // The child keeps the rest of the caller's environment, but the three variables that choose a
    // display go first. Otherwise the desktop session running the tests would leak into the None
    // case.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    if (display == Display::Offscreen)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (display == Display::Unreachable) {
        // A display named, and the platform chosen that draws without one.
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(Program, arguments);
    ProgramRun r;
    // False after 60 seconds, and also when the program could not be started; either way the
    // caller sees finished == false.
    r.finished = process.waitForFinished(60000);
    if (!r.finished) {
        process.kill();
        // Waits for the killed child to be gone before the QProcess is destroyed at the return.
        process.waitForFinished();
        return r;
    }
    // An exit code means something only after a normal exit.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Qt may warn of its own (a missing XDG_RUNTIME_DIR); the program's
    // lines are those it names itself on.
    for (const QString& line :
         QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("quadrivel: ")) || line.startsWith("Usage: "))
            r.said << line;
    return r;
}

// A file that is missing or cannot be opened reads as empty, so a comparison with expected bytes
// fails without a separate check.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three displays times five targets make 15 runs. The content checks after the loops read the
// files of the last pass, Display::Unreachable.
TEST(CommandLineOutput, WritesEveryKindWithoutAWindowWithOrWithoutADisplay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* option;
        const char* name;
        // The first bytes tell the format whatever the file is called. The value is built from a C
        // string, so a signature with a zero byte in it would be cut short there.
        QByteArray begins;
    };
    const Case kinds[] = {
        {"--export-plot", "chart.png", QByteArray("\x89PNG\r\n\x1a\n")},
        {"--export-plot", "chart.svg", QByteArray("<?xml")},
        {"--export-plot", "chart.PDF", QByteArray("%PDF-")},
        {"--report", "report.pdf", QByteArray("%PDF-")},
        {"--report", "report.odt", QByteArray("PK\x03\x04")},
    };
    for (Display display : {Display::None, Display::Offscreen, Display::Unreachable}) {
        for (const Case& c : kinds) {
            SCOPED_TRACE(testing::Message() << c.name << ", display " << int(display));
            const QString target = dir.filePath(QLatin1String(c.name));
            // The passes reuse the same names; without this, a file from the pass before would
            // satisfy the check on a run that wrote nothing.
            QFile::remove(target);
            const ProgramRun r = run({QLatin1String(c.option), target, Example}, display);
            ASSERT_TRUE(r.finished) << "the program waits: a window or the About box";
            EXPECT_EQ(r.status, 0) << r.said.join('\n').toStdString();
            EXPECT_TRUE(r.said.isEmpty()) << r.said.join('\n').toStdString();
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_TRUE(contents(target).startsWith(c.begins));
        }
    }
    // The chart of the file as Export Plot writes it: 800 x 500 at ratio 2.
    const QImage png(dir.filePath(QStringLiteral("chart.png")));
    EXPECT_EQ(png.size(), QSize(1600, 1000));
    // The words come from example.qdv, so this shows that the data reached the report and not
    // merely that a PDF was made. The data file is named without its folder.
    const QString text = test::pdfText(dir.filePath(QStringLiteral("report.pdf")));
    for (const char* part :
         {"Example Ltd", "Data file: example.qdv", "North", "South", "Invest to grow", "Page 1 of"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
    const QString odt = test::odtText(test::odtContent(dir.filePath(QStringLiteral("report.odt"))));
    EXPECT_TRUE(odt.startsWith(QStringLiteral("Example Ltd\n"))) << odt.left(60).toStdString();
}

TEST(CommandLineOutput, AFileLoadDataRefusesSaysWhyAndWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString damaged = QStringLiteral(QUADRIVEL_FIXTURES "/cut_off.qdv");
    Portfolio p;
    // The damaged file is read here as well, to learn the reason the program has to print. The
    // test thus follows the reader's wording and holds no copy of it.
    const files::DataFileRead read = files::readDataFile(damaged, p);
    ASSERT_FALSE(read.ok);
    const QString nothing = QStringLiteral(QUADRIVEL_FIXTURES "/nothing_entered.qdv");
    struct Case {
        const char* name;
        QString file;
        QString said;
    };
    const Case cases[] = {
        {"a file cut off", damaged,
         QStringLiteral("quadrivel: Error reading data! ") + read.reason},
        {"no such file", dir.filePath(QStringLiteral("none.qdv")),
         QStringLiteral("quadrivel: Error reading data! ")},
        {"a file without SBUs", nothing, QStringLiteral("quadrivel: Data not yet loaded/entered.")},
    };
    for (const Case& c : cases) {
        for (const char* option : {"--export-plot", "--report"}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << option);
            // A .pdf target suits both options, so a failure can come only from the data file and
            // not from the kind of target.
            const QString target = dir.filePath(QStringLiteral("out.pdf"));
            const ProgramRun r = run({QLatin1String(option), target, c.file});
            ASSERT_TRUE(r.finished);
            EXPECT_EQ(r.status, 1);
            ASSERT_EQ(r.said.size(), 1) << r.said.join('\n').toStdString();
            EXPECT_TRUE(r.said[0].startsWith(c.said)) << r.said[0].toStdString();
            // For the missing file only the prefix is known, so this asks that a reason follows
            // it. The prefix has 31 characters; the message on a file without SBUs has 39 and
            // passes too.
            EXPECT_GT(r.said[0].size(), QStringLiteral("quadrivel: Error reading data! ").size());
            EXPECT_FALSE(QFile::exists(target));
        }
    }
    // Load Data's warning on a file without the mark, and the file is read.
    const QString chart = dir.filePath(QStringLiteral("unmarked.png"));
    const ProgramRun r = run({QStringLiteral("--export-plot"), chart,
                              QStringLiteral(QUADRIVEL_FIXTURES "/unmarked.qdv")});
    // A warning alone does not change the status: one line on standard error goes with 0 and a
    // written chart.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.said, QStringList{QStringLiteral(
                          "quadrivel: No QDV V1.0 Win file ! Continue loading ...")});
    EXPECT_FALSE(QImage(chart).isNull());
}

TEST(CommandLineOutput, ATargetThatCannotBeWrittenStaysAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No folder to write into: the reason every save gives.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/chart.png"));
    ProgramRun r = run({QStringLiteral("--export-plot"), nowhere, Example});
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.said.size(), 1);
    EXPECT_EQ(r.said[0],
              QStringLiteral("quadrivel: Error writing the file! The folder does not "
                             "exist: ") +
                  QDir::toNativeSeparators(dir.filePath(QStringLiteral("no/such/folder"))));

    // A disk that takes only a little of it: the old target byte for byte,
    // and nothing beside it.
    for (const char* name : {"chart.png", "chart.svg", "report.pdf", "report.odt"}) {
        SCOPED_TRACE(name);
        const QString target = dir.filePath(QLatin1String(name));
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the old file");
        }
        {
            // The limit is set after the old file is written, and its block ends before the
            // results are compared. Every output must be larger than 2000: one that fitted would
            // be written, end with status 0 and fail the test.
            test::FileSizeLimit limit(2000);
            ASSERT_TRUE(limit.ok());
            const QString option = QLatin1String(name).startsWith(QLatin1String("report"))
                                       ? QStringLiteral("--report")
                                       : QStringLiteral("--export-plot");
            r = run({option, target, Example});
        }
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(r.said.size(), 1);
        EXPECT_EQ(r.said[0],
                  QStringLiteral("quadrivel: Error writing the file! The file could not be "
                                 "written (File too large): ") +
                      QDir::toNativeSeparators(target) +
                      QStringLiteral(" The old file is left as it was."));
        EXPECT_EQ(contents(target), QByteArray("the old file"));
    }
    // Hidden entries are listed too, so a temporary file with a leading dot would be noticed.
    // Sorting makes the result independent of the order the folder gives.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"chart.png", "chart.svg", "report.odt", "report.pdf"}));
}

TEST(CommandLineOutput, AnUnknownKindOrAMissingArgumentGivesTheUsage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bmp = dir.filePath(QStringLiteral("chart.bmp"));
    const QString doc = dir.filePath(QStringLiteral("report.docx"));
    struct Case {
        const char* name;
        QStringList arguments;
        // The exact first line, or empty where only the status and the usage line are checked.
        QString said;
    };
    const Case cases[] = {
        {"a picture of no kind written",
         {"--export-plot", bmp, Example},
         QStringLiteral("quadrivel: ") + QDir::toNativeSeparators(bmp) +
             QStringLiteral(": only PNG, SVG and PDF files can be written.")},
        {"a report of no kind written",
         {"--report", doc, Example},
         QStringLiteral("quadrivel: ") + QDir::toNativeSeparators(doc) +
             QStringLiteral(": only PDF and ODT files can be written.")},
        {"a name without extension", {"--report", dir.filePath("report"), Example}, QString()},
        {"no data file", {"--report", dir.filePath("r.pdf")}, QString()},
        {"no target", {"--export-plot"}, QString()},
        {"two data files", {"--report", dir.filePath("r.pdf"), Example, Example}, QString()},
        {"both at once",
         {"--report", dir.filePath("r.pdf"), "--export-plot", dir.filePath("c.png"), Example},
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = run(c.arguments);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.status, 2);
        // The reason comes first and the usage second; the assertion also guards the two index
        // reads below.
        ASSERT_EQ(r.said.size(), 2) << r.said.join('\n').toStdString();
        if (!c.said.isEmpty()) {
            EXPECT_EQ(r.said[0], c.said);
        }
        EXPECT_TRUE(r.said[1].startsWith(QStringLiteral("Usage: quadrivel ")));
        EXPECT_TRUE(r.said[1].contains(QStringLiteral("--report OUT FILE.qdv")));
    }
    // One look after the loop covers all the cases, since they share the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "nothing written";
}

} // namespace
} // namespace qdv::app
