// SPDX-License-Identifier: MIT
#include "PlotFixture.h"

#include "output/PlotPalette.h"
#include "support/FailingSaveFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>

using namespace qdv;
using namespace qdv::app;
using namespace qdv::output;
using namespace qdv::test;

namespace {

// Plots two bubbles twice and replaces the save dialog by a chooser that returns chosenPath and
// notes the filter it was given. The two plots leave two messages in `dialogs`, so the tests count
// theirs from there.
class Export : public PlotFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setSbus({{"Alpha", 0.25, 0.75, 100}, {"Beta", 0.75, 0.25, 50}});
        plotAnswering(ui::Answer::Yes); // black
        plotAnswering(ui::Answer::Yes); // dark blue over it
        // chosenPath is read when the chooser is called, not when it is set here, so a test can
        // name a new file before each export.
        output().setSaveFileChooser([this](const QString&, const QString& filter, const QString&) {
            filters << filter;
            return chosenPath;
        });
    }
    void exportTo(const QString& name) {
        // An empty name gives a null path, which stands for a cancelled dialog.
        chosenPath = name.isEmpty() ? QString() : dir.filePath(name);
        window.exportPlot();
    }
    // The copy of the screen, which printing and the benchmark paint; Export
    // Plot writes the presentation chart (PresentationChartTest).
    void screenCopyTo(const QString& name) {
        chosenPath = dir.filePath(name);
        ASSERT_TRUE(output().writeChart(chosenPath));
    }

    QTemporaryDir dir;
    QString chosenPath;
    QStringList filters;
};

} // namespace

TEST_F(Export, PngShowsTheBubblesAsOnTheSurface) {
    screenCopyTo(QStringLiteral("chart.png"));
    EXPECT_TRUE(dialogs.messages().size() == 2); // only the two overlay questions
    const QImage png(chosenPath);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), window.plotArea()->size());
    const QColor blue = paletteColour(1);
    // 0.25 of 640 pixels across is 160; 0.75 up is a quarter of 442 down, 110.5, hence row 110.
    // Beta, with the scores exchanged, lies at 480 and 331.5.
    EXPECT_EQ(png.pixel(160, 110), blue.rgb()); // Alpha's point
    EXPECT_EQ(png.pixel(480, 331), blue.rgb()); // Beta's point
    // Beta's outline: importance 50 of 100.
    const QRect beta = colourBounds(png, blue, QRect(400, 240, 160, 160));
    // The area follows the importance, so half of it gives sqrt(0.5) of the full radius: 62.35
    // becomes 44.1. The width is twice that plus the centre pixel, about 89.
    EXPECT_NEAR(beta.width(), 2 * 62.35 * std::sqrt(0.5) + 1, 2.0);
    // The same pixels as the retained surface where they overlap.
    const QImage& surface = surfaceImage();
    int differing = 0;
    // Every third pixel each way is compared. Differences under a QLabel do not count: labels are
    // widgets above the surface, so the picture has their texts where the surface's image does
    // not.
    for (int y = 0; y < png.height(); y += 3)
        for (int x = 0; x < png.width(); x += 3)
            if (surface.pixel(x, y) != png.pixel(x, y) &&
                !window.plotArea()->childAt(x, y)->inherits("QLabel"))
                ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(Export, SvgIsAVectorDrawingOfTheSameChart) {
    screenCopyTo(QStringLiteral("chart.svg"));
    QFile file(chosenPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("#000080")); // the dark blue overlay
    EXPECT_TRUE(svg.contains("Alpha"));   // labels stay text
    EXPECT_TRUE(svg.contains("1.00"));
    // Texts name the face the window shows, which any viewer can look up.
    const QByteArray shown = QFontInfo(window.surface()->font()).family().toUtf8();
    EXPECT_TRUE(svg.contains("font-family=\"" + shown + "\"")) << shown.constData();

    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage img(window.plotArea()->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the drawing need not cover all of it.
    img.fill(Qt::white);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter p(&img);
        renderer.render(&p);
    }
    // A dark blue outline around Beta's centre (480, 331), with rendering tolerance.
    int bluish = 0;
    for (int y = 240; y < 420; ++y)
        for (int x = 390; x < 570; ++x) {
            const QColor c = img.pixelColor(x, y);
            // Dark blue is 0, 0, 128. Blending with white at the edges raises red and green, so
            // only pixels that are mostly outline pass these limits.
            if (c.blue() > 80 && c.red() < 80 && c.green() < 80)
                ++bluish;
        }
    // The outline is about 2 * 3.14 * 44 = 277 pixels long, so 200 asks for most of it and leaves
    // room for blended pixels.
    EXPECT_GT(bluish, 200);
}

TEST_F(Export, PdfByExtensionAndNamesWithoutOne) {
    // The capital letters show that the extension is matched without regard to case.
    exportTo(QStringLiteral("chart.PDF"));
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters.at(0).contains(QStringLiteral("*.svg")));
    QFile pdf(chosenPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // The text is checked only where pdftotext is installed; the "-" sends it to standard output.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {chosenPath, QStringLiteral("-")});
        ASSERT_TRUE(tool.waitForFinished(20000));
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("Beta"))) << text.toStdString();
    }

    exportTo(QStringLiteral("plain"));
    // The chooser returned a path without an extension, and the export added .png to it.
    EXPECT_FALSE(QImage(chosenPath + QStringLiteral(".png")).isNull());
}

