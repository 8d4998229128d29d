// SPDX-License-Identifier: MIT
// The ratings grid without widgets: what a typed, pasted or imported cell
// takes, how the grid stands beside the analysis chain (the same record and
// the same data file either way), undo and redo.

#include "explore/RatingsGrid.h"
#include "files/DataFile.h"
#include "files/DataFileReading.h"
#include "files/FileFixtures.h"
#include "flow/AnalysisFlow.h"
#include "flow/ScriptedAnalysisUi.h"
#include "output/TableText.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace qdv;
using namespace qdv::explore;
using namespace qdv::flow;
using namespace qdv::output;
using test::criterionPositions;
using test::pairRows;
using test::PairwiseScript;
using test::sbuPositions;

namespace {

// Reads a fixture by its bare name into a new record. A failed read is reported with its reason
// but does not stop the test, since EXPECT lets the function go on to return the record, so later
// failures in the same test may only follow from this one.
Portfolio loaded(const char* fixture) {
    Portfolio p;
    // Directions and magnitudes get their start values before the file is read, so the read works
    // on a record in the state of one never judged. loadedFrom does the same, which keeps records
    // from the two loaders comparable field by field.
    p.resetPairsToStart();
    const files::DataFileRead read = files::readDataFile(test::path(fixture), p);
    EXPECT_TRUE(read.ok) << fixture << ": " << read.reason.toStdString();
    return p;
}

// Takes a whole path instead of a fixture name, for data files that lie in another fixture
// directory.
Portfolio loadedFrom(const QString& path) {
    Portfolio p;
    p.resetPairsToStart();
    EXPECT_TRUE(files::readDataFile(path, p).ok) << path.toStdString();
    return p;
}

// Encodes the record in memory, so two records can be compared by the bytes they would be stored
// as without writing a file. An encoding problem fails the test.
QByteArray fileOf(const Portfolio& p) {
    const files::EncodeResult e = files::encode(p);
    EXPECT_FALSE(e.problem);
    return e.bytes;
}

// The data file ends its last line with CR LF too, so the split leaves an empty entry at the end:
// 21 lines give 22 entries. Indexes count from 0, so entry 9 is the tenth line.
QStringList linesOf(const Portfolio& p) {
    return QString::fromLatin1(fileOf(p)).split(QStringLiteral("\r\n"));
}

// The example grid (example.qdv): North and South; Growth and Size (MA),
// Share and Quality (CP), then Importance; the weights in row 2.
constexpr int North = 0, South = 1, WeightRow = 2;
constexpr int Growth = 0, Size = 1, Share = 2, Quality = 3, Importance = 4;

// ---- What a cell takes ----------------------------------------------------

struct CellCase {
    // Becomes the last part of the test's name. GoogleTest takes only letters, digits and
    // underscores there, and the names within one instantiation must differ.
    const char* name;
    CellKind kind;
    const char* text;
    // Empty where the text is refused. A weight is held in hundredths as a whole number, so 0.25
    // is expected as 25 and 1 as 100.
    std::optional<int> value;
    // The empty string where the text is accepted.
    const char* reason;
};

// Carries the cases only. The instantiation below puts its tests in the suite Cells/ReadCell,
// apart from the plain ReadCell test further down, so the two kinds do not mix fixture classes in
// one suite.
class ReadCell : public ::testing::TestWithParam<CellCase> {};

// Value and reason are both checked in each case, so an accepted text must come without a reason
// and a refused one without a value. The reasons hold typographic quotes, hence the comparison as
// UTF-8 text.
TEST_P(ReadCell, TakesItsScaleAndSaysWhyNot) {
    const CellCase& c = GetParam();
    const CellReading r = readCell(c.kind, QString::fromUtf8(c.text));
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.reason.toStdString(), c.reason);
}

