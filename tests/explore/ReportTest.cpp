// SPDX-License-Identifier: MIT
// The report of an analysis, read back as a reader would: its text from the
// PDF (pdftotext) and from the OpenDocument text's content.xml (its tables
// cell by cell), its pages rendered (pdftoppm) to see that nothing runs past
// a margin; and the commands that write it from the main window and the
// compare window.

#include "explore/Report.h"

#include "app/QDV.h"
#include "explore/CompareWindow.h"
#include "explore/Comparison.h"
#include "files/DataFileReading.h"
#include "files/FileCommands.h"
#include "output/OutputCommands.h"
#include "output/PresentationPicture.h"
#include "support/ReportReading.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace qdv::explore {

using namespace app;
using namespace output;

namespace {

using test::odtContent;
using test::odtTables;
using test::pdfText;
using test::withoutBlanks;

const QDate Day(2024, 5, 17);

Portfolio recordOf(const QString& path) {
    Portfolio p;
    const files::DataFileRead read = files::readDataFile(path, p);
    EXPECT_TRUE(read.ok) << path.toStdString() << ": " << read.reason.toStdString();
    return p;
}

QString fixture(const char* folder, const char* name) {
    return QLatin1String(folder) + QLatin1Char('/') + QLatin1String(name);
}

// The report as the command line makes it: one overlay, the first colour.
Report reportOf(const Portfolio& p, const QString& source) {
    const std::optional<ChartOverlay> overlay = plottedOverlay(p);
    EXPECT_TRUE(overlay.has_value());
    return analysisReport(p, {source, Day},
                          presentationPicture(p.CompanyDest, overlay
                                                                 ? std::vector{*overlay}
                                                                 : std::vector<ChartOverlay>{}));
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString written(const QTemporaryDir& dir, const QString& name, const Report& report) {
    const QString path = dir.filePath(name);
    const PlotExportResult result = writeReportFile(path, report);
    EXPECT_TRUE(result) << result.reason.toStdString();
    return path;
}

// The table whose heading row begins with `first`.
const test::OdtTable* tableStarting(const std::vector<test::OdtTable>& tables,
                                    const QStringList& first) {
    for (const test::OdtTable& t : tables)
        if (!t.empty() && t.front().mid(0, first.size()) == first)
            return &t;
    return nullptr;
}

// A unit's row of the portfolio table. Its share that keeps the quadrant is
// drawn from 10,000 weight sets, so it is given as the share worked out
// exactly, which the drawn one meets within two points.
struct UnitRow {
    QString label, importance, ma, cp, quadrant, strategy, move;
    double keeps; // percent
};

struct Case {
    const char* name;
    QString file;
    QString company;
    std::vector<UnitRow> units;
    QString mostCritical;
    // Per group: how the weights were set, then each criterion and weight.
    QString maMethod;
    std::vector<QStringList> maWeights;
    QString cpMethod;
    std::vector<QStringList> cpWeights;
    QStringList ratingHeadings;
    std::vector<QStringList> ratings;
};

// Worked by hand. Example Ltd (tests/files/fixtures/example.qdv): MA =
// .75 x Growth + .25 x Size, CP = .5 x Share + .5 x Quality, the ratings
// over 4 (their column's largest). North (4, 4 | 2, 4): MA 1, CP .75;
// South (2, 4 | 4, 4): MA .625, shown 0.63, CP 1. Both top right whatever
// the weights (North's MA is 1 at any weight; South's MA runs 1 - .5 t and
// its CP stays 1, so 0.5 at worst), so no move and 100%. One pairwise
// judgement per group: CR 0 for two criteria.
//
// Crowded Holdings (tests/explore/fixtures/crowded.qdv): direct MA weights
// .7 and .3, CP weights .5 and .5 from the judgement 1, every rating over 5.
// A unit changes halves where its score would show as 0.49 or 0.50, that is
// at 0.495. Alpha (5, 2 | 4, 2): MA .7 + .3 x .4 = .82, CP .5 x .8 + .5 x
// .4 = .6; Relative share t gives CP .4 + .4 t, below .495 at t = .2375:
// 0.2625 down, shown 0.26, before Market growth's 0.54; it keeps top right
// where Market growth w >= .095 / .6 and Relative share v >= .2375, 84.2% x
// 76.25% = 64.2%. Energy (1, 4 | 2, 2): MA .14 + .24 = .38, CP .4; Market
// growth t gives .8 - .6 t, .495 at t = .5083: 0.1917 down, shown 0.19
// (Market size's 0.19 up ties and goes to the first); it stays bottom left
// where w > .5083: 49.2%. Digital (4, 1 | 2, 5): MA .56 + .06 = .62, CP .2
// + .5 = .7; Market growth gives .2 + .6 t, below .495 at t = .4917: 0.2083
// down, shown 0.21; w >= .4917 and v <= .505 / .6: 42.8%. The units rated
// alike on every criterion of a group keep their scores at any weight.
// Energy's 0.19 is the smallest move of all.
std::vector<Case> cases() {
    const QString topRight = QStringLiteral("top right");
    const QString grow = QStringLiteral("Invest to grow");
    const QString none = QStringLiteral("none");
    const QString pairwise0 = QStringLiteral("Pairwise comparison: CR = 0.00 (acceptable)");
    return {
        {"the worked example",
         QStringLiteral(QUADRIVEL_FILE_FIXTURES "/example.qdv"),
         QStringLiteral("Example Ltd"),
         {{"North", "80.00", "1.00", "0.75", topRight, grow, none, 100},
          {"South", "40.00", "0.63", "1.00", topRight, grow, none, 100}},
         QStringLiteral(
             "Most critical: none (no single weight moves an SBU into another quadrant)"),
         pairwise0,
         {{"Growth", "0.75"}, {"Size", "0.25"}},
         pairwise0,
         {{"Share", "0.50"}, {"Quality", "0.50"}},
         {"Brand/SBU/Market", "MA Growth", "MA Size", "CP Share", "CP Quality"},
         {{"North", "4", "4", "2", "4"}, {"South", "2", "4", "4", "4"}}},
        {"a crowded analysis of seven SBUs",
         QStringLiteral(QUADRIVEL_REPORT_FIXTURES "/crowded.qdv"),
         QStringLiteral("Crowded Holdings International"),
         {{"Nordic Retail Banking and Wealth Management Services", "100.00", "1.00", "1.00",
           topRight, grow, none, 100},
          {"Versicherungsdienstleistungsgesellschaft", "30.00", "0.20", "0.20", "bottom left",
           "Divest or reposition", none, 100},
          {"Alpha", "60.00", "0.82", "0.60", topRight, grow, "0.26 (Relative share down)",
           100 * (1 - .095 / .6) * (1 - .095 / .4)},
          {"Beta, Gamma & Delta", "45.00", "0.40", "1.00", "bottom right", "Hold and harvest", none,
           100},
          {"Energy", "80.00", "0.38", "0.40", "bottom left", "Divest or reposition",
           "0.19 (Market growth down)", 100 * (1 - .305 / .6)},
          {"Logistics Hub East", "25.00", "0.60", "0.60", topRight, grow, none, 100},
          {"Digital", "70.00", "0.62", "0.70", topRight, grow, "0.21 (Market growth down)",
           100 * (1 - .295 / .6) * (.505 / .6)}},
         QStringLiteral("Most critical: Market growth (Energy leaves bottom left at 0.19 down)"),
         QStringLiteral("Direct weights"),
         {{"Market growth", "0.70"}, {"Market size", "0.30"}},
         pairwise0,
         {{"Relative share", "0.50"}, {"Quality", "0.50"}},
         {"Brand/SBU/Market", "MA Market growth", "MA Market size", "CP Relative share",
          "CP Quality"},
         {{"Nordic Retail Banking and Wealth Management Services", "5", "5", "5", "5"},
          {"Versicherungsdienstleistungsgesellschaft", "1", "1", "1", "1"},
          {"Alpha", "5", "2", "4", "2"},
          {"Beta, Gamma & Delta", "2", "2", "5", "5"},
          {"Energy", "1", "4", "2", "2"},
          {"Logistics Hub East", "3", "3", "3", "3"},
          {"Digital", "4", "1", "2", "5"}}},
    };
}

const QStringList PortfolioHeadings{"Brand/SBU/Market", "Importance value", "MA score",
                                    "CP score",         "Quadrant",         "Norm strategy",
                                    "Smallest move",    "Keeps quadrant"};

double percent(const QString& text) {
    return text.endsWith(QLatin1Char('%')) ? text.chopped(1).toDouble() : std::nan("");
}

TEST(Report, TheOpenDocumentTextHoldsEveryFigureStrategyAndWeight) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Portfolio p = recordOf(c.file);
        const QString path = written(dir, QStringLiteral("report.odt"), reportOf(p, "x.qdv"));
        const QByteArray content = odtContent(path);
        ASSERT_FALSE(content.isEmpty()) << "unzip cannot read " << path.toStdString();
        const QString text = test::odtText(content);
        EXPECT_TRUE(text.startsWith(c.company + QLatin1Char('\n'))) << text.left(80).toStdString();
        EXPECT_TRUE(text.contains(c.mostCritical)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.maMethod));
        EXPECT_TRUE(text.contains(c.cpMethod));

