// SPDX-License-Identifier: MIT
// Tests that must fail: each leaves a window open, which the GUI test main
// reports against it. LeftOpenCheck.cmake runs them and checks that exactly
// these failed, naming their windows, and that the tests after them found
// the screen empty.

#include "support/Windows.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

namespace qdv::test {
namespace {

TEST(LeftOpenCheck, AWindowLeftOpenFailsItsTest) {
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose); // taken away with the failure
    window->setObjectName(QStringLiteral("Forgotten"));
    window->setWindowTitle(QStringLiteral("Left behind"));
    window->show();
}

TEST(LeftOpenCheck, TheTestAfterItFindsNoWindow) {
    EXPECT_EQ(visibleTopLevels(), 0);
}

TEST(LeftOpenCheck, ADialogLeftOpenFailsItsTest) {
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("Form9"));
    dialog->open();
}

TEST(LeftOpenCheck, TheTestAfterTheDialogFindsNoWindow) {
    EXPECT_EQ(visibleTopLevels(), 0);
}

} // namespace
} // namespace qdv::test
