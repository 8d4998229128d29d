// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotDrawing.h"

#include <QLineF>

#include <gtest/gtest.h>

#include <vector>

namespace qdv::test {

// The operations drawn on a surface are the ones drawn before: what a
// window beside the main window must never touch.
inline void expectSameDrawing(const std::vector<output::PlotOp>& after,
                              const std::vector<output::PlotOp>& before) {
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].kind, before[i].kind) << i;
        EXPECT_EQ(after[i].colour, before[i].colour) << i;
        EXPECT_EQ(QLineF(after[i].x1, after[i].y1, after[i].x2, after[i].y2),
                  QLineF(before[i].x1, before[i].y1, before[i].x2, before[i].y2))
            << i;
    }
}

} // namespace qdv::test
