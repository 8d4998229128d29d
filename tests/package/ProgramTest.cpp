// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The built program answers --help, --version and bad command lines by itself.

namespace qdv {

using namespace app;

namespace {

// Runs the built program as a child process and compares its exit status, standard output and
// standard error with the texts and the status that the application's own code supplies.
// headless() prepares the environment, and run() starts the program in it and returns an Outcome.
// A status of -1 marks a run that did not end normally, so a crash or a hang cannot pass for
// success.
struct Outcome {
    int status = -1;
    QString out, err;
};

// Without any display: help and version must not need one.
QProcessEnvironment headless() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value such as "offscreen" inherited from the test run would let
    // Qt start without a display and hide that one was needed.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    return env;
}

Outcome run(const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUADRIVEL_PROGRAM), arguments);
    Outcome result;
    // False after 30 seconds, but also when the program could not be started; either way the
    // caller gets status -1 and empty texts. The second wait lets the killed process end before
    // its QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // The exit code means nothing after a crash, so it is not passed on.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

TEST(Program, HelpAndVersionPrintAndEndWithoutADisplay) {
    struct Case {
        QStringList arguments;
        QString out;
    };
    // The last case shows that --version is answered even with a data file named before it; no
    // such file is created here.
    const Case cases[] = {
        {{QStringLiteral("--help")}, helpText()},
        {{QStringLiteral("-h")}, helpText()},
        {{QStringLiteral("--version")}, versionText() + u'\n'},
        {{QStringLiteral("-v")}, versionText() + u'\n'},
        {{QStringLiteral("some.qdv"), QStringLiteral("--version")}, versionText() + u'\n'},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.arguments, headless());
        const std::string name = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(r.status, 0) << name << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << name;
        EXPECT_EQ(r.err, QString()) << name;
    }
}

TEST(Program, QtsOwnOptionsAreLeftToQt) {
    // "-platform" must not be refused as an unknown option, as "-x" is in the next test, nor keep
    // --version from being seen.
    const Outcome r =
        run({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")},
            headless());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, versionText() + u'\n');
}

TEST(Program, AnUnusableCommandLineGivesTheUsageOnStandardErrorAndStatus2) {
    // Answered before the toolkit starts, so also where no display can be
    // opened; Qt's own warnings (a missing runtime folder) would mix into
    // standard error.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment env = headless();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    struct Case {
        QStringList arguments;
        QString reason;
    };
    // An unknown option outweighs --help beside it: the usage error is given and no help is
    // printed.
    const Case cases[] = {
        {{QStringLiteral("--colour")}, QStringLiteral("Unknown option 'colour'.")},
        {{QStringLiteral("-x"), QStringLiteral("a.qdv")}, QStringLiteral("Unknown option 'x'.")},
        {{QStringLiteral("--help"), QStringLiteral("--colour")},
         QStringLiteral("Unknown option 'colour'.")},
        {{QStringLiteral("a.qdv"), QStringLiteral("b.qdv")},
         QStringLiteral("Only one data file can be opened.")},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.arguments, env);
        const std::string name = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(r.status, UsageErrorStatus) << name;
        EXPECT_EQ(r.out, QString()) << name;
        // The whole of standard error is compared, so it holds exactly the reason after
        // "quadrivel: " and then the usage line.
        EXPECT_EQ(r.err, QStringLiteral("quadrivel: ") + c.reason + u'\n' + usageLine() + u'\n')
            << name;
    }
}

} // namespace
} // namespace qdv
