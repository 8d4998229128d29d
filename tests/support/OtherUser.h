// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QString>

#include <pwd.h>
#include <unistd.h>

// Files of another user, for the tests that a program never trusts them:
// only a process that may give a file away (root) makes one; a test skips
// what it cannot make so.

namespace qdv::test {

// Gives the file, folder or link at `path` to the user "nobody"; false
// where this process may not.
inline bool giveAway(const QString& path) {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody &&
           ::lchown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

} // namespace qdv::test
