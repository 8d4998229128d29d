// SPDX-License-Identifier: MIT
#include "output/TableText.h"
#include "output/CriteriaTableTexts.h"
#include "output/ResultsTexts.h"
#include "output/TableContents.h"
#include "support/FailingSaveFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

// Checks how a table of strings becomes clipboard text, CSV text and a CSV file, and how such text
// is read back. A TextTable goes through tabSeparated or commaSeparated, and the result is
// compared with literal text or parsed again, by the test's own spreadsheet reader or by
// separatedCells. Further tests get their tables from a Portfolio, whose column texts
// buildResultsTexts has to fill before resultsTable reads them. The last group saves into a
// temporary directory and checks that a failed save leaves the earlier file's bytes in place.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qdv::output {
namespace {

// ---- Cells ----------------------------------------------------------------

struct CellCase {
    const char* name;
    QString cell;
    QString tabSeparated; // the cell as the clipboard text holds it
    QString csv;          // and as the CSV file does
};

// The two formats need separate expectations: a comma is quoted only in CSV, a tab only in the
// clipboard text, while double quotes, CR and LF are quoted in both. The apostrophe that guards a
// formula stands inside the quotes, so a tab followed by =1+1 gets the apostrophe in both formats
// but quotes only in the clipboard text. A leading minus is guarded unless the cell is a number,
// as -2+3 and -0.50 show.
TEST(TableText, CellsAreQuotedWhereTheirSeparatorsOrLineBreaksWouldSplitThem) {
    const CellCase cases[] = {
        {"plain", "North", "North", "North"},
        {"empty", "", "", ""},
        {"blanks kept", " Growth  ", " Growth  ", " Growth  "},
        {"comma", "North, East", "North, East", "\"North, East\""},
        {"grouped number", "1,234.50", "1,234.50", "\"1,234.50\""},
        {"quotes doubled", "Brand \"X\"", "\"Brand \"\"X\"\"\"", "\"Brand \"\"X\"\"\""},
        {"only a quote", "\"", "\"\"\"\"", "\"\"\"\""},
        {"line feed", "Two\nlines", "\"Two\nlines\"", "\"Two\nlines\""},
        {"CR LF", "Two\r\nlines", "\"Two\r\nlines\"", "\"Two\r\nlines\""},
        {"bare CR", "Two\rlines", "\"Two\rlines\"", "\"Two\rlines\""},
        {"tab", "a\tb", "\"a\tb\"", "a\tb"},
        {"everything", "a,\"b\"\tc\n", "\"a,\"\"b\"\"\tc\n\"", "\"a,\"\"b\"\"\tc\n\""},
        {"accents and euro", QStringLiteral("Zürich €"), QStringLiteral("Zürich €"),
         QStringLiteral("Zürich €")},
        // A spreadsheet would run these as formulas.
        {"formula", "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\"",
         "\"'=HYPERLINK(\"\"x\"\")\""},
        {"plus", "+1+1", "'+1+1", "'+1+1"},
        {"minus", "-2+3", "'-2+3", "'-2+3"},
        {"at", "@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
        {"negative number stays a number", "-0.50", "-0.50", "-0.50"},
        {"grouped negative number", "-1,234.50", "-1,234.50", "\"-1,234.50\""},
        {"a lone minus", "-", "'-", "'-"},
        // Spreadsheets drop a leading tab or line break and run the rest.
        {"tab then formula", "\t=1+1", "\"'\t=1+1\"", "'\t=1+1"},
        {"CR then formula", "\r=1+1", "\"'\r=1+1\"", "\"'\r=1+1\""},
        {"LF then formula", "\n=1+1", "\"'\n=1+1\"", "\"'\n=1+1\""},
        {"CR LF then formula", "\r\n@SUM(A1)", "\"'\r\n@SUM(A1)\"", "\"'\r\n@SUM(A1)\""},
        {"tab later", "1\t=1", "\"1\t=1\"", "1\t=1"},
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a\uFFFDb"),
         QStringLiteral("a\uFFFDb")},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cell as a heading, as a first and as a last cell.
        const TextTable table{{c.cell},
                              {{c.cell, QStringLiteral("x")}, {QStringLiteral("y"), c.cell}}};
        // Clipboard rows end in LF and CSV rows in CR LF, the last row included. For the cell
        // North the clipboard text is North, LF, North, tab, x, LF, y, tab, North, LF.
        EXPECT_EQ(tabSeparated(table),
                  c.tabSeparated + "\n" + c.tabSeparated + "\tx\ny\t" + c.tabSeparated + "\n");
        EXPECT_EQ(commaSeparated(table), c.csv + "\r\n" + c.csv + ",x\r\ny," + c.csv + "\r\n");
    }
}

// The records of a text as a spreadsheet reads it: cells between
// `separator`s, records ended by CR LF, CR or LF, a cell that starts with a
// double quote running to its closing quote with "" standing for one quote.
QList<QStringList> spreadsheetRecords(const QString& text, QChar separator) {
    QList<QStringList> records;
    QStringList record;
    QString cell;
    // True between an opening quote and its closing one; separators and line ends met there are
    // part of the cell.
    bool quoted = false;
    // Tells a quote that opens a cell from one in the middle of it. It also marks an empty quoted
    // cell as present, which the empty string in cell could not do at the end of the text.
    bool cellStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, or the first of the pair
            // would end the quoted part. The index then skips the second, so the pair adds one
            // quote to the cell.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                // cellStarted stays true after the closing quote, so a further quote in the same
                // cell is taken as text and opens nothing.
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"' && !cellStarted) {
            quoted = true;
            cellStarted = true;
        } else if (c == separator) {
            record << cell;
            cell.clear();
            cellStarted = false;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one record end. Without the skip the LF would end a second record
            // holding a single empty cell.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            record << cell;
            records << record;
            record.clear();
            cell.clear();
            cellStarted = false;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // A text without a final line end still gives its last record. The record is tested as well
    // because after a trailing separator, as in "a,", no cell has started although an empty one is
    // due.
    if (cellStarted || !record.isEmpty())
        records << (record << cell);
    return records;
}

TEST(TableText, NoControlCharacterSplitsARecordOrCutsTheTable) {
    // Collects 0x00 to 0x1F, 0x7F to 0x9F and two Unicode separators. Each is tried alone in a
    // table of its own, so the trace names the character that fails, and the South row shows that
    // what follows it still arrives whole.
    std::vector<char16_t> controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls.push_back(c);
    for (char16_t c = 0x7F; c < 0xA0; ++c)
        controls.push_back(c);
    controls.push_back(0x2028); // line and paragraph separators
    controls.push_back(0x2029);
    for (const char16_t c : controls) {
        SCOPED_TRACE(int(c));
        const QString inside = QStringLiteral("North") + QChar(c) + QStringLiteral("East");
        // The character stands in front of the equals sign, so this cell tells whether the writer
        // looks past it when it decides on the apostrophe.
        const QString leading = QChar(c) + QStringLiteral("=1+1");
        const TextTable table{{"Label", "Other"}, {{inside, leading}, {"South", "0.50"}}};
        // What the spreadsheet shows: a NUL replaced, a formula kept as text.
        const QChar shown = c == 0 ? QChar::ReplacementCharacter : QChar(c);
        // Only tab, CR and LF before a formula bring the apostrophe; behind another control
        // character the equals sign is left alone. The reader above does not strip the apostrophe,
        // so the expected cell has to hold it.
        const bool guarded = c == u'\t' || c == u'\r' || c == u'\n';
        const QList<QStringList> expected{
            {"Label", "Other"},
            {QStringLiteral("North") + shown + QStringLiteral("East"),
             (guarded ? QStringLiteral("'") : QString()) + shown + QStringLiteral("=1+1")},
            {"South", "0.50"}};
        EXPECT_EQ(spreadsheetRecords(tabSeparated(table), u'\t'), expected);
        EXPECT_EQ(spreadsheetRecords(commaSeparated(table), u','), expected);
    }
}

// An empty last cell still gets its separator: Size, 0.25 and an empty cell become "Size,0.25,"
// and a line end, which keeps three columns in each row. A table without rows is its heading line
// alone.
TEST(TableText, HeadingsComeFirstAndEveryRowEnds) {
    const TextTable table{{"Criteria", "Weights", "1"},
                          {{"Growth", "0.75", "1.00"}, {"Size", "0.25", ""}}};
    EXPECT_EQ(tabSeparated(table),
              QStringLiteral("Criteria\tWeights\t1\nGrowth\t0.75\t1.00\nSize\t0.25\t\n"));
    EXPECT_EQ(commaSeparated(table),
              QStringLiteral("Criteria,Weights,1\r\nGrowth,0.75,1.00\r\nSize,0.25,\r\n"));

    const TextTable headingsOnly{{"A", "B"}, {}};
    EXPECT_EQ(tabSeparated(headingsOnly), QStringLiteral("A\tB\n"));
    EXPECT_EQ(commaSeparated(headingsOnly), QStringLiteral("A,B\r\n"));
}

// The expected bytes are spelled out, so the result does not depend on how the compiler reads this
// source: ü is C3 BC and the euro sign E2 82 AC, after the mark EF BB BF.
TEST(TableText, CsvFileIsUtf8AfterAByteOrderMark) {
    const TextTable table{{QStringLiteral("Zürich"), "x"}, {{QStringLiteral("1 €"), "0.50"}}};
    const QByteArray bytes = csvFile(table);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF"
                                "Z\xC3\xBCrich,x\r\n"
                                "1 \xE2\x82\xAC,0.50\r\n"));
    // Only one mark, however often it is built.
    EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1);
}

