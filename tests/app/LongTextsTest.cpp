// SPDX-License-Identifier: MIT
// Texts longer than their control: shortened with "…" where they are cut,
// whole in the tool tip and for a screen reader, and nowhere clipped.

#include "app/AnzDat.h"
#include "app/Form8.h"
#include "entry/Form4.h"
#include "entry/Form9.h"
#include "entry/SBUs.h"
#include "entry/SliderRowsDialog.h"
#include "files/Form5.h"
#include "output/Form2.h"
#include "output/Form3.h"
#include "output/Form7.h"
#include "ui/FittedTextWidgets.h"
#include "ui/FixedDialog.h"
#include "weighting/Form1.h"
#include "weighting/Form11.h"
#include "weighting/Form12.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable failures.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace qdv::app {

using namespace entry;
using namespace files;
using namespace output;
using namespace weighting;

namespace {

// Checks what labels and option buttons show when a text is too long for them, first on bare
// controls and then in the program's dialogs. ui::setFittedText gets the whole text, and
// expectFitted compares what the control then shows with that text, its tool tip and its
// accessible name. drawnWhole goes further and compares pixels with a wider twin of the control.
// The later tests put long names into the dialogs and use the same check, while the last two
// measure line widths and drawn ink, so they also cover labels with fixed texts.
const QString Ellipsis = QStringLiteral("…");

// What a fitted control must show for `whole`: the whole text, or a part of
// it with the mark on the side where it was cut; the whole text stays the
// tool tip (only while cut) and the accessible name.
void expectFitted(const QWidget& control, const QString& shown, const QString& whole,
                  bool cutAtStart) {
    SCOPED_TRACE(control.objectName().toStdString() + ": " + whole.toStdString());
    EXPECT_EQ(ui::fittedText(&control), whole);
    EXPECT_EQ(control.accessibleName(), whole);
    // An uncut text must leave no tool tip, since it would only repeat what is already on screen.
    if (shown == whole) {
        EXPECT_TRUE(control.toolTip().isEmpty());
        return;
    }
    EXPECT_EQ(control.toolTip(), whole);
    // Each line is cut on its own, so the number of lines has to stay the same and lines are
    // compared in pairs.
    const QStringList shownLines = shown.split(u'\n');
    const QStringList wholeLines = whole.split(u'\n');
    ASSERT_EQ(shownLines.size(), wholeLines.size());
    for (qsizetype i = 0; i < shownLines.size(); ++i) {
        const QString& line = shownLines[i];
        if (line == wholeLines[i])
            continue;
        // Without its mark, the rest must be an unbroken piece of the whole line. Cut at the
        // start, "…Quality (%)" leaves "Quality (%)", the end of "(new) Quality (%)"; cut at the
        // end, "Market gr…" leaves "Market gr", the start of "Market growth rate".
        if (cutAtStart) {
            EXPECT_TRUE(line.startsWith(Ellipsis)) << line.toStdString();
            EXPECT_TRUE(wholeLines[i].endsWith(line.mid(1))) << line.toStdString();
        } else {
            EXPECT_TRUE(line.endsWith(Ellipsis)) << line.toStdString();
            EXPECT_TRUE(wholeLines[i].startsWith(line.chopped(1))) << line.toStdString();
        }
        // The mark counts as one character, so at least three characters of the text itself must
        // remain.
        EXPECT_GT(line.size(), 3) << "a control this wide keeps more of its text";
    }
}

// Finds the side of the cut from the label's alignment. visualAlignment swaps left and right for a
// right-to-left layout, so the test is on the side the text really stands. A centred label counts
// as cut at the end.
void expectFitted(const QLabel& label, const QString& whole) {
    const bool right =
        QStyle::visualAlignment(label.layoutDirection(), label.alignment()) & Qt::AlignRight;
    expectFitted(label, label.text(), whole, right);
}

// A button takes a single "&" as the mark of a shortcut key, so its text holds "&&" for each
// ampersand shown. That is undone here before comparing: "R&&D" counts as "R&D". A right-to-left
// option has its text against the right side and is cut at the start.
void expectFitted(const QRadioButton& option, const QString& whole) {
    expectFitted(option, QString(option.text()).replace(QStringLiteral("&&"), QStringLiteral("&")),
                 whole, option.layoutDirection() == Qt::RightToLeft);
}

// Paints the widget without needing it on screen. One fixed pixel format lets two images be
// compared with ==.
QImage image(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(FittedText, ShortTextsStayWholeAndLongOnesAreMarkedWhereTheyAreCut) {
    QWidget window;
    // The labels and options below are children of this window and take their font from it.
    window.setFont(ui::sansFont());
    const QString longText = QStringLiteral("Strategic Business Unit Number 10");
    const QString shortText = QStringLiteral("Unit 1");
    struct LabelCase {
        const char* what;
        Qt::Alignment align;
        bool framed;
    };
    for (const LabelCase& c :
         {LabelCase{"left", Qt::AlignLeft, false}, LabelCase{"right", Qt::AlignRight, false},
          LabelCase{"centred", Qt::AlignHCenter, false},
          LabelCase{"framed left", Qt::AlignLeft | Qt::AlignTop, true},
          LabelCase{"framed right", Qt::AlignRight | Qt::AlignTop, true}}) {
        SCOPED_TRACE(c.what);
        QLabel label(&window);
        label.setObjectName(QLatin1String(c.what));
        label.setAlignment(c.align);
        // The frame and the margin take room from the text, so the fitting has to allow for them.
        if (c.framed) {
            label.setFrameStyle(QFrame::Box | QFrame::Plain);
            label.setMargin(2);
        }
        // 60 pixels of height are there for the three-line text further down; the width alone
        // decides what is cut.
        label.setGeometry(0, 0, 120, 60);
        ui::setFittedText(&label, shortText);
        EXPECT_EQ(label.text(), shortText);
        expectFitted(label, shortText);
        ui::setFittedText(&label, longText);
        EXPECT_NE(label.text(), longText);
        expectFitted(label, longText);
        // Line by line: only the long line is shortened.
        const QString lines = shortText + u'\n' + longText + u'\n' + shortText;
        ui::setFittedText(&label, lines);
        EXPECT_TRUE(label.text().startsWith(shortText + u'\n'));
        expectFitted(label, lines);
        // Shorter again: whole, and the tool tip goes.
        ui::setFittedText(&label, shortText);
        expectFitted(label, shortText);
    }
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "option" : "right-aligned option");
        QRadioButton option(&window);
        option.setObjectName(QStringLiteral("Option"));
        option.setLayoutDirection(direction);
        // This is the size of the pair options in Form1: 1860 x 285 twips at 15 twips to a pixel.
        option.setGeometry(0, 0, 124, 19);
        // The last text already holds "&&". It has to come back as two ampersands, so doubling
        // must apply to each one and not skip pairs that look escaped.
        for (const QString& text : {QStringLiteral("R&D"), QStringLiteral("(new) Quality (%)"),
                                    QStringLiteral("Research && Development & Design")}) {
            ui::setFittedText(&option, text);
            expectFitted(option, text);
        }
        ui::setFittedText(&option, QStringLiteral("R&D"));
        EXPECT_EQ(option.text(), QStringLiteral("R&&D")) << "an ampersand is shown";
    }
}

