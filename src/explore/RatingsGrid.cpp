// SPDX-License-Identifier: MIT
#include "explore/RatingsGrid.h"

#include "explore/Comparison.h"
#include "files/DataItems.h"
#include "model/NumberFormat.h"
#include "output/TableText.h"

#include <QHash>
#include <QStringDecoder>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace qdv::explore {

using output::matchKey;
using output::separatedCells;
using output::separatorOf;
using output::withoutFormulaGuard;
using weighting::directWeightStart;
using weighting::PairRows;
using weighting::PairwiseCalculation;

namespace {

// Serves a draft of an analysis's ratings, importance values and weights as an editable table with
// undo. Typed, pasted and imported texts all end in setTexts, which tries them on a copy of the
// draft and pushes one undo step if no cell is refused; a change of the weighting pushes its step
// directly. The undo stack runs the step, and show then replaces the draft, recalculates the
// pairwise weights and tells the views. The draft first read is kept beside the current one, so
// that changed cells can be marked until reload. The record is read here and not written.
constexpr Group Groups[] = {Group::MA, Group::CP};

// The same order as the draft's groups and the pair of calculated weights, so one index serves
// both.
std::size_t at(Group g) {
    return g == Group::MA ? 0 : 1;
}
std::size_t at(int oneBased) {
    return std::size_t(oneBased - 1);
}

QString groupShort(Group g) {
    return g == Group::MA ? QStringLiteral("MA") : QStringLiteral("CP");
}

// A name as a heading or a line shows it: whole up to a readable length.
QString shortened(const QString& text, qsizetype most = 30) {
    return text.size() <= most ? text : text.left(most - 1) + QStringLiteral("…");
}

// "1 cell", "3 cells".
QString counted(qsizetype n, const char* one, const char* many) {
    return format(double(n), QStringLiteral("0")) + QLatin1Char(' ') +
           QLatin1String(n == 1 ? one : many);
}

QString quotedName(const QString& text) {
    return QStringLiteral("“") + shortened(text) + QStringLiteral("”");
}

// A heading of several words on two lines, broken at the blank that makes
// the longer line the shortest: "Competition intensity" -> "Competition" and
// "intensity". Short headings stay on one line.
QString onTwoLines(const QString& heading) {
    constexpr qsizetype OneLine = 12;
    if (heading.size() <= OneLine)
        return heading;
    qsizetype best = -1;
    qsizetype longest = heading.size();
    for (qsizetype i = heading.indexOf(QLatin1Char(' ')); i >= 0;
         i = heading.indexOf(QLatin1Char(' '), i + 1)) {
        // The longer of the two lines if the break fell at this blank. For "Relative market share"
        // the blank at 8 gives 12 and the one at 15 gives 15, so the break falls after "Relative".
        // A single long word has no blank and stays whole.
        const qsizetype longer = std::max(i, heading.size() - i - 1);
        if (longer < longest) {
            longest = longer;
            best = i;
        }
    }
    if (best < 0)
        return heading;
    return heading.left(best) + QLatin1Char('\n') + heading.mid(best + 1);
}

QString pairwiseWeightText(float weight) {
    return format(weight, QStringLiteral("0.000"));
}

} // namespace

// One change of the draft: the draft before and after it.
class RatingsGrid::Step : public QUndoCommand {
public:
    // A step keeps two whole drafts, so undo and redo need no reverse operation for each kind of
    // edit. Pushing a step already runs redo, which is how a new change first reaches the grid.
    Step(RatingsGrid& grid, RatingsDraft before, RatingsDraft after, const QString& what)
        : QUndoCommand(what), m_grid(grid), m_before(std::move(before)), m_after(std::move(after)) {
    }
    void undo() override { m_grid.show(m_before); }
    void redo() override { m_grid.show(m_after); }

private:
    // The step refers to the grid without owning it, so it must not be run once the grid is gone.
    RatingsGrid& m_grid;
    RatingsDraft m_before;
    RatingsDraft m_after;
};

