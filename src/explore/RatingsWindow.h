// SPDX-License-Identifier: MIT
// RatingsWindow: every rating, importance value and weight of the analysis in one grid.
#pragma once

#include "explore/RatingsGrid.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace qdv::explore {

// "Edit ratings": a modeless, resizable window beside the main window that
// shows the analysis's ratings, importance values and weights in one grid
// (RatingsGrid) and changes them together. Cells are typed or changed as in
// a spreadsheet (arrows, Tab, Enter, F2); Ctrl+V pastes a block copied
// from a spreadsheet from the current cell on (one value fills every
// selected cell), Ctrl+C copies the selected cells, "&Import..." reads a
// CSV or TSV file. Under the grid, each group's weighting: "Direct Input"
// with the sum of its weights, or "Paired Comparison" with its consistency
// coefficient and "&Pairwise..." ("Pair&wise..." for the second group) to
// judge its criteria again in the pairwise dialog. A refused change beeps
// and the line under the grid says why; Ctrl+Z and Ctrl+Shift+Z (or
// "&Undo", "&Redo") step back and forth through every change.
//
// Nothing reaches the record before "&OK", which is enabled while every
// directly weighted group sums to 1.00: it stores the draft as the
// analysis chain stores what its dialogs hand back (applyDraft), closes the
// window and tells applied(). "&Cancel", Esc or a close request close it
// and leave the record as it was. The counts and labels are not changed
// here; when the record's analysis changes under the window (a load, a new
// analysis), the grid shows it afresh and says so.

class RatingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit RatingsWindow(Portfolio& record, QWidget* parent = nullptr);
    ~RatingsWindow() override;

    RatingsGrid& grid() { return m_grid; }
    QTableView* view() const;
    // The line under the grid: what was refused, or what was done.
    QLabel* line() const { return m_line; }
    QLabel* note() const { return m_note; }
    QComboBox* method(Group g) const;
    // "Sum 1.00" or "Consistency coefficient 0.019".
    QLabel* weightsInfo(Group g) const;
    // "Sum = 1.00 required !", shown while a direct group's sum is not 1.00.
    QLabel* warning(Group g) const;
    QPushButton* pairwiseButton(Group g) const;
    QPushButton* importButton() const { return m_import; }
    QPushButton* undoButton() const { return m_undoButton; }
    QPushButton* redoButton() const { return m_redoButton; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The clipboard's text into the grid (Ctrl+V).
    void paste();
    void pasteText(const QString& text);
    // The selected cells on the clipboard, tab-separated (Ctrl+C).
    void copy();
    // "&Import...": the file chosen, read as a table.
    void chooseImport();
    void importFile(const QString& path);
    // The pairwise dialog for group g's criteria; its OK weights the group
    // by the judgements of its last calculation.
    void comparePairs(Group g);
    // A step back or forth in the changes, said in the line under the grid.
    void undo();
    void redo();
    void ok();
    void cancel();
    // Shows the record's analysis afresh when it changed since it was read.
    void followRecord();

    // Seam: what "&Import..." asks for, given the folder to start in; the
    // path chosen, empty for Cancel.
    using FileChooser = std::function<QString(const QString& folder)>;
    void setImportChooser(FileChooser chooser);

    void setVisible(bool visible) override;

signals:
    // OK stored the draft in the record; `before` is the record as it was.
    void applied(const Portfolio& before);

public slots:
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct GroupControls {
        QLabel* label = nullptr;
        QComboBox* method = nullptr;
        QLabel* info = nullptr;
        QLabel* warning = nullptr;
        QPushButton* pairwise = nullptr;
    };
    void createGroupControls(Group g, const QString& caption, const QString& pairwiseCaption);
    void showWeights();
    void methodChosen(Group g, int index);
    void say(const QString& text, bool beep);
    void showEdit(const RatingsGrid::Edit& edit);
    // A cell being typed in is committed as if the focus had left it;
    // false when what was typed there was refused.
    bool commitTyping();

    Portfolio& m_record;
    RatingsGrid m_grid;
    class GridView;
    GridView* m_view = nullptr;
    std::array<GroupControls, 2> m_groups{};
    QLabel* m_line = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_undoButton = nullptr;
    QPushButton* m_redoButton = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    FileChooser m_chooseFile;
    QString m_folder;
    bool m_placed = false;
    bool m_refused = false; // a change was refused since this was last cleared
};

} // namespace qdv::explore