// A control shows its text unclipped when a much wider control showing the
// same text draws all of it within the narrow one's width, and draws it there
// as the narrow one does.
bool drawnWhole(QWidget& fitted, QWidget& wide, bool alignedRight) {
    // Width added to the twin. It must be more than the text can spill over, because the far edge
    // of the added strip serves as the sample of the background.
    constexpr int Extra = 300;
    // Font, direction and height are made the same, so that width is the only difference left.
    // This changes the caller's `wide` control.
    wide.setFont(fitted.font());
    wide.setLayoutDirection(fitted.layoutDirection());
    wide.resize(fitted.width() + Extra, fitted.height());
    const QImage narrow = image(fitted);
    const QImage broad = image(wide);
    // Right-aligned text moves with the right edge. For a control 150 wide the twin is 450 wide:
    // its columns 300 to 449 then match the narrow image and 0 to 299 must be blank. Left-aligned,
    // columns 0 to 149 match and 150 to 449 must be blank.
    const int x = alignedRight ? Extra : 0;
    const QImage beyond = broad.copy(alignedRight ? 0 : narrow.width(), 0, Extra, broad.height());
    QImage blank(beyond.size(), beyond.format());
    // The colour comes from the corner farthest from the text, so no background colour has to be
    // known here.
    blank.fill(beyond.pixel(alignedRight ? 0 : Extra - 1, 0));
    // The two parts need each other: the blank strip shows that the text does not run on, and the
    // equal part shows that the narrow control draws the same as the twin.
    return beyond == blank && broad.copy(x, 0, narrow.width(), narrow.height()) == narrow;
}