RatingsGrid::RatingsGrid(const Portfolio& record, QObject* parent)
    : QAbstractTableModel(parent), m_record(record) {
    // The baseline and the working draft start out equal, so no cell counts as changed at first.
    m_original = draftOf(record);
    m_draft = m_original;
    m_originalWeights = weightsOf(m_original);
    m_weights = m_originalWeights;
}

RatingsGrid::~RatingsGrid() {
    // The steps show drafts in this model; they go first.
    m_undo.clear();
}

// Calculated for a directly weighted group too, though its cells then show the direct weights
// instead.
std::array<PairwiseCalculation, 2> RatingsGrid::weightsOf(const RatingsDraft& d) {
    return {pairwiseWeights(d.groups[0]), pairwiseWeights(d.groups[1])};
}

int RatingsGrid::rowCount(const QModelIndex& parent) const {
    // One row for each SBU and the weight row below them. A table has no children, so a valid
    // parent gets 0; without SBUs the weight row goes as well.
    return parent.isValid() || m_draft.sbus == 0 ? 0 : m_draft.sbus + 1;
}

int RatingsGrid::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || m_draft.sbus == 0)
        return 0;
    return m_draft.groups[0].count + m_draft.groups[1].count + 1;
}

int RatingsGrid::importanceColumn() const {
    return m_draft.groups[0].count + m_draft.groups[1].count;
}

// The columns run MA, CP, importance. With 3 and 2 criteria MA has columns 0 to 2, CP 3 and 4, and
// importance 5; the first CP criterion is at 3 + 1 - 1 = 3.
int RatingsGrid::column(Group g, int k) const {
    return (g == Group::MA ? 0 : m_draft.groups[0].count) + k - 1;
}

std::optional<Group> RatingsGrid::groupOf(int column) const {
    // No group means the importance column or a place outside the grid; callers that must tell
    // these apart check the bounds themselves.
    if (column < 0 || column >= importanceColumn())
        return std::nullopt;
    return column < m_draft.groups[0].count ? Group::MA : Group::CP;
}

RatingsGrid::Cell RatingsGrid::cellAt(int row, int column) const {
    Cell cell;
    if (row < 0 || row > weightRow() || column < 0 || column > importanceColumn())
        return cell;
    const std::optional<Group> g = groupOf(column);
    if (g) {
        cell.group = *g;
        // The inverse of column(): with 3 MA criteria, column 4 is CP, whose first column is 3, so
        // the criterion is 4 - 3 + 1 = 2.
        cell.criterion = column - this->column(*g, 1) + 1;
    }
    if (row < weightRow()) {
        cell.sbu = row + 1;
        cell.kind = g ? Kind::Rating : Kind::Importance;
    } else if (g) {
        // Taken from the current draft, even when the caller goes on to look the cell up in the
        // original one. In the corner below the importance values neither branch applies, and the
        // cell keeps its default kind.
        cell.kind = m_draft.group(*g).weighting == Weighting::Direct ? Kind::DirectWeight
                                                                     : Kind::PairwiseWeight;
    }
    return cell;
}

QString RatingsGrid::rowName(int row) const {
    if (row == weightRow())
        return QStringLiteral("Weight");
    const QString label = m_draft.sbuLabels(row + 1).trimmed();
    return label.isEmpty() ? QStringLiteral("SBU ") + format(row + 1, QStringLiteral("0")) : label;
}

QString RatingsGrid::columnName(int column) const {
    const std::optional<Group> g = groupOf(column);
    if (!g)
        return QStringLiteral("Importance");
    const int k = column - this->column(*g, 1) + 1;
    const QString label = m_draft.group(*g).labels(k).trimmed();
    return label.isEmpty()
               ? groupShort(*g) + QStringLiteral(" criterion ") + format(k, QStringLiteral("0"))
               : label;
}

QString RatingsGrid::cellName(int row, int column) const {
    return shortened(rowName(row)) + QStringLiteral(", ") + shortened(columnName(column));
}

