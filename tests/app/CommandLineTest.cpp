// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <QDir>

#include <gtest/gtest.h>

namespace qdv {

using namespace app;

namespace {

// Hands argument lists to the command-line parser within the test process and compares the Request
// it returns, mostly from tables of named cases. This helper puts a program name in front, because
// the parser expects a full argument list, and inWorkingFolder() builds the absolute path that a
// relative name should become. The tables hold one rule throughout: the error text is filled
// exactly when the action is UsageError. Only the text of paths is compared, so the data files
// named need not exist.
Request parse(QStringList arguments) {
    arguments.prepend(QStringLiteral("quadrivel"));
    // Qualified on purpose: a plain parse() would find this helper and call itself.
    return app::parse(arguments);
}

// Joins the parts without cleaning them, so a case has to pass the cleaned name: for
// ./sub/../b.QDV it passes b.QDV.
QString inWorkingFolder(const QString& name) {
    return QDir::toNativeSeparators(QDir::currentPath() + u'/' + name);
}

TEST(CommandLine, ReadsTheRequest) {
    struct Case {
        const char* name;
        QStringList arguments;
        Action action;
        QString file;
    };
    // Built from the root folder so that it is absolute on every platform; on Unix it is
    // /data/x.qdv. It has to come back unchanged.
    const QString absolute = QDir::toNativeSeparators(QDir::rootPath() + "data/x.qdv");
    // In the row with Qt's options, "offscreen" must be taken as the value of -platform. Counted
    // as a file, it would make two with a.qdv and turn the row into a UsageError. Help wins over a
    // file and over --version, but an unknown option wins over help.
    const Case cases[] = {
        {"nothing", {}, Action::Run, QString()},
        {"a file as the file manager passes it", {absolute}, Action::Run, absolute},
        {"a relative file is taken from the working folder",
         {QStringLiteral("a.qdv")},
         Action::Run,
         inWorkingFolder(QStringLiteral("a.qdv"))},
        {"the path is cleaned",
         {QStringLiteral("./sub/../b.QDV")},
         Action::Run,
         inWorkingFolder(QStringLiteral("b.QDV"))},
        {"any name: the load reports what it cannot read",
         {QStringLiteral("notes.txt")},
         Action::Run,
         inWorkingFolder(QStringLiteral("notes.txt"))},
        {"after --, a name that looks like an option",
         {QStringLiteral("--"), QStringLiteral("-odd.qdv")},
         Action::Run,
         inWorkingFolder(QStringLiteral("-odd.qdv"))},
        {"--help", {QStringLiteral("--help")}, Action::ShowHelp, QString()},
        {"-h", {QStringLiteral("-h")}, Action::ShowHelp, QString()},
        {"--version", {QStringLiteral("--version")}, Action::ShowVersion, QString()},
        {"-v", {QStringLiteral("-v")}, Action::ShowVersion, QString()},
        {"help wins over a file",
         {QStringLiteral("a.qdv"), QStringLiteral("--help")},
         Action::ShowHelp,
         QString()},
        {"help wins over version",
         {QStringLiteral("--version"), QStringLiteral("--help")},
         Action::ShowHelp,
         QString()},
        {"Qt's own options and their values are left to Qt",
         {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse"),
          QStringLiteral("-style=fusion"), QStringLiteral("a.qdv")},
         Action::Run,
         inWorkingFolder(QStringLiteral("a.qdv"))},
        {"an unknown option", {QStringLiteral("--colour")}, Action::UsageError, QString()},
        {"an unknown short option", {QStringLiteral("-x")}, Action::UsageError, QString()},
        {"an unknown option beside help",
         {QStringLiteral("--help"), QStringLiteral("--colour")},
         Action::UsageError,
         QString()},
        {"a value given to an option that takes none",
         {QStringLiteral("--version=2")},
         Action::UsageError,
         QString()},
        {"two files",
         {QStringLiteral("a.qdv"), QStringLiteral("b.qdv")},
         Action::UsageError,
         QString()},
        {"an empty file name", {QString()}, Action::UsageError, QString()},
    };
    for (const Case& c : cases) {
        const Request request = parse(c.arguments);
        EXPECT_EQ(request.action, c.action) << c.name;
        // Rows that show help, show the version or fail expect an empty file, even where a.qdv was
        // given.
        EXPECT_EQ(request.file, c.file) << c.name;
        // Only an unusable command line says what is wrong, on one line.
        EXPECT_EQ(request.error.isEmpty(), c.action != Action::UsageError) << c.name;
        EXPECT_FALSE(request.error.contains(u'\n')) << c.name;
    }
}

// --compare takes no value of its own: it turns every file name on the line into an entry of the
// list, wherever it stands.
TEST(CommandLine, CompareTakesItsFilesInTheOrderGiven) {
    struct Case {
        const char* name;
        QStringList arguments;
        Action action;
        QStringList compare;
    };
    const QString absolute = QDir::toNativeSeparators(QDir::rootPath() + "data/x.qdv");
    // The second row gives 2024 before 2023, so a parser that sorted the names would fail. It also
    // mixes an absolute path with one to be cleaned.
    const Case cases[] = {
        {"one file", {"--compare", "a.qdv"}, Action::Run, {inWorkingFolder("a.qdv")}},
        {"several, in their order",
         {"--compare", "2024.qdv", absolute, "./sub/../2023.qdv"},
         Action::Run,
         {inWorkingFolder("2024.qdv"), absolute, inWorkingFolder("2023.qdv")}},
        {"the option after the files",
         {"a.qdv", "b.qdv", "--compare"},
         Action::Run,
         {inWorkingFolder("a.qdv"), inWorkingFolder("b.qdv")}},
        {"no file", {"--compare"}, Action::UsageError, {}},
        {"an empty file name", {"--compare", "a.qdv", ""}, Action::UsageError, {}},
        {"help wins", {"--compare", "a.qdv", "--help"}, Action::ShowHelp, {}},
    };
    for (const Case& c : cases) {
        const Request request = parse(c.arguments);
        EXPECT_EQ(request.action, c.action) << c.name;
        // Comparing whole lists checks the number of files and their order at once.
        EXPECT_EQ(request.compare, c.compare) << c.name;
        // The files go to the compare window, none is loaded.
        EXPECT_TRUE(request.file.isEmpty()) << c.name;
        EXPECT_EQ(request.error.isEmpty(), c.action != Action::UsageError) << c.name;
    }
    EXPECT_EQ(parse({"--compare"}).error,
              QStringLiteral("--compare needs one or more data files."));
    // Without the option, files are loaded as before: one at most.
    EXPECT_TRUE(parse({"a.qdv"}).compare.isEmpty());
}

TEST(CommandLine, UnknownOptionIsNamed) {
    // The option is named without its dashes: --colour is reported as 'colour'.
    EXPECT_EQ(parse({QStringLiteral("--colour")}).error,
              QStringLiteral("Unknown option 'colour'."));
}

TEST(CommandLine, TextsCarryTheUsageLineAndTheVersion) {
    // Written out in full, so a new option has to be added here as well as in the program.
    const QString usage =
        QStringLiteral("Usage: quadrivel [--help | --version] [FILE.qdv | --compare FILE.qdv... | "
                       "--export-plot OUT FILE.qdv | --report OUT FILE.qdv]");
    EXPECT_EQ(usageLine(), usage);
    // The version comes from the build's macro, so a new release needs no change here.
    EXPECT_EQ(versionText(), QStringLiteral("quadrivel ") + QStringLiteral(QUADRIVEL_VERSION));
    const QStringList help = helpText().split(u'\n');
    // Stops the test before help[1] is read from a text of a single line.
    ASSERT_GE(help.size(), 2);
    EXPECT_EQ(help[0], usage);
    EXPECT_TRUE(
        help[1].startsWith(QStringLiteral("Quadrivel ") + QStringLiteral(QUADRIVEL_VERSION)))
        << help[1].toStdString();
    EXPECT_TRUE(helpText().contains(QStringLiteral("--help")));
    EXPECT_TRUE(helpText().contains(QStringLiteral("--version")));
    EXPECT_TRUE(helpText().contains(QStringLiteral("--compare FILE.qdv...")));
    EXPECT_TRUE(helpText().endsWith(u'\n'));
    // Scripts see this number as the exit status, so it is fixed here as a plain 2.
    EXPECT_EQ(UsageErrorStatus, 2);
}

TEST(CommandLine, ExportPlotAndReportNameTheirTargetAndOneDataFile) {
    struct Case {
        const char* name;
        QStringList arguments;
        Action action;
        // Compared only in rows that expect Action::Write; Output::Plot in the other rows just
        // fills the column.
        Output output;
        QString target;
    };
    // The allowed extensions depend on the option: .odt is refused for a chart and .png for a
    // report, while .pdf suits both. The row with --report=./x/../r.pdf covers the form with an
    // equals sign and the cleaning of the target, which ends as r.pdf in the working folder.
    const Case cases[] = {
        {"a chart",
         {"--export-plot", "c.png", "a.qdv"},
         Action::Write,
         Output::Plot,
         inWorkingFolder("c.png")},
        {"any case of the extension",
         {"--export-plot", "c.SVG", "a.qdv"},
         Action::Write,
         Output::Plot,
         inWorkingFolder("c.SVG")},
        {"a report, the file first",
         {"a.qdv", "--report", "r.odt"},
         Action::Write,
         Output::Report,
         inWorkingFolder("r.odt")},
        {"a report as PDF",
         {"--report=./x/../r.pdf", "a.qdv"},
         Action::Write,
         Output::Report,
         inWorkingFolder("r.pdf")},
        {"a chart as ODT",
         {"--export-plot", "c.odt", "a.qdv"},
         Action::UsageError,
         Output::Plot,
         QString()},
        {"a report as PNG",
         {"--report", "r.png", "a.qdv"},
         Action::UsageError,
         Output::Plot,
         QString()},
        {"no data file", {"--report", "r.pdf"}, Action::UsageError, Output::Plot, QString()},
        {"two data files",
         {"--report", "r.pdf", "a.qdv", "b.qdv"},
         Action::UsageError,
         Output::Plot,
         QString()},
        {"no target", {"--report"}, Action::UsageError, Output::Plot, QString()},
        {"an empty target", {"--report", "", "a.qdv"}, Action::UsageError, Output::Plot, QString()},
        {"twice",
         {"--report", "r.pdf", "--report", "s.pdf", "a.qdv"},
         Action::UsageError,
         Output::Plot,
         QString()},
        {"with --compare",
         {"--compare", "--report", "r.pdf", "a.qdv"},
         Action::UsageError,
         Output::Plot,
         QString()},
        {"help wins",
         {"--report", "r.pdf", "a.qdv", "--help"},
         Action::ShowHelp,
         Output::Plot,
         QString()},
    };
    for (const Case& c : cases) {
        const Request request = parse(c.arguments);
        EXPECT_EQ(request.action, c.action) << c.name;
        // A refused line or a request for help leaves the target empty, even when one was given.
        EXPECT_EQ(request.target, c.target) << c.name;
        EXPECT_EQ(request.error.isEmpty(), c.action != Action::UsageError) << c.name;
        // Each row that writes uses a.qdv as its data file, so the expected file needs no column.
        if (c.action == Action::Write) {
            EXPECT_EQ(request.output, c.output) << c.name;
            EXPECT_EQ(request.file, inWorkingFolder("a.qdv")) << c.name;
        }
    }
    // The message repeats the target as it was typed, r.png, and not the absolute path that a
    // successful request carries.
    EXPECT_EQ(parse({"--report", "r.png", "a.qdv"}).error,
              QStringLiteral("r.png: only PDF and ODT files can be written."));
    // The help has to name the same extensions that the cases above accept.
    const QString help = helpText();
    EXPECT_TRUE(help.contains(QStringLiteral("--export-plot OUT FILE.qdv")));
    EXPECT_TRUE(help.contains(QStringLiteral("--report OUT FILE.qdv")));
    EXPECT_TRUE(help.contains(QStringLiteral("(.png, .svg or .pdf)")));
    EXPECT_TRUE(help.contains(QStringLiteral("(.pdf or .odt)")));
}

} // namespace
} // namespace qdv
