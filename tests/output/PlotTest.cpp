// SPDX-License-Identifier: MIT
#include "PlotFixture.h"

#include "output/Form7.h"
#include "output/PlotPalette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace qdv;
using namespace qdv::app;
using namespace qdv::output;
using namespace qdv::test;

namespace {

// Text the legend shows in a row that no plot has filled. The character between n and t is U+00B4,
// an acute accent, so an expectation typed with a plain apostrophe would not match.
const QString D = QStringLiteral("doesn\u00B4t exist");
// Radius of a bubble whose importance is the largest of its plot, so its share is 1. A quarter of
// the height is 6630 / 4 = 1657.5 twips, or 110.5 pixels at 15 twips each; times sqrt(1 / 3.1416)
// = 0.5642 this gives about 62.3 pixels.
const double RMax = std::sqrt(1 / 3.1416) * 6630 / 4 / 15; // pixels

// Rows count from 1, so index 0 of the list holds row 1. legend() makes the window if there is
// none yet, so a test for its absence must ask hasLegend() instead.
QStringList legendRows(OutputCommands& out) {
    QStringList rows;
    for (int r = 1; r <= 6; ++r)
        rows << out.legend()->rowText(r);
    return rows;
}

// The order is 3, 4, 5, 6: the two labels for the upper end of the axes come first, then the two
// for the lower end. Expected lists must keep to it.
QStringList axisLabels(QDV& w) {
    return {w.surfaceLabel(3)->text(), w.surfaceLabel(4)->text(), w.surfaceLabel(5)->text(),
            w.surfaceLabel(6)->text()};
}

} // namespace

using PlotPortfolio = PlotFixture;

// Scores map to pixels as x = cp * 640 and y = (1 - ma) * 442, so ma grows upwards while y grows
// downwards. Bubbles at the corners are cut off by the surface, which is why the expected edges
// are clamped to 0..639 and 0..441.
TEST_F(PlotPortfolio, BubblesSitWhereTheScoresPutThem) {
    const struct {
        double cp, ma;
        double cx, cy; // expected centre in pixels
    } cases[] = {{1, 1, 640, 0}, {0, 0, 0, 442}, {0.5, 0.5, 320, 221}};
    for (const auto& c : cases) {
        // The answer Yes keeps what is drawn, so without this the bubble of the case before would
        // widen the measured box.
        window.surface()->clear();
        setSbus({{"", c.cp, c.ma, 100}});
        portfolio.OverlayCount = 1; // dark blue, apart from the black cross
        plotAnswering(ui::Answer::Yes);

        const QImage& img = surfaceImage();
        ASSERT_EQ(img.size(), QSize(640, 442));
        // For scores (0.5, 0.5) the box should run from 320 - 62.3 = 257.7 to 382.3 across and
        // from 158.7 to 283.3 down.
        const QRect box = colourBounds(img, paletteColour(1));
        ASSERT_FALSE(box.isNull()) << c.cp;
        EXPECT_NEAR(box.left(), std::max(0.0, c.cx - RMax), 1.5) << c.cp;
        EXPECT_NEAR(box.right(), std::min(639.0, c.cx + RMax), 1.5) << c.cp;
        EXPECT_NEAR(box.top(), std::max(0.0, c.cy - RMax), 1.5) << c.cp;
        EXPECT_NEAR(box.bottom(), std::min(441.0, c.cy + RMax), 1.5) << c.cp;
        EXPECT_EQ(portfolio.OverlayCount, 2);
    }
    // The last one: its point on the centre of the cross, drawn over it.
    EXPECT_EQ(surfaceImage().pixel(320, 221), paletteColour(1).rgb());
    // Both probes lie on the cross but outside the bubble, whose box starts at about x 258 and y
    // 159, so they still show the black of the lines.
    EXPECT_EQ(surfaceImage().pixel(320, 10), qRgb(0, 0, 0));
    EXPECT_EQ(surfaceImage().pixel(10, 221), qRgb(0, 0, 0));
}

