// SPDX-License-Identifier: MIT
#include "app/QDV.h"

#include "app/AnzDat.h"
#include "app/Artwork.h"
#include "app/Form8.h"
#include "explore/CompareWindow.h"
#include "explore/RatingsWindow.h"
#include "explore/ReportCommands.h"
#include "explore/SensitivityWindow.h"
#include "files/FileCommands.h"
#include "flow/AnalysisCommands.h"
#include "output/Form3.h"
#include "output/OutputCommands.h"
#include "output/PlotScene.h"
#include "output/PlotSurfaceWidget.h"
#include "ui/ControlWidgets.h"
#include "ui/Dialogs.h"
#include "ui/DisplayText.h"
#include "ui/FixedDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>

namespace qdv::app {

using explore::canEditRatings;
using explore::CompareWindow;
using explore::RatingsWindow;
using explore::SensitivityWindow;
using files::FileCommands;
using flow::AnalysisCommands;
using output::Form3;
using output::noDataText;
using output::OutputCommands;
using output::PlotDrawing;
using output::PlotLabel;
using output::PlotSurface;

// Keeps a reference to the caller's record, which must outlive the window. The file, analysis and
// output commands get the same record, so a change made through one is what the others work on.
QDV::QDV(Portfolio& portfolio, QWidget* parent) : QMainWindow(parent), m_portfolio(portfolio) {
    setObjectName(QStringLiteral("QDV"));
    setWindowTitle(QStringLiteral("Quadrivel V 1.1 for Windows"));
    setWindowIcon(app::windowIcon());
    // No sizing border, no minimise/maximise/close box: Quit is the way out.
    setWindowFlags(ui::fixedWindowFlags(Qt::Window));
    ui::restoreWhenMinimised(this);
    setFont(ui::sansFont());

    // The surface does not exist yet at this point: plotSurface() must not be called before
    // createSurface() below has set m_surface.
    m_analysis = new AnalysisCommands(m_portfolio, this);
    m_files = new FileCommands(m_portfolio, *this, this);
    m_output = new OutputCommands(m_portfolio, *this, this);

    createSurface();
    createMenus();
    // Has to follow createMenus(), since the window's height is worked out from the filled menu
    // bar.
    fitToMenuBar();
    ui::setDefaultParent(this);
}

void QDV::fitToMenuBar() {
    // 640 x 442 in the design, menu bar included; a larger desktop font makes
    // the bar taller, and the window grows by as much so that the surface
    // keeps all of its 640 x 423.
    const int width = ui::twips(WidthTwips);
    setFixedSize(width, ui::heightWithMenuBar(ui::twips(HeightTwips), menuBar(), width));
}

bool QDV::event(QEvent* event) {
    // The bar was given a font of its own in createMenus(), so it does not follow a new
    // application font by itself. The new font can change the bar's height, so the window is
    // fitted again.
    if (event->type() == QEvent::ApplicationFontChange) {
        menuBar()->setFont(QApplication::font(menuBar()));
        fitToMenuBar();
    }
    // The base class still gets the event; the lines above only add to its handling.
    return QMainWindow::event(event);
}

QDV::~QDV() = default;

void QDV::createSurface() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("PlotArea"));
    setCentralWidget(m_client);

    // The surface is told its size in twips and placed in pixels: 9600 x 6630 twips are 640 x 442
    // pixels at 15 twips to the pixel.
    m_surface = new PlotSurface(WidthTwips, HeightTwips, m_client);
    m_surface->setObjectName(QStringLiteral("Surface"));
    m_surface->setGeometry(0, 0, ui::twips(WidthTwips), ui::twips(HeightTwips));
    m_surface->setAccessibleName(tr("Portfolio plot"));

    // Each text exists twice, as a mark in the surface's scene and as a label control. These
    // signals carry changes from the scene to the controls; nothing here carries them back.
    connect(m_surface, &PlotSurface::labelChanged, this, &QDV::showSurfaceLabel);
    connect(m_surface, &PlotSurface::coloursChanged, this, &QDV::showSurfaceColours);

    struct Mark {
        const char* name;
        const char* text;
        int left, top;
        QFont font;
        Qt::Alignment align;
    };
    QFont modern = ui::sansFont(24, true);
    modern.setFamilies({QStringLiteral("Modern"), QStringLiteral("DejaVu Sans")});
    // The order is binding: row i fills m_labels[i] and m_labelRight[i], and surfaceLabel(i + 1)
    // returns it. The number 6 recurs in the arrays, the loops and surfaceLabel(), so another row
    // means changing them all.
    const Mark marks[6] = {
        {"Bezeichnung1", "?", 240, 120, ui::sansFont(24, true), Qt::AlignLeft},
        {"Bezeichnung2", "$", 9120, 5880, modern, Qt::AlignLeft},
        {"Bezeichnung3", "0.0", 5160, 120, ui::sansFont(), Qt::AlignLeft},
        {"Bezeichnung4", " 0.0", 8925, 3720, ui::sansFont(), Qt::AlignRight},
        {"Bezeichnung5", "0.0", 360, 3720, ui::sansFont(), Qt::AlignLeft},
        {"Bezeichnung6", "0.0", 5160, 6120, ui::sansFont(), Qt::AlignLeft},
    };
    for (int i = 0; i < 6; ++i) {
        const QString text = QString::fromLatin1(marks[i].text);
        auto* label = new QLabel(text, m_client);
        label->setObjectName(QLatin1String(marks[i].name));
        label->setFont(marks[i].font);
        label->setAlignment(marks[i].align | Qt::AlignVCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        // The size must fit the text before the move, because the right edge kept below is taken
        // from this geometry.
        label->adjustSize();
        label->move(ui::twips(marks[i].left), ui::twips(marks[i].top));
        // A right-aligned label keeps the right edge its design text gives it.
        m_labelRight[i] = label->geometry().left() + label->width();
        m_labels[i] = label;

        // The scene's copy keeps the position in twips, while the control above was placed in
        // pixels. The shared name is how showSurfaceLabel() finds the control for a mark.
        PlotLabel mark;
        mark.name = label->objectName();
        mark.text = text;
        mark.topLeft = QPointF(marks[i].left, marks[i].top);
        mark.alignment = marks[i].align;
        mark.font = PlotDrawing::pixelFont(label->font());
        m_surface->addLabel(mark);
    }

    // Makes a face twice, as a control that is redrawn for the pixel ratio it is given and as a
    // fixed image in the scene. The faces are not entered in m_labels, so the text and colour
    // updates pass them by.
    auto addFace = [this](const char* name, bool smile, int left, int top, const QString& what) {
        const int size = ui::twips(480);
        auto* face = new ui::PictureLabel(
            [size, smile](qreal ratio) { return facePixmap(size, smile, ratio); }, m_client);
        face->setObjectName(QLatin1String(name));
        face->setAccessibleName(what);
        face->setGeometry(ui::twipsRect(left, top, 480, 480));

        // Printed and exported as designed, whatever screen shows it.
        PlotLabel picture;
        picture.name = face->objectName();
        picture.picture = facePixmap(size, smile).toImage();
        picture.topLeft = QPointF(left, top);
        picture.pictureSize = QSizeF(480, 480);
        m_surface->addLabel(picture);
    };
    addFace("Bild1", true, 8880, 120, tr("Smiling face"));
    addFace("Bild2", false, 120, 5880, tr("Face with a straight mouth"));
    // Colours the new labels once directly, as the signal connected above reports later changes.
    showSurfaceColours();
}

