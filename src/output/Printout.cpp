// SPDX-License-Identifier: MIT
#include "output/Printout.h"

#include "model/NumberFormat.h"
#include "model/Portfolio.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>

#include <algorithm>

namespace qdv::output {

// Builds printouts by passing items through a print target, which lets ZoneComposer gather them
// into lines and then records or paints each finished line. printData() and printPlot() issue the
// items and end the document. Both targets write out a partial line before a picture, a page break
// or the end, so text keeps its place in the order. The painter target draws only between a
// successful begin() and endDoc(), and tracks its position down the page in m_y.
std::optional<QString> ZoneComposer::add(const QString& text, PrintSep after) {
    m_line += text;
    // Taken before any zone padding is added, so that takePartialLine() can cut the padding off
    // again.
    m_contentLength = int(m_line.size());
    m_started = true;
    switch (after) {
    case PrintSep::EndLine:
        return takePartialLine();
    case PrintSep::Stay:
        break;
    case PrintSep::NextZone: {
        // The next standard zone start strictly past the text: 13 characters lead to 14, but 14
        // lead to 28, so a blank always follows the item.
        int next = (int(m_line.size()) / ZoneWidth + 1) * ZoneWidth;
        // With custom widths the target is the sum of the zones so far: for widths 14 and 28, the
        // second move goes to column 42 even when the line is only 20 long.
        if (m_zone < m_widths.size()) {
            int end = 0;
            for (std::size_t k = 0; k <= m_zone; ++k)
                end += m_widths[k];
            // Past its zone's end, an item pushes on as a standard zone does.
            if (int(m_line.size()) < end)
                next = end;
        }
        // Counted even when an item ran over its zone, so the next move still aims at the end of
        // its own column.
        ++m_zone;
        m_line = m_line.leftJustified(next, QLatin1Char(' '));
        break;
    }
    }
    return std::nullopt;
}

QString ZoneComposer::takePartialLine() {
    // Zone padding at the end of a line is not part of it.
    const QString line = m_line.left(m_contentLength);
    m_line.clear();
    m_contentLength = 0;
    m_started = false;
    // The widths stay set; only the count starts again, so the next line uses the same columns.
    m_zone = 0;
    return line;
}

int ZoneComposer::columnWidth(int length) {
    return (std::max(length, 0) / ZoneWidth + 1) * ZoneWidth;
}

void RecordingPrintTarget::item(const QString& text, PrintSep after) {
    m_items.push_back({text, after});
    if (auto line = m_zones.add(text, after))
        m_document << *line;
}

void RecordingPrintTarget::setZoneWidths(const std::vector<int>& widths) {
    m_zones.setZoneWidths(widths);
}

void RecordingPrintTarget::flush() {
    if (m_zones.hasPartialLine())
        m_document << m_zones.takePartialLine();
}

void RecordingPrintTarget::image(const PrintImage& picture) {
    // Ends an open line first, so its text stands before the image mark.
    flush();
    QImage img(picture.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is filled before painting.
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        if (picture.paint)
            picture.paint(painter);
    }
    m_images.push_back(img);
    m_document << QStringLiteral("<image>");
}

void RecordingPrintTarget::newPage() {
    flush();
    m_document << QStringLiteral("<new page>");
}

bool RecordingPrintTarget::endDoc() {
    flush();
    m_document << QStringLiteral("<end>");
    return true;
}

PainterPrintTarget::PainterPrintTarget(QPagedPaintDevice& device) : m_device(device) {}

PainterPrintTarget::~PainterPrintTarget() {
    // Reached with an active painter when a document was begun but endDoc() was not called.
    if (m_painter.isActive())
        m_painter.end();
}

bool PainterPrintTarget::begin() {
    m_ok = m_painter.begin(&m_device);
    if (!m_ok)
        return false;
    m_page = m_device.pageLayout().paintRectPixels(m_device.logicalDpiX()).size();
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New"),
                      QStringLiteral("Liberation Mono"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(10);
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    // Measured against the device, so that heights come out in its pixels and not in those of the
    // screen.
    const QFontMetricsF metrics(font, &m_device);
    m_lineHeight = metrics.lineSpacing();
    m_ascent = metrics.ascent();
    m_y = 0;
    return true;
}

void PainterPrintTarget::breakPage() {
    // The failure is kept in m_ok and reported by endDoc(); drawing goes on meanwhile.
    if (!m_device.newPage())
        m_ok = false;
    m_y = 0;
}

void PainterPrintTarget::startDrawing() {
    // Carries out a break asked for by newPage() only now that something follows it.
    if (m_breakPending) {
        m_breakPending = false;
        breakPage();
    }
}

void PainterPrintTarget::drawLine(const QString& line) {
    startDrawing();
    // At the top of a page the line is drawn even if it is too tall, since another break would
    // gain no room.
    if (m_y > 0 && m_y + m_lineHeight > m_page.height())
        breakPage();
    // drawText() places the baseline, hence the ascent. An empty line draws nothing but still
    // takes its height.
    if (!line.isEmpty())
        m_painter.drawText(QPointF(0, m_y + m_ascent), line);
    m_y += m_lineHeight;
}

void PainterPrintTarget::item(const QString& text, PrintSep after) {
    if (!m_painter.isActive())
        return;
    if (auto line = m_zones.add(text, after))
        drawLine(*line);
}

void PainterPrintTarget::setZoneWidths(const std::vector<int>& widths) {
    m_zones.setZoneWidths(widths);
}

void PainterPrintTarget::image(const PrintImage& picture) {
    if (!m_painter.isActive() || picture.size.isEmpty())
        return;
    if (m_zones.hasPartialLine())
        drawLine(m_zones.takePartialLine());
    startDrawing();
    // Natural size at the device's resolution, reduced to fit a page.
    const double perPixel = m_device.logicalDpiX() / 96.0;
    double w = picture.size.width() * perPixel;
    double h = picture.size.height() * perPixel;
    // For example, 960 by 480 at 1200 dpi becomes 12000 by 6000; on a page 9000 wide and 12000
    // high the fit is 0.75, giving 9000 by 4500. The 1.0 keeps small pictures from being enlarged.
    const double fit = std::min({1.0, m_page.width() / w, m_page.height() / h});
    w *= fit;
    h *= fit;
    if (m_y > 0 && m_y + h > m_page.height())
        breakPage();
    m_painter.save();
    // The clip is set in page coordinates, before the move and scaling that let the picture paint
    // in its own logical pixels from 0,0. restore() undoes all three, along with any font or pen
    // the picture set.
    m_painter.setClipRect(QRectF(0, m_y, w, h));
    m_painter.translate(0, m_y);
    m_painter.scale(w / picture.size.width(), h / picture.size.height());
    if (picture.paint)
        picture.paint(m_painter);
    m_painter.restore();
    m_y += h;
}

void PainterPrintTarget::newPage() {
    if (m_zones.hasPartialLine())
        drawLine(m_zones.takePartialLine());
    // Only noted here: endDoc() ignores it, so a final break adds no sheet, and repeated breaks
    // with nothing between them count as one.
    m_breakPending = true;
}

bool PainterPrintTarget::endDoc() {
    if (!m_painter.isActive())
        return false;
    if (m_zones.hasPartialLine())
        drawLine(m_zones.takePartialLine());
    const bool ended = m_painter.end();
    // False also when an earlier page break failed, even if the painter ended well.
    return m_ok && ended;
}

namespace {
QString number(int n) {
    return QString::number(n);
}
} // namespace

bool printData(const Portfolio& p, PrintTarget& target) {
    const QString zoned = QStringLiteral("##,##00.00");
    target.item(QStringLiteral("Quadrivel V 1.01 for Windows - Data Printout"), PrintSep::EndLine);
    target.item(QString(), PrintSep::EndLine);
    target.item(p.CompanyDest, PrintSep::EndLine);
    target.item(number(p.SbuCount), PrintSep::EndLine);
    // The count is printed as stored, but the rows are held to 0..MaxSbus.
    const int n = std::clamp<int>(p.SbuCount, 0, MaxSbus);
    // Rows are gathered before printing because the zone widths depend on the longest item of each
    // column.
    std::vector<QStringList> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back({number(i), QStringLiteral(",") + p.SbuLabels(i) + QStringLiteral(","),
                         format(p.ImpValue(i).toDouble(), zoned),
                         format(p.CPScore(i).toDouble(), zoned),
                         format(p.MAScore(i).toDouble(), zoned)});
    // Each zone as wide as its column's longest item needs: a long label
    // then moves the scores of every line alike, not of its own line only.
    std::vector<int> widths(4, 0);
    // Four widths serve five items, as the last one ends the line and needs no zone. A label of 20
    // characters is 22 with its commas and makes its zone 28 wide.
    for (const QStringList& items : lines)
        for (std::size_t c = 0; c < widths.size(); ++c)
            widths[c] =
                std::max(widths[c], ZoneComposer::columnWidth(int(items[qsizetype(c)].size())));
    target.setZoneWidths(widths);
    for (const QStringList& items : lines) {
        for (qsizetype c = 0; c + 1 < items.size(); ++c)
            target.item(items[c], PrintSep::NextZone);
        target.item(items.back(), PrintSep::EndLine);
    }
    // Back to standard zones, so the target does not keep these columns for later items.
    target.setZoneWidths({});
    target.newPage();
    return target.endDoc();
}

// Stay keeps each caption on one line with the value after it. The result is that of endDoc(), so
// a failure while drawing shows up only at the end.
bool printPlot(const Portfolio& p, const PrintImage& window, PrintTarget& target) {
    target.item(QStringLiteral("Quadrivel V1.01 for Windows - Plot Printout"), PrintSep::EndLine);
    target.item(QStringLiteral("Company/Destination: "), PrintSep::Stay);
    target.item(p.CompanyDest, PrintSep::EndLine);
    target.item(QStringLiteral("Number of Brands/SBUs/Markets: "), PrintSep::Stay);
    target.item(number(p.SbuCount), PrintSep::EndLine);
    target.item(QString(), PrintSep::EndLine);
    target.image(window);
    target.newPage();
    return target.endDoc();
}

} // namespace qdv::output