TEST_F(Export, RefusalsAndFailuresAreReported) {
    exportTo(QString()); // cancelled
    // Still the two messages of SetUp: cancelling says nothing.
    EXPECT_EQ(dialogs.messages().size(), 2);

    exportTo(QStringLiteral("chart.bmp"));
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_TRUE(dialogs.messages().at(2).prompt.contains(QStringLiteral(".svg")));
    // The refusal comes before anything is created under that name.
    EXPECT_FALSE(QFileInfo::exists(chosenPath));

    exportTo(QStringLiteral("no/such/folder/chart.svg"));
    ASSERT_EQ(dialogs.messages().size(), 4);
    // The text stays as it was; the reason follows on a line of its own, as
    // every save gives it.
    const QStringList lines = dialogs.messages().at(3).prompt.split(QStringLiteral("\r\n"));
    // Stops here if the reason is absent, since lines.at(1) needs a second line.
    ASSERT_EQ(lines.size(), 2) << dialogs.messages().at(3).prompt.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("Error writing the file!"));
    EXPECT_EQ(lines.at(1), QStringLiteral("The folder does not exist: ") +
                               QDir::toNativeSeparators(QFileInfo(chosenPath).absolutePath()));
    EXPECT_EQ(dialogs.messages().at(3).style, 16);
    // Of the three attempts, only the failed write adds a beep.
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(Export, APictureTheSystemRefusesLeavesTheOldFileAndSaysWhy) {
    // Written through Qt's buffer, whose flush QSaveFile::commit() would not
    // check: the file is handed to the system before the commit.
    for (const char* name : {"chart.png", "chart.svg", "chart.pdf"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QLatin1String(name));
        {
            // The block closes the old file, so its text is on disk before the export tries to
            // replace it.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the old picture");
        }
        const qsizetype shown = dialogs.messages().size();
        {
            // Set only after the old file was written, and kept in a block of its own so that it
            // covers the export alone.
            test::FileSizeLimit limit(100);
            ASSERT_TRUE(limit.ok());
            exportTo(QLatin1String(name));
        }
        ASSERT_EQ(dialogs.messages().size(), shown + 1);
        EXPECT_EQ(dialogs.messages().constLast().prompt,
                  QStringLiteral("Error writing the file!\r\nThe file could not be written (File "
                                 "too large): ") +
                      QDir::toNativeSeparators(path) +
                      QStringLiteral("\r\nThe old file is left as it was."));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("the old picture"));
    }
    // No other file is left in the folder either, such as a half-written one under a temporary
    // name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"chart.pdf", "chart.png", "chart.svg"}));
}

// Uses its own window instead of the Export fixture, whose chooser would keep the real dialog from
// opening.
TEST(ExportDialog, TheChosenFileTypeNamesTheFile) {
    // The real save dialog: SVG chosen from the types, a name typed without one.
    ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window(portfolio);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Seen {
        bool found = false, nonNative = false;
        QStringList filters;
    } seen;
    ModalDriver modal;
    // Runs while exportPlot waits in the dialog, so it only notes what it sees; the checks follow
    // once the call has returned.
    modal.expect<QFileDialog>([&seen, &dir](QFileDialog* dialog) {
        seen.found = true;
        // The child widgets looked up below by name exist only in Qt's own dialog, not in the
        // platform's.
        seen.nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
        seen.filters = dialog->nameFilters();
        dialog->setDirectory(dir.path());
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (types) {
            // One step down from PNG, the first type, reaches SVG. A key press makes the combo box
            // emit activated, as a user's choice does; setCurrentIndex would not.
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(types, &down);
        }
        if (name)
            name->setText(QStringLiteral("chart"));
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // cast still reaches the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept(); // the dialog checks the name as on Save
    });
    // Has to come before exportPlot, which does not return until the dialog is closed.
    modal.arm();
    window.exportPlot();
    EXPECT_TRUE(seen.found);
    EXPECT_TRUE(seen.nonNative);
    EXPECT_EQ(seen.filters,
              (QStringList{"PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)"}));
    // Only "chart" was typed, so the .svg in this name can come only from the chosen type.
    QFile svg(dir.filePath(QStringLiteral("chart.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Every row of the table of file types is offered by Export Plot's dialog
// and written as a file of its kind: a new row needs nothing else.
TEST_F(Export, EveryFileTypeOfTheTableIsOfferedAndWritten) {
    const QMap<PlotFormat, QByteArray> magic = {
        {PlotFormat::Png, QByteArray("\x89PNG\r\n\x1a\n")},
        {PlotFormat::Svg, QByteArray("<svg")},
        {PlotFormat::Pdf, QByteArray("%PDF-")},
    };
    // With an empty table the loop would check nothing and the test would pass.
    ASSERT_FALSE(plotFileTypes().empty());
    for (const PlotFileType& type : plotFileTypes()) {
        SCOPED_TRACE(type.name.toStdString());
        const QString name = QStringLiteral("chart.") + type.suffix;
        // Emptied for each type, so that filters[0] belongs to this export.
        filters.clear();
        exportTo(name);
        ASSERT_EQ(filters.size(), 1);
        EXPECT_TRUE(filters[0].contains(type.filter)) << filters[0].toStdString();
        EXPECT_TRUE(type.filter.contains(QStringLiteral("*.") + type.suffix));
        EXPECT_EQ(plotFormatOf(name.toUpper()), type.format);
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A type without an entry in `magic` stops the test here, before an empty beginning could
        // match any file.
        ASSERT_TRUE(magic.contains(type.format)) << "a new file type: say how its files begin";
        // An SVG may have an XML declaration before its root element, so "<svg" is looked for
        // anywhere; the other kinds must begin with their mark.
        EXPECT_TRUE(type.format == PlotFormat::Svg ? bytes.contains(magic[type.format])
                                                   : bytes.startsWith(magic[type.format]));
    }
}
