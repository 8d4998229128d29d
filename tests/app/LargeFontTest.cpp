// SPDX-License-Identifier: MIT
// A large desktop font makes the menu bars taller: the windows with a menu
// bar grow by as much, and what lies under the bar keeps its design size.

#include "app/AnzDat.h"
#include "app/QDV.h"
#include "model/Portfolio.h"
#include "output/PlotSurfaceWidget.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace qdv;
using namespace qdv::app;

namespace {

// The application font for the lifetime of the object.
class DesktopFont {
public:
    explicit DesktopFont(double points) : m_old(QApplication::font()) {
        QFont large = m_old;
        large.setPointSizeF(points);
        QApplication::setFont(large);
    }
    ~DesktopFont() { QApplication::setFont(m_old); }

private:
    QFont m_old;
};

struct Layout {
    QSize window, client;
    QPoint labels[6];
    QSize outerTwips;
};

Layout layoutOf(QDV& window) {
    window.show();
    QApplication::processEvents();
    Layout l{window.size(), window.plotArea()->size(), {}, window.outerSizeTwips()};
    for (int n = 1; n <= 6; ++n)
        l.labels[n - 1] = window.surfaceLabel(n)->pos();
    window.hide();
    return l;
}

} // namespace

TEST(LargeFont, TheMainWindowGrowsByTheTallerMenuBarAndKeepsItsSurface) {
    Portfolio portfolio;
    QDV standard(portfolio);
    const Layout designed = layoutOf(standard);
    ASSERT_EQ(designed.window, QSize(640, 442));
    ASSERT_EQ(designed.client, QSize(640, 423));

    DesktopFont large(15);
    QDV window(portfolio);
    const Layout grown = layoutOf(window);
    const int bar = window.menuBar()->height();
    ASSERT_GT(bar, 19) << "the larger font gives no taller menu bar here";
    EXPECT_EQ(grown.window, QSize(640, 423 + bar));
    EXPECT_EQ(grown.client, QSize(640, 423));
    EXPECT_EQ(grown.outerTwips, QSize(9600, 6630)); // the plot's W and H
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(grown.labels[n], designed.labels[n]) << "Bezeichnung" << n + 1;
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

TEST(LargeFont, ADesktopFontChangedWhileTheWindowIsOpenIsFollowed) {
    Portfolio portfolio;
    QDV window(portfolio);
    ASSERT_EQ(window.height(), 442);
    {
        DesktopFont large(15);
        QApplication::processEvents(); // the change reaches the windows as an event
        EXPECT_GT(window.height(), 442);
        EXPECT_EQ(window.height(), 423 + window.menuBar()->sizeHint().height());
    }
    QApplication::processEvents();
    EXPECT_EQ(window.height(), 442);
}

TEST(LargeFont, TheHelpWindowGrowsAndKeepsItsTextBox) {
    DesktopFont large(15);
    AnzDat help;
    help.show();
    QApplication::processEvents();
    const int bar = help.menuBar()->height();
    ASSERT_GT(bar, 19);
    auto* text = help.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(text);
    // 8430 x 4560 twips with a 19-pixel bar leave 562 x 285 for the text.
    EXPECT_EQ(text->size(), QSize(562, 285));
    EXPECT_EQ(help.size(), QSize(562, 285 + bar));
    help.hide();
}
