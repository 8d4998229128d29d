// SPDX-License-Identifier: MIT
#include "explore/Report.h"

#include "explore/Comparison.h"
#include "explore/Sensitivity.h"
#include "model/NumberFormat.h"
#include "output/ResultsTexts.h"
#include "output/TableContents.h"
#include "ui/FileWriting.h"
#include "weighting/Consistency.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace qdv::explore {

using output::buildResultsTexts;
using output::drawPlot;
using output::encodePlot;
using output::PlotExportResult;
using output::PlotFormat;
using output::PlotPicture;
using output::Quadrant;
using output::quadrantName;
using output::resultsTable;
using output::TextTable;
using weighting::consistencyRatioText;

namespace {

constexpr double TitlePoints = 20;
constexpr double SectionPoints = 13;
constexpr double GroupPoints = 11;
constexpr double BodyPoints = 10;
constexpr double TablePoints = 9;
constexpr double FooterPoints = 9;
// Lengths of the document's formats are in pixels of 96 to the inch, which
// the layout scales to the device it lays the document out on.
constexpr double PixelsPerMm = 96 / 25.4;
constexpr double TextWidth = (ReportPage::WidthMm - 2 * ReportPage::MarginMm) * PixelsPerMm;
constexpr double TextHeight = (ReportPage::HeightMm - 2 * ReportPage::MarginMm) * PixelsPerMm;

QStringList fontFamilies() {
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
            QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("Sans Serif")};
}

QFont reportFont(double points, bool bold = false) {
    QFont font(fontFamilies().front());
    font.setFamilies(fontFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Any letter spacing turns the ligatures off, so that "fi" stays two
    // letters that a search or a copy of the PDF's text finds.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return font;
}

QTextCharFormat textFormat(double points, bool bold = false) {
    QTextCharFormat format;
    format.setFont(reportFont(points, bold));
    // Qt reads the list of families; the OpenDocument writer names the
    // property of the one family.
    format.setProperty(QTextFormat::FontFamily, fontFamilies().front());
    format.setForeground(Qt::black);
    return format;
}

// The width of the text and its widest word in `font`, in pixels of 96 to
// the inch, the unit of the document's lengths.
struct TextWidths {
    double whole = 0;
    double word = 0;
};

TextWidths widthsOf(const QString& text, const QFont& font) {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    const QFontMetricsF metrics(font, &device);
    TextWidths widths;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widths.whole = std::max(widths.whole, metrics.horizontalAdvance(line));
        // A line breaks at a blank and after a slash ("Brand/SBU/Market").
        static const QRegularExpression breaks(QStringLiteral("(?<=/)|\\s+"));
        for (const QString& word : line.split(breaks, Qt::SkipEmptyParts))
            widths.word = std::max(widths.word, metrics.horizontalAdvance(word));
    }
    return widths;
}

// Column widths as shares of the text's width. Every column is at least
// as wide as its widest word (a word beyond a quarter of the width wraps
// anywhere), then, as the width allows, a long text gets up to a quarter of
// it, and then every text its whole line, the columns that need least more
// first, so that short texts stay on one line. A table whose texts all fit
// on one line is only as wide as they need, and at least half the text's
// width.
struct ColumnWidths {
    std::vector<double> columns; // percentages of the table's width
    double table = 100;          // percentage of the text's width
};

