// SPDX-License-Identifier: MIT
#include "app/AnzDat.h"
#include "app/HelpText.h"
#include "app/WorkingFolder.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

// Run on an installed or unpacked tree (QUADRIVEL_INSTALLED_PROGRAM names its
// program): started in a folder without a help file, the help window finds
// the installed one through the program's own path.

namespace qdv {

using namespace app;

namespace {

TEST(InstalledHelp, HelpWindowShowsTheInstalledHelpText) {
    const QString program = qEnvironmentVariable("QUADRIVEL_INSTALLED_PROGRAM");
    ASSERT_FALSE(program.isEmpty()) << "QUADRIVEL_INSTALLED_PROGRAM names no program";
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    QFile shipped(QStringLiteral(QUADRIVEL_SHIPPED_HELP));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QString expected =
        formatText(shipped.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ASSERT_FALSE(expected.isEmpty());

    test::WorkingFolder folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("QdvHlp.txt")));
    test::ScriptedDialogs dialogs;
    AnzDat window;
    window.load(QFileInfo(program).absolutePath());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Help !"));
    const QString shown = window.text()->toPlainText();
    EXPECT_TRUE(shown == expected) << "shown instead:\n" << shown.left(300).toStdString();
}

} // namespace
} // namespace qdv
