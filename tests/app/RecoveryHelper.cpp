// SPDX-License-Identifier: MIT
// recovery_helper COMPANY REPORT wait|quit
// The program as a user runs it, for the recovery tests: starts (the About
// box pressed away), loads example.qdv, then runs a New Analysis that names
// COMPANY and rates the first MA criterion before it is cancelled. It then
// writes REPORT (the record's data file, caption and file name, and any
// problem met) and prints "ready". With "wait" it runs until it is killed;
// with "quit" it quits through the menu, Yes to "Are you sure?", and writes
// REPORT again once it has ended.

#include "app/QDV.h"
#include "app/RecoveryScripts.h"
#include "files/DataFile.h"
#include "files/FileCommands.h"
#include "files/FileFixtures.h"
#include "model/Portfolio.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4 ||
        (args[3] != QLatin1String("wait") && args[3] != QLatin1String("quit"))) {
        std::fputs("usage: recovery_helper COMPANY REPORT wait|quit\n", stderr);
        return 2;
    }
    const QString company = args[1];
    const bool quit = args[3] == QLatin1String("quit");

    qdv::test::ScriptedDialogs dialogs;
    dialogs.answerMessage(qdv::ui::Answer::Ok); // "File loaded"
    dialogs.answerInput(company);
    dialogs.answerInput(QStringLiteral("2"));

    qdv::Portfolio portfolio;
    qdv::app::QDV window(portfolio);
    QObject::connect(&window, &qdv::app::QDV::quitConfirmed, &app, &QApplication::quit);
    QJsonArray problems;
    if (!qdv::test::startProgram(window))
        problems.append(QStringLiteral("the About box"));
    window.fileCommands()->loadFile(qdv::test::path("example.qdv"));
    if (!qdv::test::renameAndRateThenCancel(window))
        problems.append(QStringLiteral("the New Analysis"));
    if (dialogs.unexpected() != 0)
        problems.append(QStringLiteral("unexpected boxes"));
    auto writeReport = [&] {
        QJsonArray messages;
        for (const qdv::test::ShownMessage& m : dialogs.messages())
            messages.append(m.title + QStringLiteral(": ") + m.prompt);
        QJsonObject report;
        report.insert(QStringLiteral("data"),
                      QString::fromLatin1(qdv::files::encode(portfolio).bytes.toBase64()));
        report.insert(QStringLiteral("caption"), window.windowTitle());
        report.insert(QStringLiteral("filePath"), portfolio.FilePath);
        report.insert(QStringLiteral("problems"), problems);
        report.insert(QStringLiteral("messages"), messages);
        QSaveFile out(args[2]);
        if (out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(report).toJson()) >= 0 &&
            out.commit())
            return true;
        std::fputs("recovery_helper: cannot write the report\n", stderr);
        return false;
    };
    if (!writeReport())
        return 1;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    if (quit) {
        dialogs.answerMessage(qdv::ui::Answer::Yes); // "Are you sure?"
        // From the running event loop, which the confirmed Quit ends.
        QTimer::singleShot(0, &window, [&window] {
            window.findChild<QAction*>(QStringLiteral("exitPortfolio"))->trigger();
        });
    }
    const int status = app.exec();
    // What a quit showed, for the test to read once the program has ended.
    return writeReport() ? status : 1;
}
