// SPDX-License-Identifier: MIT
#include "PlotFixture.h"

#include "output/PlotPalette.h"
#include "output/Printout.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qdv;
using namespace qdv::output;
using namespace qdv::test;

namespace {

// The text of a PDF as poppler's pdftotext lays it out, or empty.
QString pdfText(const QString& path) {
    QProcess tool;
    // The final dash sends the text to standard output, so no second file is needed. The layout
    // option keeps columns side by side, which the line patterns in the data printout test depend
    // on.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The wait also fails if the tool cannot start or needs more than 20 seconds. Callers
    // therefore assert that the text is not empty before they search it.
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Reads the page count from pdfinfo's report. A failed run or a report without a count gives -1,
// which can never pass for the one page the tests expect.
int pdfPages(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {path});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return -1;
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = pages.match(QString::fromUtf8(tool.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Runs the window's print commands without a printer or a real file dialog: the provider returns
// null and the chooser answers with chosenPath, so output ends up as a PDF in a temporary folder.
class Printing : public PlotFixture {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        ASSERT_TRUE(dir.isValid());
        // The numbers are CP, MA and importance, in that order. The data printout puts importance
        // first, so Alpha appears there as 50.00, 00.53, 00.80.
        setSbus({{"Alpha", 0.53, 0.8, 50}, {"Beta", 0.2, 0.3, 100}, {"Gamma", 0.9, 0.1, 5}},
                QStringLiteral("Acme Travel"));
        // Never a real printer in a test: none by default here.
        output().setPrinterProvider([] { return std::unique_ptr<QPrinter>(); });
        // The chooser reads chosenPath when it is called, so a test can set or change the path
        // after SetUp, as long as it does so before printing.
        output().setSaveFileChooser(
            [this](const QString& caption, const QString& filter, const QString& name) {
                chooserCalls << caption + QLatin1Char('|') + filter + QLatin1Char('|') + name;
                return chosenPath;
            });
    }

    // The folder and its contents are deleted with the fixture, so a PDF has to be read inside the
    // test that made it.
    QTemporaryDir dir;
    // Empty stands for a cancelled file dialog.
    QString chosenPath;
    QStringList chooserCalls;
};

} // namespace

TEST_F(Printing, PlotPrintoutPicturesTheWindowAsDrawn) {
    plotAnswering(ui::Answer::Yes);
    portfolio.ImpValue(1) = Value::number(100);
    plotAnswering(ui::Answer::Yes); // a second overlay in dark blue
    RecordingPrintTarget target;
    EXPECT_TRUE(printPlot(portfolio, output().plotAreaPicture(), target));
    // A fatal check, because the next line takes the first image by index.
    ASSERT_EQ(target.images().size(), 1u);
    const QImage& picture = target.images()[0];
    // Equal sizes let the surface coordinates from px() be used directly as pixel positions in the
    // picture.
    EXPECT_EQ(picture.size(), window.plotArea()->size());
    // Both overlays' points, as on the surface (Alpha at 0.53, 0.8).
    const int x = px(0.53 * 9600), y = px(6630 - 0.8 * 6630);
    // Before px() the point is 0.53 * 9600 = 5088 across and 6630 - 5304 = 1326 down; MA is
    // subtracted because it grows upwards while y grows downwards.
    EXPECT_EQ(picture.pixel(x, y), paletteColour(1).rgb());
    EXPECT_FALSE(colourBounds(picture, Qt::black, QRect(0, 260, 200, 140)).isNull()); // Beta
    // 4800 is half of the 9600 width, so this pixel lies on the vertical line, close to the top
    // edge.
    EXPECT_EQ(picture.pixel(px(4800), 5), qRgb(0, 0, 0));                             // the cross
}

TEST_F(Printing, DataPrintoutWithoutPrinterIsSavedAsPdf) {
    chosenPath = dir.filePath(QStringLiteral("data.pdf"));
    // The answer has to be in place before the call, since printResults asks its question while it
    // runs.
    dialogs.answerMessage(ui::Answer::Yes);
    window.printResults();

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(
        dialogs.messages().at(0).prompt.startsWith(QStringLiteral("No printer is available.")));
    EXPECT_EQ(dialogs.messages().at(0).style, ui::YesNo | ui::Exclamation);
    ASSERT_EQ(chooserCalls.size(), 1);
    EXPECT_TRUE(chooserCalls.at(0).contains(QStringLiteral("*.pdf")));

    const QString text = pdfText(chosenPath);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("Quadrivel V 1.01 for Windows - Data Printout")));
    EXPECT_TRUE(text.contains(QStringLiteral("Acme Travel")));
    const QString zones = QStringLiteral("\\s+");
    // The last pattern is the SBU count, which stands alone on its line.
    for (const char* line : {"^1 ,Alpha, 50.00 00.53 00.80$", "^2 ,Beta, 100.00 00.20 00.30$",
                             "^3 ,Gamma, 05.00 00.90 00.10$", "^3$"}) {
        QString pattern = QString::fromLatin1(line);
        // The gaps between columns in the extracted text are not fixed, so each blank in a pattern
        // matches a run of white space.
        pattern.replace(QLatin1Char(' '), zones);
        // With this option ^ and $ match at every line of the text, not just at its two ends.
        const QRegularExpression re(pattern, QRegularExpression::MultilineOption);
        EXPECT_TRUE(re.match(text).hasMatch()) << line << "\n" << text.toStdString();
    }
    EXPECT_EQ(pdfPages(chosenPath), 1); // the closing page break leaves no empty sheet
}

