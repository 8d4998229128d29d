// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// Windows-1252, the code page of data files and of the help file: Latin-1
// but for 0x80..0x9F, which hold the euro sign, typographic quotes, dashes
// and a few letters. The five bytes it leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) read as the control characters of the same number and are
// written back as those bytes, so that every byte of a file survives a read
// and a write. Table-driven: no converter of the toolkit is needed.

namespace qdv::files {

// The character of each byte.
QString decode(std::string_view bytes);
// Appends the bytes of `text` to `out`; false, with `out` as it was, when a
// character has no byte.
bool encodeTo(std::string& out, QStringView text);

} // namespace qdv::files
