// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <vector>

// Reading a written report back as a reader would: the text of a PDF
// (pdftotext), its pages as pictures (pdftoppm), and the tables of an
// OpenDocument text's content.xml (unzip), cell by cell.

namespace qdv::test {

// The tool's standard output, empty when it cannot run.
inline QByteArray toolOutput(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// The text of pages `first`..`last` of a PDF (all pages for 0), in its
// reading order.
inline QString pdfText(const QString& path, int first = 0, int last = 0) {
    QStringList arguments;
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
                  << QString::number(last);
    arguments << path << QStringLiteral("-");
    return QString::fromUtf8(toolOutput(QStringLiteral("pdftotext"), arguments));
}

// The text without any white space, for texts that a line break may cut.
inline QString withoutBlanks(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

// Whether the words of `cell` stand in `text` in their order, each within a
// few words of the one before: a table cell that wraps over lines comes out
// of a PDF with the lines of the cells beside it between its own.
inline bool holdsCell(const QString& text, const QString& cell, int within = 6) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    const QStringList wanted = cell.split(blanks, Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return true;
    for (qsizetype start = 0; start < words.size(); ++start) {
        if (words[start] != wanted[0])
            continue;
        qsizetype at = start;
        qsizetype next = 1;
        for (qsizetype i = at + 1; next < wanted.size() && i < words.size() && i - at <= within;
             ++i)
            if (words[i] == wanted[next]) {
                at = i;
                ++next;
            }
        if (next == wanted.size())
            return true;
    }
    return false;
}

// Every page as a grey picture at `dpi`.
inline std::vector<QImage> pdfPages(const QString& path, int dpi) {
    QTemporaryDir dir;
    toolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), path,
                dir.filePath(QStringLiteral("page"))});
    std::vector<QImage> pages;
    const QStringList names =
        QDir(dir.path()).entryList({QStringLiteral("page*")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        pages.emplace_back(dir.filePath(name));
    return pages;
}

// An OpenDocument text's tables, row by row, each cell's paragraphs joined
// by line breaks.
using OdtTable = std::vector<QStringList>;

inline std::vector<OdtTable> odtTables(const QByteArray& contentXml) {
    std::vector<OdtTable> tables;
    QXmlStreamReader xml(contentXml);
    QString cell;
    int paragraphs = 0;
    bool inCell = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == QLatin1String("table"))
                tables.emplace_back();
            else if (name == QLatin1String("table-row") && !tables.empty())
                tables.back().emplace_back();
            else if (name == QLatin1String("table-cell")) {
                inCell = true;
                cell.clear();
                paragraphs = 0;
            } else if (name == QLatin1String("p") && inCell && paragraphs++ > 0)
                cell += QLatin1Char('\n');
        } else if (xml.isCharacters() && inCell && !xml.isWhitespace()) {
            cell += xml.text();
        } else if (xml.isEndElement() && name == QLatin1String("table-cell")) {
            inCell = false;
            if (!tables.empty() && !tables.back().empty())
                tables.back().back() << cell;
        }
    }
    return tables;
}

// content.xml of the OpenDocument file at `path`.
inline QByteArray odtContent(const QString& path) {
    return toolOutput(QStringLiteral("unzip"),
                      {QStringLiteral("-p"), path, QStringLiteral("content.xml")});
}

// The names of the files the OpenDocument file holds.
inline QString odtListing(const QString& path) {
    return QString::fromUtf8(toolOutput(QStringLiteral("unzip"), {QStringLiteral("-l"), path}));
}

// The plain text of content.xml: its paragraphs, one a line.
inline QString odtText(const QByteArray& contentXml) {
    QString text;
    QXmlStreamReader xml(contentXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters() && !xml.isWhitespace())
            text += xml.text();
        else if (xml.isEndElement() && xml.name() == QLatin1String("p"))
            text += QLatin1Char('\n');
    }
    return text;
}

} // namespace qdv::test