// The importances 50 and 100 become shares 0.5 and 1. Area follows the share, so the radii, and
// with them the widths, stand as sqrt(0.5) = 0.707 to 1.
TEST_F(PlotPortfolio, AreaFollowsImportanceAndAxisRangeIsFixed) {
    setSbus({{"", 0.25, 0.3, 50}, {"", 0.75, 0.4, 100}});
    plotAnswering(ui::Answer::Yes);
    const QImage& img = surfaceImage();
    // Left half and right half of the cross hold one bubble each (black).
    const QRect small = colourBounds(img, Qt::black, QRect(0, 230, 318, 212));
    // The search areas leave out the cross at x 320 and y 221, which is black too. The larger
    // bubble is centred at y 265 and its top, near 203, is cut off by the area, but its widest row
    // is inside. That is why widths are compared and not heights.
    const QRect large = colourBounds(img, Qt::black, QRect(322, 230, 318, 212));
    EXPECT_NEAR(small.width() / double(large.width()), std::sqrt(0.5), 0.03);
    EXPECT_NEAR(large.width(), 2 * RMax + 1, 2.0);
    // Scores between 0.2 and 0.4 still show the full range 0..1.
    EXPECT_EQ(axisLabels(window), (QStringList{"1.00", "1.00", "0.00", "0.00"}));
}

// The point for (0.25, 0.75) is at x 160, y 110.5. The search area reaches at most about 53 pixels
// from it, so the bubble's outline, 62 pixels away, cannot be taken for text.
TEST_F(PlotPortfolio, LabelTextStartsAtThePoint) {
    setSbus({{"WWWW", 0.25, 0.75, 100}});
    plotAnswering(ui::Answer::Yes);
    // Text pixels lie right of and below the point, within a line of text.
    const QRect box = colourBounds(surfaceImage(), Qt::black, QRect(150, 100, 60, 30));
    ASSERT_FALSE(box.isNull());
    EXPECT_GE(box.left(), 160);
    EXPECT_GE(box.top(), 110);
    EXPECT_LE(box.top(), 115);
    // Wider than a lone point could be, so the text itself must have been drawn.
    EXPECT_GT(box.width(), 20);
}