ColumnWidths fittedWidths(const TextTable& table, double available, double padding) {
    const std::size_t n = std::size_t(table.headings.size());
    std::vector<double> word(n, 0.0);
    std::vector<double> quarter(n, 0.0);
    std::vector<double> line(n, 0.0);
    const QFont heading = reportFont(TablePoints, true);
    const QFont body = reportFont(TablePoints);
    const auto take = [&](const QStringList& cells, const QFont& font) {
        for (std::size_t c = 0; c < n; ++c) {
            const TextWidths w = widthsOf(cells.value(qsizetype(c)), font);
            word[c] = std::max(word[c], std::min(w.word, available * 0.25) + padding);
            quarter[c] = std::max(quarter[c], std::min(w.whole, available / 4) + padding);
            line[c] = std::max(line[c], w.whole + padding);
        }
    };
    take(table.headings, heading);
    for (const QStringList& row : table.rows)
        take(row, body);
    double wordSum = 0;
    double lineSum = 0;
    for (std::size_t c = 0; c < n; ++c) {
        quarter[c] = std::max(quarter[c], word[c]);
        line[c] = std::max(line[c], quarter[c]);
        wordSum += word[c];
        lineSum += line[c];
    }
    ColumnWidths out;
    std::vector<double> widths = word;
    if (lineSum <= available) {
        out.table = std::max(50.0, 100.0 * lineSum / available);
        const double width = available * out.table / 100;
        for (std::size_t c = 0; c < n; ++c)
            widths[c] = line[c] * width / lineSum;
    } else if (wordSum <= available) {
        double spare = available - wordSum;
        for (const std::vector<double>* target : {&quarter, &line}) {
            std::vector<std::size_t> order(n);
            for (std::size_t c = 0; c < n; ++c)
                order[c] = c;
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return (*target)[a] - widths[a] < (*target)[b] - widths[b];
            });
            for (std::size_t c : order) {
                const double given = std::clamp((*target)[c] - widths[c], 0.0, spare);
                widths[c] += given;
                spare -= given;
            }
        }
    } else {
        for (std::size_t c = 0; c < n; ++c)
            widths[c] = word[c] * available / wordSum;
    }
    const double total = available * out.table / 100;
    for (double w : widths)
        out.columns.push_back(100.0 * w / total);
    return out;
}

// The column of `table` under `heading`, -1 where there is none.
int columnOf(const TextTable& table, const QString& heading) {
    return int(table.headings.indexOf(heading));
}

QString cellOf(const TextTable& table, int row, int column) {
    if (column < 0 || row < 0 || row >= table.rows.size())
        return QString();
    return table.rows[row].value(column);
}

// The norm strategies of the quadrants a quadrant text names, in the order
// it names them: one for a unit inside a quadrant, both for one on a line
// between two.
QString strategiesOf(const QString& quadrant) {
    std::vector<std::pair<qsizetype, QString>> found;
    for (Quadrant q :
         {Quadrant::TopRight, Quadrant::TopLeft, Quadrant::BottomRight, Quadrant::BottomLeft}) {
        const qsizetype at = quadrant.indexOf(quadrantName(q));
        if (at >= 0)
            found.emplace_back(at, normStrategy(q));
    }
    std::sort(found.begin(), found.end());
    QStringList strategies;
    for (const auto& [at, strategy] : found)
        strategies << strategy;
    return strategies.join(QStringLiteral(" / "));
}

QString shownName(const QString& company) {
    return company.trimmed().isEmpty() ? QStringLiteral("(no name)") : company;
}

// Draws the chart where the document shows its image: the PDF gets the
// scene's vectors instead of a picture of them.
class ChartObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    ChartObject(const PlotPicture& chart, const QPaintDevice& device)
        : m_chart(chart), m_scale(device.logicalDpiX() / 96.0) {}

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const QTextImageFormat image = format.toImageFormat();
        return QSizeF(image.width(), image.height()) * m_scale;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override {
        if (!m_chart.scene || m_chart.size.isEmpty())
            return;
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / m_chart.size.width(), rect.height() / m_chart.size.height());
        drawPlot(*painter, *m_chart.scene, QRectF(QPointF(0, 0), QSizeF(m_chart.size)));
        painter->restore();
    }

private:
    const PlotPicture& m_chart;
    double m_scale;
};

PlotExportResult failed(const QString& reason) {
    return {false, reason};
}

