// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the recovery copy reader: decodeCopy, and
// staleCopies on a copy file of those bytes in a private folder of its own.
// Aborts when a refused copy has no reason or one that is not one short
// line, when an accepted one does not encode and decode back to itself,
// when staleCopies does not list the one copy there, or when what it lists
// disagrees with decodeCopy and the data file reader.
//
// Most inputs would stop at the checksum, so a mutator of its own changes
// the description line or the analysis of a copy and then writes the
// length and checksum that fit them; now and then it leaves them as they
// are, or mutates the bytes as they come, so that the refusals are reached
// too.

#include "files/DataFile.h"
#include "files/RecoveryCopy.h"
#include "model/NumberFormat.h"
#include "model/Portfolio.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

using namespace qdv;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

const QByteArray Mark = QByteArrayLiteral("Quadrivel recovery copy 1\n");

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "recovery copy reader fault: %s\n", what);
    std::abort();
}

void checkReason(const QString& reason) {
    if (reason.isEmpty())
        fault("a refused copy without a reason");
    if (reason.contains(QLatin1Char('\n')) || reason.contains(QLatin1Char('\r')) ||
        reason.size() > 300)
        fault("a reason that is not one short line");
}

// A private folder of the fuzzer's own, made once.
const QString& folder() {
    static const QString path = [] {
        char name[] = "/tmp/quadrivel-recovery-fuzz-XXXXXX";
        if (!::mkdtemp(name))
            fault("no folder for the copies");
        return QString::fromLocal8Bit(name);
    }();
    return path;
}

void checkDecoded(const QByteArray& bytes, const files::DecodedCopy& decoded) {
    if (!decoded.ok) {
        checkReason(decoded.reason);
        return;
    }
    if (!decoded.reason.isEmpty())
        fault("an accepted copy with a reason");
    if (!bytes.endsWith(decoded.data))
        fault("the analysis is not the end of the file");
    const files::DecodedCopy again =
        files::decodeCopy(files::encodeCopy(decoded.stamp, decoded.data));
    if (!again.ok || again.data != decoded.data || again.stamp.source != decoded.stamp.source ||
        again.stamp.caption != decoded.stamp.caption ||
        again.stamp.changed != decoded.stamp.changed || again.stamp.done != decoded.stamp.done)
        fault("an accepted copy does not encode and decode back to itself");
}

void checkListed(const QByteArray& bytes, const files::DecodedCopy& decoded) {
    const QString path = QDir(folder()).filePath(QStringLiteral("fuzzed.recovery"));
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        fault("the copy file cannot be written");
    ::close(fd);
    {
        std::vector<files::StaleCopy> stale = files::staleCopies(folder());
        if (stale.size() != 1)
            fault("the one copy is not listed");
        const files::StaleCopy& copy = stale.front();
        Portfolio restored;
        const bool restoredWhole = copy.restoreInto(restored);
        if (copy.damaged()) {
            checkReason(copy.reason());
            if (restoredWhole)
                fault("a damaged copy was restored");
        } else {
            if (!decoded.ok || copy.data() != decoded.data)
                fault("a copy listed whole that decodeCopy refuses");
            QBuffer buffer;
            buffer.setData(decoded.data);
            buffer.open(QIODevice::ReadOnly);
            Portfolio read;
            const files::ReadResult result = files::read(buffer, read);
            if (!result.ok || !result.marked)
                fault("a copy listed whole whose analysis does not read");
            if (!restoredWhole || !(restored == read) || copy.companyName() != read.CompanyDest ||
                copy.sbuCount() != read.SbuCount)
                fault("a restore differs from the data file read");
        }
    }
    if (::unlink(name.constData()) != 0)
        fault("the copy file cannot be removed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const files::DecodedCopy decoded = files::decodeCopy(bytes);
    checkDecoded(bytes, decoded);
    checkListed(bytes, decoded);
    return 0;
}

// Mutates a part of the copy, then makes its length and checksum fit the
// analysis again, where the description line is still an object.
extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                          unsigned int seed) {
    std::minstd_rand random(seed);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype end = input.startsWith(Mark) ? input.indexOf('\n', Mark.size()) : -1;
    if (end < 0 || random() % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);

    QByteArray header = input.mid(Mark.size(), end - Mark.size());
    QByteArray analysis = input.mid(end + 1);
    const bool mutateHeader = random() % 4 == 0;
    QByteArray& part = mutateHeader ? header : analysis;
    const std::size_t fixed =
        std::size_t(Mark.size() + 1 + (mutateHeader ? analysis.size() : header.size()));
    if (fixed >= maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    const std::size_t room = maxSize - fixed;
    const std::size_t used = std::min(std::size_t(part.size()), room);
    part.resize(qsizetype(room));
    part.resize(
        qsizetype(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(part.data()), used, room)));

    QJsonDocument doc = QJsonDocument::fromJson(header);
    if (doc.isObject() && random() % 16 != 0) {
        QJsonObject fields = doc.object();
        fields.insert(QStringLiteral("length"),
                      format(double(analysis.size()), QStringLiteral("0")));
        fields.insert(QStringLiteral("sha256"),
                      QString::fromLatin1(
                          QCryptographicHash::hash(analysis, QCryptographicHash::Sha256).toHex()));
        header = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    }
    const QByteArray out = Mark + header + '\n' + analysis;
    if (std::size_t(out.size()) > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.constData(), std::size_t(out.size()));
    return std::size_t(out.size());
}