// All plots share one bubble position, so the pixel at its centre tells which colour was drawn
// last. The name C1 to C17 carries the plot number and shows in the legend which plot wrote a row.
TEST_F(PlotPortfolio, OverlayColoursAndLegendRowsStepByStep) {
    setSbus({{"", 0.25, 0.75, 100}});
    // Seventeen plots in a row. Colour 7 is passed over, and after 14 the colours go on with 1,
    // not 0. Colours 0 to 5 belong to rows 1 to 6, and plots 7 to 14 change no row. Plot 15 in
    // colour 1 leaves row 2 at C2, while plots 16 and 17 write their names to rows 3 and 4.
    const struct {
        int colour;
        const char* legend; // rows 1..6; "-" for "doesn´t exist"
    } steps[] = {
        {0, "C1 - - - - -"},       {1, "C1 C2 - - - -"},       {2, "C1 C2 C3 - - -"},
        {3, "C1 C2 C3 C4 - -"},    {4, "C1 C2 C3 C4 C5 -"},    {5, "C1 C2 C3 C4 C5 C6"},
        {6, "C1 C2 C3 C4 C5 C6"},  {8, "C1 C2 C3 C4 C5 C6"},   {9, "C1 C2 C3 C4 C5 C6"},
        {10, "C1 C2 C3 C4 C5 C6"}, {11, "C1 C2 C3 C4 C5 C6"},  {12, "C1 C2 C3 C4 C5 C6"},
        {13, "C1 C2 C3 C4 C5 C6"}, {14, "C1 C2 C3 C4 C5 C6"},  {1, "C1 C2 C3 C4 C5 C6"},
        {2, "C1 C2 C16 C4 C5 C6"}, {3, "C1 C2 C16 C17 C5 C6"},
    };
    int plot = 0;
    for (const auto& s : steps) {
        ++plot;
        portfolio.CompanyDest = QStringLiteral("C%1").arg(plot);
        plotAnswering(ui::Answer::Yes);
        const QRgb want = paletteColour(s.colour).rgb();
        EXPECT_EQ(surfaceImage().pixel(160, 110), want) << "plot " << plot;
        // The newest outline covers the older ones.
        EXPECT_EQ(surfaceImage().pixel(160 + int(RMax), 110), want) << "plot " << plot;
        QStringList expected = QString::fromLatin1(s.legend).split(QLatin1Char(' '));
        // Works on the whole list because no company name here contains a hyphen.
        expected.replaceInStrings(QStringLiteral("-"), D);
        EXPECT_EQ(legendRows(output()), expected) << "plot " << plot;
    }
    // The count holds the colour number for the next plot: the last one used 3.
    EXPECT_EQ(portfolio.OverlayCount, 4);
    // One question for each plot and no other message.
    EXPECT_EQ(dialogs.messages().size(), 17);
    EXPECT_EQ(dialogs.messages().at(0).prompt, QStringLiteral("Graphics overlay ?"));
    EXPECT_EQ(dialogs.messages().at(0).title, QStringLiteral("Question"));
    EXPECT_EQ(dialogs.messages().at(0).style, 4);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// The answer No with overlays present must reset three things together: the drawing, the legend
// rows and the count. If one were left behind, the legend would name plots no longer on the
// surface.
TEST_F(PlotPortfolio, NoClearsOverlaysAndStartsAgain) {
    setSbus({{"", 0.25, 0.75, 100}}, QStringLiteral("First"));
    plotAnswering(ui::Answer::Yes);
    portfolio.CompanyDest = QStringLiteral("Second");
    plotAnswering(ui::Answer::Yes);
    // Makes sure there is a second colour to remove; otherwise the check for its absence below
    // would prove nothing.
    ASSERT_EQ(surfaceImage().pixel(160, 110), paletteColour(1).rgb());

    setSbus({{"", 0.75, 0.25, 100}}, QStringLiteral("Third"));
    plotAnswering(ui::Answer::No);
    const QImage& img = surfaceImage();
    EXPECT_TRUE(colourBounds(img, paletteColour(1)).isNull()); // the overlays are gone
    // The old point must now look like the bare background. The corner pixel serves as reference,
    // since neither the cross nor the new bubble reaches it.
    EXPECT_EQ(img.pixel(160, 110), img.pixel(5, 5));
    EXPECT_EQ(img.pixel(480, 331), qRgb(0, 0, 0)); // the new bubble, black again
    EXPECT_EQ(img.pixel(320, 10), qRgb(0, 0, 0));  // and the cross redrawn
    EXPECT_EQ(img.pixel(10, 221), qRgb(0, 0, 0));
    EXPECT_EQ(legendRows(output()), (QStringList{"Third", D, D, D, D, D}));
    EXPECT_EQ(portfolio.OverlayCount, 1);
}

// With the count still at 0 there are no overlays to clear, so No here must not wipe the surface,
// unlike in the test before.
TEST_F(PlotPortfolio, NoOnTheFirstPlotLeavesTheSurfaceAlone) {
    window.surface()->setForeground(paletteColour(4));
    // Coordinates are twips: 150 / 15 puts the line on pixel row 10, across the full width of 640.
    window.surface()->line(0, 150, 9600, 150); // something already drawn
    setSbus({{"", 0.25, 0.75, 100}});
    plotAnswering(ui::Answer::No);
    EXPECT_EQ(surfaceImage().pixel(100, 10), paletteColour(4).rgb());
    EXPECT_EQ(surfaceImage().pixel(160, 110), qRgb(0, 0, 0));
    EXPECT_EQ(portfolio.OverlayCount, 1);
}

// A radius needs the square root of importance / largest. All zeros make that 0 / 0, and -5 of 100
// makes it the root of -0.05. The plot stops at the first such bubble, so what was drawn before it
// stays, but the count does not move on to the next colour.
TEST_F(PlotPortfolio, UndefinedBubbleSizeIsAPlottingError) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With all zeros no bubble is drawn and the axis texts stay as they were; in the other two
    // cases the first bubble and the axis texts come before the failure. A count of 7 ends as 8
    // although the plot fails, because passing over colour 7 happens before the drawing.
    const struct {
        const char* what;
        std::vector<Sbu> sbus;
        int countBefore, countAfter;
        int bubblesDrawn;
        bool axisSet;
    } cases[] = {
        {"all zero", {{"", 0.25, 0.75, 0}, {"", 0.75, 0.25, 0}}, 0, 0, 0, false},
        {"all zero, count 7", {{"", 0.25, 0.75, 0}}, 7, 8, 0, false},
        {"negative", {{"", 0.25, 0.75, 100}, {"", 0.75, 0.25, -5}}, 0, 0, 1, true},
        {"not a number", {{"", 0.25, 0.75, 100}, {"", 0.75, 0.25, nan}}, 0, 0, 1, true},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case, so the message and beep counts start at 0 and the
        // question is always message 0, the error message 1.
        ScriptedDialogs local;
        window.surface()->clear();
        // Puts back a text no plot writes, so that a 1.00 found afterwards can only come from this
        // case.
        for (int n = 3; n <= 6; ++n)
            window.surfaceLabel(n)->setText(QStringLiteral("0.0"));
        setSbus(c.sbus, QStringLiteral("Zero Inc"));
        portfolio.OverlayCount = qint16(c.countBefore);
        local.answerMessage(ui::Answer::Yes);
        window.plot();

        ASSERT_EQ(local.messages().size(), 2) << c.what;
        EXPECT_EQ(local.messages().at(1).prompt, QStringLiteral("Plotting error.")) << c.what;
        EXPECT_EQ(local.messages().at(1).style, 16);
        EXPECT_EQ(local.messages().at(1).title, QStringLiteral("Error!"));
        EXPECT_EQ(local.beeps(), 1) << c.what;
        EXPECT_EQ(portfolio.OverlayCount, c.countAfter) << c.what;
        // The cross and the legend were done before the failure.
        const QImage& img = surfaceImage();
        EXPECT_EQ(img.pixel(320, 10), qRgb(0, 0, 0)) << c.what;
        // Only the count 0 has its name in row 1; the plot in colour 8 has no row among the six.
        if (c.countBefore == 0) {
            EXPECT_EQ(output().legend()->rowText(1), QStringLiteral("Zero Inc"));
        }
        // The colour is that of the count after the plot, since 7 has become 8 by the time
        // anything is drawn.
        const QColor colour = paletteColour(c.countAfter);
        EXPECT_EQ(!colourBounds(img, colour, QRect(100, 50, 120, 120)).isNull(),
                  c.bubblesDrawn >= 1)
            << c.what;
        // The bubble that fails must leave no trace, not even its centre point. Both search areas
        // keep clear of the cross, which is black like colour 0.
        EXPECT_TRUE(colourBounds(img, colour, QRect(420, 270, 120, 120)).isNull()) << c.what;
        EXPECT_EQ(window.surfaceLabel(3)->text(), c.axisSet ? "1.00" : "0.0") << c.what;
    }
}