PlotExportResult writePdf(const Report& report, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    // The margins are the report's own, so that the page number can stand
    // in the bottom one.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(report.title());
    writer.setCreator(reportProgram());

    std::unique_ptr<QTextDocument> doc(report.document().clone());
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    ChartObject chart(report.chart(), writer);
    layout->registerHandler(QTextFormat::ImageObject, &chart);
    layout->setPaintDevice(&writer);
    const double dotsPerMm = writer.resolution() / 25.4;
    const double margin = ReportPage::MarginMm * dotsPerMm;
    const QRectF page(0, 0, ReportPage::WidthMm * dotsPerMm, ReportPage::HeightMm * dotsPerMm);
    const QRectF body = page.adjusted(margin, margin, -margin, -margin);
    doc->setPageSize(body.size());

    QPainter painter;
    if (!painter.begin(&writer))
        return failed(QStringLiteral("The document could not be started."));
    const int pages = doc->pageCount();
    QFont footer = reportFont(FooterPoints);
    for (int n = 0; n < pages; ++n) {
        if (n > 0 && !writer.newPage())
            return failed(QStringLiteral("The document could not be completed."));
        painter.save();
        painter.translate(body.left(), body.top() - n * body.height());
        // Clipped to the page's band of the text only from above and below:
        // anything wider than the text would show in the margins. A line
        // that starts on the next page's first dot, or ends on this page's
        // first, is the other page's.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(-body.left(), n * body.height() + 1, page.width(), body.height() - 2);
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        layout->draw(&painter, context);
        painter.restore();

        painter.setFont(footer);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(body.left(), body.bottom() + margin / 4, body.width(), margin / 2),
                         Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("Page %1 of %2").arg(n + 1).arg(pages));
    }
    if (!painter.end())
        return failed(QStringLiteral("The document could not be completed."));
    return {true, {}};
}

// Qt 6.4's OpenDocument writer writes a table's width as that many points,
// whatever its unit, and a column's percentage as a length: the widths are
// handed to it in points of the text's width.
void widthsInPoints(QTextDocument& doc) {
    const double text = (ReportPage::WidthMm - 2 * ReportPage::MarginMm) * 72 / 25.4;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextCursor at(block);
        QTextTable* table = at.currentTable();
        if (!table || table->cellAt(0, 0).firstCursorPosition().block() != block)
            continue;
        QTextTableFormat format = table->format();
        const double width = text * format.width().rawValue() / 100;
        QList<QTextLength> columns;
        for (const QTextLength& c : format.columnWidthConstraints())
            columns << QTextLength(QTextLength::FixedLength, width * c.rawValue() / 100);
        format.setWidth(QTextLength(QTextLength::FixedLength, width));
        format.setColumnWidthConstraints(columns);
        table->setFormat(format);
    }
}

PlotExportResult writeOdt(const Report& report, QByteArray& bytes) {
    std::unique_ptr<QTextDocument> doc(report.document().clone());
    widthsInPoints(*doc);
    if (report.chart().scene) {
        QByteArray png;
        if (PlotExportResult drawn = encodePlot(PlotFormat::Png, report.chart(), png); !drawn)
            return drawn;
        doc->addResource(QTextDocument::ImageResource, QUrl(Report::chartName()), png);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(doc.get()))
        return failed(QStringLiteral("The document could not be written."));
    return {true, {}};
}

} // namespace

QString reportProgram() {
    return QStringLiteral("Quadrivel ") + QStringLiteral(QUADRIVEL_VERSION);
}

Report::Report() : m_document(std::make_unique<QTextDocument>()) {}
Report::~Report() = default;
Report::Report(Report&&) noexcept = default;
Report& Report::operator=(Report&&) noexcept = default;

QString Report::chartName() {
    return QStringLiteral("chart.png");
}

// Puts the report together, paragraph by paragraph and table by table.
class ReportBuilder {
public:
    ReportBuilder(const QString& title, const PlotPicture& chart)
        : m_cursor(m_report.m_document.get()) {
        m_report.m_title = title;
        m_report.m_chart = chart;
        QTextDocument& doc = *m_report.m_document;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(reportFont(BodyPoints));
        // A label or a heading longer than its column wraps, inside a word
        // where it has to.
        QTextOption option = doc.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        doc.setDefaultTextOption(option);
        doc.setMetaInformation(QTextDocument::DocumentTitle, title);
        paragraph(title, textFormat(TitlePoints, true), spaced(0, 6));
    }

