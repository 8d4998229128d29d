// SPDX-License-Identifier: MIT
#include "files/FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

// The files that make the installed program part of the desktop: one id for
// all of them, a desktop entry that opens data files, a MIME type that
// recognises them, an icon at every size.

namespace qdv {
namespace {

// Checks that the desktop entry, metainfo, MIME package and icons agree with one another, taking
// Id and MimeType as the expected values and building file names from Id. The entry and the
// metainfo are parsed where they lie in the data source folder. The MIME package is first compiled
// into a temporary folder, then judged by what Qt answers for sample files. The icon test reads
// the SVG and one PNG for each configured size, and samples a few pixels.
const QString Id = QStringLiteral(QUADRIVEL_APP_ID);
const QString MimeType = QStringLiteral("application/x-quadrivel-data");

QString source(const QString& name) {
    return QStringLiteral(QUADRIVEL_DATA_SOURCE "/") + name;
}

// A file that cannot be opened gives the same empty array as an empty one; desktopEntry() then
// returns no keys and the comparisons in the test fail.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE leaves only this function, so the calling test goes on after a failure here. The
// file is closed on return, which puts the bytes on disk before the caller asks about the path.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Keeps the keys of the main group only, so a key of the same name in another group cannot replace
// one. Each line is cut at its first '=': "Exec=a b=c" would give the key "Exec" with the value "a
// b=c".
std::map<QString, QString> desktopEntry() {
    std::map<QString, QString> keys;
    bool inEntry = false;
    for (const QByteArray& line : contents(source(Id + ".desktop")).split('\n')) {
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.contains('='))
            keys[QString::fromUtf8(line.left(line.indexOf('=')))] =
                QString::fromUtf8(line.mid(line.indexOf('=') + 1));
    }
    return keys;
}

TEST(DesktopEntry, StartsTheProgramWithTheFileItIsGiven) {
    auto keys = desktopEntry();
    EXPECT_EQ(keys["Type"], QStringLiteral("Application"));
    EXPECT_EQ(keys["Name"], QStringLiteral("Quadrivel"));
    // %f stands for a single file, which fits a program that refuses two data files on its command
    // line.
    EXPECT_EQ(keys["Exec"], QStringLiteral("quadrivel %f"));
    EXPECT_EQ(keys["Icon"], Id);
    EXPECT_EQ(keys["MimeType"], MimeType + u';');
    EXPECT_EQ(keys["Terminal"], QStringLiteral("false"));
    // The list ends in a semicolon, which would leave an empty last item. The checks below compare
    // whole items, not parts of the text.
    const QStringList categories = keys["Categories"].split(u';', Qt::SkipEmptyParts);
    EXPECT_TRUE(categories.contains(QStringLiteral("Office")));
    EXPECT_TRUE(categories.contains(QStringLiteral("Finance")) ||
                categories.contains(QStringLiteral("ProjectManagement")));
    // The window class Qt gives the program's windows, for the task bar.
    EXPECT_EQ(keys["StartupWMClass"], QStringLiteral("Quadrivel"));
}

TEST(Metainfo, NamesTheSameIdDesktopEntryProgramAndType) {
    QFile file(source(Id + ".metainfo.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Texts are gathered in a list for each element name, so comparing with a one-item list also
    // fails when an element is missing or appears twice.
    std::map<QString, QStringList> texts;
    QString launchableType;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        // The attribute has to be taken first: readElementText() below moves the reader on to the
        // end tag.
        if (name == QStringLiteral("launchable"))
            launchableType = xml.attributes().value(QStringLiteral("type")).toString();
        if (name == QStringLiteral("id") || name == QStringLiteral("launchable") ||
            name == QStringLiteral("binary") || name == QStringLiteral("mediatype"))
            texts[name] << xml.readElementText();
    }
    // The loop also ends at a parse error, so reaching the end does not by itself mean that the
    // file is well formed.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(texts["id"], QStringList{Id});
    EXPECT_EQ(launchableType, QStringLiteral("desktop-id"));
    EXPECT_EQ(texts["launchable"], QStringList{Id + ".desktop"});
    EXPECT_EQ(texts["binary"], QStringList{QStringLiteral("quadrivel")});
    EXPECT_EQ(texts["mediatype"], QStringList{MimeType});
}

// Installs the MIME package into a data folder of its own with Debian's
// update-mime-database and asks Qt's MIME database, which reads the same
// folders, what it makes of data files.
TEST(MimeType, DataFilesAreRecognisedByNameAndByTheirMarkLine) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString packages = data.filePath(QStringLiteral("mime/packages"));
    ASSERT_TRUE(QDir().mkpath(packages));
    ASSERT_TRUE(QFile::copy(source(Id + ".mime.xml"), packages + u'/' + Id + ".xml"));
    // The test's own folder comes first; the system folders stay in the path so that the types
    // defined there are known as well.
    const QString dataDirs = data.path() + QStringLiteral(":/usr/local/share:/usr/share");

    QProcess update;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the child process alone. The tool remarks on a folder outside its search path, and
    // the test wants its standard error empty.
    env.insert(QStringLiteral("XDG_DATA_DIRS"), dataDirs);
    update.setProcessEnvironment(env);
    update.start(QStringLiteral("update-mime-database"), {data.filePath(QStringLiteral("mime"))});
    // Also false when the tool could not be started, for instance because it is not installed.
    ASSERT_TRUE(update.waitForFinished(60000)) << "update-mime-database did not run";
    EXPECT_EQ(update.exitCode(), 0);
    EXPECT_EQ(update.readAllStandardError(), QByteArray()) << "complaints about the package";

    // Before the first use of the database, which keeps its folders.
    qputenv("XDG_DATA_DIRS", dataDirs.toLocal8Bit());
    // The user's data folder outranks the others, so it is pointed into the temporary folder to
    // keep the user's own MIME definitions out of the result.
    qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toLocal8Bit());
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(MimeType);
    ASSERT_TRUE(type.isValid());
    EXPECT_EQ(type.globPatterns(), QStringList{QStringLiteral("*.qdv")});
    EXPECT_TRUE(type.inherits(QStringLiteral("text/plain")));
    EXPECT_EQ(type.iconName(), Id);
    EXPECT_FALSE(type.comment().isEmpty());

    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QByteArray mark = "\"*QDV V1.0 Win*\"";
    struct Case {
        const char* name;
        QByteArray bytes;
        bool ours;
    };
    // The name decides before the contents: "ANALYSIS.QDV" is ours whatever it holds and in
    // capitals too, while the bytes of "unmarked.qdv" are no longer ours once saved as
    // "company-first". Without the extension, the quoted mark has to be the whole first line,
    // ended by CR LF or LF.
    const Case cases[] = {
        {"example.qdv", test::bytes("example.qdv"), true},
        {"ANALYSIS.QDV", "anything", true},
        {"unmarked.qdv", test::bytes("unmarked.qdv"), true},
        // Without the extension the mark line tells.
        {"saved", test::bytes("example.qdv"), true},
        {"saved-crlf", mark + "\r\n\"\"\r\n0\r\n", true},
        {"saved-lf", mark + "\n\"\"\n0\n", true},
        {"company-first", test::bytes("unmarked.qdv"), false},
        {"mark-not-first", "\r\n" + mark + "\r\n", false},
        {"mark-unquoted", "*QDV V1.0 Win*\r\n", false},
        {"mark-and-more", mark + "x\r\n", false},
    };
    for (const Case& c : cases) {
        const QString path = files.filePath(QLatin1String(c.name));
        write(path, c.bytes);
        const QMimeType found = db.mimeTypeForFile(path);
        // For the cases that are not ours, any other type will do.
        EXPECT_EQ(found.name() == MimeType, c.ours) << c.name << ": " << found.name().toStdString();
    }
}

