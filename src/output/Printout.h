// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The data and plot printouts, built through a small print target: items
// that end the line, stay on it or move to the next print zone, a picture,
// a page break and the end of the document. A recording target keeps the
// document as text for checks; a painter target lays it out on paper or PDF.

class QPagedPaintDevice;

namespace qdv {
struct Portfolio;
}

namespace qdv::output {

enum class PrintSep { EndLine, Stay, NextZone };

// A picture of the given size in logical pixels (96 per inch) that paints
// itself; text in it should have pixel-sized fonts so any scale fits.
struct PrintImage {
    QSizeF size;
    std::function<void(QPainter&)> paint;
};

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual void item(const QString& text, PrintSep after) = 0;
    // The widths of the first print zones of each line from now on, in
    // characters; the zones after them keep the standard width. Empty for
    // standard zones throughout.
    virtual void setZoneWidths(const std::vector<int>& widths) = 0;
    virtual void image(const PrintImage& picture) = 0;
    virtual void newPage() = 0;
    // Ends the document; false when it could not be completed.
    virtual bool endDoc() = 0;
};

// Composes items into lines with print zones of a fixed width. An item that
// reaches into the next zone pushes the following one a zone further, so
// items are always separated. Zones of other widths at the start of each
// line make columns: the item after the k-th zone move starts where zone k
// ends on every line, as long as no item runs over its zone.
class ZoneComposer {
public:
    static constexpr int ZoneWidth = 14;
    // The finished line, when the item ends one.
    std::optional<QString> add(const QString& text, PrintSep after);
    bool hasPartialLine() const { return m_started; }
    QString takePartialLine();
    void setZoneWidths(std::vector<int> widths) { m_widths = std::move(widths); }

    // The width of a column whose widest item is `length` characters long:
    // the whole standard zones that item takes up and leaves, so that at
    // least one blank follows it. 14 up to 13 characters, 28 up to 27.
    static int columnWidth(int length);

private:
    QString m_line;
    int m_contentLength = 0;
    bool m_started = false;
    std::vector<int> m_widths;
    std::size_t m_zone = 0; // zone moves on this line so far
};

// Keeps the document: finished lines as text, "<image>", "<new page>" and
// "<end>" marks, every item with its separator, and each picture painted at
// its own size.
class RecordingPrintTarget : public PrintTarget {
public:
    struct Item {
        QString text;
        PrintSep after;
    };
    void item(const QString& text, PrintSep after) override;
    void setZoneWidths(const std::vector<int>& widths) override;
    void image(const PrintImage& picture) override;
    void newPage() override;
    bool endDoc() override;

    const QStringList& document() const { return m_document; }
    const std::vector<Item>& items() const { return m_items; }
    const std::vector<QImage>& images() const { return m_images; }

private:
    void flush();
    ZoneComposer m_zones;
    QStringList m_document;
    std::vector<Item> m_items;
    std::vector<QImage> m_images;
};

// Prints on a printer or PDF writer in a fixed-width font, one line after
// the other, breaking pages when they are full. A page break asked for last
// gives no empty sheet.
class PainterPrintTarget : public PrintTarget {
public:
    explicit PainterPrintTarget(QPagedPaintDevice& device);
    ~PainterPrintTarget() override;
    // Starts the document; false when the device cannot be printed on.
    bool begin();

    void item(const QString& text, PrintSep after) override;
    void setZoneWidths(const std::vector<int>& widths) override;
    void image(const PrintImage& picture) override;
    void newPage() override;
    bool endDoc() override;

private:
    void startDrawing();
    void drawLine(const QString& line);
    void breakPage();
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    ZoneComposer m_zones;
    QSizeF m_page;
    double m_lineHeight = 0;
    double m_ascent = 0;
    double m_y = 0;
    bool m_breakPending = false;
    bool m_ok = false;
};

// "Quadrivel V 1.01 for Windows - Data Printout": company, count, and per SBU
// the number, ",label,", importance, CP and MA scores in print zones, each
// zone as wide as the longest item of its column needs, so that every column
// starts at one place on every line.
bool printData(const Portfolio& p, PrintTarget& target);

// "Quadrivel V1.01 for Windows - Plot Printout": company, count, an empty
// line and the picture of the main window.
bool printPlot(const Portfolio& p, const PrintImage& window, PrintTarget& target);

} // namespace qdv::output
