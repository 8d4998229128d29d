#pragma once

#include "ui/FixedDialog.h"

class QAction;
class QMenuBar;
class QPlainTextEdit;

// The help window: QdvHlp.txt from the working folder in a scrollable box.
// Its own "&Quit" menu command is the only way out.

namespace qdv {

class AnzDat : public ui::FixedDialog {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 8430;
    static constexpr int HeightTwips = 4560;

    explicit AnzDat(QWidget* parent = nullptr);

    // The load handler: reads the help file of the current working folder
    // into Text1; on failure beeps and says which path it tried.
    void load();

    QPlainTextEdit* text() const { return m_text; }
    QMenuBar* menuBar() const { return m_menuBar; }

public slots:
    void aboutHelp();
    void quitHelp();

private:
    QMenuBar* m_menuBar = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

} // namespace qdv