        const std::vector<test::OdtTable> tables = odtTables(content);
        const test::OdtTable* portfolio = tableStarting(tables, PortfolioHeadings);
        ASSERT_NE(portfolio, nullptr);
        ASSERT_EQ(portfolio->size(), c.units.size() + 1);
        for (std::size_t i = 0; i < c.units.size(); ++i) {
            const UnitRow& u = c.units[i];
            const QStringList& row = (*portfolio)[i + 1];
            ASSERT_EQ(row.size(), 8);
            EXPECT_EQ(row.mid(0, 7), (QStringList{u.label, u.importance, u.ma, u.cp, u.quadrant,
                                                  u.strategy, u.move}));
            EXPECT_NEAR(percent(row[7]), u.keeps, 2.0) << row[7].toStdString();
        }

        const test::OdtTable* strategies =
            tableStarting(tables, {QStringLiteral("Quadrant"), QStringLiteral("Norm strategy")});
        ASSERT_NE(strategies, nullptr);
        EXPECT_EQ(*strategies, (test::OdtTable{{"Quadrant", "Norm strategy"},
                                               {"top right", "Invest to grow"},
                                               {"top left", "Invest selectively or withdraw"},
                                               {"bottom right", "Hold and harvest"},
                                               {"bottom left", "Divest or reposition"}}));

