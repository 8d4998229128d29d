// SPDX-License-Identifier: MIT
#pragma once

#include "support/ModalDriver.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>

// Shows a box by run() and, while it is up, lets look() see it; the box is
// then closed as by Cancel. Returns whether the box was still the active
// modal widget after look().

namespace qdv::test {

inline bool lookWhileModal(const std::function<void()>& run,
                           const std::function<void(QDialog&)>& look) {
    bool stillModal = false;
    ModalDriver handler;
    handler.expect<QDialog>([&](QDialog* box) {
        look(*box);
        stillModal = QApplication::activeModalWidget() == box;
        box->done(QDialog::Rejected);
    });
    handler.arm();
    run();
    EXPECT_TRUE(handler.done()) << handler.report();
    return stillModal;
}

} // namespace qdv::test