TEST(FittedText, TheShortenedTextIsDrawnWithoutClipping) {
    QWidget window;
    window.setFont(ui::sansFont());
    const QString text = QStringLiteral("(new) Strategic Business Unit Quality (%)");
    for (Qt::Alignment align : {Qt::AlignLeft, Qt::AlignRight}) {
        QLabel fitted(&window), wide(&window);
        for (QLabel* l : {&fitted, &wide})
            l->setAlignment(align | Qt::AlignVCenter);
        fitted.resize(150, 17);
        ui::setFittedText(&fitted, text);
        // If the text fitted whole, the comparison after it would prove nothing.
        ASSERT_NE(fitted.text(), text);
        // The twin gets the text already shortened, so it draws the same characters with room to
        // spare.
        wide.setText(fitted.text());
        EXPECT_TRUE(drawnWhole(fitted, wide, align == Qt::AlignRight)) << int(align);
        // The whole text in the same label is clipped: the comparison sees it.
        QLabel clipped(&window), clippedWide(&window);
        // These are new labels because one that has been given to setFittedText also fits texts
        // set on it directly, and would not clip.
        clipped.setAlignment(align | Qt::AlignVCenter);
        clippedWide.setAlignment(align | Qt::AlignVCenter);
        clipped.resize(150, 17);
        clipped.setText(text);
        clippedWide.setText(text);
        EXPECT_FALSE(drawnWhole(clipped, clippedWide, align == Qt::AlignRight)) << int(align);
    }
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QRadioButton fitted(&window), wide(&window);
        fitted.setLayoutDirection(direction);
        fitted.resize(124, 19);
        ui::setFittedText(&fitted, text);
        ASSERT_NE(fitted.text(), text);
        wide.setText(fitted.text());
        EXPECT_TRUE(drawnWhole(fitted, wide, direction == Qt::RightToLeft)) << int(direction);
    }
}

TEST(FittedText, FitsAgainWhenTheRoomOrTheFontChanges) {
    QWidget window;
    window.setFont(ui::sansFont());
    const QString text = QStringLiteral("Strategic Business Unit Number 10");
    QLabel label(&window);
    label.resize(120, 17);
    window.show(); // a hidden control hears of its new size when shown
    ui::setFittedText(&label, text);
    ASSERT_NE(label.text(), text);
    label.resize(400, 17);
    // The whole text must have been remembered: it cannot be regained from the shortened one on
    // the label.
    EXPECT_EQ(label.text(), text);
    EXPECT_TRUE(label.toolTip().isEmpty());
    // The width stays at 400, so only the larger, bold font can cause the new cut.
    label.setFont(ui::sansFont(24, true));
    EXPECT_NE(label.text(), text);
    expectFitted(label, text);
    // A text set on the label directly is what it fits from then on.
    label.setText(QStringLiteral("Another very long name of a business unit"));
    // The label now shortens the text set directly. What it keeps as whole must be that text, not
    // its own shortened form.
    label.resize(120, 40);
    expectFitted(label, QStringLiteral("Another very long name of a business unit"));
    window.hide();
}

TEST(FittedText, FontFittingWordsKeepsTheDesignSizeWhereItFits) {
    const QFont design = ui::sansFont(8.25, false);
    // These texts wrap at spaces, so the longest single word sets the width needed. "demonstrat-
    // ed" breaks after the hyphen and counts as "demonstrat-".
    const QStringList texts = {QStringLiteral("1 = equal importance"),
                               QStringLiteral("7 = demonstrat- ed importance")};
    const int widest = QFontMetrics(design).horizontalAdvance(QStringLiteral("demonstrat-"));
    // The room is exactly the width of the longest word, and an exact fit must not shrink the
    // font.
    EXPECT_EQ(ui::fontFittingWords(design, texts, widest).pointSizeF(), 8.25);
    EXPECT_EQ(ui::fontFittingWords(design, texts, widest + 40).pointSizeF(), 8.25);
    const QFont smaller = ui::fontFittingWords(design, texts, widest - 6);
    EXPECT_LT(smaller.pointSizeF(), 8.25);
    EXPECT_EQ(smaller.family(), design.family());
    EXPECT_LE(QFontMetrics(smaller).horizontalAdvance(QStringLiteral("demonstrat-")), widest - 6);
    // The other long word is measured too, since a word's width need not shrink in step with the
    // font size.
    EXPECT_LE(QFontMetrics(smaller).horizontalAdvance(QStringLiteral("importance")), widest - 6);
    // Never below the floor, however narrow.
    EXPECT_EQ(ui::fontFittingWords(design, texts, 1, 6.0).pointSizeF(), 6.0);
}