        // The two weight tables, MA first.
        std::vector<test::OdtTable> weights;
        for (const test::OdtTable& t : tables)
            if (!t.empty() && t.front() == QStringList{"Criterion", "Weight"})
                weights.emplace_back(t.begin() + 1, t.end());
        ASSERT_EQ(weights.size(), 2u);
        EXPECT_EQ(weights[0], c.maWeights);
        EXPECT_EQ(weights[1], c.cpWeights);

        const test::OdtTable* ratings = tableStarting(tables, c.ratingHeadings);
        ASSERT_NE(ratings, nullptr);
        EXPECT_EQ(test::OdtTable(ratings->begin() + 1, ratings->end()), c.ratings);
    }
}

TEST(Report, ThePdfIsA4TextWithEveryFigureAndPageNumbers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Portfolio p = recordOf(c.file);
        const QString path =
            written(dir, QStringLiteral("report.pdf"), reportOf(p, QStringLiteral("plan.qdv")));
        const QString info = QString::fromUtf8(test::toolOutput("pdfinfo", {path}));
        EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.toStdString();
        const QString text = pdfText(path);
        ASSERT_FALSE(text.isEmpty()) << "pdftotext cannot read " << path.toStdString();
        // Real text, in the order of the report.
        const QString flat = withoutBlanks(text);
        qsizetype at = 0;
        for (const QString& part :
             {c.company, QStringLiteral("Data file: plan.qdv"), QStringLiteral("Date: 2024-05-17"),
              QStringLiteral("Program: Quadrivel ") + QStringLiteral(QUADRIVEL_VERSION),
              QStringLiteral("Competitive position"), QStringLiteral("Portfolio"), c.mostCritical,
              QStringLiteral("Norm strategies"), QStringLiteral("Criteria weights"), c.maMethod,
              c.cpMethod, QStringLiteral("Ratings")}) {
            const qsizetype found = flat.indexOf(withoutBlanks(part), at);
            EXPECT_GE(found, 0) << part.toStdString() << " after " << at;
            if (found >= 0)
                at = found;
        }
        for (const UnitRow& u : c.units)
            for (const QString& cell :
                 {u.label, u.importance, u.ma, u.cp, u.quadrant, u.strategy, u.move})
                EXPECT_TRUE(flat.contains(withoutBlanks(cell)) || test::holdsCell(text, cell))
                    << cell.toStdString();
        for (const std::vector<QStringList>* group : {&c.maWeights, &c.cpWeights})
            for (const QStringList& w : *group)
                EXPECT_TRUE(flat.contains(withoutBlanks(w.join(QString()))))
                    << w.join(' ').toStdString();
        const int pages = int(test::pdfPages(path, 10).size());
        ASSERT_GE(pages, 1);
        for (int n = 1; n <= pages; ++n)
            EXPECT_TRUE(
                pdfText(path, n, n).contains(QStringLiteral("Page %1 of %2").arg(n).arg(pages)))
                << n;
    }
}

