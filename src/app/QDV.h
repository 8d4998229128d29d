// SPDX-License-Identifier: MIT
// QDV: the main window, its menu bar and the plot surface with its marks.
#pragma once

#include "files/FileWindow.h"
#include "model/Portfolio.h"
#include "output/PlotRules.h"
#include "output/PlotWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;

// The main window: menu bar, plot surface with its marks and axis labels, and
// the commands this window carries out itself (Plot guard, About, Help, Quit).
// The other commands are handed to the analysis, output and file commands.
// The marks and axis texts belong to the surface's scene; the label controls
// show them, so screen readers and the keyboard reach them.

namespace qdv::explore {
class CompareWindow;
class RatingsWindow;
class SensitivityWindow;
} // namespace qdv::explore

namespace qdv::files {
class FileCommands;
}

namespace qdv::flow {
class AnalysisCommands;
}

namespace qdv::output {
class OutputCommands;
class PlotSurface;
} // namespace qdv::output

namespace qdv::app {

class QDV : public QMainWindow, public files::FileWindow, public output::PlotWindow {
    Q_OBJECT
public:
    static constexpr int WidthTwips = output::DesignWidthTwips;
    static constexpr int HeightTwips = output::DesignHeightTwips;

    explicit QDV(Portfolio& portfolio, QWidget* parent = nullptr);
    ~QDV() override;

    // The load handler: About box first (modal), then centring, a cleared
    // surface with the cross, and the start values of the record.
    void load();

    Portfolio& portfolio() { return m_portfolio; }
    output::PlotSurface* surface() const { return m_surface; }
    // The client area as printed and exported: surface, marks and labels.
    QWidget* plotArea() const;
    // Bezeichnung1..Bezeichnung6 of the surface.
    QLabel* surfaceLabel(int number) const;

    // W and H of the plot: the window's outer size in twips as designed,
    // 9600 x 6630, also where a taller menu bar makes the window taller.
    int outerWidthTwips() const;
    int outerHeightTwips() const;

    // "Quadrivel V 1.01 for Windows - [" + name in capitals + "]", the name
    // cut to a readable size (ui::forDisplay).
    void setFileCaption(const QString& name) override;
    // FileWindow and PlotWindow: the parent of their dialogs.
    QWidget* dialogParent() override { return this; }

    // PlotWindow
    output::PlotSurface& plotSurface() override { return *m_surface; }
    QSize outerSizeTwips() const override;
    QSize shownPlotSize() const override;
    QString caption() const override { return windowTitle(); }

    flow::AnalysisCommands* analysisCommands() const { return m_analysis; }
    files::FileCommands* fileCommands() const { return m_files; }
    output::OutputCommands* outputCommands() const { return m_output; }
    // The open "Weight sensitivity" window, if any.
    explore::SensitivityWindow* sensitivityWindow() const;
    // The open "Compare analyses" window, if any.
    explore::CompareWindow* compareWindow() const;
    // The open "Edit ratings" window, if any.
    explore::RatingsWindow* ratingsWindow() const;
    // The one "Compare analyses" window, opened or brought to the front,
    // with `files` added to its list.
    void compareFiles(const QStringList& files);

public slots:
    void loadData();
    void saveData();
    void quit();
    void newAnalysis();
    void reanalyzeMA();
    void reanalyzeCP();
    void reanalyzeIV();
    void resultsTable();
    // The one "Edit ratings" window, opened or brought to the front, while
    // the analysis has SBUs and criteria.
    void editRatings();
    void plot();
    void showLegend();
    // The Plot guard, then the one "Weight sensitivity" window, opened or
    // brought to the front.
    void sensitivity();
    // The one "Compare analyses" window, opened or brought to the front.
    void compare();
    void exportPlot();
    // The Plot guard, then "Export &Report...".
    void exportReport();
    void printResults();
    void printPlot();
    void help();
    void about();

signals:
    // Quit was confirmed; the window is closing.
    void quitConfirmed();
    // A window beside the chain changed the analysis (the ratings grid's OK).
    void recordChanged();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool confirmQuit();
    void fitToMenuBar();
    void createSurface();
    void showSurfaceLabel(const QString& name);
    void showSurfaceColours();
    // After a command that may have changed the analysis.
    void analysisMayHaveChanged();
    // "&Edit Ratings..." is there while the analysis has SBUs and criteria.
    void enableEditRatings();
    // After the ratings grid's OK: the recovery copy, the windows that show
    // the analysis, and a new plot.
    void ratingsApplied(const Portfolio& before);
    void createMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, void (QDV::*slot)(),
                     const QKeySequence& shortcut = {});

    Portfolio& m_portfolio;
    output::PlotSurface* m_surface = nullptr;
    QWidget* m_client = nullptr;
    QLabel* m_labels[6] = {};
    int m_labelRight[6] = {}; // right edge of a right-aligned label, pixels
    flow::AnalysisCommands* m_analysis = nullptr;
    files::FileCommands* m_files = nullptr;
    output::OutputCommands* m_output = nullptr;
    QPointer<explore::SensitivityWindow> m_sensitivity;
    QPointer<explore::CompareWindow> m_compare;
    QPointer<explore::RatingsWindow> m_ratings;
    QAction* m_editRatings = nullptr;
    bool m_quitting = false;
};

} // namespace qdv::app