void QDV::showSurfaceColours() {
    // The marks and axis texts stand on the surface: on a background of its
    // own they take its text colour, otherwise the window's, as any label.
    for (QLabel* label : m_labels) {
        if (!m_surface->hasOwnBackground()) {
            // An empty palette drops the colour set earlier, so the label inherits from its parent
            // again.
            label->setPalette(QPalette());
            continue;
        }
        // Starts from the label's present palette and replaces the text colour alone. All three
        // groups are set, or the text would change colour when the window loses the focus.
        QPalette pal = label->palette();
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::WindowText, m_surface->textColour());
        label->setPalette(pal);
    }
}

void QDV::showSurfaceLabel(const QString& name) {
    // An unknown name gives null, and the loop then does not run. A face's name is found in the
    // scene but matches none of the six labels, so nothing changes for it either.
    const PlotLabel* mark = m_surface->scene().label(name);
    for (int i = 0; mark && i < 6; ++i) {
        QLabel* label = m_labels[i];
        if (!label || label->objectName() != name)
            continue;
        label->setText(mark->text);
        label->adjustSize();
        // adjustSize() keeps the left edge, which suits the other labels. A right-aligned one is
        // moved back to its stored edge: with that edge at 620 pixels, a text 40 wide starts at
        // 580 and one 55 wide at 565.
        if (mark->alignment & Qt::AlignRight)
            label->move(m_labelRight[i] - label->width(), label->y());
    }
}