// Every dark dot of every page lies in the text's box or in the page
// number's band below it: no label, table or chart runs past a margin.
void expectWithinMargins(const QString& pdf) {
    constexpr int Dpi = 50;
    const double mm = Dpi / 25.4;
    const std::vector<QImage> pages = test::pdfPages(pdf, Dpi);
    ASSERT_FALSE(pages.empty()) << "pdftoppm cannot render " << pdf.toStdString();
    const double margin = ReportPage::MarginMm * mm;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const QImage page = pages[n].convertToFormat(QImage::Format_Grayscale8);
        EXPECT_NEAR(page.width(), ReportPage::WidthMm * mm, 1.5);
        EXPECT_NEAR(page.height(), ReportPage::HeightMm * mm, 1.5);
        const QRectF text = QRectF(0, 0, page.width(), page.height())
                                .adjusted(margin - 1, margin - 1, -margin + 1, -margin + 1);
        const QRectF number(text.left(), text.bottom(), text.width(), margin * 0.8);
        int outside = 0;
        QPoint first;
        for (int y = 0; y < page.height(); ++y) {
            const uchar* line = page.constScanLine(y);
            for (int x = 0; x < page.width(); ++x) {
                const QPointF at(x + 0.5, y + 0.5);
                if (line[x] < 160 && !text.contains(at) && !number.contains(at)) {
                    if (outside++ == 0)
                        first = QPoint(x, y);
                }
            }
        }
        EXPECT_EQ(outside, 0) << "page " << n + 1 << ", first at " << first.x() << ", "
                              << first.y();
    }
}

TEST(Report, NothingRunsPastAMarginAndALongTableRepeatsItsHeadings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        expectWithinMargins(
            written(dir, QStringLiteral("report.pdf"), reportOf(recordOf(c.file), "a.qdv")));
    }

    // Ten SBUs whose labels take several lines each: the portfolio table
    // goes on over the next page, its headings again on top.
    Portfolio p = recordOf(QStringLiteral(QUADRIVEL_REPORT_FIXTURES "/crowded.qdv"));
    p.SbuCount = 10;
    for (int i = 1; i <= 10; ++i) {
        p.SbuLabels(i) = QStringLiteral("Division %1 of the northern and western European retail, "
                                        "wholesale and overseas markets with a name far too long")
                             .arg(i);
        p.ImpValue(i) = Value::number(10 * i);
        p.MAScore(i) = Value::number(0.1 * i - 0.05);
        p.CPScore(i) = Value::number(1.0 - 0.1 * i);
        for (int k = 1; k <= 2; ++k) {
            p.MAValues(i, k) = Value::number(1 + i % 5);
            p.CPValues(i, k) = Value::number(1 + (i + k) % 5);
        }
    }
    const QString path = written(dir, QStringLiteral("long.pdf"), reportOf(p, "long.qdv"));
    expectWithinMargins(path);
    const QString second = withoutBlanks(pdfText(path, 2, 2));
    // The heading cells' lines may come in any order.
    for (const char* heading : {"Brand/SBU/Market", "Importance", "Smallestmove", "Keepsquadrant"})
        EXPECT_TRUE(second.contains(QLatin1String(heading)))
            << heading << ": " << second.toStdString();
    // Division 10's importance value, on a page after the first.
    EXPECT_FALSE(withoutBlanks(pdfText(path, 1, 1)).contains(QStringLiteral("100.00")));
    EXPECT_TRUE(withoutBlanks(pdfText(path, 2, 9)).contains(QStringLiteral("100.00")));
}

