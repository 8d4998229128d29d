// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace qdv::cli {

namespace {
// Turns the command line into a Request and supplies the usage, help and version texts. parse
// settles the cases in a fixed order, and the first that applies wins: a line the parser rejects,
// then help, version, compare, and last a single data file. A refusal returns the usage error
// action with a message and opens nothing, while a compare or a normal start leaves the action at
// its default and only fills in the paths. Nothing is printed here; that is left to the caller.
const QString Program = QStringLiteral("quadrivel");

// The toolkit's own options, which QApplication takes out of the command
// line. Known here so that anything else is refused before the toolkit starts,
// even where no display could be opened.
const char* const ToolkitOptionsWithValue[] = {"platform",
                                               "platformpluginpath",
                                               "platformtheme",
                                               "plugin",
                                               "qmljsdebugger",
                                               "qwindowgeometry",
                                               "qwindowicon",
                                               "qwindowtitle",
                                               "session",
                                               "style",
                                               "stylesheet",
                                               "display",
                                               "geometry",
                                               "name",
                                               "title",
                                               "visual",
                                               "ncols",
                                               "cmap",
                                               "im",
                                               "inputstyle",
                                               "fn",
                                               "font",
                                               "bg",
                                               "background",
                                               "fg",
                                               "foreground",
                                               "btn",
                                               "button"};
// These take no value, so a word after one of them counts as a data file.
const char* const ToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString absolutePath(const QString& file) {
    // Resolved against the working folder at the moment of the call, so a later change of folder
    // does not affect the result. In /home/work, "../a//b.qdv" becomes /home/a/b.qdv.
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
}
} // namespace

// The list must start with the program's name, as QCoreApplication::arguments gives it: the parser
// skips the first entry.
Request parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // A plain flag without a value; the files are the positional arguments, wherever they stand.
    // "a.qdv --compare b.qdv" therefore compares both, a.qdv first.
    const QCommandLineOption compare(QStringLiteral("compare"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(compare);
    // "-platform offscreen" is one option with its value, as Qt reads it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The value name is what makes the parser take the next word as well: in "-style fusion x.qdv"
    // only x.qdv is left as a file. Without it, fusion would count as a second data file and the
    // line would be refused.
    for (const char* name : ToolkitOptionsWithValue)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : ToolkitFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    Request request;
    // Unlike process, parse returns on an error instead of ending the program, so the caller
    // decides how to report it. An unknown option is refused even beside --help.
    if (!parser.parse(arguments)) {
        request.action = Action::UsageError;
        request.error = parser.errorText();
        return request;
    }
    // Checked before the files, so "--help a.qdv b.qdv" shows the help instead of complaining
    // about two files.
    if (parser.isSet(help)) {
        request.action = Action::ShowHelp;
        return request;
    }
    if (parser.isSet(version)) {
        request.action = Action::ShowVersion;
        return request;
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(compare)) {
        if (files.isEmpty()) {
            request.action = Action::UsageError;
            request.error = QStringLiteral("--compare needs one or more data files.");
            return request;
        }
        // One empty name, such as a quoted shell variable that is not set, refuses the whole list;
        // the other files are not compared without it.
        if (files.contains(QString())) {
            request.action = Action::UsageError;
            request.error = QStringLiteral("A data file name is empty.");
            return request;
        }
        // The order of the command line is kept, and a file named twice is added twice.
        for (const QString& file : files)
            request.compare << absolutePath(file);
        return request;
    }
    if (files.size() > 1) {
        request.action = Action::UsageError;
        request.error = QStringLiteral("Only one data file can be opened.");
        return request;
    }
    if (files.size() == 1) {
        if (files.front().isEmpty()) {
            request.action = Action::UsageError;
            request.error = QStringLiteral("The data file name is empty.");
            return request;
        }
        request.file = absolutePath(files.front());
    }
    // With no file named, the request goes back as it was constructed.
    return request;
}

QString usageLine() {
    // Ends without a line break, so it can stand alone under an error message; helpText adds its
    // own.
    return QStringLiteral("Usage: ") + Program +
           QStringLiteral(" [--help | --version] [FILE.qdv | --compare FILE.qdv...]");
}

QString helpText() {
    // QUADRIVEL_VERSION has to be defined as a string literal by the build, since QStringLiteral
    // accepts nothing else.
    return usageLine() + u'\n' + QStringLiteral("Quadrivel ") + QStringLiteral(QUADRIVEL_VERSION) +
           QStringLiteral(", strategic portfolio analysis.\n"
                          "Loads the data file FILE.qdv, if one is given, once the About box "
                          "is closed.\n"
                          "\n"
                          "  -h, --help     show this help and exit\n"
                          "  -v, --version  show the version and exit\n"
                          "  --compare FILE.qdv...\n"
                          "                 open the compare window with these data files, in "
                          "this order,\n"
                          "                 once the About box is closed\n");
}

QString versionText() {
    return Program + u' ' + QStringLiteral(QUADRIVEL_VERSION);
}

} // namespace qdv::cli