QWidget* QDV::plotArea() const {
    return m_client;
}

QLabel* QDV::surfaceLabel(int number) const {
    // Numbers run from 1 to 6 as in the object names, the array from 0. Any other number gives
    // null, so callers have to check.
    return number >= 1 && number <= 6 ? m_labels[number - 1] : nullptr;
}

int QDV::outerWidthTwips() const {
    return WidthTwips;
}
int QDV::outerHeightTwips() const {
    // The design's outer size, whatever height the menu bar adds: the plot
    // is laid out on the surface, which keeps its size.
    return HeightTwips;
}

QSize QDV::outerSizeTwips() const {
    return QSize(outerWidthTwips(), outerHeightTwips());
}

QSize QDV::shownPlotSize() const {
    // The client area's geometry as laid out, also before the first show.
    if (QLayout* l = layout())
        l->activate();
    return m_client->size();
}

void QDV::setFileCaption(const QString& name) {
    setWindowTitle(QStringLiteral("Quadrivel V 1.01 for Windows - [") +
                   ui::forDisplay(name).toUpper() + QStringLiteral("]"));
}

QAction* QDV::addItem(QMenu* menu, const char* name, const QString& caption, void (QDV::*slot)(),
                      const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    // Most entries pass no key and get no shortcut. The window context makes a key work while this
    // window is active, not in the program's other windows.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // triggered() also carries a checked flag. The slots take no argument, so Qt drops it.
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void QDV::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    // Menus keep the platform's font; the window's bold font is for the plot.
    bar->setFont(QApplication::font(bar));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("ProgramPortfolio"));
    addItem(file, "LoadPortf", QStringLiteral("&Load Data"), &QDV::loadData, Qt::Key_F2);
    addItem(file, "SavePortf", QStringLiteral("&Save Data"), &QDV::saveData, Qt::Key_F4);
    file->addSeparator()->setObjectName(QStringLiteral("line2"));
    addItem(file, "exitPortfolio", QStringLiteral("&Quit"), &QDV::quit);

    QMenu* analysis = bar->addMenu(QStringLiteral("&Analysis"));
    analysis->setObjectName(QStringLiteral("PortfolioOpt"));
    addItem(analysis, "NewAnalysis", QStringLiteral("&New Analysis"), &QDV::newAnalysis,
            Qt::Key_F5);
    QMenu* re = analysis->addMenu(QStringLiteral("&Reanalyze..."));
    re->setObjectName(QStringLiteral("Re"));
    // The submenu and the action that opens it are two objects, so each needs the name to be found
    // by it.
    re->menuAction()->setObjectName(QStringLiteral("Re"));
    addItem(re, "MA", QStringLiteral("&Market Attractiveness"), &QDV::reanalyzeMA);
    addItem(re, "CP", QStringLiteral("&Competitive Position"), &QDV::reanalyzeCP);
    addItem(re, "IV", QStringLiteral("&Importance Values"), &QDV::reanalyzeIV);
    analysis->addSeparator()->setObjectName(QStringLiteral("d2"));
    addItem(analysis, "ResTab", QStringLiteral("Results &Table"), &QDV::resultsTable);
    // Kept in a member, unlike the other actions, because enableEditRatings() switches it on and
    // off.
    m_editRatings =
        addItem(analysis, "EditRatings", QStringLiteral("&Edit Ratings..."), &QDV::editRatings);
    // Worked out again each time the menu opens, so the entry is right even after a change that
    // did not pass through analysisMayHaveChanged().
    connect(analysis, &QMenu::aboutToShow, this, &QDV::enableEditRatings);
    // Sets the state for the time before the menu is first opened.
    enableEditRatings();

    QMenu* plotMenu = bar->addMenu(QStringLiteral("&Plot"));
    plotMenu->setObjectName(QStringLiteral("MP"));
    addItem(plotMenu, "OldAnalysis", QStringLiteral("&Plot"), &QDV::plot);
    addItem(plotMenu, "Legend", QStringLiteral("&Show Legend"), &QDV::showLegend);
    addItem(plotMenu, "Sensitivity", QStringLiteral("Se&nsitivity..."), &QDV::sensitivity);
    addItem(plotMenu, "Compare", QStringLiteral("&Compare Analyses..."), &QDV::compare);
    addItem(plotMenu, "ExportPlot", QStringLiteral("&Export Plot..."), &QDV::exportPlot);
    addItem(plotMenu, "ExportReport", QStringLiteral("Export &Report..."), &QDV::exportReport);

    QMenu* print = bar->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("Drucke"));
    addItem(print, "DruckDaten", QStringLiteral("&Results Table"), &QDV::printResults);
    addItem(print, "DruckGraph", QStringLiteral("&Plot (NOT for Postscript printers)"),
            &QDV::printPlot);

    QMenu* info = bar->addMenu(QStringLiteral("&Help"));
    info->setObjectName(QStringLiteral("Infor"));
    addItem(info, "Hilfe", QStringLiteral("&Help"), &QDV::help);
    addItem(info, "Info", QStringLiteral("&About ..."), &QDV::about);
}

