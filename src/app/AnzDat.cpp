// SPDX-License-Identifier: MIT
#include "app/AnzDat.h"

#include "app/HelpText.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qdv::app {

// Shows the help text in a window of fixed size, with a menu bar above a scrolling text box. The
// constructor builds the widgets and connects the two menu commands, but leaves only placeholder
// text in the box. The help appears once load() has run: the form without arguments supplies the
// program's folder, and the other searches for the file and fills the box with its text or a
// fallback.
AnzDat::AnzDat(QWidget* parent)
    : ui::FixedDialog(parent, WidthTwips, HeightTwips, QStringLiteral("Help")) {
    setObjectName(QStringLiteral("AnzDat"));

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MenuBar"));
    // Menus in the platform's font, like the main window's.
    m_menuBar->setFont(QApplication::font(m_menuBar));
    QMenu* menu = m_menuBar->addMenu(QStringLiteral("&Help"));
    menu->setObjectName(QStringLiteral("Help"));
    QAction* about = menu->addAction(QStringLiteral("&About Help"));
    about->setObjectName(QStringLiteral("About"));
    connect(about, &QAction::triggered, this, &AnzDat::aboutHelp);
    menu->addSeparator();
    QAction* quit = menu->addAction(QStringLiteral("&Quit"));
    quit->setObjectName(QStringLiteral("Ende"));
    connect(quit, &QAction::triggered, this, &AnzDat::quitHelp);

    m_text = new QPlainTextEdit(QStringLiteral("Text1"), this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setAccessibleName(QStringLiteral("Help text"));
    // Lines keep the breaks of the help file, so a long one runs past the right edge and needs the
    // horizontal bar.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setFont(ui::sansFont(12, false));
    // Only these two colours are replaced, which keeps the text black on white under a dark
    // desktop theme too.
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(palette);
    // Tab moves on to the menu instead of typing into the text.
    m_text->setTabChangesFocus(true);

    // The menu bar on top, Text1 filling the rest of the window's inner area.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_text);
    m_text->setFocus();
    // A taller menu bar (a large desktop font) makes the window taller, not
    // the text smaller.
    setFixedHeight(ui::heightWithMenuBar(ui::twips(HeightTwips), m_menuBar, width()));
}

void AnzDat::load() {
    load(QCoreApplication::applicationDirPath());
}

void AnzDat::load(const QString& programFolder) {
    // The working folder is read at each call, so a change of folder between two loads changes
    // where the file is sought.
    const QStringList paths = searchPaths(QDir::currentPath(), programFolder);
    if (const std::optional<Found> found = readFirst(paths)) {
        setWindowTitle(QStringLiteral("Help !"));
        m_text->setPlainText(found->text);
        return;
    }
    // Reached only when no path could be read. The message names the first path alone, so
    // searchPaths must return at least one, with the working folder's in front.
    ui::beep();
    ui::messageBox(missingFileMessage(paths.front()), ui::Critical, QStringLiteral("Error"));
    m_text->setPlainText(missingFileText());
}

void AnzDat::aboutHelp() {
    const QString crLf = QStringLiteral("\r\n");
    ui::messageBox(QStringLiteral("The help-window contains a complete") + crLf +
                       QStringLiteral("description of the 'QDV for") + crLf +
                       QStringLiteral("Windows' program.") + crLf +
                       QStringLiteral("Use the Scrollbars to skim it."),
                   ui::Information, QStringLiteral("About help"));
}

void AnzDat::quitHelp() {
    accept();
}

} // namespace qdv::app