    void heading(const ReportHeading& h) {
        line(QStringLiteral("Data file: ") + h.source);
        line(QStringLiteral("Date: ") + h.date.toString(Qt::ISODate));
        line(QStringLiteral("Program: ") + h.program);
    }

    void line(const QString& text) { paragraph(text, textFormat(BodyPoints), spaced(0, 2)); }

    void section(const QString& text) {
        paragraph(text, textFormat(SectionPoints, true), spaced(14, 6));
    }

    void group(const QString& text) {
        paragraph(text, textFormat(GroupPoints, true), spaced(8, 4));
    }

    // The chart as wide as the text, in its own proportions.
    void chart() {
        const PlotPicture& chart = m_report.m_chart;
        if (!chart.scene || chart.size.isEmpty())
            return;
        const double width = TextWidth;
        const double height =
            std::min(width * chart.size.height() / chart.size.width(), TextHeight * 0.6);
        QTextBlockFormat block = spaced(10, 4);
        block.setAlignment(Qt::AlignHCenter);
        paragraph(QString(), textFormat(BodyPoints), block);
        QTextImageFormat image;
        image.setName(Report::chartName());
        image.setWidth(width);
        image.setHeight(height);
        m_cursor.insertImage(image);
    }

    // Headings in bold on the first row, which a page break repeats;
    // columns as wide as their texts need (fittedWidths), those in `right`
    // aligned right.
    void table(const TextTable& table, const std::vector<int>& right = {}) {
        const int columns = int(table.headings.size());
        if (columns == 0)
            return;
        constexpr double Padding = 3;
        constexpr double Border = 0.5;
        const ColumnWidths widths = fittedWidths(table, TextWidth, 2 * (Padding + Border) + 4);
        QTextTableFormat format;
        format.setHeaderRowCount(1);
        format.setWidth(QTextLength(QTextLength::PercentageLength, widths.table));
        QList<QTextLength> constraints;
        for (double w : widths.columns)
            constraints << QTextLength(QTextLength::PercentageLength, w);
        format.setColumnWidthConstraints(constraints);
        format.setCellPadding(Padding);
        format.setCellSpacing(0);
        format.setBorder(Border);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(128, 128, 128));
        format.setTopMargin(2);
        format.setBottomMargin(6);
        startBlock(textFormat(TablePoints), QTextBlockFormat());
        QTextTable* t = m_cursor.insertTable(int(table.rows.size()) + 1, columns, format);
        const auto fill = [&](int row, const QStringList& cells, bool bold) {
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = t->cellAt(row, c);
                QTextCursor at = cell.firstCursorPosition();
                QTextBlockFormat block;
                if (std::find(right.begin(), right.end(), c) != right.end())
                    block.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
                at.setBlockFormat(block);
                // The cell's own format (its shading) is the first block's
                // character format: merged, not replaced.
                const QTextCharFormat text = textFormat(TablePoints, bold);
                at.mergeBlockCharFormat(text);
                at.insertText(cells.value(c), text);
                if (bold) {
                    QTextTableCellFormat shade = cell.format().toTableCellFormat();
                    shade.setBackground(QColor(230, 230, 230));
                    cell.setFormat(shade);
                }
            }
        };
        fill(0, table.headings, true);
        for (int r = 0; r < int(table.rows.size()); ++r)
            fill(r + 1, table.rows[r], false);
        m_cursor.movePosition(QTextCursor::End);
        m_reuseBlock = true;
    }

    Report take() { return std::move(m_report); }

private:
    static QTextBlockFormat spaced(double above, double below) {
        QTextBlockFormat block;
        block.setTopMargin(above);
        block.setBottomMargin(below);
        return block;
    }

    // A new block, or the empty one the document starts with or a table
    // leaves after it.
    void startBlock(const QTextCharFormat& text, const QTextBlockFormat& block) {
        if (m_reuseBlock) {
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(text);
            m_reuseBlock = false;
        } else {
            m_cursor.insertBlock(block, text);
        }
    }

    void paragraph(const QString& text, const QTextCharFormat& format,
                   const QTextBlockFormat& block) {
        startBlock(format, block);
        if (!text.isEmpty())
            m_cursor.insertText(text, format);
    }

    Report m_report;
    QTextCursor m_cursor;
    bool m_reuseBlock = true;
};