void QDV::load() {
    {
        // exec() returns when the box is closed, and the inner block destroys it before the window
        // is centred and drawn on.
        Form8 aboutBox;
        aboutBox.exec();
    }
    ui::centerOnScreen(this);
    // Clearing comes first, or it would wipe out the cross drawn next.
    m_surface->clear();
    // The surface keeps what is drawn from here on (it is an off-screen image).
    m_surface->drawCross(outerWidthTwips(), outerHeightTwips());
    m_portfolio.CrLf = QStringLiteral("\r\n");
    m_portfolio.OverlayCount = 0;
    m_portfolio.resetPairsToStart();
}

void QDV::loadData() {
    m_files->loadData();
    // Called whatever came of the command: loadData() returns no result here, so a cancelled load
    // is treated like a finished one. The analysis commands below do the same.
    analysisMayHaveChanged();
}
void QDV::saveData() {
    m_files->saveData();
}
void QDV::newAnalysis() {
    m_analysis->newAnalysis();
    analysisMayHaveChanged();
}
void QDV::reanalyzeMA() {
    m_analysis->reanalyzeMA();
    analysisMayHaveChanged();
}
void QDV::reanalyzeCP() {
    m_analysis->reanalyzeCP();
    analysisMayHaveChanged();
}
void QDV::reanalyzeIV() {
    m_analysis->reanalyzeIV();
    analysisMayHaveChanged();
}
void QDV::resultsTable() {
    m_analysis->resultsTable();
}
void QDV::exportPlot() {
    m_output->exportPlot();
}
void QDV::exportReport() {
    // An empty record ends here with the same message plot() gives, before any export starts.
    if (m_portfolio.SbuCount == 0) {
        ui::messageBox(noDataText(), ui::Critical, QStringLiteral("Error"));
        return;
    }
    explore::exportReport(*m_output, m_portfolio);
}
void QDV::printResults() {
    m_output->printResults();
}
void QDV::printPlot() {
    m_output->printPlot();
}

void QDV::plot() {
    if (m_portfolio.SbuCount == 0) {
        ui::messageBox(noDataText(), ui::Critical, QStringLiteral("Error"));
        return;
    }
    // The flag is part of the shared record. Without this reset, one left set by an earlier
    // command would still stand when the plot starts.
    m_portfolio.Cancelled = false;
    m_output->plot();
}

void QDV::sensitivity() {
    if (m_portfolio.SbuCount == 0) {
        ui::messageBox(noDataText(), ui::Critical, QStringLiteral("Error"));
        return;
    }
    // The pointer is a QPointer and turns null when the window is deleted. A window that still
    // exists is brought up to the present record and used again, so there is at most one.
    if (m_sensitivity) {
        m_sensitivity->followRecord();
    } else {
        m_sensitivity = new SensitivityWindow(m_portfolio, *m_output, this);
    }
    // show() alone would leave a window that is already open behind the others; raising and
    // activating bring it to the front with the focus.
    m_sensitivity->show();
    m_sensitivity->raise();
    m_sensitivity->activateWindow();
}

