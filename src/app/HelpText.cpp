// SPDX-License-Identifier: MIT
#include "app/HelpText.h"

#include "files/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qdv::app {

namespace {
const QString CrLf = QStringLiteral("\r\n");
// The acute accent that stands in place of the apostrophe in both "Can´t find" messages below.
const QChar Acute(0x00B4);
} // namespace

QString filePath(const QString& folder) {
    // An empty folder gives the bare name, which the system resolves against the working folder.
    // Adding a separator here would point to the root folder instead.
    if (folder.isEmpty())
        return QStringLiteral("QdvHlp.txt");
    QString path = QDir::toNativeSeparators(folder);
    // Added when missing, so "/" gives "/QdvHlp.txt" and "/a" gives "/a/QdvHlp.txt", neither with
    // a doubled separator.
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path + QStringLiteral("QdvHlp.txt");
}

QString currentFilePath() {
    return filePath(QDir::currentPath());
}

QString formatText(const QByteArray& bytes) {
    const QString text = files::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
    QString shown;
    // A guess to avoid repeated growth, capped because the result cannot grow past MaxChars.
    shown.reserve(qMin<qsizetype>(text.size() * 2, MaxChars));
    qsizetype pos = 0;
    const qsizetype end = text.size();
    while (pos < end) {
        qsizetype stop = pos;
        while (stop < end && text[stop] != u'\r' && text[stop] != u'\n')
            ++stop;
        const qsizetype lineLength = stop - pos;
        // Three blanks before the line and CR LF after it make 5 extra characters. The test comes
        // before anything is appended, so no line is cut. Empty lines cost 5 each: 6399 of them
        // fit (31995), the next would reach 32000.
        if (shown.size() + 3 + lineLength + 2 > MaxChars)
            break;
        shown += QStringLiteral("   ");
        shown += QStringView(text).mid(pos, lineLength);
        shown += CrLf;
        // CR LF counts as one line end because both tests can apply in turn. LF CR counts as two:
        // the LF ends this line, and the CR then ends an empty one.
        pos = stop;
        if (pos < end && text[pos] == u'\r')
            ++pos;
        if (pos < end && text[pos] == u'\n')
            ++pos;
    }
    qsizetype kept = shown.size();
    while (kept > 0 && shown[kept - 1] == u' ')
        --kept;
    shown.truncate(kept);
    return shown;
}

std::optional<QString> readFile(const QString& path) {
    // Folders, pipes and devices are no help file; a pipe would block opening.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte is one character and every piece is longer than the bytes it
    // came from, so a line still running at this many bytes cannot fit.
    constexpr qint64 ReadLimit = 2 * MaxChars;
    // At most 63996 bytes are read, however large the file is.
    const QByteArray bytes = file.read(ReadLimit);
    // read() may hand back the bytes it got before a failure. Checking the error state keeps such
    // a part from being shown as the whole text.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return formatText(bytes);
}

QStringList searchPaths(const QString& workingFolder, const QString& programFolder) {
    QStringList paths{filePath(workingFolder)};
    if (programFolder.isEmpty())
        return paths;
    const QDir program(programFolder);
    paths << filePath(
                 QDir::cleanPath(program.filePath(QStringLiteral(QUADRIVEL_DATA_FROM_PROGRAM))))
          << filePath(programFolder);
    // Keeps the first of equal paths, so the order stays. A program started from its own folder
    // would otherwise have that path tried twice.
    paths.removeDuplicates();
    return paths;
}

// A path that exists but cannot be read is passed over for the next. An empty file does count as
// found, with an empty text.
std::optional<Found> readFirst(const QStringList& paths) {
    for (const QString& path : paths)
        if (std::optional<QString> text = readFile(path))
            return Found{path, *std::move(text)};
    return std::nullopt;
}

QString missingFileMessage(const QString& path) {
    return QStringLiteral("Can") + Acute + QStringLiteral("t find HELP-file !") + CrLf +
           QStringLiteral("Searching for ") + CrLf + path;
}

QString missingFileText() {
    return CrLf + CrLf + QStringLiteral("   Can") + Acute +
           QStringLiteral("t find HELP-file   -   No help available !!!");
}

} // namespace qdv::app