// The one place that maps a cell to its number in a draft. As a template it gives a pointer to
// const for a const draft, as textOf reads it, and a writable one for write. A null pointer means
// that the cell has no number of its own in that draft.
template <typename Draft> auto RatingsGrid::valueIn(Draft& d, const Cell& cell) {
    auto& gd = d.group(cell.group);
    // Given the exact pointer type of the other returns, since the deduced return type must be the
    // same in all of them.
    decltype(&d.importance[0]) none = nullptr;
    switch (cell.kind) {
    case Kind::Rating:
        return &gd.ratings[at(cell.sbu)][at(cell.criterion)];
    case Kind::Importance:
        return &d.importance[at(cell.sbu)];
    case Kind::DirectWeight:
    case Kind::PairwiseWeight:
        // Decided by the weighting of the draft passed in and not by the cell's kind, because the
        // original draft may be weighted otherwise than the current one.
        return gd.weighting == Weighting::Direct ? &gd.direct[at(cell.criterion)] : none;
    case Kind::Nothing:
        break;
    }
    return none;
}

CellKind RatingsGrid::valueKind(Kind kind) {
    // Anything else counts as a weight; this holds because callers ask only after valueIn has
    // found a number.
    return kind == Kind::Rating       ? CellKind::Rating
           : kind == Kind::Importance ? CellKind::Importance
                                      : CellKind::Weight;
}

QString RatingsGrid::textOf(const RatingsDraft& d,
                            const std::array<PairwiseCalculation, 2>& weights, int row,
                            int column) const {
    const Cell cell = cellAt(row, column);
    if (const int* value = valueIn(d, cell))
        return cellText(valueKind(cell.kind), *value);
    // Both kinds are needed here. After a switch from pairwise to direct the cell is a
    // DirectWeight, yet the original draft has no direct number in use; its calculated weight is
    // shown, so the tooltip can say "was 0.667" beside a new 0.67.
    if (cell.kind == Kind::PairwiseWeight || cell.kind == Kind::DirectWeight)
        return pairwiseWeightText(weights[at(cell.group)].weights(cell.criterion));
    return QString();
}

QString RatingsGrid::text(int row, int column) const {
    return textOf(m_draft, m_weights, row, column);
}

const PairwiseCalculation& RatingsGrid::pairwise(Group g) const {
    return m_weights[at(g)];
}

QVariant RatingsGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    const Cell cell = cellAt(row, column);
    // The same two kinds that flags() leaves without the editable flag; the two tests must stay in
    // step.
    const bool readOnly = cell.kind == Kind::PairwiseWeight || cell.kind == Kind::Nothing;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(row, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::AccessibleTextRole: {
        const QString shown = text(row, column);
        return shown.isEmpty() ? QStringLiteral("no value") : shown;
    }
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole: {
        QString what = rowName(row) + QStringLiteral(", ") + columnName(column);
        if (cell.kind == Kind::PairwiseWeight)
            what += QStringLiteral(", from the paired comparison of ") + groupName(cell.group);
        // Compared as shown, not as calculated: a judgement that moves a weight by less than its
        // third place marks nothing, while 0.600 turned into a direct 0.60 counts as changed.
        // ChangedRole uses the same test.
        const QString was = textOf(m_original, m_originalWeights, row, column);
        if (was != text(row, column))
            what += QStringLiteral(", was ") + was;
        return what;
    }
    case ChangedRole:
        return textOf(m_original, m_originalWeights, row, column) != text(row, column);
    case ReadOnlyRole:
        return readOnly;
    case WeightRowRole:
        return row == weightRow();
    default:
        return QVariant();
    }
}

QVariant RatingsGrid::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return QVariant();
    if (orientation == Qt::Vertical) {
        if (section < 0 || section > weightRow())
            return QVariant();
        // The display cuts a long name; the tooltip and the accessible text give it in full.
        return role == Qt::DisplayRole ? shortened(rowName(section)) : rowName(section);
    }
    if (section < 0 || section > importanceColumn())
        return QVariant();
    const std::optional<Group> g = groupOf(section);
    if (!g)
        return columnName(section);
    switch (role) {
    case Qt::DisplayRole:
        // Shortened before it is broken, so that the break is chosen for the text that is shown.
        // The group goes on a line of its own, as two groups may use the same label.
        return onTwoLines(shortened(columnName(section))) + QStringLiteral("\n(") + groupShort(*g) +
               QLatin1Char(')');
    case Qt::ToolTipRole:
        return columnName(section) + QStringLiteral(" (") + groupName(*g) + QLatin1Char(')');
    default:
        return columnName(section) + QStringLiteral(", ") + groupName(*g);
    }
}

