// SPDX-License-Identifier: MIT
#include "files/DataFileReading.h"

#include "files/DataFile.h"
#include "files/FileAccess.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace qdv::files {

namespace {

// Reads a data file by its path into a record and words each failure for the user. readDataFile()
// has three steps, each of which can end it: refusedName() checks the name, readRegularFile()
// fetches the bytes, and files::read() decodes them from memory.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString sentence(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

QString refusedName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A path that ends in a slash has no file name and stops here.
    if (name.isEmpty())
        return QStringLiteral("No file name is given: ") + shown(path);
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return QStringLiteral("The name holds a wildcard (* or ?) and names no file: ") +
               shown(path);
    return nameProblem(path);
}

DataFileRead readDataFile(const QString& path, Portfolio& into) {
    DataFileRead result;
    if (const QString refused = refusedName(path); !refused.isEmpty()) {
        result.reason = refused;
        return result;
    }
    FileBytes file = readRegularFile(path);
    if (!file.ok) {
        result.reason = file.reason;
        return result;
    }
    // The buffer works on `file.bytes` itself, not on a copy, so `file` has to outlive it.
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::ReadOnly);
    const ReadResult read = files::read(buffer, into);
    result.ok = read.ok;
    // A file without any item is not called unmarked; it just fails.
    result.unmarked = read.firstItemRead && !read.marked;
    if (!read.ok)
        result.reason = read.errorString.isEmpty()
                            ? QStringLiteral("The file does not hold a whole analysis.")
                            : sentence(read.errorString);
    return result;
}

QString readErrorText() {
    return QStringLiteral("Error reading data!");
}

QStringList unmarkedWarningLines() {
    return {QStringLiteral("No QDV V1.0 Win file !"), QStringLiteral("Continue loading ...")};
}

} // namespace qdv::files