// Short names that keep the table below to one line for most cases; they stand for the scale
// against which the text is read.
constexpr CellKind R = CellKind::Rating, I = CellKind::Importance, W = CellKind::Weight;
// The cases lie at the ends of each scale and just beyond them. A weight is read as written: "1"
// is 1.00 and so 100 hundredths, while "25" is twenty-five and not 25 hundredths, and is refused.
// 0.125 lies within 0.00 to 1.00 but between two hundredths, so it has a reason of its own. A
// decimal comma makes the text no number at all.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReadCell,
    ::testing::Values(
        CellCase{"RatingOne", R, "1", 1, ""}, CellCase{"RatingFive", R, "5", 5, ""},
        CellCase{"RatingWithBlanks", R, " 3 ", 3, ""},
        CellCase{"RatingWrittenWithAPoint", R, "3.0", 3, ""},
        CellCase{"RatingZero", R, "0", std::nullopt, "0 is not a rating of 1 to 5"},
        CellCase{"RatingSix", R, "6", std::nullopt, "6 is not a rating of 1 to 5"},
        CellCase{"RatingSeven", R, "7", std::nullopt, "7 is not a rating of 1 to 5"},
        CellCase{"RatingHalf", R, "2.5", std::nullopt, "2.5 is not a whole number"},
        CellCase{"RatingText", R, "good", std::nullopt, "“good” is not a number"},
        CellCase{"RatingNumberAndWord", R, "3 stars", std::nullopt, "“3 stars” is not a number"},
        CellCase{"RatingDecimalComma", R, "2,5", std::nullopt, "“2,5” is not a number"},
        CellCase{"RatingEmpty", R, "", std::nullopt, "an empty cell is not a rating of 1 to 5"},
        CellCase{"RatingBlank", R, "  ", std::nullopt, "an empty cell is not a rating of 1 to 5"},
        CellCase{"ImportanceOne", I, "1", 1, ""}, CellCase{"ImportanceHundred", I, "100", 100, ""},
        CellCase{"ImportanceZero", I, "0", std::nullopt,
                 "0 is not an importance value of 1 to 100"},
        CellCase{"ImportanceTooLarge", I, "150", std::nullopt,
                 "150 is not an importance value of 1 to 100"},
        CellCase{"ImportanceHalf", I, "37.5", std::nullopt, "37.5 is not a whole number"},
        CellCase{"ImportanceEmpty", I, "", std::nullopt,
                 "an empty cell is not an importance value of 1 to 100"},
        CellCase{"WeightHundredths", W, "0.25", 25, ""},
        CellCase{"WeightWithoutZero", W, ".6", 60, ""}, CellCase{"WeightOne", W, "1", 100, ""},
        CellCase{"WeightZero", W, "0", 0, ""},
        CellCase{"WeightAboveOne", W, "1.5", std::nullopt, "1.5 is not a weight of 0.00 to 1.00"},
        CellCase{"WeightAsPercent", W, "25", std::nullopt, "25 is not a weight of 0.00 to 1.00"},
        CellCase{"WeightNegative", W, "-0.1", std::nullopt, "-0.1 is not a weight of 0.00 to 1.00"},
        CellCase{"WeightThousandths", W, "0.125", std::nullopt,
                 "0.125 is not a weight in hundredths"},
        CellCase{"WeightDecimalComma", W, "0,25", std::nullopt, "“0,25” is not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// Of 80 characters the reason keeps 29 and an ellipsis, 30 characters between the quotes, so a
// long pasted text cannot swell the message.
TEST(ReadCell, ALongTextIsQuotedShortened) {
    const CellReading r = readCell(CellKind::Rating, QString(80, QLatin1Char('x')));
    EXPECT_EQ(r.reason, QStringLiteral("“") + QString(29, QLatin1Char('x')) +
                            QStringLiteral("…” is not a number"));
}

// ---- Where the grid starts ------------------------------------------------

TEST(RatingsDraft, StartsWhereTheChainsDialogsStart) {
    // five_criteria.qdv: MA weighted .2 each with directions still at their
    // start value (no comparison), CP weighted .9/.1 against a judgement of
    // 1/9 (which gives .1/.9), two CP ratings never entered.
    const RatingsDraft d = draftOf(loaded("five_criteria.qdv"));
    EXPECT_EQ(d.sbus, 2);
    const GroupDraft& ma = d.group(Group::MA);
    const GroupDraft& cp = d.group(Group::CP);
    // Equal weights alone would not settle this: they are also what judgements of 1 would give.
    // The directions still at their start value are what make the group direct.
    EXPECT_EQ(ma.weighting, Weighting::Direct);
    EXPECT_EQ(ma.direct, (std::array<int, 5>{20, 20, 20, 20, 20}));
    EXPECT_EQ(cp.weighting, Weighting::Direct);
    // The array has room for five criteria whatever the group holds. CP has two, so the last three
    // entries stay 0 and add nothing to the sum.
    EXPECT_EQ(cp.direct, (std::array<int, 5>{90, 10, 0, 0, 0}));
    // The judgement as the pairwise dialog shows it: second criterion at 9.
    EXPECT_FALSE(cp.pairs[0].firstSelected);
    // The draft holds no fraction: a judgement of 1/9 is the second criterion selected, at
    // position 9.
    EXPECT_EQ(cp.pairs[0].position, 9);
    // MA criterion c holds line c of the file: M1 = 1, 2; M3 = 5, 1.
    EXPECT_EQ(ma.ratings[0][0], 1);
    // The first index is the SBU and the second the criterion, both from 0. A line of the file
    // holds one criterion for all SBUs, so the line "1, 2" fills ratings[0][0] and ratings[1][0];
    // swapping the indexes would mix up SBUs and criteria.
    EXPECT_EQ(ma.ratings[1][0], 2);
    EXPECT_EQ(ma.ratings[0][2], 5);
    EXPECT_EQ(ma.ratings[1][2], 1);
    // Empty ratings start at 1, as the rating dialog starts them.
    EXPECT_EQ(cp.ratings[0][0], 1);
    EXPECT_EQ(cp.ratings[1][0], 1);
    EXPECT_EQ(cp.ratings[0][1], 1);
    EXPECT_EQ(cp.ratings[1][1], 1);
    EXPECT_EQ(d.importance[0], 1);
    EXPECT_EQ(d.importance[1], 100);
}

// Tells the weighting from the stored figures: the weights the judgements give are worked out and
// set against those in the record. The tolerance has to be narrower than half a hundredth, since
// 2/3 and .67 differ by .0033 and must count as different, yet wide enough for .9 and .1 kept in
// single precision.
TEST(RatingsDraft, AGroupIsPairwiseOnlyWhereItsWeightsAreWhatItsJudgementsGive) {
    struct Case {
        const char* name;
        // A truth value says which criterion of the pair was preferred. The number 1 is the start
        // value and means no comparison was made; in the last case the weights .5 and .5 agree
        // with the judgement 1, so the kind of this value is all that tells the group is direct.
        Value dir;
        float judgement;
        float w1, w2;
        bool pairwise;
    };
    // Two criteria judged v: weights v / (v + 1) and 1 / (v + 1).
    const Case cases[] = {
        {"judged 3, weights .75 / .25", Value::truth(true), 3.0f, 0.75f, 0.25f, true},
        {"judged 9, weights .9 / .1 as a file keeps them", Value::truth(true), 9.0f, 0.9f, 0.1f,
         true},
        {"second criterion judged 4", Value::truth(false), 4.0f, 0.2f, 0.8f, true},
        // 2/3 = .6667 lies within half a hundredth of .67: still direct.
        {"direct .67 / .33 beside a judgement of 2", Value::truth(true), 2.0f, 0.67f, 0.33f, false},
        {"never compared, equal weights", Value::number(1), 1.0f, 0.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Portfolio p = loaded("example.qdv");
        // The example has two criteria in MA, hence one pair and two weights, and these four
        // fields describe its weighting completely. The record's fields count from 1, unlike the
        // draft's arrays.
        p.MADir(1) = c.dir;
        p.MAPair(1) = Value::single(c.judgement);
        p.MAWeights(1) = Value::single(c.w1);
        p.MAWeights(2) = Value::single(c.w2);
        EXPECT_EQ(weightedByPairs(p, Group::MA), c.pairwise);
    }
}

// A newly made record has neither SBUs nor criteria, and one_sbu.qdv lacks criteria in one group
// only: both groups are needed before the grid can be opened on a record.
TEST(RatingsDraft, EditsOnlyAnAnalysisWithSbusAndCriteria) {
    Portfolio p;
    EXPECT_FALSE(canEditRatings(p));
    EXPECT_TRUE(canEditRatings(loaded("example.qdv")));
    // one_sbu.qdv has no CP criteria yet.
    EXPECT_FALSE(canEditRatings(loaded("one_sbu.qdv")));
}

// ---- Beside the chain -----------------------------------------------------

// Reanalyze MA, CP and importance values one after the other, on `ui`.
void reanalyzeAll(Portfolio& p, test::ScriptedAnalysisUi& ui) {
    // The order matters to the callers: their scripts list the answers for MA before those for CP,
    // and a change of order here would hand one group the other's ratings and weighting method.
    AnalysisFlow flow(p, ui);
    flow.reanalyzeMA();
    flow.reanalyzeCP();
    flow.reanalyzeIV();
}

// Makes the same changes twice from the same fixture, once through the scripted dialogs and once
// through the grid, then compares the results. The figures worked by hand afterwards guard against
// both ways being wrong alike.
TEST(GridAndChain, TheWorkedExampleChangedEitherWayGivesTheSameRecordAndFile) {
    // The changes: North's Growth 4 -> 3; MA weighted directly 0.60 / 0.40;
    // South's Share 4 -> 5; CP by pairwise comparison with Quality three
    // times as important as Share; South's importance 40 -> 60.
    Portfolio chain = loaded("example.qdv");
    test::ScriptedAnalysisUi ui;
    // One entry per criterion in the order Growth, Size, Share, Quality, each with the positions
    // of North and South. The dialogs ask for all ratings again, so the unchanged ones are
    // scripted too: {3, 2} is North's new 3 beside South's old 2.
    ui.ratings = {sbuPositions({3, 2}), sbuPositions({4, 4}), sbuPositions({2, 5}),
                  sbuPositions({4, 4})};
    // MA by direct input (2), CP by paired comparison (1). The one entry in directWeights
    // therefore goes to MA and the one in pairwise to CP.
    ui.methods = {2, 1};
    ui.directWeights = {criterionPositions({60, 40})};
    ui.pairwise = {PairwiseScript{{pairRows({{false, 3}})}, true}};
    ui.importance = {sbuPositions({80, 60})};
    reanalyzeAll(chain, ui);
    // One Form6 for each of the four criteria: the chain went through both groups and did not stop
    // part of the way, which would leave nothing worth comparing.
    ASSERT_EQ(ui.calls.count(QStringLiteral("Form6")), 4);

    // A second record from the same file, untouched by the chain. The edits below change the
    // grid's draft; the record takes them when applyDraft is called.
    Portfolio record = loaded("example.qdv");
    RatingsGrid grid(record);
    EXPECT_TRUE(grid.setText(North, Growth, QStringLiteral("3")).ok);
    // Has to come before the weights are typed, since the weight cells of a group in paired
    // comparison refuse a new value. The weights start from .75 and .25, so after 0.6 alone the
    // sum is .85, and it is 1.00 again once 0.40 is in.
    grid.setDirect(Group::MA);
    EXPECT_TRUE(grid.setText(WeightRow, Growth, QStringLiteral("0.6")).ok);
    EXPECT_TRUE(grid.setText(WeightRow, Size, QStringLiteral("0.40")).ok);
    EXPECT_TRUE(grid.setText(South, Share, QStringLiteral("5")).ok);
    grid.setPairwise(Group::CP, pairRows({{false, 3}}));
    EXPECT_TRUE(grid.setText(South, Importance, QStringLiteral("60")).ok);
    ASSERT_TRUE(applyDraft(grid.draft(), record));

    EXPECT_EQ(fileOf(record), fileOf(chain));
    EXPECT_TRUE(record == chain) << "the whole record, working fields and flags included";

    // By hand: MA Growth 3, 2 over its largest 3; CP Share 2, 5 over 5;
    // CP weights 1/4, 3/4 from the judgement 1/3 (A = [1 1/3; 3 1]).
    const QStringList lines = linesOf(record);
    ASSERT_EQ(lines.size(), 22); // 21 lines, each ended by CR LF
    // Entries 9 to 13 belong to MA: direction, magnitude, weights, then the ratings of each
    // criterion on a line. Entries 14 to 18 hold the same for CP.
    EXPECT_EQ(lines[9], QStringLiteral("#TRUE#")) << "direct weights keep the judgement";
    EXPECT_EQ(lines[10], QStringLiteral("3"));
    EXPECT_EQ(lines[11], QStringLiteral(".6,.4"));
    EXPECT_EQ(lines[12], QStringLiteral("3,2"));
    EXPECT_EQ(lines[13], QStringLiteral("4,4"));
    EXPECT_EQ(lines[14], QStringLiteral("#FALSE#"));
    EXPECT_EQ(lines[15], QStringLiteral("3")) << "1/3 is written as 3";
    EXPECT_EQ(lines[16], QStringLiteral(".25,.75"));
    EXPECT_EQ(lines[17], QStringLiteral("2,5"));
    EXPECT_EQ(lines[18], QStringLiteral("4,4"));
    // North MA .6 x 1 + .4 x 1; South MA .6 x 2/3 + .4 x 1;
    // North CP .25 x .4 + .75 x 1; South CP .25 x 1 + .75 x 1.
    EXPECT_NEAR(record.MAScore(1).toDouble(), 1.0, 1e-6);
    // South's 2 is set against the largest Growth rating, now 3 and no longer 4, so changing
    // North's rating moves South's score as well. The tolerance allows for fractions such as 2/3
    // that binary numbers cannot hold exactly.
    EXPECT_NEAR(record.MAScore(2).toDouble(), 0.8, 1e-6);
    EXPECT_NEAR(record.CPScore(1).toDouble(), 0.85, 1e-6);
    EXPECT_NEAR(record.CPScore(2).toDouble(), 1.0, 1e-6);
    EXPECT_EQ(record.ImpValue(2), Value::number(60));
    // The result texts are part of the record and so of the comparison with the chain: two
    // decimals and a CR LF after each SBU, the last included.
    EXPECT_EQ(record.ResMAText, QStringLiteral("1.00\r\n0.80\r\n"));
    EXPECT_EQ(record.ResCPText, QStringLiteral("0.85\r\n1.00\r\n"));
    EXPECT_EQ(record.ResIVText, QStringLiteral("80.00\r\n60.00\r\n"));
    EXPECT_EQ((std::array<int, 3>{record.MADone, record.CPDone, record.IVDone}),
              (std::array<int, 3>{1, 1, 1}));
}

// Applying a draft nobody edited must equal going through the dialogs and confirming what they
// show. This covers what draftOf reads as well as what applyDraft writes, for groups weighted
// either way.
TEST(GridAndChain, AnUnchangedGridStoresWhatTheChainStoresWithEveryDialogConfirmed) {
    struct Case {
        const char* file;
        // 0 leaves the choice to the draft: the dialogs are then answered with the weighting
        // draftOf found in the file.
        int maMethod, cpMethod; // Form11: 1 paired comparison, 2 direct input
    };
    const Case cases[] = {
        {"example.qdv", 1, 1},       // both pairwise
        {"five_criteria.qdv", 2, 2}, // both direct
        // Three MA criteria weighted by the exact eigenvector, which the
        // iteration meets within its tolerance.
        {QUADRIVEL_COMPARE_FIXTURES "/planner_a.qdv", 1, 1},
        {QUADRIVEL_COMPARE_FIXTURES "/planner_b.qdv", 0, 0}, // as the file says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A name with a slash is already a whole path; a bare one is looked up among the shared
        // fixtures.
        const QString path = QString::fromLatin1(c.file).contains(QLatin1Char('/'))
                                 ? QString::fromLatin1(c.file)
                                 : test::path(c.file);
        Portfolio record = loadedFrom(path);
        const RatingsDraft d = draftOf(record);
        const int ma =
            c.maMethod ? c.maMethod : (d.group(Group::MA).weighting == Weighting::Pairwise ? 1 : 2);
        const int cp =
            c.cpMethod ? c.cpMethod : (d.group(Group::CP).weighting == Weighting::Pairwise ? 1 : 2);
        // Copied before the draft is applied, so both ways start from the same record. The script
        // sets the methods alone; with no ratings, weights or importance given, the dialogs keep
        // the values they open with.
        Portfolio chain = record;
        test::ScriptedAnalysisUi ui;
        ui.methods = {ma, cp};
        reanalyzeAll(chain, ui);
        ASSERT_TRUE(applyDraft(d, record));
        // Compared as text, so that a failure prints the lines of the two files in readable form.
        EXPECT_EQ(QString::fromLatin1(fileOf(record)).toStdString(),
                  QString::fromLatin1(fileOf(chain)).toStdString());
        EXPECT_TRUE(record == chain);
    }
}

// A draft fits only the analysis it was taken from. A refused draft must leave the record exactly
// as it was, not partly written.
TEST(GridAndChain, ADraftOfAnotherAnalysisIsNotApplied) {
    Portfolio record = loaded("example.qdv");
    const RatingsDraft d = draftOf(record);
    Portfolio other = loaded("five_criteria.qdv");
    const Portfolio before = other;
    EXPECT_FALSE(applyDraft(d, other));
    EXPECT_TRUE(other == before);
    // The record still has the same numbers of SBUs and criteria, and only one label differs. That
    // is enough to refuse the draft, since its ratings were given to South and would otherwise
    // land on West.
    record.SbuLabels(2) = QStringLiteral("West");
    EXPECT_FALSE(applyDraft(d, record));
}

// ---- The grid -------------------------------------------------------------

TEST(RatingsGrid, ShowsEachSbuCriterionAndWeightWithItsHeadings) {
    Portfolio record = loaded("example.qdv");
    RatingsGrid grid(record);
    // Two SBUs and the row of weights; two criteria in each group and the importance column.
    ASSERT_EQ(grid.rowCount(), 3);
    ASSERT_EQ(grid.columnCount(), 5);
    // Weights from paired comparison show three decimals, direct ones two. MA's judgement of 3
    // gives 3/4 and 1/4, shown as 0.750 and 0.250. The corner below the importance column is
    // empty.
    const QStringList rows[] = {{"4", "4", "2", "4", "80"},
                                {"2", "4", "4", "4", "40"},
                                {"0.750", "0.250", "0.500", "0.500", ""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(grid.text(r, c), rows[r][c]) << r << ", " << c;
    // The visible heading breaks the line before the short group name; the accessible text names
    // the group in full on one line.
    EXPECT_EQ(grid.headerData(Growth, Qt::Horizontal).toString(), QStringLiteral("Growth\n(MA)"));
    EXPECT_EQ(grid.headerData(Quality, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
              QStringLiteral("Quality, Competitive Position"));
    EXPECT_EQ(grid.headerData(Importance, Qt::Horizontal).toString(), QStringLiteral("Importance"));
    EXPECT_EQ(grid.headerData(South, Qt::Vertical).toString(), QStringLiteral("South"));
    EXPECT_EQ(grid.headerData(WeightRow, Qt::Vertical).toString(), QStringLiteral("Weight"));
    // Pairwise weights and the corner take nothing typed; the rest does.
    EXPECT_TRUE(grid.flags(grid.index(North, Growth)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.flags(grid.index(South, Importance)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.flags(grid.index(WeightRow, Share)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.flags(grid.index(WeightRow, Importance)) & Qt::ItemIsEditable);
    // Keeps the weights and changes how they are held: .500 becomes 50 hundredths, shown as 0.50,
    // and the cell can now be typed into.
    grid.setDirect(Group::CP);
    EXPECT_EQ(grid.text(WeightRow, Share), QStringLiteral("0.50"));
    EXPECT_TRUE(grid.flags(grid.index(WeightRow, Share)) & Qt::ItemIsEditable);
}

// A refusal has four effects to check: setData returns false, one line goes out through the
// signal, the cell keeps its text, and no undo step is made.
TEST(RatingsGrid, ARefusedValueKeepsTheCellAndNamesIt) {
    Portfolio record = loaded("example.qdv");
    RatingsGrid grid(record);
    QStringList said;
    QObject::connect(&grid, &RatingsGrid::refused, [&said](const QString& l) { said << l; });
    const struct {
        int row, column;
        const char* text;
        const char* line;
    } cases[] = {
        {North, Growth, "7", "North, Growth: 7 is not a rating of 1 to 5"},
        {North, Growth, "0", "North, Growth: 0 is not a rating of 1 to 5"},
        {South, Size, "6", "South, Size: 6 is not a rating of 1 to 5"},
        {South, Share, "2.5", "South, Share: 2.5 is not a whole number"},
        {North, Quality, "high", "North, Quality: “high” is not a number"},
        {North, Growth, "", "North, Growth: an empty cell is not a rating of 1 to 5"},
        {South, Importance, "101", "South, Importance: 101 is not an importance value of 1 to 100"},
        {WeightRow, Share, "0.3",
         "Weight, Share: the weights of Competitive Position come from its paired comparison"},
        {WeightRow, Importance, "1", "Weight, Importance: this cell takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString before = grid.text(c.row, c.column);
        EXPECT_FALSE(grid.setData(grid.index(c.row, c.column), QString::fromUtf8(c.text)));
        // takeLast on an empty list is not allowed, so the test stops here if no line was sent.
        // Taking the line out also keeps it from passing for the next case's.
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.takeLast(), QString::fromUtf8(c.line));
        EXPECT_EQ(grid.text(c.row, c.column), before);
    }
    // Checked once after the loop: the cases share one grid, so a change left by an earlier case
    // would still show here.
    EXPECT_EQ(grid.draft(), grid.original());
    EXPECT_FALSE(grid.undoStack().canUndo());
}

// The block lies on rows South and Weight, columns Size to Quality. Pairwise weights can be pasted
// over if the text gives the value already shown, so a block copied with its weight row can go
// back in; a different value such as 0.3 for Share is refused.
TEST(RatingsGrid, ASpreadsheetBlockFillsTheCellsFromTheCurrentOneOn) {
    Portfolio record = loaded("example.qdv");
    RatingsGrid grid(record);
    // Two rows of three cells as a spreadsheet copies them, from South's
    // Size on: Size, Share, Quality of South, then of the weights, where
    // the pairwise weights are given as they are shown.
    const RatingsGrid::Edit edit = grid.paste(
        South, Size,
        separatedCells(QStringLiteral("5\t1\t3\r\n0.25\t0.500\t0.5\r\n"), QLatin1Char('\t')));
    EXPECT_TRUE(edit.ok) << edit.line.toStdString();
    // Counts the cells of the block, not those that changed: the three weight cells are among the
    // six though they keep their values.
    EXPECT_EQ(edit.line, QStringLiteral("Pasted 6 cells."));
    EXPECT_EQ(grid.text(South, Size), QStringLiteral("5"));
    EXPECT_EQ(grid.text(South, Share), QStringLiteral("1"));
    EXPECT_EQ(grid.text(South, Quality), QStringLiteral("3"));
    // MA is still pairwise: its weight cell took no "0.25" ...
    EXPECT_EQ(grid.text(WeightRow, Size), QStringLiteral("0.250"));
    EXPECT_EQ(grid.text(North, Growth), QStringLiteral("4"));
    // ... because it shows 0.250 already. One step undoes the whole paste.
    grid.undoStack().undo();
    EXPECT_EQ(grid.draft(), grid.original());
}

// A block is checked as a whole before anything is stored. The line names the first refused cell,
// going row by row, and counts the rest: in "several", 0 is named and 2.5 and x are the two more.
// The room is what lies from the starting cell to the grid's edge: from North, Quality, 3 rows and
// 5 - 3 = 2 columns.
TEST(RatingsGrid, APasteWithAnyRefusedCellChangesNothing) {
    Portfolio record = loaded("example.qdv");
    const struct {
        const char* name;
        int row, column;
        const char* block;
        const char* line;
    } cases[] = {
        {"one cell out of range", North, Growth, "3\t5\n6\t2\n",
         "South, Growth: 6 is not a rating of 1 to 5; nothing was changed"},
        {"several", North, Growth, "0\t5\n2.5\tx\n",
         "North, Growth: 0 is not a rating of 1 to 5; 2 more cells are refused too; nothing "
         "was changed"},
        {"an empty cell", North, Share, "3\t\t80\n",
         "North, Quality: an empty cell is not a rating of 1 to 5; nothing was changed"},
        {"too wide", North, Quality, "1\t2\t3\n",
         "The block of 1 row and 3 columns does not fit from North, Quality on: there is room "
         "for 3 rows and 2 columns."},
        {"too high", South, Growth, "1\n2\n3\n",
         "The block of 3 rows and 1 column does not fit from South, Growth on: there is room "
         "for 2 rows and 5 columns."},
        {"nothing", North, Growth, "", "The clipboard holds no cells to paste."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case, so the checks on the draft and the undo stack concern this
        // paste alone.
        RatingsGrid grid(record);
        const RatingsGrid::Edit edit = grid.paste(
            c.row, c.column, separatedCells(QString::fromUtf8(c.block), QLatin1Char('\t')));
        EXPECT_FALSE(edit.ok);
        EXPECT_EQ(edit.line.toStdString(), c.line);
        EXPECT_EQ(grid.draft(), grid.original());
        EXPECT_FALSE(grid.undoStack().canUndo());
    }
}

TEST(RatingsGrid, ACsvWithHeadingsInAnotherOrderGoesByItsNames) {
    Portfolio record = loaded("example.qdv");
    RatingsGrid grid(record);
    // Without this the weight row of the file would be refused, as .7 and .3 differ from the
    // pairwise .5 and .5.
    grid.setDirect(Group::CP);
    // Rows and columns in another order, names in other cases and with the
    // group, a column and a row this analysis does not have, and the
    // apostrophe a spreadsheet export keeps before "-" labels nowhere here.
    const QString csv = QStringLiteral(
        "Unit,Importance,QUALITY (CP),Notes,growth,Size (Market Attractiveness),Share\r\n"
        "South,60,3,keep,2,5,4\r\n"
        "East,10,1,new,1,1,1\r\n"
        "north,90,4,,5,3,1\r\n"
        "Weight,,0.3,,,,0.7\r\n");
    const RatingsGrid::Edit edit =
        grid.importTable(tableOfFile(csv.toUtf8()), QStringLiteral("ratings.csv"));
    EXPECT_TRUE(edit.ok) << edit.line.toStdString();
    // Fifteen is three matched rows by five matched columns. The three empty cells of the weight
    // row are in the count but change nothing: MA's weights stay pairwise at 0.750 and 0.250 and
    // the corner stays empty.
    EXPECT_EQ(edit.line, QStringLiteral("Imported 15 cells from ratings.csv. Left out, as this "
                                        "analysis has no such SBU or criterion: the column "
                                        "“Notes”, the row “East”."));
    const QStringList rows[] = {{"5", "3", "1", "4", "90"},
                                {"2", "5", "4", "3", "60"},
                                {"0.750", "0.250", "0.70", "0.30", ""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(grid.text(r, c), rows[r][c]) << r << ", " << c;
}

// With no names to go by, the values are placed by position; a first column of SBU names still
// decides the rows. The separator is found from the file's content: tabs here, semicolons in the
// second table, commas in the CSV above.
TEST(RatingsGrid, ATableWithoutHeadingsFillsTheGridFromItsFirstCell) {
    Portfolio record = loaded("example.qdv");
    RatingsGrid grid(record);
    // Tab-separated, with the byte-order mark a spreadsheet may write.
    const RatingsGrid::Edit edit =
        grid.importTable(tableOfFile(QByteArray("\xEF\xBB\xBF"
                                                "1\t2\t3\t4\t5\n5\t4\t3\t2\t1\n")),
                         QStringLiteral("ratings.tsv"));
    EXPECT_TRUE(edit.ok) << edit.line.toStdString();
    EXPECT_EQ(grid.text(North, Growth), QStringLiteral("1"));
    EXPECT_EQ(grid.text(North, Importance), QStringLiteral("5"));
    EXPECT_EQ(grid.text(South, Growth), QStringLiteral("5"));
    EXPECT_EQ(grid.text(South, Importance), QStringLiteral("1"));
    // Semicolons, as a spreadsheet of a decimal-comma locale writes CSV,
    // and SBU names in the first column without a heading row.
    RatingsGrid other(record);
    // South stands first in the file but is the grid's second row, so its 3 and 3 must not reach
    // North. The values after the name fill the columns from the left, Growth and Size.
    const RatingsGrid::Edit named = other.importTable(
        tableOfFile(QByteArray("South;3;3\nNorth;1;2\n")), QStringLiteral("two.csv"));
    EXPECT_TRUE(named.ok) << named.line.toStdString();
    EXPECT_EQ(other.text(North, Growth), QStringLiteral("1"));
    EXPECT_EQ(other.text(North, Size), QStringLiteral("2"));
    EXPECT_EQ(other.text(South, Size), QStringLiteral("3"));
}

// Covers both reasons for turning a file down: its rows or columns cannot be matched to the grid
// without doubt, or a matched cell holds a value off its scale. Names that differ only in case or
// in the added group count as the same, so "Size" and "Size (MA)" are one column twice.
TEST(RatingsGrid, AnImportThatCannotBePlacedOrHasARefusedCellChangesNothing) {
    Portfolio record = loaded("example.qdv");
    Portfolio shared = record;
    // Share becomes a second Growth, so a plain heading "Growth" fits MA and CP alike; the import
    // asks for the group instead of choosing one.
    shared.CPLabels(1) = QStringLiteral("Growth"); // a label of both groups
    const struct {
        const char* name;
        const Portfolio* record;
        const char* file;
        const char* line;
    } cases[] = {
        {"a refused cell", &record, "SBU,Growth\nNorth,3\nSouth,9\n",
         "t.csv: South, Growth: 9 is not a rating of 1 to 5; nothing was changed"},
        {"a name of both groups", &shared, "SBU,Growth\nNorth,3\n",
         "t.csv: “Growth” names a criterion of both groups; head its column Growth (MA) or "
         "Growth (CP)."},
        {"a column twice", &record, "SBU,Size,Size (MA)\nNorth,3,4\n",
         "t.csv: the column “Size (MA)” is there twice."},
        {"a row twice", &record, "SBU,Size\nNorth,3\nnorth,4\n",
         "t.csv: the row “north” is there twice."},
        {"too many values", &record, "1,2,3,4,5,6\n",
         "t.csv: its rows hold 6 values, and the grid has 5 columns."},
        {"nothing of this analysis", &record, "SBU,Colour,Growth\nEast,red,3\n",
         "t.csv: no value of the file has a cell here. Left out, as this analysis has no such "
         "SBU or criterion: the column “Colour”, the row “East”."},
        {"empty", &record, "\n ,\n", "t.csv: the file holds no cells."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RatingsGrid grid(*c.record);
        const RatingsGrid::Edit edit =
            grid.importTable(tableOfFile(QByteArray(c.file)), QStringLiteral("t.csv"));
        EXPECT_FALSE(edit.ok);
        EXPECT_EQ(edit.line.toStdString(), c.line);
        EXPECT_EQ(grid.draft(), grid.original());
    }
}

// Keeps a copy of the draft after each change and walks back and forth through them. Typing, a
// paste of two cells, and the switch to direct weights are one step each.
TEST(RatingsGrid, EveryChangeIsUndoneAndRedoneStepByStep) {
    Portfolio record = loaded("example.qdv");
    RatingsGrid grid(record);
    std::vector<RatingsDraft> states{grid.draft()};
    grid.setText(North, Growth, QStringLiteral("1"));
    states.push_back(grid.draft());
    grid.paste(North, Importance, {{QStringLiteral("30")}, {QStringLiteral("70")}});
    states.push_back(grid.draft());
    grid.setDirect(Group::MA);
    states.push_back(grid.draft());
    grid.setText(WeightRow, Growth, QStringLiteral("0.5"));
    states.push_back(grid.draft());
    // The same value again is no change, and no step.
    grid.setText(WeightRow, Growth, QStringLiteral(".50"));
    // Five states lie four steps apart. Typing .50 over 0.50 must not add a fifth, or an undo
    // would appear to do nothing.
    EXPECT_EQ(grid.undoStack().count(), int(states.size()) - 1);

    EXPECT_EQ(grid.text(WeightRow, Growth), QStringLiteral("0.50"));
    // Stops at 1 and compares with the state before, so the unsigned index never goes below 0.
    for (std::size_t back = states.size() - 1; back > 0; --back) {
        grid.undoStack().undo();
        EXPECT_EQ(grid.draft(), states[back - 1]) << "undo to state " << back - 1;
    }
    // Back at the first state the draft equals the original, and the grid counts as unchanged
    // although steps can still be redone.
    EXPECT_FALSE(grid.changed());
    for (std::size_t forth = 1; forth < states.size(); ++forth) {
        grid.undoStack().redo();
        EXPECT_EQ(grid.draft(), states[forth]) << "redo to state " << forth;
    }
    EXPECT_TRUE(grid.changed());
    EXPECT_TRUE(grid.data(grid.index(North, Growth), RatingsGrid::ChangedRole).toBool());
    EXPECT_FALSE(grid.data(grid.index(South, Growth), RatingsGrid::ChangedRole).toBool());
}

// Weights are typed one at a time, so a sum off 1.00 has to be accepted on the way: .70 + .25 =
// .95, then .70 + .35 = 1.05, then .70 + .30 = 1.00. The draft holds whole hundredths, so the sum
// is exact and needs no tolerance.
TEST(RatingsGrid, ADirectGroupWhoseSumLeavesOneIsNotComplete) {
    Portfolio record = loaded("example.qdv");
    RatingsGrid grid(record);
    grid.setDirect(Group::MA);
    // From the pairwise weights .75 / .25 at their hundredths.
    EXPECT_EQ(directSum(grid.draft().group(Group::MA)).text, QStringLiteral("1.00"));
    EXPECT_TRUE(weightsComplete(grid.draft()));
    grid.setText(WeightRow, Growth, QStringLiteral("0.70"));
    EXPECT_EQ(directSum(grid.draft().group(Group::MA)).text, QStringLiteral("0.95"));
    EXPECT_FALSE(weightsComplete(grid.draft()));
    grid.setText(WeightRow, Size, QStringLiteral("0.35"));
    EXPECT_EQ(directSum(grid.draft().group(Group::MA)).text, QStringLiteral("1.05"));
    EXPECT_FALSE(weightsComplete(grid.draft()));
    grid.setText(WeightRow, Size, QStringLiteral("0.30"));
    EXPECT_TRUE(weightsComplete(grid.draft()));
}

TEST(RatingsGrid, ARecordChangedUnderTheGridIsShownAfresh) {
    Portfolio record = loaded("example.qdv");
    RatingsGrid grid(record);
    grid.setText(North, Growth, QStringLiteral("1"));
    // The grid's own edits do not count: the draft differs from the record now, but the record is
    // still as the grid read it.
    EXPECT_FALSE(grid.recordChanged());
    record.ImpValue(1) = Value::number(20); // a reanalysis of importance values
    EXPECT_TRUE(grid.recordChanged());
    // Takes the record as it now stands and drops the edits with their undo steps, which belong to
    // the figures before the change. North's Growth is therefore back at the record's 4, not at
    // the 1 typed above.
    grid.reload();
    EXPECT_FALSE(grid.recordChanged());
    EXPECT_FALSE(grid.changed());
    EXPECT_FALSE(grid.undoStack().canUndo());
    EXPECT_EQ(grid.text(North, Importance), QStringLiteral("20"));
    EXPECT_EQ(grid.text(North, Growth), QStringLiteral("4"));
}

} // namespace