QString normStrategy(Quadrant q) {
    switch (q) {
    case Quadrant::TopRight:
        return QStringLiteral("Invest to grow");
    case Quadrant::TopLeft:
        return QStringLiteral("Invest selectively or withdraw");
    case Quadrant::BottomRight:
        return QStringLiteral("Hold and harvest");
    case Quadrant::BottomLeft:
        return QStringLiteral("Divest or reposition");
    }
    return QString();
}

QString weightMethodText(const Portfolio& p, Group g) {
    if (const std::optional<double> ratio = pairwiseConsistencyRatio(p, g))
        return QStringLiteral("Pairwise comparison: ") + consistencyRatioText(*ratio);
    return QStringLiteral("Direct weights");
}

Report analysisReport(const Portfolio& record, const ReportHeading& heading,
                      const PlotPicture& chart) {
    ReportBuilder report(shownName(record.CompanyDest), chart);
    report.heading(heading);
    report.chart();

    // The figures as the results table shows them, and the quadrants and
    // how sure they are as the sensitivity window shows them at the
    // analysis's weights.
    Portfolio shown = record;
    shown.CrLf = QStringLiteral("\r\n");
    buildResultsTexts(shown);
    const TextTable results = resultsTable(shown);
    const WeightSensitivity sensitivity(record);
    const TextTable list = sensitivity.list();
    const QString quadrantHeading = QStringLiteral("Quadrant in the analysis");
    const QString moveHeading = QStringLiteral("Smallest move");
    const QString keepHeading = QStringLiteral("Keeps quadrant");
    const int quadrantColumn = columnOf(list, quadrantHeading);
    const int moveColumn = columnOf(list, moveHeading);
    const int keepColumn = columnOf(list, keepHeading);

    TextTable portfolio;
    portfolio.headings = {list.headings.value(0),
                          QStringLiteral("Importance value"),
                          QStringLiteral("MA score"),
                          QStringLiteral("CP score"),
                          QStringLiteral("Quadrant"),
                          QStringLiteral("Norm strategy"),
                          moveHeading,
                          keepHeading};
    for (int r = 0; r < int(results.rows.size()); ++r) {
        const QStringList& row = results.rows[r];
        const QString quadrant = cellOf(list, r, quadrantColumn);
        portfolio.rows.append({row.value(0), row.value(3), row.value(1), row.value(2), quadrant,
                               strategiesOf(quadrant), cellOf(list, r, moveColumn),
                               cellOf(list, r, keepColumn)});
    }
    report.section(QStringLiteral("Portfolio"));
    report.table(portfolio, {1, 2, 3, 7});
    report.line(sensitivity.mostCritical());

    report.section(QStringLiteral("Norm strategies"));
    TextTable strategies;
    strategies.headings = {QStringLiteral("Quadrant"), QStringLiteral("Norm strategy")};
    for (Quadrant q :
         {Quadrant::TopRight, Quadrant::TopLeft, Quadrant::BottomRight, Quadrant::BottomLeft})
        strategies.rows.append({quadrantName(q), normStrategy(q)});
    report.table(strategies);

    // The weights as the sensitivity window lists them, group by group.
    report.section(QStringLiteral("Criteria weights"));
    const TextTable weights = sensitivity.weightsTable();
    const int weightColumn = columnOf(weights, QStringLiteral("Weight in the analysis"));
    int row = 0;
    for (Group g : {Group::MA, Group::CP}) {
        report.group(groupName(g));
        report.line(weightMethodText(record, g));
        TextTable group;
        group.headings = {QStringLiteral("Criterion"), QStringLiteral("Weight")};
        for (int k = 1; k <= sensitivity.criteria(g); ++k)
            group.rows.append(
                {sensitivity.criterionName(g, k), cellOf(weights, row++, weightColumn)});
        report.table(group, {1});
    }

    report.section(QStringLiteral("Ratings"));
    TextTable ratings;
    ratings.headings = {list.headings.value(0)};
    for (Group g : {Group::MA, Group::CP})
        for (int k = 1; k <= sensitivity.criteria(g); ++k)
            ratings.headings << (g == Group::MA ? QStringLiteral("MA ") : QStringLiteral("CP ")) +
                                    sensitivity.criterionName(g, k);
    std::vector<int> numbers;
    for (int c = 1; c < int(ratings.headings.size()); ++c)
        numbers.push_back(c);
    for (int i = 1; i <= sensitivity.units(); ++i) {
        QStringList cells{record.SbuLabels(i)};
        for (Group g : {Group::MA, Group::CP}) {
            const Ratings& values = g == Group::MA ? record.MAValues : record.CPValues;
            for (int k = 1; k <= sensitivity.criteria(g); ++k) {
                const Value& v = values(i, k);
                cells << (v.isEmpty() ? QString() : str(v.toDouble()).trimmed());
            }
        }
        ratings.rows.append(cells);
    }
    report.table(ratings, numbers);
    return report.take();
}