Qt::ItemFlags RatingsGrid::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Kind kind = cellAt(index.row(), index.column()).kind;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A pairwise weight can still be selected, and so copied. This flag only keeps editors away; a
    // text that arrives by paste or import is judged in write.
    if (kind != Kind::PairwiseWeight && kind != Kind::Nothing)
        f |= Qt::ItemIsEditable;
    return f;
}

bool RatingsGrid::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return setText(index.row(), index.column(), value.toString()).ok;
}

// Puts one text into the draft given and returns the reason for a refusal, empty if there is none.
// A refused text leaves its number as it was.
QString RatingsGrid::write(RatingsDraft& d, int row, int column, const QString& text) const {
    const Cell cell = cellAt(row, column);
    if (int* value = valueIn(d, cell)) {
        const CellReading r = readCell(valueKind(cell.kind), text);
        if (r.value)
            *value = *r.value;
        return r.reason;
    }
    const QString t = text.trimmed();
    // A blank is accepted in the corner, so that a copy of the whole grid can be pasted back.
    if (cell.kind == Kind::Nothing)
        return t.isEmpty() ? QString() : QStringLiteral("this cell takes no value");
    // A pairwise group's weight: nothing, or what it shows written back (a
    // block copied from the grid itself), changes nothing; any other weight
    // has no place here.
    const float shown = m_weights[at(cell.group)].weights(cell.criterion);
    const ScannedNumber n = scanNumber(QStringView(t));
    // The tolerance is half of the third place shown: a weight of 0.66667 shows as 0.667, which is
    // 0.00033 off and accepted, while 0.67 is 0.0033 off and refused. The current weights serve
    // for the copy too, as texts never change the weighting or the judgements.
    if (t.isEmpty() || (n.length == t.size() && !n.overflow && std::fabs(n.value - shown) < 0.0005))
        return QString();
    return QStringLiteral("the weights of ") + groupName(cell.group) +
           QStringLiteral(" come from its paired comparison");
}

RatingsGrid::Edit RatingsGrid::setText(int row, int column, const QString& text) {
    Edit edit = setTexts({{row, column, text}}, QStringLiteral("Change ") + cellName(row, column),
                         QString());
    // Only the edit of a single cell sends the signal, since setData can hand its view no more
    // than false. Paste and import return their line to the caller.
    if (!edit.ok)
        emit refused(edit.line);
    return edit;
}

RatingsGrid::Edit RatingsGrid::setTexts(const QList<CellText>& cells, const QString& what,
                                        const QString& done) {
    // All or nothing: the texts go into a copy, and the loop runs on after a refusal so that the
    // message can count them all. If a cell comes twice, the later text stands.
    RatingsDraft after = m_draft;
    QStringList refusals;
    for (const CellText& c : cells) {
        if (c.row < 0 || c.row >= rowCount() || c.column < 0 || c.column >= columnCount())
            continue;
        const QString reason = write(after, c.row, c.column, c.text);
        if (!reason.isEmpty())
            refusals << cellName(c.row, c.column) + QStringLiteral(": ") + reason;
    }
    if (!refusals.isEmpty()) {
        QString line = refusals.first();
        if (cells.size() > 1) {
            // With three refusals the line names the first and adds "2 more cells are refused
            // too"; with two it adds "1 more cell is refused too".
            if (refusals.size() > 1)
                line += QStringLiteral("; ") +
                        counted(refusals.size() - 1, "more cell", "more cells") +
                        QLatin1String(refusals.size() == 2 ? " is" : " are") +
                        QStringLiteral(" refused too");
            line += QStringLiteral("; nothing was changed");
        }
        return {false, line};
    }
    // Texts that change nothing succeed without a step, so undo never meets an empty one.
    if (after != m_draft)
        push(after, what);
    return {true, done};
}

