// SPDX-License-Identifier: MIT
// The recovery copy after a step: what the step waits for (the record
// encoded and handed to the writing thread) against encoding the record in
// memory; the copy on the disk against a plain atomic save of the same data
// file into the same folder; and the check made when nothing changed. The
// folder is on the disk that holds temporary files, as the state folder
// would be, so that both saves flush to a real disk.

#include "Bench.h"
#include "Records.h"

#include "files/DataFile.h"
#include "files/RecoveryCopy.h"
#include "model/Portfolio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

using namespace qdv;

QString micro(double ns) {
    return QStringLiteral("%1 us").arg(ns / 1000.0, 0, 'f', 1);
}

} // namespace

QUADRIVEL_BENCH(
    "recovery: what a step waits for its copy, and the copy on the disk vs an atomic save") {
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quadrivel-recovery-XXXXXX"));
    if (!dir.isValid()) {
        ctx.info(QStringLiteral("skipped"), QStringLiteral("no scratch folder"));
        return;
    }
    ctx.info(QStringLiteral("folder"), dir.path());
    const QString caption = QStringLiteral("Quadrivel V 1.01 for Windows - [EXAMPLE.QDV]");
    Portfolio record = bench::fullRecord();
    const QByteArray bytes = files::encode(record).bytes;
    ctx.info(QStringLiteral("data file"), QStringLiteral("%1 bytes").arg(bytes.size()));

    files::RecoveryCopy copy(dir.filePath(QStringLiteral("quadrivel")));
    int failures = 0;
    copy.setReporter([&](const QString&) { ++failures; });
    copy.markSaved(Portfolio(), QString());
    // Each step changes one importance value, so every call writes.
    int step = 0;
    auto change = [&] {
        record.ImpValue(1) = Value::number(1 + step++ % 2);
        copy.recordChanged(record, caption);
    };
    auto onDisk = [&] {
        change();
        copy.flush();
    };
    bool saved = true;
    const QString plain = dir.filePath(QStringLiteral("plain.qdv"));
    auto save = [&] {
        QSaveFile file(plain);
        saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                file.commit() && saved;
    };
    auto encode = [&] { saved = files::encode(record).bytes.size() > 0 && saved; };
    auto unchanged = [&] { copy.recordChanged(record, caption); };
    // What a step waits for, the change handed over, and encoding alone,
    // each timed alternately with the disk idle before, as after a dialog.
    auto afterIdle = [&](int runs, double* stepNs, double* encodeNs) {
        std::vector<double> steps, encodings;
        QElapsedTimer timer;
        for (int i = 0; i < runs; ++i) {
            const auto step = [&] {
                copy.flush();
                timer.start();
                change();
                steps.push_back(double(timer.nsecsElapsed()));
            };
            const auto encoding = [&] {
                copy.flush();
                timer.start();
                encode();
                encodings.push_back(double(timer.nsecsElapsed()));
            };
            // The side that goes first alternates, as in bench::compare.
            if (i % 2 == 0) {
                step();
                encoding();
            } else {
                encoding();
                step();
            }
        }
        std::sort(steps.begin(), steps.end());
        std::sort(encodings.begin(), encodings.end());
        *stepNs = steps[steps.size() / 2];
        *encodeNs = encodings[encodings.size() / 2];
    };

    const int runs = ctx.runs(200);
    for (int i = 0; i < std::min(runs, 10); ++i) {
        onDisk();
        save();
    }
    const double diskRatio = bench::sideBySide(runs, onDisk, save);
    double stepNs = 0;
    double encodeNs = 0;
    afterIdle(ctx.runs(400), &stepNs, &encodeNs);
    copy.flush();
    const double checkRatio = bench::sideBySide(ctx.runs(2000), unchanged, encode);
    ctx.info(QStringLiteral("a step waits"),
             micro(stepNs) + QStringLiteral(", %1% of a 60 Hz frame (16.7 ms); encoding %2")
                                 .arg(stepNs / 16.7e6 * 100.0, 0, 'f', 2)
                                 .arg(micro(encodeNs)));
    ctx.info(QStringLiteral("the copy on the disk"),
             micro(bench::medianNs(ctx.runs(100), onDisk)) + QStringLiteral(", atomic save ") +
                 micro(bench::medianNs(ctx.runs(100), save)));
    ctx.info(QStringLiteral("nothing changed"), micro(bench::medianNs(ctx.runs(1000), unchanged)));
    copy.flush();
    if (failures > 0 || !saved || !copy.hasCopy())
        ctx.info(QStringLiteral("error"), QStringLiteral("a write failed"));
    ctx.ratio(QStringLiteral("what a step waits for / encoding the record"),
              encodeNs > 0 ? stepNs / encodeNs : 0, 3.0);
    ctx.ratio(QStringLiteral("copy on the disk / atomic save"), diskRatio, 2.0);
    ctx.ratio(QStringLiteral("check of an unchanged record / encoding it"), checkRatio, 1.5);
}
