// SPDX-License-Identifier: MIT
#include "ui/WindowPlacement.h"

#include <algorithm>

namespace qdv::ui {

std::optional<QPoint> besideFrame(const QRect& anchor, const QSize& size, const QRect& available) {
    if (size.width() > available.width() || size.height() > available.height())
        return std::nullopt;
    const int top =
        std::clamp(anchor.top(), available.top(), available.bottom() + 1 - size.height());
    // QRect's right() is its last column: the next one starts a pixel on.
    const int right = anchor.right() + 1;
    if (right + size.width() <= available.right() + 1 && right >= available.left())
        return QPoint(right, top);
    const int left = anchor.left() - size.width();
    if (left >= available.left() && anchor.left() <= available.right() + 1)
        return QPoint(left, top);
    return std::nullopt;
}

} // namespace qdv::ui
