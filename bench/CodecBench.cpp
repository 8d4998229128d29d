// The data file codec against raw I/O of the same bytes, on tmpfs where there
// is one, so that the disk does not hide the codec's own cost.

#include "Bench.h"

#include "files/DataFile.h"
#include "model/Portfolio.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

using namespace qdv;

// Every place a data file holds, at full capacity, with labels of a planner's
// length and scores of full double precision.
Portfolio fullRecord() {
    Portfolio p;
    p.CompanyDest = QStringLiteral("Example Holding International Ltd, Europe Division");
    p.SbuCount = MaxSbus;
    for (Group which : {Group::MA, Group::CP}) {
        GroupFields g = p.group(which);
        g.Count = MaxCriteria;
        for (int c = 1; c <= MaxCriteria; ++c) {
            g.Labels(c) = QStringLiteral("Criterion %1 of the group, weighted (%)").arg(c);
            g.Weights(c) = Value::single(1.0f / float(c + 2));
            for (int s = 1; s <= MaxSbus; ++s)
                g.Values(s, c) = Value::number(1 + (s * c) % 5);
        }
        for (int k = 1; k <= MaxPairs; ++k) {
            g.Dir(k) = Value::truth(k % 3 != 0);
            g.Pair(k) = Value::single(k % 3 != 0 ? float(1 + k % 9) : 1.0f / float(1 + k % 9));
        }
    }
    for (int s = 1; s <= MaxSbus; ++s) {
        p.SbuLabels(s) = QStringLiteral("Strategic Business Unit Number %1").arg(s);
        p.ImpValue(s) = Value::number(10 * s);
        p.CPScore(s) = Value::number(1.0 / (s + 1.5));
        p.MAScore(s) = Value::number(2.0 / (s + 2.25));
    }
    return p;
}

QString scratchFolder() {
    const QString shm = QStringLiteral("/dev/shm");
    return QDir(shm).exists() ? shm : QDir::tempPath();
}

bool committed(QFile& file) {
    file.close();
    return file.error() == QFileDevice::NoError;
}
bool committed(QSaveFile& file) {
    return file.commit();
}

template <typename SaveFile> void codecAgainstRaw(bench::Context& ctx, const QString& how) {
    QTemporaryDir dir(scratchFolder() + QStringLiteral("/quadrivel-codec-XXXXXX"));
    if (!dir.isValid()) {
        ctx.info(QStringLiteral("skipped"), QStringLiteral("no scratch folder"));
        return;
    }
    const Portfolio record = fullRecord();
    const QString source = dir.filePath(QStringLiteral("full.qdv"));
    const QString target = dir.filePath(QStringLiteral("saved.qdv"));
    const QByteArray bytes = datafile::encode(record).bytes;
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            ctx.info(QStringLiteral("skipped"), QStringLiteral("cannot write %1").arg(source));
            return;
        }
    }
    ctx.info(QStringLiteral("file"),
             QStringLiteral("%1 bytes in %2").arg(bytes.size()).arg(dir.path()));

    bool faithful = true;
    // As the Load Data and Save Data commands do it.
    auto codec = [&] {
        Portfolio loaded;
        QFile in(source);
        in.open(QIODevice::ReadOnly);
        faithful = datafile::read(in, loaded).ok && faithful;
        SaveFile out(target);
        out.open(QIODevice::WriteOnly);
        faithful = datafile::write(out, loaded).ok && committed(out) && faithful;
    };
    auto raw = [&] {
        QFile in(source);
        in.open(QIODevice::ReadOnly);
        const QByteArray read = in.readAll();
        SaveFile out(target);
        out.open(QIODevice::WriteOnly);
        faithful = out.write(read) == read.size() && committed(out) && faithful;
    };
    const int runs = ctx.runs(400);
    for (int i = 0; i < std::min(runs, 20); ++i) {
        codec();
        raw();
    }
    const double ratio = bench::sideBySide(runs, codec, raw);
    ctx.info(
        QStringLiteral("load + save"),
        QStringLiteral("%1 us").arg(bench::medianNs(ctx.runs(100), codec) / 1000.0, 0, 'f', 1));
    ctx.info(QStringLiteral("raw read + write"),
             QStringLiteral("%1 us").arg(bench::medianNs(ctx.runs(100), raw) / 1000.0, 0, 'f', 1));
    ctx.info(QStringLiteral("of which in memory"),
             QStringLiteral("read %1 us, encode %2 us")
                 .arg(bench::medianNs(ctx.runs(100),
                                      [&] {
                                          Portfolio loaded;
                                          QBuffer buffer;
                                          buffer.setData(bytes);
                                          buffer.open(QIODevice::ReadOnly);
                                          faithful = datafile::read(buffer, loaded).ok && faithful;
                                      }) /
                          1000.0,
                      0, 'f', 1)
                 .arg(bench::medianNs(ctx.runs(100),
                                      [&] {
                                          faithful = datafile::encode(record).bytes.size() ==
                                                         bytes.size() &&
                                                     faithful;
                                      }) /
                          1000.0,
                      0, 'f', 1));
    if (!faithful)
        ctx.info(QStringLiteral("error"), QStringLiteral("a load or save failed"));
    ctx.ratio(QStringLiteral("load + save / raw read + write, ") + how, ratio, 3.0);
}

} // namespace

QUADRIVEL_BENCH("codec: load + save of a full record vs raw I/O of its bytes") {
    codecAgainstRaw<QFile>(ctx, QStringLiteral("saved to a QFile"));
    codecAgainstRaw<QSaveFile>(ctx, QStringLiteral("saved to a QSaveFile"));
}
