// SPDX-License-Identifier: MIT
// AnzDat: the help window.
#pragma once

#include "ui/FixedDialog.h"

class QAction;
class QMenuBar;
class QPlainTextEdit;

// The help window: the help file QdvHlp.txt in a scrollable box.
// Its own "&Quit" menu command is the only way out.

namespace qdv::app {

class AnzDat : public ui::FixedDialog {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 8430;
    static constexpr int HeightTwips = 4560;

    explicit AnzDat(QWidget* parent = nullptr);

    // The load handler: reads the help file into Text1, from the working
    // folder or else from where the program is installed (searchPaths);
    // when none is there, beeps and names the working folder's path.
    void load();
    // The same for a program that lives in `programFolder`.
    void load(const QString& programFolder);

    QPlainTextEdit* text() const { return m_text; }
    QMenuBar* menuBar() const { return m_menuBar; }

public slots:
    void aboutHelp();
    void quitHelp();

private:
    QMenuBar* m_menuBar = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

} // namespace qdv::app
