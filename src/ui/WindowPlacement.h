// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where a window goes beside another, without any widget: frames in screen
// coordinates in, the new frame's top-left corner out.

namespace qdv::ui {

// The top-left corner of a frame of `size` that stands right of `anchor`,
// or else left of it, whole within `available` (the screen less its
// panels), its top level with the anchor's as far as the screen allows.
// Empty where neither side has room.
std::optional<QPoint> besideFrame(const QRect& anchor, const QSize& size, const QRect& available);

} // namespace qdv::ui
