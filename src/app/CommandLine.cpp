// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include "explore/Report.h"
#include "output/PlotExport.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace qdv::app {

using explore::ReportFileType;
using explore::reportFileTypes;
using explore::reportFormatOf;
using explore::reportTypeNames;
using output::listedAsChoice;
using output::plotFormatOf;
using output::plotSuffixes;
using output::plotTypeNames;

namespace {
// Turns the argument list into a Request and composes the usage, help and version texts. parse()
// registers the program's own options and the toolkit's, then settles the cases in a fixed order:
// parser errors, help, version, the two writing options, --compare, and last a plain start with at
// most one file. The first case that applies returns, so the order of the checks decides which
// answer a mixed command line gets. Paths that reach the Request go through absolutePath().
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
// These take no value, so the argument after one stays a data file: "-sync a.qdv" still opens
// a.qdv.
const char* const ToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// ".pdf or .odt"
QString reportSuffixes() {
    // Built from the list of report types, so the help text follows when a type is added there.
    QStringList suffixes;
    for (const ReportFileType& type : reportFileTypes())
        suffixes << QLatin1Char('.') + type.suffix;
    return listedAsChoice(suffixes);
}

QString absolutePath(const QString& file) {
    // Relative names are resolved against the working folder. Cleaning works on the text alone, so
    // the file need not exist: "/data/old/../a.qdv" becomes "/data/a.qdv". Callers refuse empty
    // names first, because an empty file in a Request means that none was given.
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
}
} // namespace