// Importances are normalised for drawing and company names go to the legend, but neither may write
// back to the record. The overlay count is the one field expected to change, from 0 to 2.
TEST_F(PlotPortfolio, PlottingLeavesTheRecordUnchanged) {
    setSbus({{"Alpha", 0.53, 0.8, 50}, {"Beta", 0.2, 0.3, 100}, {"Gamma", 1, 0, 1}});
    const Portfolio before = portfolio;
    plotAnswering(ui::Answer::Yes);
    plotAnswering(ui::Answer::Yes);
    EXPECT_EQ(portfolio.CPScore, before.CPScore);
    EXPECT_EQ(portfolio.MAScore, before.MAScore);
    EXPECT_EQ(portfolio.ImpValue, before.ImpValue);
    EXPECT_EQ(portfolio.SbuLabels, before.SbuLabels);
    EXPECT_EQ(portfolio.SbuCount, before.SbuCount);
    EXPECT_EQ(portfolio.CompanyDest, before.CompanyDest);
    EXPECT_EQ(portfolio.OverlayCount, 2);
}

// The surface keeps a list of drawing steps besides its pixels, so it can be painted again on
// another background. With empty labels there is no text step, and three plots give 2 + 3 * 4 = 14
// steps.
TEST_F(PlotPortfolio, RepaintShowsTheRetainedOverlays) {
    setSbus({{"", 0.25, 0.75, 100}});
    for (int k = 0; k < 3; ++k)
        plotAnswering(ui::Answer::Yes);
    window.surface()->update();
    // Grabbing paints the widget afresh, so this checks what a user sees and not only the image
    // kept inside.
    const QImage shown = window.surface()->grab().toImage();
    EXPECT_EQ(shown.pixel(160, 110), paletteColour(2).rgb());
    EXPECT_EQ(shown.pixel(320, 10), qRgb(0, 0, 0));
    // A new window colour goes behind the kept drawing.
    QPalette pal = window.surface()->palette();
    pal.setColor(QPalette::Window, QColor(250, 240, 200));
    window.surface()->setPalette(pal);
    EXPECT_EQ(surfaceImage().pixel(5, 5), qRgb(250, 240, 200));
    EXPECT_EQ(surfaceImage().pixel(160, 110), paletteColour(2).rgb());
    // The first cross, then per plot its cross, one circle and one point.
    EXPECT_EQ(window.surface()->drawing().ops().size(), size_t(2 + 3 * (2 + 2)));
}