Report comparisonReport(const Comparison& comparison, const ReportHeading& heading,
                        const PlotPicture& chart) {
    const bool group = comparison.mode() == Comparison::Mode::Group;
    const QString mode = group ? QStringLiteral("Group") : QStringLiteral("Movement");
    ReportBuilder report(QStringLiteral("Compare analyses: ") + mode, chart);
    for (int i = 0; i < comparison.count(); ++i)
        report.line(QStringLiteral("%1. ").arg(i + 1) + comparison.analysis(i).listText());
    report.line(QStringLiteral("Date: ") + heading.date.toString(Qt::ISODate));
    report.line(QStringLiteral("Program: ") + heading.program);
    report.chart();

    const TextTable table = group ? comparison.groupTable() : comparison.movementTable();
    report.section(mode);
    std::vector<int> right;
    for (int c = 1; c < int(table.headings.size()); ++c)
        right.push_back(c);
    report.table(table, right);
    if (group) {
        report.section(QStringLiteral("Weights per planner"));
        if (comparison.sameCriteria())
            report.table(comparison.weightsTable());
        else
            report.line(Comparison::criteriaDifferText());
    }
    return report.take();
}

const std::vector<ReportFileType>& reportFileTypes() {
    static const std::vector<ReportFileType> types = {
        {ReportFormat::Pdf, QStringLiteral("PDF"), QStringLiteral("pdf"),
         QStringLiteral("PDF document (*.pdf)")},
        {ReportFormat::Odt, QStringLiteral("ODT"), QStringLiteral("odt"),
         QStringLiteral("OpenDocument text (*.odt)")},
    };
    return types;
}

std::optional<ReportFormat> reportFormatOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    for (const ReportFileType& type : reportFileTypes())
        if (suffix.compare(type.suffix, Qt::CaseInsensitive) == 0)
            return type.format;
    return std::nullopt;
}

QString reportTypeNames() {
    QStringList names;
    for (const ReportFileType& type : reportFileTypes())
        names << type.name;
    return names.join(QStringLiteral(" and "));
}

PlotExportResult encodeReport(ReportFormat format, const Report& report, QByteArray& bytes) {
    bytes.clear();
    return format == ReportFormat::Pdf ? writePdf(report, bytes) : writeOdt(report, bytes);
}

PlotExportResult writeReportFile(const QString& path, const Report& report) {
    const QString name = QDir::toNativeSeparators(path);
    const std::optional<ReportFormat> format = reportFormatOf(path);
    if (!format)
        return failed(
            QStringLiteral("%1: only %2 files can be written.").arg(name, reportTypeNames()));
    QByteArray bytes;
    if (PlotExportResult made = encodeReport(*format, report, bytes); !made)
        return failed(name + QStringLiteral(": ") + made.reason);
    const ui::WriteOutcome saved = ui::saveWhole(path, bytes);
    return {saved.ok, saved.reason};
}

} // namespace qdv::explore

#include "Report.moc"