TEST(Icon, ScalableSourceAndItsRenders) {
    QSvgRenderer svg(source(QStringLiteral("icons/") + Id + ".svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBoxF().width(), svg.viewBoxF().height());

    for (int size : {QUADRIVEL_ICON_SIZES}) {
        // Both %1 are filled by the one arg() call: size 48 gives "/48x48/apps/".
        const QString path = QStringLiteral(QUADRIVEL_ICON_RENDERS "/%1x%1/apps/").arg(size) + Id +
                             QStringLiteral(".png");
        const QImage image(path);
        // Ends the test at the first render that cannot be loaded, before any pixel is asked for.
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_TRUE(image.hasAlphaChannel()) << size;
        // Transparent round the rounded frame, the cross black in the middle.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0) << size;
        EXPECT_LT(image.pixelColor(size / 2, size / 2).lightness(), 20) << size;
        // The top-left circle in the blue of the window icon.
        const QColor blue = image.pixelColor(size * 72 / 256, size * 37 / 256);
        // The sample point is laid out on a 256 pixel grid and scaled with integer division: at
        // size 48 it is pixel (13, 6), from 13.5 and 6.9.
        EXPECT_LT(blue.red(), 40) << size;
        EXPECT_GT(blue.blue(), 90) << size;
    }
}

} // namespace
} // namespace qdv