// The names differ only in the number at their end, the part that a cut at the end removes. The
// shown labels can then look alike, which is why the tool tips are checked for being distinct.
std::array<QString, MaxSbus> longSbuNames() {
    std::array<QString, MaxSbus> names;
    for (int i = 0; i < MaxSbus; ++i)
        names[i] = QStringLiteral("Strategic Business Unit Number %1").arg(i + 1);
    return names;
}

TEST(LongTexts, TenLongSbuNamesAreMarkedAndKeptWholeInBothRatingDialogs) {
    Form6 f6;
    Form10 f10;
    const std::array<QString, MaxSbus> names = longSbuNames();
    // The casts give both pointers one type, which the braced list needs.
    for (SliderRowsDialog* d :
         {static_cast<SliderRowsDialog*>(&f6), static_cast<SliderRowsDialog*>(&f10)}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->setRowLabels(names);
        QStringList tips;
        for (int row = 0; row < MaxSbus; ++row) {
            EXPECT_TRUE(d->rowLabel(row)->text().endsWith(Ellipsis));
            expectFitted(*d->rowLabel(row), names[row]);
            // The slider is named after its row, and a screen reader must hear the whole name
            // although the label beside it is cut.
            EXPECT_EQ(d->slider(row)->accessibleName(), names[row]);
            tips << d->rowLabel(row)->toolTip();
        }
        tips.removeDuplicates();
        EXPECT_EQ(tips.size(), MaxSbus) << "each row's tool tip tells it apart";
        // The design's sizes and places stay.
        EXPECT_EQ(d->rowLabel(9)->geometry(),
                  ui::twipsRect(240, 1440 + 9 * 360 + 15, d == &f6 ? 2025 : 1905, 255));
    }
    const QString criterion =
        QStringLiteral("Growth of the relevant market segment in percent per year (estimate)");
    f6.setCriterion(criterion);
    auto* label1 = f6.findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_TRUE(label1->text().endsWith(Ellipsis));
    expectFitted(*label1, criterion);
}

TEST(LongTexts, PairOptionsAreMarkedAtTheEndOrTheStartAsTheyAreAligned) {
    Form1 d({});
    PairwiseSetup s;
    // Three criteria make three pairs: the first with the second, the first with the third, and
    // the second with the third.
    s.pairs = 3;
    // The arrays have a place for each possible pair. The loop below goes through all of them, so
    // rows beyond the three pairs need a known text as well.
    s.first.fill(QStringLiteral("not used"));
    s.second.fill(QStringLiteral("not used"));
    s.first[0] = QStringLiteral("Market growth rate");
    s.second[0] = QStringLiteral("(new) Quality (%)");
    s.first[1] = QStringLiteral("Market growth rate");
    s.second[1] = QStringLiteral("R&D");
    s.first[2] = QStringLiteral("(new) Quality (%)");
    s.second[2] = QStringLiteral("R&D");
    d.setup(s);
    // The right-aligned option keeps the end of its text, where it stands
    // beside its button.
    EXPECT_TRUE(d.second(0)->text().startsWith(Ellipsis));
    EXPECT_TRUE(d.second(0)->text().endsWith(QStringLiteral("Quality (%)")));
    EXPECT_TRUE(d.first(0)->text().endsWith(Ellipsis));
    EXPECT_EQ(d.second(1)->text(), QStringLiteral("R&&D"));
    for (int row = 0; row < MaxPairs; ++row) {
        expectFitted(*d.first(row), s.first[row]);
        expectFitted(*d.second(row), s.second[row]);
    }
    // The slider's name joins the two whole texts, not the shortened ones the options show.
    EXPECT_EQ(d.slider(0)->accessibleName(),
              QStringLiteral("Market growth rate vs. (new) Quality (%)"));
    EXPECT_EQ(d.second(0)->geometry(), ui::twipsRect(2400, 45, 1860, 285));
}

