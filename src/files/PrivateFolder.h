// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The folders that hold the user's own state (recovery copies, records of
// saves) and the files in them. Others must not be able to plant a file
// there or take one away: a folder is used only when it is a real folder
// (no symbolic link) of this user, kept at mode 0700; a file in it only
// when it is a regular file of this user with mode 0600.
// Nothing here shows a window.

namespace qdv::files {

enum class IfMissing { Make, Refuse };

// Makes `path` where it is missing (with any missing folder above it, each
// mode 0700), or checks the one there: it must be a folder of this
// process's user, not a link; a looser mode than 0700 is set to 0700.
// Empty text when it can be used, else why not: a clause for a message
// ("the folder /home/ann/.local/state/quadrivel belongs to another user").
QString usePrivateFolder(const QString& path, IfMissing missing = IfMissing::Make);

// The file at `path` is this user's own: a regular file, not a link, owned
// by this process's user, mode 0600.
bool isPrivateFile(const QString& path);

// The file at `path` is at least this user's: a regular file, not a link,
// owned by this process's user, whatever its mode.
bool isOwnFile(const QString& path);

} // namespace qdv::files
