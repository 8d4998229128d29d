// SPDX-License-Identifier: MIT
// CompareWindow: several analyses side by side, as movement or as a group of planners.
#pragma once

#include "explore/Comparison.h"
#include "output/PlotExport.h"
#include "output/TableCommands.h"
#include "ui/ResizableDialog.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTableWidget;

// "Compare analyses": a modeless window beside the main window that sets
// several analyses side by side (Comparison). Laid out to be resized and
// maximised: at the top the chart with its legend, growing with the window,
// and beside it the list of the analyses in the order the planner gives
// them ("&Add...", "Add Curre&nt", "&Remove", "Move &Up", "Move &Down")
// with the choice of "&Movement" or "&Group"; under both the table of the
// mode, in "Group" with the criteria weights per planner beside it;
// splitters between chart, list and tables; at the bottom the note and the
// buttons. "&Copy" (and Ctrl+C) and
// "&Save as CSV..." take the tables, "&Export..." writes the chart as
// "&Export Plot..." writes the plot, or the report of what the window shows
// (comparisonReport) as PDF or ODT.
//
// Files are read by Load Data's reader, each all or nothing, into records
// of the window's own; a file that cannot be read is refused with Load
// Data's error and the others are added. A file without the file mark is
// read as Load Data reads it, without its warning box: the note says so.
// The window follows its files (ComparedFiles): a file saved again is read
// again and shown at once, the note says which; one that cannot be read now
// or is gone stays as read last, marked in the list with why in its tip.
//
// It never writes the record, the main window's surface or its overlay
// count; "Add Curre&nt" takes a copy of the record as it stands.

namespace qdv::output {
class OutputCommands;
}

namespace qdv::explore {

class ChartWidget;
class ComparedFiles;

class CompareWindow : public ui::ResizableDialog {
    Q_OBJECT
public:
    CompareWindow(const Portfolio& record, output::OutputCommands& output,
                  QWidget* parent = nullptr);
    ~CompareWindow() override;

    const Comparison& comparison() const { return m_comparison; }

    // Reads the files and adds those that can be read, in order, up to
    // Comparison::MaxAnalyses; names each file that is not added, with why:
    // it could not be read, it is already in the list, or it found no room.
    void addFiles(const QStringList& paths);
    // "&Add...": the files chosen, or nothing on Cancel.
    void chooseFiles();
    // "Add Curre&nt": the record's analysis, when it has SBUs.
    void addCurrent();
    // The record's analysis was changed where it stood (the ratings grid's
    // OK): the copies added of it as it was, `before`, show it as it is now.
    // Copies of earlier states stay as they were taken.
    void recordRevised(const Portfolio& before);
    // Names analysis i so, as F2 or a double click in the list does; a name
    // another analysis has is refused with a beep, and the note says so.
    void rename(int i, const QString& name);
    void removeSelected();
    // -1 up, +1 down.
    void moveSelected(int by);
    void setMode(Comparison::Mode mode);

    // The tables as tab-separated text on the clipboard.
    void copy();
    void saveCsv();
    // Asks for a file and writes the chart there, or the report.
    void exportChart();
    // The chart as it is exported.
    output::PlotPicture picture() const;

    // The analysis selected in the list, -1 for none.
    int selected() const;
    void select(int i);

    QListWidget* list() const { return m_list; }
    // The table and the chart of the mode shown.
    QTableWidget* table() const;
    QTableWidget* weightsTable() const;
    QLabel* criteriaNote() const { return m_criteriaNote; }
    QLabel* note() const { return m_note; }
    ChartWidget* chart() const;
    QRadioButton* movementOption() const { return m_movement; }
    QRadioButton* groupOption() const { return m_group; }
    output::TableCommands& tableCommands() { return m_tableCommands; }
    ComparedFiles& files() { return *m_files; }

    // Seam: what "&Add..." asks for, given the folder to start in; returns
    // the paths chosen, empty for Cancel.
    using FilesChooser = std::function<QStringList(const QString& folder)>;
    void setFilesChooser(FilesChooser chooser);

protected:
    void changeEvent(QEvent* event) override;
    void shareRoom(const QSize& size) override;

private:
    class Table;
    QWidget* createSide();
    QWidget* createTables();
    void createButtons(QLayout* layout);
    void chartScaled(ChartWidget* view);
    void filesChanged(const QStringList& reread, const QStringList& marked);
    // Everything shown, after any change.
    void refresh();
    void fillList();
    void fillTables();
    void markDisputes();
    void showNote();
    // The chart and the table of the mode shown, the others hidden.
    void showMode();
    void takePalette();
    // The box that says the list is full, with `more` the rest of its text.
    void sayFull(const QString& more);

    const Portfolio& m_record;
    output::OutputCommands& m_output;
    Comparison m_comparison;
    ComparedFiles* m_files = nullptr;
    output::TableCommands m_tableCommands;
    FilesChooser m_chooseFiles;
    QString m_folder; // where the last file added lies
    QString m_said;   // the note's first line, until the planner moves on
    // The list's swatches by colour, mark, background and outline, made once
    // each.
    using Swatch = std::tuple<QRgb, int, QRgb, QRgb>;
    std::map<Swatch, QIcon> m_swatches;
    QIcon m_disputedIcon; // the mark of an SBU the planners do not agree on

    std::array<ChartWidget*, 2> m_charts{}; // Movement, Group
    QStackedWidget* m_chartStack = nullptr;
    QSplitter* m_top = nullptr;   // chart | list
    QSplitter* m_whole = nullptr; // chart and list | tables
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_addCurrent = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QRadioButton* m_movement = nullptr;
    QRadioButton* m_group = nullptr;
    QLabel* m_note = nullptr;
    Table* m_movementTable = nullptr;
    Table* m_groupTable = nullptr;
    Table* m_weights = nullptr;
    QLabel* m_criteriaNote = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_csv = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace qdv::explore