RatingsGrid::Edit RatingsGrid::paste(int row, int column, const QList<QStringList>& block) {
    qsizetype width = 0;
    // Rows may differ in length. The widest decides whether the block fits, and a shorter row
    // writes just the cells it has.
    for (const QStringList& r : block)
        width = std::max(width, r.size());
    if (block.isEmpty() || width == 0)
        return {false, QStringLiteral("The clipboard holds no cells to paste.")};
    const int roomRows = rowCount() - row;
    const int roomColumns = columnCount() - column;
    // A block that does not fit is refused whole, not cut off: in a grid of 6 columns a block
    // pasted at column 4 may be 2 wide.
    if (block.size() > roomRows || width > roomColumns)
        return {false, QStringLiteral("The block of ") + counted(block.size(), "row", "rows") +
                           QStringLiteral(" and ") + counted(width, "column", "columns") +
                           QStringLiteral(" does not fit from ") + cellName(row, column) +
                           QStringLiteral(" on: there is room for ") +
                           counted(roomRows, "row", "rows") + QStringLiteral(" and ") +
                           counted(roomColumns, "column", "columns") + QStringLiteral(".")};
    QList<CellText> cells;
    for (qsizetype r = 0; r < block.size(); ++r)
        for (qsizetype c = 0; c < block[r].size(); ++c)
            cells.push_back({row + int(r), column + int(c), block[r][c]});
    return setTexts(cells, QStringLiteral("Paste ") + counted(cells.size(), "cell", "cells"),
                    QStringLiteral("Pasted ") + counted(cells.size(), "cell", "cells") +
                        QStringLiteral("."));
}