// ---- Column texts -----------------------------------------------------------

struct SplitCase {
    const char* name;
    QString text;
    // The cells believed to have made the text, in order. They let a cell that holds a line end
    // stay in one piece; the list is empty where nothing is known about them.
    QStringList whole;
    // The cells columnCells has to return for text and whole together.
    QStringList cells;
};

// The line end is CR LF. A text of Two, CR LF, lines, CR LF, B, CR LF would split into three
// cells; with the known cells it gives two, the first with its line end inside. Known cells that
// do not match the text are disregarded, and it is split line by line. A missing line end after
// the last cell changes nothing in either way of reading.
TEST(TableText, ColumnTextsSplitIntoOneCellALine) {
    const SplitCase cases[] = {
        {"lines", "A\r\nB\r\n", {}, {"A", "B"}},
        {"empty", "", {}, {}},
        {"empty lines stay cells", "\r\n\r\nC\r\n", {}, {"", "", "C"}},
        {"bare line feed is no line end", "A\nB\r\n", {}, {"A\nB"}},
        {"last line end missing", "A\r\nB", {}, {"A", "B"}},
        {"cell holding a line end, known",
         "Two\r\nlines\r\nB\r\n",
         {"Two\r\nlines", "B"},
         {"Two\r\nlines", "B"}},
        {"known cells no longer shown", "A\r\nB\r\n", {"Two\r\nlines"}, {"A", "B"}},
        {"known cells without a line end", "A\r\nB", {"A", "B"}, {"A", "B"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columnCells(c.text, QStringLiteral("\r\n"), c.whole), c.cells);
    }
}

// Each cell is written as a heading and as the last cell of a row, then read with separatedCells,
// and has to come back as it was. NUL is left out of the list because the writers replace it with
// U+FFFD, so it cannot come back.
TEST(TableText, WhatTheWritersWriteReadsBackCellForCell) {
    const QStringList cells = {"North",
                               "",
                               " Growth  ",
                               "North, East",
                               "Brand \"X\"",
                               "\"",
                               "Two\nlines",
                               "Two\r\nlines",
                               "a\tb",
                               "a,\"b\"\tc\n",
                               QStringLiteral("Zürich €"),
                               "=HYPERLINK(\"x\")",
                               "-2+3",
                               "-0.50",
                               "@SUM(A1)",
                               "\t=1+1"};
    for (const QString& cell : cells) {
        SCOPED_TRACE(cell.toStdString());
        const TextTable table{{cell, QStringLiteral("h")}, {{QStringLiteral("x"), cell}}};
        const QList<QStringList> expected{{cell, QStringLiteral("h")}, {QStringLiteral("x"), cell}};
        for (const auto& [text, separator] : {std::pair{tabSeparated(table), QChar(u'\t')},
                                              std::pair{commaSeparated(table), QChar(u',')}}) {
            QList<QStringList> read = separatedCells(text, separator);
            // The written text holds '-2+3 for -2+3. This step takes the apostrophe off again and
            // has to leave a cell such as -0.50 as it is.
            for (QStringList& row : read)
                for (QString& c : row)
                    c = withoutFormulaGuard(c);
            EXPECT_EQ(read, expected);
        }
    }
}

// A final line end starts no further row, but an empty line between two rows is a row with one
// empty cell. A quote opens a quoted part only at the start of a cell: 5" keeps its quote, and
// "a"b gives ab. Once a quoted part is closed the next quote is text, so ""x" gives x".
TEST(TableText, ABlockFromTheClipboardIsCutIntoRowsAndCells) {
    const struct {
        const char* name;
        QString text;
        QList<QStringList> rows;
    } cases[] = {
        {"LF after every row", "1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
        {"CR LF", "1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"no line end after the last", "1\t2\n3\t4", {{"1", "2"}, {"3", "4"}}},
        {"one cell", "5", {{"5"}}},
        {"empty cells", "\t\t\n", {{"", "", ""}}},
        {"an empty line between", "1\n\n2\n", {{"1"}, {""}, {"2"}}},
        {"a quoted line break", "\"a\nb\"\t1\n", {{"a\nb", "1"}}},
        {"a quote inside a cell", "5\"\t2\n", {{"5\"", "2"}}},
        {"text after the closing quote", "\"a\"b\t2\n", {{"ab", "2"}}},
        {"a quote after a closed quoted part", "\"\"x\"\t2\n", {{"x\"", "2"}}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(separatedCells(c.text, u'\t'), c.rows);
    }
}

// Later rows have no say: in the second case the semicolon after North stands in the second row,
// and the comma of the first row wins. Separators inside quotes do not count either, so "North;
// East",4 gives the comma. Where the first row has none outside quotes, the comma is the answer.
TEST(TableText, TheSeparatorComesFromTheFirstRow) {
    EXPECT_EQ(separatorOf(QStringLiteral("SBU\tGrowth\nNorth\t4,5\n")), u'\t');
    EXPECT_EQ(separatorOf(QStringLiteral("SBU,Growth\nNorth;4\n")), u',');
    EXPECT_EQ(separatorOf(QStringLiteral("SBU;Growth\nNorth;4,5\n")), u';');
    EXPECT_EQ(separatorOf(QStringLiteral("\"North; East\",4\n")), u',') << "quoted";
    EXPECT_EQ(separatorOf(QStringLiteral("\"a;b\"\n")), u',') << "one column";
    // The apostrophe is taken off in front of a formula; before North it belongs to the text and
    // stays.
    EXPECT_EQ(withoutFormulaGuard(QStringLiteral("'=1+1")), QStringLiteral("=1+1"));
    EXPECT_EQ(withoutFormulaGuard(QStringLiteral("'North")), QStringLiteral("'North"));
}

// The longest column sets the number of rows, three here. Shorter columns are filled up with empty
// cells, so b1 is followed by two of them, and the column without cells is empty in each row. If
// no column holds a cell there are no rows at all.
TEST(TableText, RowsFromColumnsOfDifferentLengths) {
    const QList<QStringList> rows = rowsFromColumns({{"a1", "a2", "a3"}, {"b1"}, {}});
    const QList<QStringList> expected{{"a1", "b1", ""}, {"a2", "", ""}, {"a3", "", ""}};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(rowsFromColumns({{}, {}}).isEmpty());
}

// ---- The two tables ----------------------------------------------------------

Portfolio threeSbus() {
    Portfolio p;
    p.SbuCount = 3;
    const char* labels[] = {"Alpha, Inc.", "Beta \"B\"", "Gamma"};
    // 0.625 lies exactly halfway between two hundredths and has to show as 0.63.
    const double ma[] = {0.5, 1.0, 0.625};
    const double cp[] = {0.25, 1.0, 0.0};
    const double iv[] = {100, 1, 37};
    for (int i = 1; i <= 3; ++i) {
        // The entries of the record count from 1, these arrays from 0.
        p.SbuLabels(i) = QString::fromLatin1(labels[i - 1]);
        p.MAScore(i) = Value::number(ma[i - 1]);
        p.CPScore(i) = Value::number(cp[i - 1]);
        p.ImpValue(i) = Value::number(iv[i - 1]);
    }
    return p;
}

TEST(TableContents, ResultsTableHoldsTheTextsOfTheLastBuild) {
    Portfolio p = threeSbus();
    buildResultsTexts(p);
    const TextTable table = resultsTable(p);
    EXPECT_EQ(table.headings, (QStringList{"SBUs    Brands  Markets", "Market Attractiveness Score",
                                           "Competitive Position Score", "Importance Value"}));
    // The cells are plain text at this stage: the comma and the quotes in the labels stand as in
    // the record, since quoting is left to the writers.
    const QList<QStringList> rows{{"Alpha, Inc.", "0.50", "0.25", "100.00"},
                                  {"Beta \"B\"", "1.00", "1.00", "1.00"},
                                  {"Gamma", "0.63", "0.00", "37.00"}};
    EXPECT_EQ(table.rows, rows);

    // The record moves on, the texts do not until the next build.
    p.SbuLabels(1) = QStringLiteral("Changed");
    p.MAScore(1) = Value::number(0.1);
    EXPECT_EQ(resultsTable(p).rows, rows);
}

TEST(TableContents, ResultsLabelThatWouldRunAsAFormulaStaysText) {
    Portfolio p = threeSbus();
    p.SbuLabels(1) = QStringLiteral("\t=1+1");
    p.SbuLabels(3) = QStringLiteral("\r=HYPERLINK(\"x\")");
    buildResultsTexts(p);
    const TextTable table = resultsTable(p);
    // No cell in this table holds a line feed, so splitting at LF gives one element per row, with
    // the headings at index 0. The CR in the third label does not disturb this.
    const QStringList clipboard = tabSeparated(table).split(u'\n');
    EXPECT_EQ(clipboard[1], QStringLiteral("\"'\t=1+1\"\t0.50\t0.25\t100.00"));
    EXPECT_EQ(clipboard[3], QStringLiteral("\"'\r=HYPERLINK(\"\"x\"\")\"\t0.63\t0.00\t37.00"));
    const QStringList csv = commaSeparated(table).split(QStringLiteral("\r\n"));
    EXPECT_EQ(csv[1], QStringLiteral("'\t=1+1,0.50,0.25,100.00"));
}

TEST(TableContents, ResultsLabelHoldingALineBreakStaysOneCell) {
    Portfolio p = threeSbus();
    // The label text now has four lines for three SBUs. The label still in the record is what lets
    // resultsTable see that two of those lines are one cell.
    p.SbuLabels(2) = QStringLiteral("North\r\nEast");
    buildResultsTexts(p);
    TextTable table = resultsTable(p);
    // A wrong row count ends the test here, because the checks below index into the rows.
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows[1], (QStringList{"North\r\nEast", "1.00", "1.00", "1.00"}));
    EXPECT_EQ(table.rows[2][0], QStringLiteral("Gamma"));
    EXPECT_TRUE(tabSeparated(table).contains("\"North\r\nEast\"\t1.00"));

    // Once the labels are no longer those of the build, each shown line is a
    // cell: nothing the table shows goes missing.
    p.SbuLabels(2) = QStringLiteral("Other");
    // The label text now splits into four cells while each score column has three. East therefore
    // moves up beside the scores of Gamma, and Gamma is left with empty cells.
    table = resultsTable(p);
    ASSERT_EQ(table.rows.size(), 4);
    EXPECT_EQ(table.rows[1], (QStringList{"North", "1.00", "1.00", "1.00"}));
    EXPECT_EQ(table.rows[2], (QStringList{"East", "0.63", "0.00", "37.00"}));
    EXPECT_EQ(table.rows[3], (QStringList{"Gamma", "", "", ""}));
}

TEST(TableContents, ResultsTableWithoutSbusIsItsHeadings) {
    Portfolio p;
    buildResultsTexts(p);
    EXPECT_EQ(tabSeparated(resultsTable(p)),
              QStringLiteral("SBUs    Brands  Markets\tMarket Attractiveness Score\t"
                             "Competitive Position Score\tImportance Value\n"));
}

TEST(TableContents, CriteriaTableHasTheSbuColumnsOfTheAnalysis) {
    Portfolio p;
    p.SbuCount = 3;
    p.CritCount = 3;
    const char* labels[] = {" Growth ", "Size, total", "Share"};
    for (int k = 1; k <= 3; ++k) {
        p.WorkLabels(k) = QString::fromLatin1(labels[k - 1]);
        p.Weights(k) = 1.0f / 3.0f;
        for (int a = 1; a <= MaxSbus; ++a)
            p.WorkValues(a, k) = a == 2 ? 0.5 : 1.0; // also above SbuCount, from earlier work
    }
    const TextTable table = criteriaTable(criteriaTableTexts(p));
    // SBU columns are headed by their numbers, counted from 1. With a count of three the headings
    // end at 3, although the loop above set values up to MaxSbus.
    EXPECT_EQ(table.headings, (QStringList{"Criteria", "Weights", "1", "2", "3"}));
    const QList<QStringList> rows{{" Growth ", "0.33", "1.00", "0.50", "1.00"},
                                  {"Size, total", "0.33", "1.00", "0.50", "1.00"},
                                  {"Share", "0.33", "1.00", "0.50", "1.00"}};
    EXPECT_EQ(table.rows, rows);
}

TEST(TableContents, CriteriaTableFollowsTheColumnsAsShown) {
    CriteriaTableTexts texts;
    texts.criteria = QStringLiteral("A\r\nB\r\n");
    texts.weights = QStringLiteral("0.50\r\n0.50\r\n");
    for (int a = 0; a < MaxSbus; ++a)
        texts.sbus[static_cast<std::size_t>(a)] = QStringLiteral("1.00\r\n0.20\r\n");
    TextTable table = criteriaTable(texts);
    // Criteria, Weights and the SBU numbers 1 to 10 make twelve headings.
    ASSERT_EQ(table.headings.size(), 12);
    EXPECT_EQ(table.headings.constLast(), QStringLiteral("10"));
    EXPECT_EQ(table.rows[1].constLast(), QStringLiteral("0.20"));

    // Indexes 8 and 9 are SBUs 9 and 10. Once their texts are empty the last heading is 8:
    // criteriaTable is given no count, so the texts alone decide how many columns there are.
    texts.sbus[9].clear();
    texts.sbus[8].clear();
    EXPECT_EQ(criteriaTable(texts).headings.constLast(), QStringLiteral("8"));

    EXPECT_EQ(tabSeparated(criteriaTable(CriteriaTableTexts{})),
              QStringLiteral("Criteria\tWeights\n"));
}

// ---- Writing a file ------------------------------------------------------------

using test::FailingSaveFile;

// Gives each test a temporary directory of its own that already holds a results.csv, so that a
// file replaced whole can be told from one left alone.
class CsvFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("results.csv"));
        // The destructor closes the file when SetUp returns, so the old bytes are on disk before a
        // test opens the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(oldBytes);
    }
    // Gives a marker text where the file cannot be opened, so a lost file fails the comparison
    // with a readable value.
    QByteArray onDisk() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }
    // Lists files by name, so a temporary file left beside results.csv would show up as a second
    // entry.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files); }

    // Deletes the directory with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    QString path;
    const QByteArray oldBytes = QByteArrayLiteral("the old file\r\n");
    TextTable table{{"A", "B"}, {{"1.00", "North, East"}}};
};