TEST(Report, TheChartIsDrawnInThePdfAndAPictureInTheOpenDocument) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Portfolio p = recordOf(QStringLiteral(QUADRIVEL_FILE_FIXTURES "/example.qdv"));
    const Report report = reportOf(p, "example.qdv");
    const QString pdf = written(dir, QStringLiteral("r.pdf"), report);
    // Vectors and texts, no picture of them.
    const QString images = QString::fromUtf8(test::toolOutput("pdfimages", {"-list", pdf}));
    EXPECT_EQ(images.count(QLatin1Char('\n')), 2) << images.toStdString(); // the headings only
    const QString text = pdfText(pdf, 1, 1);
    for (const char* chart : {"Market attractiveness", "Competitive position", "North", "South"})
        EXPECT_TRUE(text.contains(QLatin1String(chart))) << chart;

    const QString odt = written(dir, QStringLiteral("r.odt"), report);
    const QByteArray content = odtContent(odt);
    EXPECT_TRUE(content.contains("<draw:image")) << content.left(400).toStdString();
    EXPECT_TRUE(test::odtListing(odt).contains(QStringLiteral("Pictures/")));
}

TEST(Report, PairwiseWeightsCarryTheDialogsVerdict) {
    // Alpine Foods, planner A: MA judged 3, 5 and 3 (the pairwise dialog's
    // worked case): weights 0.6369, 0.2583 and 0.1048, coefficient 0.019,
    // CR = 0.019 / 0.58 = 0.03. CP one judgement of 1: CR 0.
    const Portfolio p = recordOf(QStringLiteral(QUADRIVEL_REPORT_FIXTURES "/planner_a.qdv"));
    EXPECT_EQ(weightMethodText(p, Group::MA),
              QStringLiteral("Pairwise comparison: CR = 0.03 (acceptable)"));
    EXPECT_EQ(weightMethodText(p, Group::CP),
              QStringLiteral("Pairwise comparison: CR = 0.00 (acceptable)"));
    // Weights that are not what the judgements give were set directly.
    Portfolio direct = p;
    direct.MAWeights(1) = Value::single(0.5f);
    direct.MAWeights(2) = Value::single(0.3f);
    direct.MAWeights(3) = Value::single(0.2f);
    EXPECT_EQ(weightMethodText(direct, Group::MA), QStringLiteral("Direct weights"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<test::OdtTable> tables =
        odtTables(odtContent(written(dir, QStringLiteral("a.odt"), reportOf(p, "a.qdv"))));
    std::vector<test::OdtTable> weights;
    for (const test::OdtTable& t : tables)
        if (!t.empty() && t.front() == QStringList{"Criterion", "Weight"})
            weights.push_back(t);
    ASSERT_EQ(weights.size(), 2u);
    EXPECT_EQ(
        weights[0],
        (test::OdtTable{
            {"Criterion", "Weight"}, {"Growth", "0.64"}, {"Size", "0.26"}, {"Margin", "0.10"}}));
}

TEST(Report, AComparisonReportHoldsTheModesTableAndThePlannersWeights) {
    Comparison comparison;
    for (const char* name : {"planner_a.qdv", "planner_b.qdv", "planner_c.qdv"}) {
        const QString path = fixture(QUADRIVEL_REPORT_FIXTURES, name);
        comparison.add(comparedAnalysis(recordOf(path), QLatin1String(name), path));
    }
    comparison.setMode(Comparison::Mode::Group);
    const PlotPicture none;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path =
        written(dir, QStringLiteral("group.odt"), comparisonReport(comparison, {{}, Day}, none));
    const QByteArray content = odtContent(path);
    const QString text = test::odtText(content);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Compare analyses: Group\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("1. planner_a \u2013 Alpine Foods")));
    EXPECT_TRUE(text.contains(QStringLiteral("Weights per planner")));
    const std::vector<test::OdtTable> tables = odtTables(content);
    const TextTable group = comparison.groupTable();
    const test::OdtTable* shown = tableStarting(tables, group.headings);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->size(), std::size_t(group.rows.size()) + 1);
    for (qsizetype r = 0; r < group.rows.size(); ++r)
        EXPECT_EQ((*shown)[std::size_t(r) + 1], group.rows[r]);
    const TextTable weights = comparison.weightsTable();
    const test::OdtTable* planners = tableStarting(tables, weights.headings);
    ASSERT_NE(planners, nullptr);
    EXPECT_EQ(planners->size(), std::size_t(weights.rows.size()) + 1);
}