// Works in stages: collect the grid's names, decide whether the table has headings and row labels,
// map its columns and rows to those of the grid, then hand the matched cells to setTexts as one
// step. Any conflict returns before the draft is touched.
RatingsGrid::Edit RatingsGrid::importTable(const QList<QStringList>& table, const QString& source) {
    auto blank = [](const QStringList& row) {
        return std::all_of(row.cbegin(), row.cend(),
                           [](const QString& cell) { return cell.trimmed().isEmpty(); });
    };
    QList<QStringList> rows;
    for (const QStringList& row : table)
        if (!blank(row))
            rows << row;
    const QString from = source + QStringLiteral(": ");
    if (rows.isEmpty())
        return {false, from + QStringLiteral("the file holds no cells.")};

    // Names from the file and from the grid pass through the same matchKey, so that they are
    // compared in one form.
    auto key = [](const QString& cell) { return matchKey(withoutFormulaGuard(cell)); };
    // The names of the grid's columns and rows, each with its places in order.
    QHash<QString, QList<int>> columnNames;
    for (Group g : Groups) {
        const GroupDraft& gd = m_draft.group(g);
        for (int k = 1; k <= gd.count; ++k) {
            const QString label = gd.labels(k);
            if (matchKey(label).isEmpty())
                continue;
            // Each criterion is entered under three names, for instance "Price", "Price (MA)" and
            // one with the group's full name. If both groups have a "Price", the plain name leads
            // to places in both and the longer ones still tell them apart.
            for (const QString& name :
                 {label, label + QStringLiteral(" (") + groupShort(g) + QLatin1Char(')'),
                  label + QStringLiteral(" (") + groupName(g) + QLatin1Char(')')})
                columnNames[matchKey(name)] << column(g, k);
        }
    }
    for (const char* name : {"Importance", "Importance value", "Importance values"})
        columnNames[matchKey(QLatin1String(name))] << importanceColumn();
    QHash<QString, QList<int>> rowNames;
    for (int i = 1; i <= m_draft.sbus; ++i)
        if (!matchKey(m_draft.sbuLabels(i)).isEmpty())
            rowNames[matchKey(m_draft.sbuLabels(i))] << i - 1;
    // Entered after the SBUs, so if an SBU is itself called "Weight", the first row of that name
    // is the SBU's and the second the weights'.
    for (const char* name : {"Weight", "Weights"})
        rowNames[matchKey(QLatin1String(name))] << weightRow();

    const QStringList& first = rows.first();
    // One known name is enough to make the first row headings; without any it is read as values.
    const bool headings = std::any_of(first.cbegin(), first.cend(), [&](const QString& cell) {
        return columnNames.contains(key(cell));
    });
    // Under headings the first column holds labels unless its own heading names a grid column, so
    // an empty corner means labels. Without headings, one first cell that names a row of the grid
    // is enough.
    const bool labelled =
        headings ? !columnNames.contains(key(first.value(0)))
                 : std::any_of(rows.cbegin(), rows.cend(), [&](const QStringList& row) {
                       return rowNames.contains(key(row.value(0)));
                   });
    const qsizetype firstValue = labelled ? 1 : 0;
    const QList<QStringList> body = headings ? rows.mid(1) : rows;
    QStringList leftOut;

    // The grid's column for each column of values in the file, -1 for none.
    QList<int> toColumn;
    if (headings) {
        QHash<QString, int> taken;
        for (qsizetype c = firstValue; c < first.size(); ++c) {
            const QString name = key(first[c]);
            const auto found = columnNames.constFind(name);
            if (found == columnNames.constEnd()) {
                // The -1 keeps this list in step with the file's columns, as the cells are later
                // picked by position. A column without a heading is dropped without a mention.
                toColumn << -1;
                if (!name.isEmpty())
                    leftOut << QStringLiteral("the column ") + quotedName(first[c].trimmed());
                continue;
            }
            const QList<int>& places = *found;
            const bool bothGroups = std::any_of(places.cbegin(), places.cend(),
                                                [&](int p) { return groupOf(p) == Group::MA; }) &&
                                    std::any_of(places.cbegin(), places.cend(),
                                                [&](int p) { return groupOf(p) == Group::CP; });
            if (bothGroups) {
                const QString label = first[c].trimmed();
                return {false,
                        from + quotedName(label) +
                            QStringLiteral(" names a criterion of both groups; head its column ") +
                            shortened(label) + QStringLiteral(" (MA) or ") + shortened(label) +
                            QStringLiteral(" (CP).")};
            }
            // The nth column of a name takes the nth place of that name: two MA criteria called
            // "Price" at 0 and 2 are filled in that order, and a third such column is refused. The
            // second test catches one place reached by two names, such as "Price" and "Price
            // (MA)".
            const int n = taken[name]++;
            if (n >= places.size() || toColumn.contains(places[n]))
                return {false, from + QStringLiteral("the column ") +
                                   quotedName(first[c].trimmed()) +
                                   QStringLiteral(" is there twice.")};
            toColumn << places[n];
        }
    } else {
        qsizetype width = 0;
        for (const QStringList& row : body)
            width = std::max(width, row.size());
        // Without headings the values go in by position from the first column on. Fewer than the
        // grid has will do, more are refused.
        if (width - firstValue > columnCount())
            return {false, from + QStringLiteral("its rows hold ") +
                               counted(width - firstValue, "value", "values") +
                               QStringLiteral(", and the grid has ") +
                               counted(columnCount(), "column", "columns") + QStringLiteral(".")};
        for (qsizetype c = firstValue; c < width; ++c)
            toColumn << int(c - firstValue);
    }

    // The grid's row for each row of values, -1 for none.
    QList<int> toRow;
    if (labelled) {
        QHash<QString, int> taken;
        for (const QStringList& row : body) {
            const QString name = key(row.value(0));
            const auto found = rowNames.constFind(name);
            if (found == rowNames.constEnd()) {
                toRow << -1;
                leftOut << QStringLiteral("the row ") + quotedName(row.value(0).trimmed());
                continue;
            }
            // Counted as for the columns, so SBUs of the same name are filled from the top down.
            const int n = taken[name]++;
            if (n >= found->size())
                return {false, from + QStringLiteral("the row ") +
                                   quotedName(row.value(0).trimmed()) +
                                   QStringLiteral(" is there twice.")};
            toRow << (*found)[n];
        }
    } else {
        if (body.size() > rowCount())
            return {false, from + QStringLiteral("it holds ") +
                               counted(body.size(), "row", "rows") +
                               QStringLiteral(" of values, and the grid has ") +
                               counted(rowCount(), "row", "rows") + QStringLiteral(".")};
        for (qsizetype r = 0; r < body.size(); ++r)
            toRow << int(r);
    }

    QList<CellText> cells;
    for (qsizetype r = 0; r < body.size(); ++r) {
        if (toRow[r] < 0)
            continue;
        for (qsizetype c = 0; c < toColumn.size(); ++c)
            if (toColumn[c] >= 0 && firstValue + c < body[r].size())
                cells.push_back({toRow[r], toColumn[c], body[r][firstValue + c]});
    }
    const QString left = leftOut.isEmpty()
                             ? QString()
                             : QStringLiteral(" Left out, as this analysis has no such SBU or "
                                              "criterion: ") +
                                   leftOut.join(QStringLiteral(", ")) + QStringLiteral(".");
    if (cells.isEmpty())
        return {false, from + QStringLiteral("no value of the file has a cell here.") + left};
    Edit edit = setTexts(cells, QStringLiteral("Import ") + source,
                         QStringLiteral("Imported ") + counted(cells.size(), "cell", "cells") +
                             QStringLiteral(" from ") + source + QStringLiteral(".") + left);
    if (!edit.ok)
        edit.line = from + edit.line;
    return edit;
}

