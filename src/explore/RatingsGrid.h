// SPDX-License-Identifier: MIT
#pragma once

#include "explore/RatingsDraft.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <array>
#include <optional>

// The ratings grid as a table model, without any widget. Rows: one per SBU,
// headed by its label, then "Weight"; columns: one per criterion, market
// attractiveness first, headed by label and group, then "Importance":
//
//              Growth (MA)  Size (MA)  Share (CP)  Quality (CP)  Importance
//   North      4            4          2           4             80
//   South      2            4          4           4             40
//   Weight     0.750        0.250      0.500       0.500
//
// A directly weighted group's weights are cells like the others (in
// hundredths); a group weighted by pairwise comparison shows the weights its
// judgements give (three places) and takes none typed. The corner cell
// takes nothing.
//
// It edits a draft of the record (RatingsDraft) and never writes the
// record. Every change is one step of its undo stack; a refused change
// changes nothing and says why, naming the cell ("North, Growth: 7 is not a
// rating of 1 to 5"). Several cells at once (a paste, an import) change
// all together or, when any of them is refused, not at all.

namespace qdv::explore {

class RatingsGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ChangedRole = Qt::UserRole + 1, // bool: differs from the record
        ReadOnlyRole,                   // bool: takes no typed value
        WeightRowRole,                  // bool: a cell of the row "Weight"
    };

    explicit RatingsGrid(const Portfolio& record, QObject* parent = nullptr);
    ~RatingsGrid() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A text for a cell; false, with refused() sent, when it is refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const RatingsDraft& draft() const { return m_draft; }
    // The draft as the record gave it.
    const RatingsDraft& original() const { return m_original; }
    bool changed() const { return m_draft != m_original; }
    QUndoStack& undoStack() { return m_undo; }

    int weightRow() const { return m_draft.sbus; }
    int importanceColumn() const;
    // Column of criterion k (1-based) of group g.
    int column(Group g, int k) const;
    // The group of a criterion's column; none for the importance column.
    std::optional<Group> groupOf(int column) const;

    // "North, Growth", "Weight, Share", "North, Importance".
    QString cellName(int row, int column) const;
    // The cell's text as shown.
    QString text(int row, int column) const;
    // The weights a pairwise group's judgements give, as the grid shows them.
    const weighting::PairwiseCalculation& pairwise(Group g) const;

    // Whether a change was made, and what the window's line under the grid
    // says of it: what was done, or why nothing was.
    struct Edit {
        bool ok = false;
        QString line;
    };
    struct CellText {
        int row = 0;
        int column = 0;
        QString text;
    };
    Edit setText(int row, int column, const QString& text);
    // One undo step named `what`; `done` is the line when it succeeds.
    Edit setTexts(const QList<CellText>& cells, const QString& what, const QString& done);
    // A block from the clipboard (separatedCells), its first cell at
    // (row, column). A row shorter than the block leaves the cells past
    // its end as they are; a block that does not fit changes nothing.
    Edit paste(int row, int column, const QList<QStringList>& block);
    // A table from a file, `source` its name. Where its first row names
    // criteria (their labels, with or without " (MA)" / " (CP)" or the
    // group's name, blanks and case aside) its columns go by those names,
    // and where its first column names SBUs (or "Weight") its rows go by
    // them; otherwise they go in order from the grid's first cell. Columns
    // and rows that name nothing here are left out and said so; a name
    // shared by both groups, or given twice, refuses the table.
    Edit importTable(const QList<QStringList>& table, const QString& source);

    // Group g weighted by these judgements (after the pairwise dialog's OK),
    // or directly, from its weights as the direct weight dialog would start
    // them. One undo step each.
    void setPairwise(Group g, const weighting::PairRows& rows);
    void setDirect(Group g);

    // The record's analysis is no longer the one the draft was taken from
    // (a load, a new analysis, a reanalysis since).
    bool recordChanged() const;
    // The draft taken afresh from the record; the undo steps are dropped.
    void reload();

signals:
    void refused(const QString& line);
    // After every change of the draft, undo and redo included.
    void draftChanged();

private:
    class Step;
    friend class Step;
    enum class Kind { Rating, Importance, DirectWeight, PairwiseWeight, Nothing };
    struct Cell {
        Kind kind = Kind::Nothing;
        Group group = Group::MA;
        int sbu = 0;       // 1-based, rating and importance cells
        int criterion = 0; // 1-based, criterion columns
    };
    Cell cellAt(int row, int column) const;
    // Where the value a rating, importance or direct weight cell shows and
    // takes lives in `d` (a cell of `d`'s own weighting), with its kind;
    // null for the cells that take nothing typed.
    template <typename Draft> static auto valueIn(Draft& d, const Cell& cell);
    static CellKind valueKind(Kind kind);
    QString rowName(int row) const;
    QString columnName(int column) const;
    QString textOf(const RatingsDraft& d,
                   const std::array<weighting::PairwiseCalculation, 2>& weights, int row,
                   int column) const;
    // Writes `text` into `d`; the reason when refused.
    QString write(RatingsDraft& d, int row, int column, const QString& text) const;
    void push(const RatingsDraft& after, const QString& what);
    void show(const RatingsDraft& d);
    static std::array<weighting::PairwiseCalculation, 2> weightsOf(const RatingsDraft& d);

    const Portfolio& m_record;
    RatingsDraft m_original;
    RatingsDraft m_draft;
    std::array<weighting::PairwiseCalculation, 2> m_originalWeights;
    std::array<weighting::PairwiseCalculation, 2> m_weights;
    QUndoStack m_undo;
};

// The text of a table file: UTF-8 (with or without its byte-order mark),
// else Windows-1252, as spreadsheets write CSV; cut into cells at the
// separator its first row uses (separatorOf).
QList<QStringList> tableOfFile(const QByteArray& bytes);

} // namespace qdv::explore