// The fixture starts without SBUs. The guard must act before the overlay question, so its message
// is the only one.
TEST_F(PlotPortfolio, PlotGuardRefusesWithoutSbus) {
    window.plot();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).prompt, QStringLiteral("Data not yet loaded/entered."));
    EXPECT_FALSE(output().hasLegend());
    // The two steps are the lines of the cross that is there from the start; the refused plot
    // added none.
    EXPECT_EQ(window.surface()->drawing().ops().size(), 2u);
}

TEST_F(PlotPortfolio, LegendWindowShowsModallyAndOnlyHides) {
    EXPECT_FALSE(output().hasLegend());
    setSbus({{"", 0.5, 0.5, 100}}, QStringLiteral("Acme"));
    plotAnswering(ui::Answer::Yes);
    ASSERT_TRUE(output().hasLegend());
    Form7* legend = output().legend();
    EXPECT_FALSE(legend->isVisible()); // created hidden by the plot

    // Taken down while the dialog is open and checked after it has closed, since visibility and
    // modality are gone by then.
    struct Seen {
        bool shown = false, modal = false, hiddenByEsc = false;
        QString caption, row1, row2, note7, note8;
        QSize size;
        QRgb swatch2 = 0;
        QRect swatchGeometry, labelGeometry;
    };
    // The first round closes with the button, the second with Esc. The second also shows that a
    // hidden legend can be opened again with its rows intact.
    for (int round = 0; round < 2; ++round) {
        Seen seen;
        ModalDriver modal;
        // The callback holds a reference to seen, which is valid because showLegend() returns only
        // after the dialog has ended.
        modal.expect<Form7>([&seen, round](Form7* form) {
            seen.shown = form->isVisible();
            seen.modal = form->isModal();
            seen.caption = form->windowTitle();
            seen.size = form->size();
            seen.row1 = form->rowText(1);
            seen.row2 = form->rowText(2);
            seen.note7 = form->findChild<QLabel*>(QStringLiteral("Bezeichnung7"))->text();
            seen.note8 = form->findChild<QLabel*>(QStringLiteral("Bezeichnung8"))->text();
            auto* swatch = form->findChild<QLabel*>(QStringLiteral("Bild2"));
            seen.swatch2 = swatch->grab().toImage().pixel(5, 5);
            seen.swatchGeometry = swatch->geometry();
            seen.labelGeometry =
                form->findChild<QLabel*>(QStringLiteral("Bezeichnung2"))->geometry();
            if (round == 0) {
                form->findChild<QPushButton*>(QStringLiteral("Befehl1"))->click();
            } else {
                // Esc presses "&OK" too; if it did not, end the dialog anyway.
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // sendEvent delivers the key at once, so the visibility read on the next line is
                // already the result.
                QApplication::sendEvent(form, &esc);
                seen.hiddenByEsc = !form->isVisible();
                // Without this way out a legend that ignored Esc would keep showLegend() from
                // returning, and the test would hang instead of failing.
                if (form->isVisible())
                    form->okButton()->click();
            }
        });
        // Must come before showLegend(), which blocks until the driver has closed the dialog.
        modal.arm();
        window.showLegend();
        EXPECT_TRUE(seen.shown);
        EXPECT_TRUE(seen.modal);
        EXPECT_EQ(seen.caption, QStringLiteral("Legend"));
        EXPECT_EQ(seen.size, QSize(289, 218));
        EXPECT_EQ(seen.row1, QStringLiteral("Acme"));
        EXPECT_EQ(seen.row2, D);
        EXPECT_EQ(seen.note7, QStringLiteral("15 overlay colors are admissible."));
        EXPECT_EQ(seen.note8, QStringLiteral("Only 6 are shown here."));
        EXPECT_EQ(seen.swatch2, qRgb(0, 0, 255));
        EXPECT_EQ(seen.swatchGeometry, QRect(16, 40, 17, 17));
        EXPECT_EQ(seen.labelGeometry, QRect(40, 40, 233, 17));
        EXPECT_FALSE(legend->isVisible());
        EXPECT_EQ(output().legend(), legend); // hidden, not destroyed
        if (round == 1) {
            EXPECT_TRUE(seen.hiddenByEsc);
        }
    }
}

