// SPDX-License-Identifier: MIT
#include "app/Artwork.h"
#include "app/CommandLine.h"
#include "app/CommandLineOutput.h"
#include "app/QDV.h"
#include "app/StartupCommands.h"
#include "model/Portfolio.h"
#include "ui/ProgramEnd.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <optional>

namespace {

void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Help and version end the program with status 0, a command line it cannot
// use with the usage line on standard error; otherwise there is no answer.
std::optional<int> answer(const qdv::app::Request& request) {
    using qdv::app::Action;
    switch (request.action) {
    case Action::ShowHelp:
        print(stdout, qdv::app::helpText());
        return 0;
    case Action::ShowVersion:
        print(stdout, qdv::app::versionText() + u'\n');
        return 0;
    case Action::UsageError:
        print(stderr, QStringLiteral("quadrivel: ") + request.error + u'\n' +
                          qdv::app::usageLine() + u'\n');
        return qdv::app::UsageErrorStatus;
    case Action::Run:
    case Action::Write:
        break;
    }
    return std::nullopt;
}

// --export-plot and --report: no About box, no window, and no display
// needed. Where nothing names a display or a platform, Qt's offscreen
// platform draws the fonts and pictures.
int writeWithoutWindow(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quadrivel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUADRIVEL_VERSION));
    const qdv::app::Request request = qdv::app::parse(QCoreApplication::arguments());
    if (const std::optional<int> status = answer(request))
        return *status;
    return qdv::app::writeOutput(request, [](const QString& line) {
        print(stderr, QStringLiteral("quadrivel: ") + line + u'\n');
    });
}

} // namespace

int main(int argc, char* argv[]) {
    // Help, version and an unusable command line are answered before the GUI
    // starts, so they need no display. The parser knows Qt's own options
    // (-platform, -style ...), which the toolkit takes out below.
    QStringList early;
    for (int i = 0; i < argc; ++i)
        early << QString::fromLocal8Bit(argv[i]);
    const qdv::app::Request first = qdv::app::parse(early);
    if (const std::optional<int> status = answer(first))
        return *status;
    if (first.action == qdv::app::Action::Write)
        return writeWithoutWindow(argc, argv);

    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrivel"));
    QApplication::setApplicationVersion(QStringLiteral(QUADRIVEL_VERSION));
    // Lets the desktop match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUADRIVEL_APP_ID));
    const qdv::app::Request request = qdv::app::parse(QCoreApplication::arguments());
    if (const std::optional<int> status = answer(request))
        return *status;

    // Every window, the About box included, carries the program's icon.
    QApplication::setWindowIcon(qdv::app::windowIcon());
    // The modeless results table may outlive nothing: Quit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    int status = 0;
    {
        qdv::Portfolio portfolio;
        qdv::app::QDV window(portfolio);
        QObject::connect(&window, &qdv::app::QDV::quitConfirmed, &app, &QApplication::quit);
        qdv::app::startUp(window, request.file);
        qdv::app::compareAtStart(window, request.compare);
        status = app.exec();
    } // the windows are gone, the recovery copy is on disk and unlocked
    return qdv::ui::endProgram(status);
}
