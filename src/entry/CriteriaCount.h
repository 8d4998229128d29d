// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace qdv::entry {

// The criteria count typed into Form9's box: Val of the text rounded to a
// 16-bit integer (halves to even). Only 2..5 is a count; anything else,
// including text that is no number, gives nullopt.
std::optional<int> criteriaCountFromText(const QString& text);

} // namespace qdv::entry
