// SPDX-License-Identifier: MIT
// SensitivityWindow: what-if weights, their sweeps, and how sure each position is.
#pragma once

#include "explore/Sensitivity.h"
#include "output/PlotExport.h"
#include "ui/ResizableDialog.h"

#include <QColor>
#include <QList>

#include <array>

class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// "Weight sensitivity": a modeless window beside the main window, laid out
// to be resized and maximised, with splitters between its chart, its
// sliders and its list. On the left the chart of the what-if
// (WeightSensitivity), growing with the window, on the right one slider
// per criterion of each group, 0..100 at 100 x its weight, with the
// criterion's label as the option that sweeps it; under them the list of
// every unit's what-if scores, quadrant and how sure that quadrant is (its
// smallest single weight move, its share of weight sets that keep it), and
// under the list the line that names the most critical criterion, whose
// move is the smallest of all. Moving a slider rescales the
// other weights of its group, and the chart, the list and the other sliders
// follow. "&Reset" goes back to the analysis's weights, "&Export..." writes
// the chart as "&Export Plot..." writes the plot, "&Copy" (and Ctrl+C) puts
// the list and the weights on the clipboard. It only reads the record; closing it discards
// the what-if. When the record's analysis changes (a load, a new analysis),
// it starts again from the new one and says so.

namespace qdv::output {
class OutputCommands;
}

namespace qdv::explore {

class ChartWidget;

class SensitivityWindow : public ui::ResizableDialog {
    Q_OBJECT
public:
    SensitivityWindow(const Portfolio& record, output::OutputCommands& output,
                      QWidget* parent = nullptr);
    ~SensitivityWindow() override;

    // Reads the record afresh when its analysis has changed since it was
    // read; otherwise the what-if stays as it is.
    void followRecord();

    const WeightSensitivity& whatIf() const { return m_whatIf; }
    // Criterion k (1-based) of a group: its slider, weight display and the
    // option that sweeps it.
    QScrollBar* slider(Group g, int k) const;
    QLabel* weightDisplay(Group g, int k) const;
    QRadioButton* sweepOption(Group g, int k) const;
    QRadioButton* noSweepOption() const { return m_noSweep; }
    QTreeWidget* list() const { return m_list; }
    ChartWidget* chart() const;
    QLabel* note() const { return m_note; }
    // "Most critical: ...", under the list.
    QLabel* critical() const { return m_critical; }

    // The list as tab-separated text on the clipboard, and after it the
    // weights it is scored at, by criterion.
    void copy();
    // Asks for a file and writes the chart there.
    void exportChart();
    // The chart as it is exported.
    output::PlotPicture picture() const;

protected:
    void shareRoom(const QSize& size) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        QRadioButton* sweep = nullptr;
        QScrollBar* slider = nullptr;
        QLabel* weight = nullptr;
    };
    void createRows(Group g, QGridLayout* grid, int& line);
    void fillRows();
    void moved(Group g, int k, int position);
    QList<QRadioButton*> options() const;
    void optionToggled(QRadioButton* option, bool on);
    void showWhatIf();
    void fillList();
    void sizeRobustnessColumns();
    void showCritical();
    void markQuadrantChange(QTreeWidgetItem* item, bool changed, int quadrant);
    void takePalette();
    void chartScaled();
    Row& row(Group g, int k);
    const Row& row(Group g, int k) const;

    WeightSensitivity m_whatIf;
    output::OutputCommands& m_output;
    ChartWidget* m_chartView = nullptr;
    QSplitter* m_top = nullptr;   // chart | sliders
    QSplitter* m_whole = nullptr; // chart and sliders | list
    std::array<std::array<Row, MaxCriteria>, 2> m_rows{};
    std::array<QLabel*, 2> m_headings{};
    QRadioButton* m_noSweep = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_critical = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_close = nullptr;
    bool m_recordChanged = false; // said until the planner moves on
    QColor m_changedColour;       // the rows of units in another quadrant
};

} // namespace qdv::explore
