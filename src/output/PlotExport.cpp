// SPDX-License-Identifier: MIT
#include "output/PlotExport.h"

#include "ui/FileWriting.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSemaphore>
#include <QStringList>
#include <QSvgGenerator>
#include <QThread>
#include <QThreadPool>

namespace qdv::output {

namespace {

PlotExportResult failed(const QString& reason) {
    return {false, reason};
}

PlotExportResult paintOn(QPaintDevice& device, const PlotPicture& picture) {
    QPainter painter;
    if (!painter.begin(&device))
        return failed(QStringLiteral("The drawing could not be started."));
    drawPlot(painter, *picture.scene, QRectF(QPointF(0, 0), QSizeF(picture.size)));
    if (!painter.end())
        return failed(QStringLiteral("The drawing could not be completed."));
    return {true, {}};
}

} // namespace

void paintOffThePool(const std::function<void()>& paint) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        paint();
        return;
    }
    QSemaphore done;
    // With no thread free the painting runs here, only slower.
    if (!pool->tryStart([&paint, &done] {
            paint();
            done.release();
        })) {
        paint();
        return;
    }
    done.acquire();
}

namespace {

PlotExportResult writePng(QIODevice& device, const PlotPicture& picture) {
    QImage image;
    const QRectF area(QPointF(0, 0), QSizeF(picture.size));
    paintOffThePool([&] {
        if (picture.screen.isNull()) {
            const qreal ratio = picture.pixelRatio > 0 ? picture.pixelRatio : 1.0;
            image = QImage(
                QSize(qRound(picture.size.width() * ratio), qRound(picture.size.height() * ratio)),
                QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            QPainter painter(&image);
            paintAtPixelRatio(painter, ratio);
            drawPlot(painter, *picture.scene, area);
        } else {
            const qreal ratio = picture.screen.devicePixelRatio();
            const QSize pixels(qRound(picture.size.width() * ratio),
                               qRound(picture.size.height() * ratio));
            image = picture.screen.copy(QRect(QPoint(0, 0), pixels));
            image.setDevicePixelRatio(ratio);
            QPainter painter(&image);
            paintAtPixelRatio(painter, ratio);
            drawPlot(painter, *picture.scene, area, PlotPart::Labels);
        }
    });
    QImageWriter writer(&device, "png");
    // zlib level 4: a file a few per cent larger than the default level,
    // written in two thirds of the time, which grows least with a busy chart.
    writer.setQuality(50);
    if (!writer.write(image))
        return failed(writer.errorString());
    return {true, {}};
}

// QSvgGenerator writes the font on every text, though the group around it
// names the same font: a text inherits it, so the repeat is dropped. The
// picture stays the same, and a chart of long labels takes a quarter less.
// The generator starts each element on a line of its own, and a group's
// font on the line after its "<g"; a text's font ends its first line.
QByteArray withoutRepeatedFonts(const QByteArray& svg) {
    QByteArray out;
    out.reserve(svg.size());
    QByteArrayView groupFont;
    qsizetype at = 0;
    while (at < svg.size()) {
        qsizetype end = svg.indexOf('\n', at);
        end = end < 0 ? svg.size() : end + 1;
        QByteArrayView line(svg.constData() + at, end - at);
        if (line.startsWith("font-family=")) {
            groupFont = line;
        } else if (line.startsWith("</g>")) {
            groupFont = {};
        } else if (!groupFont.isEmpty() && line.startsWith("<text ") && line.endsWith(groupFont)) {
            line.chop(groupFont.size());
            out.append(line);
            out.append('\n');
            at = end;
            continue;
        }
        out.append(line);
        at = end;
    }
    return out;
}

PlotExportResult writeSvg(QIODevice& device, const PlotPicture& picture) {
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&drawn);
    generator.setSize(picture.size);
    generator.setViewBox(QRect(QPoint(0, 0), picture.size));
    generator.setResolution(96);
    generator.setTitle(picture.title);
    const PlotExportResult made = paintOn(generator, picture);
    if (made)
        device.write(withoutRepeatedFonts(drawn.data()));
    return made;
}

PlotExportResult writePdf(QIODevice& device, const PlotPicture& picture) {
    QPdfWriter writer(&device);
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QSizeF(picture.size) * 72.0 / 96.0, QPageSize::Point, QString(),
                                 QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(picture.title);
    writer.setCreator(QStringLiteral("Quadrivel"));
    return paintOn(writer, picture);
}

} // namespace