TEST_F(PlotPortfolio, LegendNotesShowTheirWholeText) {
    Form7* legend = output().legend();
    const QRect ok = legend->okButton()->geometry();
    const struct {
        const char* name;
        QPoint at;
    } notes[] = {{"Bezeichnung7", {16, 160}}, {"Bezeichnung8", {16, 180}}};
    for (const auto& n : notes) {
        auto* note = legend->findChild<QLabel*>(QLatin1String(n.name));
        ASSERT_NE(note, nullptr) << n.name;
        const QRect g = note->geometry();
        // A label narrower than the text's advance would cut it off, so the width is checked
        // against the font in use and not against a fixed number.
        EXPECT_GE(g.width(), note->fontMetrics().horizontalAdvance(note->text())) << n.name;
        EXPECT_EQ(g.topLeft(), n.at) << n.name;
        EXPECT_TRUE(legend->rect().contains(g)) << n.name;
        EXPECT_FALSE(g.intersects(ok)) << n.name;
    }
}

// Two expectations are queued and served in order, one for each showing. The second position
// proves that centring is not repeated.
TEST_F(PlotPortfolio, LegendIsCentredOnceAndKeepsAPlaceItWasMovedTo) {
    QPoint first, second;
    ModalDriver modal;
    modal.expect<Form7>([&first](Form7* form) {
        first = form->pos();
        form->move(first + QPoint(40, 30)); // the user drags it aside
        form->okButton()->click();
    });
    modal.expect<Form7>([&second](Form7* form) {
        second = form->pos();
        form->okButton()->click();
    });
    modal.arm();
    window.showLegend();
    window.showLegend();

    Form7* legend = output().legend();
    const QRect screen = legend->screen()->geometry();
    // One pixel of tolerance covers the rounding when an odd difference is halved.
    EXPECT_NEAR(first.x(), (screen.width() - legend->frameGeometry().width()) / 2, 1);
    EXPECT_NEAR(first.y(), (screen.height() - legend->frameGeometry().height()) / 2, 1);
    EXPECT_EQ(second, first + QPoint(40, 30));
}