TEST(LongTexts, CriteriaLegendAndResultsTablesMarkTheirLongTexts) {
    const QString longCriterion = QStringLiteral("Market growth rate of the segment (%)");
    Form12 weights;
    // Only the first row has a long text; the remaining rows are there because the dialog takes
    // five.
    weights.setRows({longCriterion, "Size", "Label4", "Label4", "Label4"}, {50, 50, 0, 0, 0});
    auto* label4 = weights.findChild<QLabel*>(QStringLiteral("Label4_0"));
    EXPECT_TRUE(label4->text().endsWith(Ellipsis));
    expectFitted(*label4, longCriterion);
    EXPECT_EQ(weights.slider(0)->accessibleName(), longCriterion);

    Form7 legend(nullptr);
    const QString company = QStringLiteral("Strategic Business Consulting International Holding");
    legend.setRowText(1, company);
    legend.setRowText(2, QStringLiteral("Acme"));
    // Reading a row back gives the whole text, so a shortened label loses nothing for whoever asks
    // the legend.
    EXPECT_EQ(legend.rowText(1), company);
    auto* row1 = legend.findChild<QLabel*>(QStringLiteral("Bezeichnung1"));
    EXPECT_TRUE(row1->text().endsWith(Ellipsis));
    expectFitted(*row1, company);
    EXPECT_EQ(legend.findChild<QLabel*>(QStringLiteral("Bezeichnung2"))->text(), "Acme");

    Portfolio p;
    // Each line of a result text ends in CR LF. The column shows the lines parted by a bare "\n"
    // and without the final line end, as the expected strings below have it.
    p.ResLabelsText = QStringLiteral("Strategic Business Unit Number 10\r\nShort\r\n");
    p.ResMAText = QStringLiteral("0.50\r\n1.00\r\n");
    p.ResCPText = p.ResMAText;
    p.ResIVText = QStringLiteral("100.00\r\n1.00\r\n");
    Form3 results(p);
    results.refresh();
    const QString column = QStringLiteral("Strategic Business Unit Number 10\nShort");
    // Only the first line is too long, so the mark stands right before the line break and "Short"
    // stays as it is.
    EXPECT_TRUE(results.column(1)->text().endsWith(QStringLiteral("…\nShort")));
    expectFitted(*results.column(1), column);
    EXPECT_EQ(results.column(4)->text(), QStringLiteral("100.00\n1.00")) << "numbers fit whole";
}

// Pixels a label gives its text, as QLabel lays it out.
int textRoom(const QLabel& label) {
    // contentsRect already leaves out the frame; the margin comes off at both sides.
    int room = label.contentsRect().width() - 2 * label.margin();
    // A framed label with no indent set keeps about half the width of an "x" free beside its text,
    // less the margin. With an "x" of 6 pixels and a margin of 1 that costs 6 / 2 - 1 = 2 more
    // pixels.
    if (label.indent() < 0 && label.frameWidth() > 0)
        room -= label.fontMetrics().horizontalAdvance(u'x') / 2 - label.margin();
    return room;
}