Request parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // The options carry no descriptions, since helpText() writes its own.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption compare(QStringLiteral("compare"));
    // The value name is what makes this option take the next argument as its value; --compare has
    // none and is a plain flag.
    const QCommandLineOption exportPlot(QStringLiteral("export-plot"), QString(),
                                        QStringLiteral("OUT"));
    const QCommandLineOption report(QStringLiteral("report"), QString(), QStringLiteral("OUT"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(compare);
    parser.addOption(exportPlot);
    parser.addOption(report);
    // "-platform offscreen" is one option with its value, as Qt reads it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Naming a value makes the parser consume it. Otherwise "-platform offscreen a.qdv" would
    // count offscreen as a second data file. parse() does nothing further with these options.
    for (const char* name : ToolkitOptionsWithValue)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : ToolkitFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    // Starts out as a Run without files, so a bare command line needs no further change.
    Request request;
    // parse() of the parser reports failure by its return value, where process() would print the
    // error and end the program. An unknown option or a missing value ends here, even beside
    // --help.
    if (!parser.parse(arguments)) {
        request.action = Action::UsageError;
        request.error = parser.errorText();
        return request;
    }
    // Decided before the files are counted, so "--help a.qdv b.qdv" shows the help instead of an
    // error.
    if (parser.isSet(help)) {
        request.action = Action::ShowHelp;
        return request;
    }
    if (parser.isSet(version)) {
        request.action = Action::ShowVersion;
        return request;
    }
    const QStringList files = parser.positionalArguments();
    // Fields set before a refusal keep their values: "--report r.pdf" without a data file is
    // refused with output already at Report. Callers must look at the action first.
    const auto refuse = [&request](const QString& error) {
        request.action = Action::UsageError;
        request.error = error;
        return request;
    };
    // Counts the different options in use; one given twice counts once here, and the loop below
    // refuses the repeat for the two that write.
    const int outputs =
        int(parser.isSet(compare)) + int(parser.isSet(exportPlot)) + int(parser.isSet(report));
    if (outputs > 1)
        return refuse(QStringLiteral("Only one of --compare, --export-plot and --report can be "
                                     "given."));
    // Both writing options go through the same checks. The loop holds pointers to the option
    // objects, so comparing addresses tells which one is at hand.
    for (const QCommandLineOption* option : {&exportPlot, &report}) {
        if (!parser.isSet(*option))
            continue;
        const QString name = QStringLiteral("--") + option->names().front();
        // Collects the values of every use, so "--report a.pdf --report b.pdf" gives two. The list
        // has at least one entry, as the parser has already refused an option without its value.
        const QStringList targets = parser.values(*option);
        if (targets.size() > 1)
            return refuse(name + QStringLiteral(" can be given once."));
        const QString& target = targets.front();
        if (target.isEmpty())
            return refuse(QStringLiteral("The output file name is empty."));
        request.output = option == &report ? Output::Report : Output::Plot;
        // The type is judged from the file name alone, so a wrong extension is refused before any
        // data file is read.
        const bool known = request.output == Output::Report ? reportFormatOf(target).has_value()
                                                            : plotFormatOf(target).has_value();
        if (!known)
            return refuse(
                QStringLiteral("%1: only %2 files can be written.")
                    .arg(QDir::toNativeSeparators(target),
                         request.output == Output::Report ? reportTypeNames() : plotTypeNames()));
        // The output name is the option's value and not among the positional arguments, so
        // "--report r.pdf a.qdv" leaves exactly one file here.
        if (files.size() != 1)
            return refuse(name + QStringLiteral(" needs the output file and one data file."));
        if (files.front().isEmpty())
            return refuse(QStringLiteral("The data file name is empty."));
        request.action = Action::Write;
        request.target = absolutePath(target);
        request.file = absolutePath(files.front());
        return request;
    }
    // The files are positional arguments, not values of the option, so it may stand anywhere:
    // "a.qdv --compare b.qdv" compares both, in that order.
    if (parser.isSet(compare)) {
        if (files.isEmpty()) {
            request.action = Action::UsageError;
            request.error = QStringLiteral("--compare needs one or more data files.");
            return request;
        }
        // A null QString equals an empty one, so this finds an empty name at any place in the
        // list.
        if (files.contains(QString())) {
            request.action = Action::UsageError;
            request.error = QStringLiteral("A data file name is empty.");
            return request;
        }
        for (const QString& file : files)
            request.compare << absolutePath(file);
        // The action is still Run; the filled compare list is what tells this start from a plain
        // one.
        return request;
    }
    if (files.size() > 1) {
        request.action = Action::UsageError;
        request.error = QStringLiteral("Only one data file can be opened.");
        return request;
    }
    // Without a file the name stays empty, and the program starts with nothing to load.
    if (files.size() == 1) {
        if (files.front().isEmpty()) {
            request.action = Action::UsageError;
            request.error = QStringLiteral("The data file name is empty.");
            return request;
        }
        request.file = absolutePath(files.front());
    }
    return request;
}

QString usageLine() {
    return QStringLiteral("Usage: ") + Program +
           QStringLiteral(" [--help | --version] [FILE.qdv | --compare FILE.qdv... | "
                          "--export-plot OUT FILE.qdv | --report OUT FILE.qdv]");
}

QString helpText() {
    // The option descriptions are fixed text, and only the version and the lists of suffixes are
    // filled in. A new option must therefore be added here and in usageLine() as well as in
    // parse().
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
                          "                 once the About box is closed\n"
                          "  --export-plot OUT FILE.qdv\n"
                          "                 write the chart of FILE.qdv that Export Plot "
                          "writes to OUT\n"
                          "                 (") +
           plotSuffixes() +
           QStringLiteral(") and exit\n"
                          "  --report OUT FILE.qdv\n"
                          "                 write the report of FILE.qdv to OUT (") +
           reportSuffixes() +
           QStringLiteral(") and exit\n"
                          "\n"
                          "--export-plot and --report show no window and need no display. "
                          "They exit with\n"
                          "status 0 when OUT is written, 1 when FILE.qdv cannot be read or "
                          "OUT cannot be\n"
                          "written (OUT is then left as it was), and 2 when the command "
                          "line cannot be used.\n");
}

QString versionText() {
    // QUADRIVEL_VERSION must be a macro for a string literal, because QStringLiteral builds the
    // string at compile time.
    return Program + u' ' + QStringLiteral(QUADRIVEL_VERSION);
}

} // namespace qdv::app
