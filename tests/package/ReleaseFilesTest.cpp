// SPDX-License-Identifier: MIT
#include "model/NumberFormat.h"

#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <string>

// What a distribution reads before it takes the package: the licence, the
// machine-readable copyright file, the changelog and the metainfo's release.
// Each must agree with the others and with the version the build makes, so
// that a new version or a changed text cannot leave one of them behind.

namespace {

const QString SourceDir = QStringLiteral(QUADRIVEL_SOURCE_DIR);

QString text(const QString& relative) {
    QFile file(SourceDir + u'/' + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The paragraphs of a Debian control-style file, each as its lines.
QList<QStringList> paragraphs(const QString& contents) {
    QList<QStringList> result;
    for (const QString& block : contents.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        result << block.split(u'\n', Qt::SkipEmptyParts);
    return result;
}

// A field's continuation lines as plain text: one leading space off, " ." an
// empty line.
QString continuation(const QStringList& lines) {
    QStringList plain;
    for (qsizetype i = 1; i < lines.size(); ++i)
        plain << (lines[i] == QStringLiteral(" .") ? QString() : lines[i].mid(1));
    return plain.join(u'\n');
}

TEST(Licence, CopyrightFileNamesTheLicenceOfLicenseWithItsWholeText) {
    const QString licence = text(QStringLiteral("LICENSE"));
    ASSERT_FALSE(licence.isEmpty());
    EXPECT_TRUE(licence.startsWith(QStringLiteral("MIT License\n")));
    EXPECT_TRUE(
        licence.contains(QStringLiteral("\nCopyright (c) 2026 The Quadrivel developers\n")));
    const qsizetype permission = licence.indexOf(QStringLiteral("Permission is hereby granted"));
    ASSERT_GT(permission, 0);
    const QString licenceText = licence.mid(permission).trimmed();

    const QList<QStringList> copyright = paragraphs(text(QStringLiteral("data/copyright")));
    ASSERT_EQ(copyright.size(), 3);
    const QStringList& header = copyright[0];
    EXPECT_EQ(header[0], QStringLiteral("Format: "
                                        "https://www.debian.org/doc/packaging-manuals/"
                                        "copyright-format/1.0/"));
    EXPECT_TRUE(header.contains(QStringLiteral("Upstream-Name: Quadrivel")));
    // Qt is no part of the package, and under the LGPL.
    EXPECT_TRUE(header.join(u' ').contains(QStringLiteral("Lesser General Public License")));

    // Debian's short name of the MIT text is Expat.
    EXPECT_EQ(copyright[1], (QStringList{QStringLiteral("Files: *"),
                                         QStringLiteral("Copyright: 2026 The Quadrivel developers"),
                                         QStringLiteral("License: Expat")}));
    EXPECT_EQ(copyright[2].value(0), QStringLiteral("License: Expat"));
    EXPECT_EQ(continuation(copyright[2]), licenceText);
}

using Fields = std::map<std::string, std::string>;

Fields changelogFields() {
    Fields fields;
    for (const char* name : {"Source", "Version", "Distribution", "Maintainer", "Date"}) {
        QProcess parse;
        parse.start(QStringLiteral("dpkg-parsechangelog"),
                    {QStringLiteral("-l"), SourceDir + QStringLiteral("/data/changelog.Debian"),
                     QStringLiteral("-S"), QLatin1String(name)});
        if (parse.waitForFinished(30000) && parse.exitCode() == 0)
            fields[name] = parse.readAllStandardOutput().trimmed().toStdString();
    }
    return fields;
}

// The day of the changelog's latest entry, as the metainfo writes dates.
std::string changelogDay(const Fields& changelog) {
    const QDateTime date =
        QDateTime::fromString(QString::fromStdString(changelog.at("Date")), Qt::RFC2822Date);
    return date.isValid() ? date.toUTC().date().toString(Qt::ISODate).toStdString() : "invalid";
}

TEST(Changelog, LatestEntryIsThisVersionByThePackagesMaintainer) {
    Fields fields = changelogFields();
    ASSERT_EQ(fields.size(), 5u) << "dpkg-parsechangelog cannot read the changelog";
    EXPECT_EQ(fields["Source"], "quadrivel");
    EXPECT_EQ(fields["Version"], QUADRIVEL_PACKAGE_VERSION);
    EXPECT_EQ(fields["Distribution"], "unstable");
    EXPECT_EQ(fields["Maintainer"], QUADRIVEL_MAINTAINER_PLACEHOLDER);
    EXPECT_NE(changelogDay(fields), "invalid") << fields["Date"];
}

struct Metainfo {
    Fields texts;
    Fields release;
    Fields image;
    int releases = 0;
};

Metainfo metainfo() {
    QFile file(SourceDir + QStringLiteral("/data/" QUADRIVEL_APP_ID ".metainfo.xml"));
    Metainfo info;
    if (!file.open(QIODevice::ReadOnly))
        return info;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        // Attributes before the element's text: reading the text moves past them.
        const auto attribute = [&](const char* key) {
            return xml.attributes().value(QLatin1String(key)).toString().toStdString();
        };
        if (name == QStringLiteral("release")) {
            if (++info.releases == 1)
                info.release = {{"version", attribute("version")}, {"date", attribute("date")}};
        } else if (name == QStringLiteral("image")) {
            info.image = {{"type", attribute("type")},
                          {"width", attribute("width")},
                          {"height", attribute("height")}};
            info.image["url"] = xml.readElementText().toStdString();
        } else if (name == QStringLiteral("url")) {
            const std::string key = "url " + attribute("type");
            info.texts[key] = xml.readElementText().toStdString();
        } else if (name == QStringLiteral("project_license")) {
            info.texts[name.toStdString()] = xml.readElementText().toStdString();
        }
    }
    if (xml.hasError())
        info.releases = -1;
    return info;
}

TEST(Metainfo, LicenceHomepageReleaseAndScreenshot) {
    Metainfo info = metainfo();
    ASSERT_GT(info.releases, 0) << "no release, or the file does not parse";
    EXPECT_EQ(info.texts["project_license"], "MIT");
    const std::string homepage = info.texts["url homepage"];
    EXPECT_EQ(homepage, "https://quadrivel.github.io/");

    // The newest release first: this version, on the day of its changelog entry.
    Fields changelog = changelogFields();
    ASSERT_EQ(changelog.size(), 5u);
    EXPECT_EQ(info.release["version"], QUADRIVEL_VERSION);
    EXPECT_EQ(info.release["date"], changelogDay(changelog));

    // The committed screenshot, under the homepage, at its real size.
    const std::string shot = "docs/screenshot.png";
    EXPECT_EQ(info.image["type"], "source");
    EXPECT_EQ(info.image["url"], homepage + shot);
    const QSize size = QImageReader(SourceDir + u'/' + QString::fromStdString(shot)).size();
    ASSERT_TRUE(size.isValid());
    EXPECT_EQ(qdv::val(QString::fromStdString(info.image["width"])), double(size.width()));
    EXPECT_EQ(qdv::val(QString::fromStdString(info.image["height"])), double(size.height()));
}

} // namespace