TEST_F(CsvFileTest, ReplacesTheFileWhole) {
    // QSaveFile writes to a temporary file and renames it over the target on commit, so the
    // directory must hold one file afterwards.
    QSaveFile file(path);
    const TableFileResult result = writeCsvFile(file, table);
    EXPECT_TRUE(result.ok) << result.errorString.toStdString();
    EXPECT_EQ(onDisk(), csvFile(table));
    EXPECT_EQ(filesInDir(), QStringList{"results.csv"});
}

TEST_F(CsvFileTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    const qint64 whole = csvFile(table).size();
    // The file has 28 bytes: 3 for the mark, 5 for the headings and 20 for the row. The limits are
    // therefore 0, 3, 14 and 27, from nothing at all to one byte short of the whole, and each has
    // to count as a failure.
    for (qint64 limit : {qint64(0), qint64(3), whole / 2, whole - 1}) {
        SCOPED_TRACE(limit);
        FailingSaveFile file(path, limit);
        const TableFileResult result = writeCsvFile(file, table);
        EXPECT_FALSE(result.ok);
        // The device is given the rest until it says why it takes no more;
        // the reason is told as every save tells it.
        EXPECT_EQ(result.errorString, QStringLiteral("The file could not be written (No space "
                                                     "left on device): ") +
                                          QDir::toNativeSeparators(path) +
                                          QStringLiteral("\r\nThe old file is left as it was."));
        EXPECT_EQ(onDisk(), oldBytes);
        EXPECT_EQ(filesInDir(), QStringList{"results.csv"}) << "no temporary file left";
    }
}

