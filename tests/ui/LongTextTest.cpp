// SPDX-License-Identifier: MIT
// Texts of any size, such as a company name read from a file, reach the
// user's screen cut to a readable size, so that no window freezes while it
// lays them out.

#include "app/QDV.h"
#include "model/Portfolio.h"
#include "support/ModalDriver.h"
#include "ui/Dialogs.h"
#include "ui/DisplayText.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace qdv::ui {

using namespace app;

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

TEST(LongTexts, MessageBoxShowsAReadablePartOfAHugePrompt) {
    const QString name(4 * 1024 * 1024, QLatin1Char('N'));
    QString text;
    QString title;
    test::ModalDriver handler;
    handler.expect<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    handler.arm();
    ui::messageBox(QStringLiteral("Company / Destination:  ") + name + QStringLiteral("\r\nnext"),
                   ui::Information, QStringLiteral("File loaded"));
    ASSERT_TRUE(handler.done());
    EXPECT_FALSE(handler.leftOpen());
    EXPECT_EQ(text, QStringLiteral("Company / Destination:  ") +
                        name.left(ui::DisplayLineChars - 25) + Ellipsis + QStringLiteral("\nnext"));
    EXPECT_EQ(title, QStringLiteral("File loaded"));
}

TEST(LongTexts, CaptionShowsAReadablePartOfAHugeName) {
    Portfolio portfolio;
    QDV window(portfolio);
    const QString name = QStringLiteral("analysis") + QString(4 * 1024 * 1024, QLatin1Char('x'));
    window.setFileCaption(name);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.01 for Windows - [ANALYSIS") +
                                        QString(ui::DisplayLineChars - 9, QLatin1Char('X')) +
                                        Ellipsis + QStringLiteral("]"));

    window.setFileCaption(QStringLiteral("example.qdv"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quadrivel V 1.01 for Windows - [EXAMPLE.QDV]"));
}

} // namespace
} // namespace qdv::ui
