// SPDX-License-Identifier: MIT
// The Load Data and Save Data commands on a full record, through their own
// code path (the checks on names and files, the bounded read, the codec,
// the save file and its commit, the messages), against raw I/O of the same
// bytes: a read and a save file written, synced to the disk and committed. On tmpfs where there
// is one, so that the disk does not hide the commands' own cost.

#include "Bench.h"
#include "Records.h"

#include "files/DataFile.h"
#include "files/FileCommands.h"
#include "files/FileWindow.h"
#include "model/Portfolio.h"
#include "ui/Dialogs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace {

using namespace qdv;

using qdv::files::FileCommands;
using qdv::files::FileWindow;

QString scratchFolder() {
    const QString shm = QStringLiteral("/dev/shm");
    return QDir(shm).exists() ? shm : QDir::tempPath();
}

// Answers the commands' messages at once and counts those that are no
// success.
class Messages : public ui::DialogSeam {
public:
    Messages() { ui::setDialogSeam(this); }
    ~Messages() override { ui::setDialogSeam(nullptr); }
    ui::Answer message(const QString&, int, const QString& title) override {
        if (title != QLatin1String("File loaded") && title != QLatin1String("File update"))
            ++failures;
        return ui::Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    void beep() override { ++failures; }
    int failures = 0;
};

// The main window as the commands know it.
class Caption : public FileWindow {
public:
    void setFileCaption(const QString& name) override { caption = name; }
    QWidget* dialogParent() override { return nullptr; }
    QString caption;
};

QString us(double ns) {
    return QStringLiteral("%1 us").arg(ns / 1000.0, 0, 'f', 1);
}

} // namespace

QUADRIVEL_BENCH("codec: Load Data and Save Data of a full record vs raw I/O of its bytes") {
    QTemporaryDir dir(scratchFolder() + QStringLiteral("/quadrivel-codec-XXXXXX"));
    if (!dir.isValid()) {
        ctx.info(QStringLiteral("skipped"), QStringLiteral("no scratch folder"));
        return;
    }
    const Portfolio record = bench::fullRecord();
    const QString source = dir.filePath(QStringLiteral("full.qdv"));
    const QString target = dir.filePath(QStringLiteral("saved.qdv"));
    const QByteArray bytes = files::encode(record).bytes;
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            ctx.info(QStringLiteral("skipped"), QStringLiteral("cannot write %1").arg(source));
            return;
        }
    }
    ctx.info(QStringLiteral("file"),
             QStringLiteral("%1 bytes in %2 (%3)")
                 .arg(bytes.size())
                 .arg(dir.path(), QString::fromUtf8(QStorageInfo(dir.path()).fileSystemType())));

    // The save's record of its new file goes to the state folder: there too
    // so that a disk does not hide the commands' own cost.
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    const auto restoreState = qScopeGuard([&state] {
        if (state.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", state);
    });
    Messages messages;
    Portfolio portfolio;
    Caption window;
    FileCommands commands(portfolio, window);
    commands.setFileChooser([&target](Portfolio& p) { p.FilePath = target; });
    commands.setSaveFileFactory(
        [](const QString& path) { return std::make_unique<QSaveFile>(path); });
    const auto command = [&] {
        commands.loadFile(source);
        commands.saveData();
    };
    bool faithful = true;
    const auto raw = [&] {
        QFile in(source);
        in.open(QIODevice::ReadOnly);
        const QByteArray read = in.readAll();
        QSaveFile out(target);
        out.setDirectWriteFallback(false);
        out.open(QIODevice::WriteOnly);
        // As durable as the command's save: on the disk before the rename.
        faithful = out.write(read) == read.size() && out.flush() && ::fsync(out.handle()) == 0 &&
                   out.commit() && faithful;
    };
    const int runs = ctx.runs(400);
    for (int i = 0; i < std::min(runs, 20); ++i) {
        command();
        raw();
    }
    const bench::Medians m = bench::compare(runs, command, raw);
    command();
    {
        QFile saved(target);
        faithful = saved.open(QIODevice::ReadOnly) && saved.readAll() == bytes && faithful;
    }
    // Beyond the raw save, the command checks the name and what lies at the
    // path, and keeps a record of its new file while it runs (a file made,
    // locked and removed) so that the next save can remove what a killed
    // save left: some dozens of system calls beside the raw few.
    ctx.ratio(QStringLiteral("Load Data + Save Data / raw read + save file"), m.ratio(), 4.0);
    ctx.info(QStringLiteral("Load Data + Save Data"), us(m.a));
    ctx.info(QStringLiteral("raw read + save file"), us(m.b));
    ctx.info(QStringLiteral("of the commands, in memory"),
             QStringLiteral("read %1, encode %2")
                 .arg(us(bench::medianNs(ctx.runs(100),
                                         [&] {
                                             Portfolio loaded;
                                             QBuffer buffer;
                                             buffer.setData(bytes);
                                             buffer.open(QIODevice::ReadOnly);
                                             faithful = files::read(buffer, loaded).ok && faithful;
                                         })),
                      us(bench::medianNs(ctx.runs(100), [&] {
                          faithful = files::encode(record).bytes.size() == bytes.size() && faithful;
                      }))));
    if (!faithful || messages.failures > 0)
        ctx.info(QStringLiteral("error"),
                 QStringLiteral("a load or save failed (%1 messages of failure)")
                     .arg(messages.failures));
}
