// SPDX-License-Identifier: MIT
// A save of TARGET cut off where a kill between QSaveFile's link and its
// rename cuts it: the new file whole under TARGET.XXXXXX, the save's record
// in place, the target as it was. Prints the new file's path, then
//   interrupted_save TARGET killed    dies by SIGKILL;
//   interrupted_save TARGET running   waits until its input ends, then dies
//                                     as abruptly, its save still recorded.

#include "files/SaveLeftovers.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 3)
        return 2;
    const QString target = QFile::decodeName(argv[1]);
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return 3;
    file.write("\"*QDV V1.0 Win*\"\r\n\"Interrupted\"\r\n0\r\n0\r\n0\r\n");
    if (!file.flush())
        return 5;
    // As Save Data records it: once the new file holds all its bytes.
    const qdv::files::SaveRecord record(target, file.handle());
    if (!record.recorded())
        return 4;

    // What commit does before its rename: the new file gets a name beside
    // the target, unless it had one from the start.
    const QByteArray own = "/proc/self/fd/" + QByteArray::number(file.handle());
    char linked[4096] = {};
    const ssize_t n = ::readlink(own.constData(), linked, sizeof linked - 1);
    QByteArray leftover(linked, n > 0 ? int(n) : 0);
    if (leftover.endsWith(" (deleted)")) {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        do {
            leftover = QFile::encodeName(target) + '.';
            for (int i = 0; i < 6; ++i)
                leftover += letters[QRandomGenerator::global()->bounded(52)];
        } while (::linkat(AT_FDCWD, own.constData(), AT_FDCWD, leftover.constData(),
                          AT_SYMLINK_FOLLOW) != 0 &&
                 errno == EEXIST);
    }
    std::printf("%s\n", leftover.constData());
    std::fflush(stdout);

    if (std::strcmp(argv[2], "killed") != 0) {
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
    }
    ::kill(::getpid(), SIGKILL);
    return 6;
}