const std::vector<PlotFileType>& plotFileTypes() {
    static const std::vector<PlotFileType> types = {
        {PlotFormat::Png, QStringLiteral("PNG"), QStringLiteral("png"),
         QStringLiteral("PNG image (*.png)"), writePng},
        {PlotFormat::Svg, QStringLiteral("SVG"), QStringLiteral("svg"),
         QStringLiteral("SVG drawing (*.svg)"), writeSvg},
        {PlotFormat::Pdf, QStringLiteral("PDF"), QStringLiteral("pdf"),
         QStringLiteral("PDF document (*.pdf)"), writePdf},
    };
    return types;
}

QString plotFileFilter() {
    QStringList filters;
    for (const PlotFileType& type : plotFileTypes())
        filters << type.filter;
    return filters.join(QStringLiteral(";;"));
}

namespace {
// "a, b or c" of the texts.
QString listed(const QStringList& items, const QString& last) {
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + last + items.last();
}
} // namespace

QString plotSuffixes() {
    QStringList suffixes;
    for (const PlotFileType& type : plotFileTypes())
        suffixes << QLatin1Char('.') + type.suffix;
    return listedAsChoice(suffixes);
}

QString listedAsChoice(const QStringList& items) {
    return listed(items, QStringLiteral(" or "));
}

QString exportErrorText() {
    return QStringLiteral("Error writing the file!");
}

QString plotTypeNames() {
    QStringList names;
    for (const PlotFileType& type : plotFileTypes())
        names << type.name;
    return listed(names, QStringLiteral(" and "));
}

std::optional<PlotFormat> plotFormatOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    for (const PlotFileType& type : plotFileTypes())
        if (suffix.compare(type.suffix, Qt::CaseInsensitive) == 0)
            return type.format;
    return std::nullopt;
}

PlotExportResult encodePlot(PlotFormat format, const PlotPicture& picture, QByteArray& bytes) {
    bytes.clear();
    if (!picture.scene || picture.size.isEmpty())
        return failed(QStringLiteral("There is no picture to write."));
    // The SVG and PDF writers do not report a device that fails, so the
    // document is made in memory and handed over in one write that is checked.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    for (const PlotFileType& type : plotFileTypes())
        if (type.format == format)
            return type.write(buffer, picture);
    return failed(QStringLiteral("The file type is not known."));
}

PlotExportResult writePlot(QIODevice& device, PlotFormat format, const PlotPicture& picture) {
    QByteArray bytes;
    if (PlotExportResult made = encodePlot(format, picture, bytes); !made)
        return made;
    // A device that takes part of it is given the rest until it says why
    // it fails (a full disk, a file too large).
    const ui::WriteOutcome written = ui::writeWhole(device, bytes);
    if (!written.ok)
        return failed(written.reason);
    return {true, {}};
}

PlotExportResult writePlotFile(const QString& path, const PlotPicture& picture) {
    const QString name = QDir::toNativeSeparators(path);
    const std::optional<PlotFormat> format = plotFormatOf(path);
    if (!format)
        return failed(
            QStringLiteral("%1: only %2 files can be written.").arg(name, plotTypeNames()));
    QByteArray bytes;
    if (PlotExportResult made = encodePlot(*format, picture, bytes); !made)
        return failed(name + QStringLiteral(": ") + made.reason);
    const ui::WriteOutcome saved = ui::saveWhole(path, bytes);
    return {saved.ok, saved.reason};
}

} // namespace qdv::output