TEST(LongTexts, EveryOneLineTextOfEveryDialogFitsItsLabel) {
    // Long user texts everywhere they appear; every label that does not wrap
    // must show what it shows without cutting it.
    Portfolio portfolio;
    const std::array<QString, MaxSbus> names = longSbuNames();
    // The tenth name is the longest, as its number has two digits.
    portfolio.ResLabelsText = names[9] + QStringLiteral("\r\n");
    const QString criterion = QStringLiteral("Market growth rate of the segment (%)");
    struct Dialog {
        const char* name;
        std::function<ui::FixedDialog*()> make;
    };
    const Dialog dialogs[] = {
        {"Form6",
         [&] {
             auto* d = new Form6;
             d->setRowLabels(names);
             d->setCriterion(criterion);
             return d;
         }},
        {"Form10",
         [&] {
             auto* d = new Form10;
             d->setRowLabels(names);
             return d;
         }},
        {"Form12",
         [&] {
             auto* d = new Form12;
             d->setRows({criterion, criterion, criterion, criterion, criterion},
                        {20, 20, 20, 20, 20});
             return d;
         }},
        {"Form1", [] { return new Form1({}); }},
        {"Form2", [] { return new Form2; }},
        {"Form3",
         [&] {
             // The dialog is given the portfolio, but refresh is called so that its columns show
             // the texts set above.
             auto* d = new Form3(portfolio);
             d->refresh();
             return d;
         }},
        {"Form7",
         [&] {
             auto* d = new Form7(nullptr);
             // The legend counts its rows from 1, the names from 0.
             for (int row = 1; row <= 6; ++row)
                 d->setRowText(row, names[row - 1] + QStringLiteral(" Holding"));
             return d;
         }},
        {"Form4", [] { return new Form4; }},
        {"Form5", [&] { return new Form5(portfolio, [](const QString&) {}); }},
        {"Form8", [] { return new Form8; }},
        {"Form9", [] { return new Form9; }},
        {"Form11", [] { return new Form11; }},
        {"SBUs", [] { return new SBUs; }},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        std::unique_ptr<ui::FixedDialog> d(dialog.make());
        for (QLabel* label : d->findChildren<QLabel*>()) {
            // isHidden tells only of labels hidden on purpose. The dialogs are not shown here, so
            // a test of isVisible would skip each label and check nothing.
            if (label->wordWrap() || label->text().isEmpty() || label->isHidden())
                continue;
            const QFontMetrics metrics(label->font());
            // A label may hold several lines, as the result columns do, and each must fit by
            // itself.
            for (const QString& line : label->text().split(u'\n')) {
                EXPECT_LE(metrics.horizontalAdvance(line), textRoom(*label))
                    << label->objectName().toStdString() << ": " << line.toStdString();
            }
        }
    }
}

// Columns of `image` holding ink (text), as the first and last one.
std::pair<int, int> inkColumns(const QImage& image, int* lowestInkRow) {
    // The top left pixel is taken as background, so the text must not reach that corner.
    const QRgb background = image.pixel(0, 0);
    // Without any ink these values stay and `last` is less than `first`, which the caller can test
    // for.
    int first = image.width(), last = -1;
    *lowestInkRow = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Faint pixels, such as the soft edges of smoothed letters, do not count as ink.
            if (std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 60) {
                first = std::min(first, x);
                last = std::max(last, x);
                *lowestInkRow = y;
            }
        }
    }
    return {first, last};
}

TEST(ScaleLegend, LabelsStandAtTheirDesignPlacesAndTheirWordsNeverTouch) {
    Form1 d({});
    const char* texts[5] = {"1 = equal importance", "3 = weak importance", "5 = strong importance",
                            "7 = demonstrat- ed importance", "9 = absolute importance"};
    // Far enough to the left that the first label, which has no neighbour, passes the gap check.
    int previousInkRight = -1000;
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(texts[j]);
        // The five labels carry the numbers 6 to 10.
        auto* label = d.findChild<QLabel*>(QStringLiteral("Label%1").arg(6 + j));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QLatin1String(texts[j]));
        // Each label is 960 twips wide and the next begins 960 further on, so they touch. Any gap
        // between the words has to come from inside the labels.
        EXPECT_EQ(label->geometry(), ui::twipsRect(5160 + j * 960, 720, 960, 840));
        EXPECT_FALSE(label->font().bold());
        int lowest = -1;
        const auto [first, last] = inkColumns(image(*label), &lowest);
        ASSERT_GE(last, first) << "the label shows its text";
        // No word is cut at either side or at the bottom.
        EXPECT_GT(first, 0);
        // Ink in the outermost column or row could be the rest of a letter cut off there, so those
        // must stay free.
        EXPECT_LT(last, label->width() - 1);
        EXPECT_LT(lowest, label->height() - 1);
        // A clear gap, about a space, to the neighbour's words.
        const int inkLeft = label->x() + first;
        // Counts the blank columns in between: ink ending at 400 and starting again at 404 leaves
        // 404 - 400 - 1 = 3, just enough.
        EXPECT_GE(inkLeft - previousInkRight - 1, 3) << "gap to the label on the left";
        previousInkRight = label->x() + last;
    }
}

} // namespace
} // namespace qdv::app