TEST_F(CsvFileTest, AFullDiskUnderQtsOwnBufferLeavesTheOldFile) {
    // /dev/full is a device of Linux and some other systems; where there is none the test is
    // skipped and does not fail.
    if (!test::FullDeviceSaveFile::available())
        GTEST_SKIP() << "no /dev/full";
    // Small enough that Qt only buffers it; the commit's flush then fails.
    test::FullDeviceSaveFile file(path);
    const TableFileResult result = writeCsvFile(file, table);
    // The write itself can succeed here, so the result has to take in the outcome of the commit as
    // well.
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorString, QStringLiteral("The file could not be written (No space left "
                                                 "on device): ") +
                                      QDir::toNativeSeparators(path) +
                                      QStringLiteral("\r\nThe old file is left as it was."));
    EXPECT_EQ(onDisk(), oldBytes);
    EXPECT_EQ(filesInDir(), QStringList{"results.csv"});
}

TEST_F(CsvFileTest, AFileThatCannotBeCreatedIsReported) {
    // The folder does not exist, so no temporary file can be made in it. The test asks only that a
    // reason is given, not for its wording.
    QSaveFile file(dir.filePath(QStringLiteral("no such folder/results.csv")));
    const TableFileResult result = writeCsvFile(file, table);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.errorString.isEmpty());
    EXPECT_EQ(onDisk(), oldBytes);
}

} // namespace
} // namespace qdv::output