SensitivityWindow* QDV::sensitivityWindow() const {
    return m_sensitivity;
}

void QDV::compare() {
    // No test for SBUs here, unlike sensitivity(): the window opens on an empty record too, and
    // files can be added to it by compareFiles().
    if (!m_compare)
        m_compare = new CompareWindow(m_portfolio, *m_output, this);
    m_compare->show();
    m_compare->raise();
    m_compare->activateWindow();
}

void QDV::compareFiles(const QStringList& files) {
    // Must come first: it creates the window if there is none, so m_compare is not null in the
    // next line.
    compare();
    m_compare->addFiles(files);
}

CompareWindow* QDV::compareWindow() const {
    return m_compare;
}

void QDV::analysisMayHaveChanged() {
    // An open what-if never shows an analysis that is gone.
    if (m_sensitivity)
        m_sensitivity->followRecord();
    if (m_ratings)
        m_ratings->followRecord();
    // Placed outside the tests above, since the menu entry depends on the record whether or not a
    // window is open.
    enableEditRatings();
}

void QDV::enableEditRatings() {
    if (m_editRatings)
        m_editRatings->setEnabled(canEditRatings(m_portfolio));
}

void QDV::editRatings() {
    // The disabled menu entry does not cover direct calls of this public slot, so the condition is
    // tested again.
    if (!canEditRatings(m_portfolio))
        return;
    if (m_ratings) {
        m_ratings->followRecord();
    } else {
        m_ratings = new RatingsWindow(m_portfolio, this);
        // Connected when the window is created, not on each opening. Connecting again for a window
        // in use would run ratingsApplied() once more for every OK.
        connect(m_ratings, &RatingsWindow::applied, this, &QDV::ratingsApplied);
    }
    m_ratings->show();
    m_ratings->raise();
    m_ratings->activateWindow();
}

RatingsWindow* QDV::ratingsWindow() const {
    return m_ratings;
}

// Runs after the record has been changed; `before` is the analysis as it was, which the compare
// window needs to tell what was revised. The signal goes out first, and the new plot comes last,
// once the open windows have been updated.
void QDV::ratingsApplied(const Portfolio& before) {
    emit recordChanged();
    // Null when no results table is open beside the window, in which case there is nothing to
    // refresh.
    if (Form3* table = m_analysis->ui().modelessResults())
        table->refresh();
    analysisMayHaveChanged();
    if (m_compare)
        m_compare->recordRevised(before);
    plot();
}

void QDV::showLegend() {
    m_portfolio.Cancelled = false;
    m_output->showLegend();
}

void QDV::help() {
    m_portfolio.Cancelled = false;
    AnzDat window(this);
    // The text has to be loaded before exec(), which does not return until the help window is
    // closed.
    window.load();
    window.exec();
}

void QDV::about() {
    m_portfolio.Cancelled = false;
    Form8 aboutBox(this);
    aboutBox.exec();
}

bool QDV::confirmQuit() {
    ui::beep();
    if (ui::messageBox(QStringLiteral("Are you sure?"), ui::YesNoQuestion,
                       QStringLiteral("Quit QDV?")) != ui::Answer::Yes)
        return false;
    // Set before the other windows are hidden and the signal goes out, so a close request arriving
    // from then on is accepted without asking again. It is not reset: once confirmed, quitting
    // stands.
    m_quitting = true;
    // Every other window ends with this one. The results table shown beside
    // it refuses close requests, and one refusal would stop the program from
    // ending, so they are hidden instead of asked.
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != this && other->isVisible())
            other->hide();
    emit quitConfirmed();
    return true;
}

void QDV::quit() {
    // close() leads to closeEvent(), where m_quitting is already set, so the question is not put
    // twice.
    if (confirmQuit())
        close();
}

void QDV::closeEvent(QCloseEvent* event) {
    // A close request from the window manager goes through the confirmation;
    // answering it here, not by a nested close(), lets the window really close.
    if (m_quitting || confirmQuit())
        event->accept();
    else
        event->ignore();
}

} // namespace qdv::app