void RatingsGrid::setPairwise(Group g, const PairRows& rows) {
    RatingsDraft after = m_draft;
    after.group(g).weighting = Weighting::Pairwise;
    // The direct weights stay in the draft unused; setDirect writes over them when the group is
    // switched back.
    after.group(g).pairs = rows;
    if (after != m_draft)
        push(after, QStringLiteral("Paired comparison of ") + groupName(g));
}

void RatingsGrid::setDirect(Group g) {
    if (m_draft.group(g).weighting == Weighting::Direct)
        return;
    RatingsDraft after = m_draft;
    GroupDraft& gd = after.group(g);
    gd.weighting = Weighting::Direct;
    // Starts from the weights on show, rounded to hundredths, which need not add up to 1.00: three
    // weights of 0.333 become 0.33 each, 0.99 together, and weightsComplete is false until one is
    // corrected.
    for (int k = 1; k <= gd.count; ++k)
        gd.direct[at(k)] = directWeightStart(Value::single(m_weights[at(g)].weights(k)));
    push(after, QStringLiteral("Direct weights of ") + groupName(g));
}

void RatingsGrid::push(const RatingsDraft& after, const QString& what) {
    // The stack takes ownership of the step and runs its redo at once, so m_draft is already the
    // new draft when push returns.
    m_undo.push(new Step(*this, m_draft, after, what));
}

void RatingsGrid::show(const RatingsDraft& d) {
    m_draft = d;
    // Recalculated before any signal, since views read the new texts as soon as they hear of a
    // change.
    m_weights = weightsOf(d);
    // The whole grid is reported, as one judgement can move every weight of its group. A reset is
    // not needed, because a step changes neither counts nor labels.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit draftChanged();
}

bool RatingsGrid::recordChanged() const {
    // Compared with the draft first read, not the edited one, so the user's own edits do not count
    // as a change of the record.
    return draftOf(m_record) != m_original;
}

void RatingsGrid::reload() {
    beginResetModel();
    // The old steps hold drafts of the record as it was, perhaps with other counts, and must not
    // be shown after the reload. The model is reset because rows and columns may differ.
    m_undo.clear();
    m_original = draftOf(m_record);
    m_draft = m_original;
    m_originalWeights = weightsOf(m_original);
    m_weights = m_originalWeights;
    endResetModel();
    emit draftChanged();
}

QList<QStringList> tableOfFile(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder runs as its result becomes a QString, so hasError has to be asked after this
    // line. Bytes that are not valid UTF-8 are then decoded again from the start by files::decode.
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = files::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return separatedCells(text, separatorOf(text));
}

} // namespace qdv::explore