TEST_F(Printing, PlotPrintoutWithoutPrinterIsSavedAsPdf) {
    plotAnswering(ui::Answer::Yes);
    chosenPath = dir.filePath(QStringLiteral("plot")); // the extension is added
    dialogs.answerMessage(ui::Answer::Yes);
    window.printPlot();

    // The chooser returned a path without an extension, so finding text here also proves that
    // ".pdf" was appended.
    const QString file = chosenPath + QStringLiteral(".pdf");
    const QString text = pdfText(file);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("Quadrivel V1.01 for Windows - Plot Printout")));
    EXPECT_TRUE(text.contains(QStringLiteral("Company/Destination: Acme Travel")));
    EXPECT_TRUE(text.contains(QStringLiteral("Number of Brands/SBUs/Markets: 3")));
    // The window's picture keeps its texts: the axis labels and the bubble labels.
    EXPECT_TRUE(text.contains(QStringLiteral("1.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Alpha")));
    EXPECT_TRUE(text.contains(QStringLiteral("Gamma")));
    EXPECT_EQ(pdfPages(file), 1);
}

TEST_F(Printing, FailingPrinterOffersThePdfAndNothingIsSilent) {
    // A printer that cannot start its document.
    output().setPrinterProvider([this] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The folder is never created, so opening the document fails without any real printer
        // being involved.
        printer->setOutputFileName(dir.filePath(QStringLiteral("missing/folder/out.pdf")));
        return printer;
    });
    dialogs.answerMessage(ui::Answer::No);
    window.printResults();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().at(0).prompt.startsWith(
        QStringLiteral("The printout could not be sent to the printer.")));
    EXPECT_TRUE(dialogs.messages().at(0).prompt.contains(QStringLiteral("PDF")));
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_TRUE(chooserCalls.isEmpty()); // declined: no file dialog

    // Accepted, but the chosen file cannot be written either.
    chosenPath = dir.filePath(QStringLiteral("missing/folder/saved.pdf"));
    dialogs.answerMessage(ui::Answer::Yes);
    window.printPlot();
    // The count runs on through the test: one message from the declined round, then the PDF offer
    // and the write error from this one.
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.messages().at(2).prompt, QStringLiteral("Error writing the PDF file!"));
    EXPECT_EQ(dialogs.messages().at(2).style, 16);
    EXPECT_EQ(dialogs.beeps(), 3);

    // Accepted and then the file dialog cancelled: nothing more is asked.
    chosenPath.clear();
    dialogs.answerMessage(ui::Answer::Yes);
    window.printResults();
    // Only the new offer is added to the three earlier messages; the empty path ends the printout
    // without a write error.
    EXPECT_EQ(dialogs.messages().size(), 4);
    EXPECT_EQ(dialogs.unexpected(), 0);
}