// "Export &Report..." of the Plot menu, and the report the compare window's
// "&Export..." offers beside its chart, through Export Plot's dialog seam.
TEST(ReportCommand, ThePlotMenuWritesTheReportOfTheAnalysis) {
    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window(portfolio);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList asked;
    QString chosen = dir.filePath(QStringLiteral("board.odt"));
    window.outputCommands()->setSaveFileChooser(
        [&](const QString& caption, const QString& filter, const QString& name) {
            asked = {caption, filter, name};
            return chosen;
        });
    QAction* item = window.findChild<QAction*>(QStringLiteral("ExportReport"));
    ASSERT_NE(item, nullptr);
    item->trigger(); // nothing entered yet: the Plot guard
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Data not yet loaded/entered."));
    EXPECT_EQ(dialogs.messages()[0].style, 16);
    EXPECT_TRUE(asked.isEmpty());

    window.fileCommands()->loadFile(QStringLiteral(QUADRIVEL_FILE_FIXTURES "/example.qdv"));
    const qsizetype shown = dialogs.messages().size();
    item->trigger();
    EXPECT_EQ(asked,
              (QStringList{"Export Report", "PDF document (*.pdf);;OpenDocument text (*.odt)",
                           "report.pdf"}));
    EXPECT_EQ(dialogs.messages().size(), shown) << "no message on success";
    const QByteArray content = odtContent(chosen);
    const QString text = test::odtText(content);
    EXPECT_TRUE(text.contains(QStringLiteral("Data file: example.qdv"))) << text.toStdString();
    const std::vector<test::OdtTable> tables = odtTables(content);
    const test::OdtTable* portfolioTable = tableStarting(tables, PortfolioHeadings);
    ASSERT_NE(portfolioTable, nullptr);
    ASSERT_EQ(portfolioTable->size(), 3u);
    EXPECT_EQ((*portfolioTable)[1].mid(0, 4), (QStringList{"North", "80.00", "1.00", "0.75"}));

    // A name without its kind becomes a PDF; a kind that is none is refused.
    chosen = dir.filePath(QStringLiteral("board"));
    item->trigger();
    EXPECT_TRUE(contents(dir.filePath(QStringLiteral("board.pdf"))).startsWith("%PDF-"));
    chosen = dir.filePath(QStringLiteral("board.png"));
    item->trigger();
    ASSERT_EQ(dialogs.messages().size(), shown + 1);
    EXPECT_EQ(dialogs.messages().constLast().prompt,
              QStringLiteral("Please choose a file name ending in .pdf or .odt."));
    EXPECT_FALSE(QFile::exists(chosen));
}

TEST(ReportCommand, TheCompareWindowOffersItsReportBesideItsChart) {
    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window(portfolio);
    QStringList files;
    for (const char* name : {"planner_a.qdv", "planner_b.qdv"})
        files << fixture(QUADRIVEL_REPORT_FIXTURES, name);
    window.compareFiles(files);
    CompareWindow* compare = window.compareWindow();
    ASSERT_NE(compare, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString filter;
    QString chosen;
    window.outputCommands()->setSaveFileChooser(
        [&](const QString&, const QString& offered, const QString&) {
            filter = offered;
            return chosen;
        });
    chosen = dir.filePath(QStringLiteral("years.odt"));
    compare->exportChart();
    EXPECT_EQ(filter, QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document "
                                     "(*.pdf);;Report as PDF document (*.pdf);;Report as "
                                     "OpenDocument text (*.odt)"));
    const QString text = test::odtText(odtContent(chosen));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Compare analyses: Movement\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2. ")));
    // A .pdf named without choosing a kind is the chart, as before.
    chosen = dir.filePath(QStringLiteral("chart.pdf"));
    compare->exportChart();
    EXPECT_FALSE(pdfText(chosen).contains(QStringLiteral("Compare analyses: Movement")));
    chosen = dir.filePath(QStringLiteral("chart.png"));
    compare->exportChart();
    EXPECT_FALSE(QImage(chosen).isNull());
    EXPECT_EQ(dialogs.unexpected(), 0);
    delete compare;
}

} // namespace
} // namespace qdv::explore
