#include "Bench.h"

#include "files/FileListWidgets.h"
#include "files/FileSelection.h"
#include "files/Form5.h"
#include "model/Portfolio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <memory>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#endif

// The real file selection dialog on real folders: a big folder against a
// small one, opened and typed into in turn, so that a slow phase of the
// machine hits both alike.

namespace {

constexpr double OpenLimitMs = 50;
constexpr double KeystrokeLimitMs = 5;
constexpr double RatioGoal = 2;

// `count` files with names of varying length: nine in ten data files, the
// others text files, and one in a hundred hidden.
struct Folder {
    explicit Folder(int count) {
        for (int i = 0; i < count; ++i) {
            QString name = QStringLiteral("Analysis %1 %2")
                               .arg(i, 5, 10, QLatin1Char('0'))
                               .arg(QString(i % 23, QLatin1Char('x')));
            name += i % 10 == 9 ? QStringLiteral(".txt") : QStringLiteral(".qdv");
            if (i % 100 == 99)
                name.prepend(u'.');
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot create %s", qPrintable(file.fileName()));
        }
    }
    QTemporaryDir dir;
};

// Lets the dialog lay out and paint what the last step changed.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// As the Load command shows it: built on the working folder, shown, laid
// out and painted. The folder is then still being read on a worker thread.
std::unique_ptr<qdv::Form5> open(qdv::Portfolio& portfolio, const Folder& folder) {
    QDir::setCurrent(folder.dir.path());
    auto form = std::make_unique<qdv::Form5>(portfolio, nullptr);
    form->show();
    settle();
    return form;
}

qdv::files::FileListBox* fileList(qdv::Form5& form) {
    auto* list = form.findChild<qdv::files::FileListBox*>(QStringLiteral("Datei1"));
    if (!list)
        qFatal("no file list");
    return list;
}

// Until the lists hold the whole folder and show it.
void fill(qdv::Form5& form) {
    fileList(form)->waitForReading();
    settle();
}

// The workers of every dialog's folder readings.
QList<QPointer<QThreadPool>> readingPools;

void watchReadingPools() {
    qdv::files::setReadingPoolHook([](QThreadPool& pool) { readingPools.append(&pool); });
}

// Lets every folder reading end, outside the measured time, so that none
// runs beside the next measurement.
void quiet() {
    readingPools.removeAll(nullptr);
    for (const QPointer<QThreadPool>& pool : std::as_const(readingPools))
        pool->waitForDone();
}

void press(QWidget* target, Qt::Key key, const QString& text,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
}

QLineEdit* nameBox(qdv::Form5& form) {
    auto* box = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
    if (!box)
        qFatal("no name box");
    return box;
}

// The heaviest keystroke: taking the last letter off "*.qdv" empties the
// list and putting it back shows every data file again.
class Toggler {
public:
    explicit Toggler(qdv::Form5& form) : m_box(nameBox(form)) { m_box->end(false); }
    void keystroke() {
        if (m_erase)
            press(m_box, Qt::Key_Backspace, QString());
        else
            press(m_box, Qt::Key_V, QStringLiteral("v"));
        m_erase = !m_erase;
        settle();
    }

private:
    QLineEdit* m_box;
    bool m_erase = true;
};

// A user typing a name over the selected pattern, then the pattern again.
class Typist {
public:
    explicit Typist(qdv::Form5& form) : m_box(nameBox(form)) {}
    void keystroke() {
        if (m_at == 0)
            m_box->selectAll();
        const QChar c = m_text[m_at];
        press(m_box, Qt::Key_unknown, QString(c));
        m_at = (m_at + 1) % m_text.size();
        if (m_at == Name.size())
            m_box->selectAll();
        settle();
    }

private:
    static inline const QString Name = QStringLiteral("Analysis 00042 xxx.qdv");
    QLineEdit* m_box;
    QString m_text = Name + QStringLiteral("*.qdv");
    qsizetype m_at = 0;
};

// Lists a folder's entries without keeping them: what the system alone
// costs. Negative where there is no such listing to take apart.
double listEntries(const QString& path) {
#if defined(Q_OS_UNIX)
    DIR* dir = opendir(QFile::encodeName(path).constData());
    if (!dir)
        return -1;
    double entries = 0;
    while (readdir(dir))
        ++entries;
    closedir(dir);
    return entries;
#else
    Q_UNUSED(path);
    return -1;
#endif
}

QString ms(double ns) {
    return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <typename Step> double timed(Step&& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed());
}

struct Pair {
    std::vector<double> big, small;
    double ratio() const { return median(big) / median(small); }
    double bigMs() const { return median(big) / 1e6; }
};

template <typename Typing>
Pair keystrokes(int runs, qdv::Portfolio& portfolio, const Folder& big, const Folder& small) {
    auto bigForm = open(portfolio, big);
    auto smallForm = open(portfolio, small);
    fill(*bigForm);
    fill(*smallForm);
    Typing onBig(*bigForm);
    Typing onSmall(*smallForm);
    Pair times;
    for (int i = 0; i < runs; ++i) {
        times.big.push_back(timed([&] { onBig.keystroke(); }));
        times.small.push_back(timed([&] { onSmall.keystroke(); }));
    }
    return times;
}

// One way of opening, on the big folder and the small one in turn.
template <typename Opening> void openBoth(Pair& times, Opening&& opening) {
    times.big.push_back(opening(true));
    times.small.push_back(opening(false));
}

// Types a folder's pattern into the name box and presses OK, which opens it.
void enter(qdv::Form5& form, const Folder& folder) {
    nameBox(form)->setText(folder.dir.path() + QStringLiteral("/*.qdv"));
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    if (!ok)
        qFatal("no OK button");
    ok->click();
}

} // namespace

QUADRIVEL_BENCH("file dialog: open and keystroke, 10,000 files vs 10") {
    watchReadingPools();
    const int bigCount = ctx.size(10000, 500);
    const Folder big(bigCount);
    const Folder small(10);
    const QString cwd = QDir::currentPath();
    qdv::Portfolio portfolio;
    const QString files = QString::number(bigCount);
    ctx.info(QStringLiteral("folders on"), QStorageInfo(big.dir.path()).fileSystemType());

    // The dialogs are closed outside the measured time.
    open(portfolio, small).reset(); // the toolkit's first-use costs
    quiet();
    const bool canList = listEntries(big.dir.path()) >= 0;
    Pair shown;                  // until the dialog is on show and answering
    Pair arrival;                // the lists taking the folder once it is read
    Pair whole;                  // until the lists hold the whole folder and show it
    std::vector<double> listing; // the system's own part of reading the big folder
    for (int i = 0; i < ctx.runs(15); ++i) {
        openBoth(shown, [&](bool isBig) {
            std::unique_ptr<qdv::Form5> form;
            const double time = timed([&] { form = open(portfolio, isBig ? big : small); });
            quiet();
            (isBig ? arrival.big : arrival.small).push_back(timed([&] { fill(*form); }));
            form.reset();
            return time;
        });
        openBoth(whole, [&](bool isBig) {
            std::unique_ptr<qdv::Form5> form;
            const double time = timed([&] {
                form = open(portfolio, isBig ? big : small);
                fill(*form);
            });
            form.reset();
            quiet();
            return time;
        });
        if (canList)
            listing.push_back(timed([&] { listEntries(big.dir.path()); }));
    }
    ctx.ratio(QStringLiteral("open, on show and answering, %1 files / 10").arg(files),
              shown.ratio(), RatioGoal);
    ctx.value(QStringLiteral("open, on show and answering, %1 files").arg(files), shown.bigMs(),
              OpenLimitMs, QStringLiteral("ms"));
    ctx.info(QStringLiteral("open, on show and answering, 10 files"), ms(median(shown.small)));
    ctx.value(QStringLiteral("open until the lists show the whole folder, %1 files").arg(files),
              whole.bigMs(), OpenLimitMs, QStringLiteral("ms"));
    ctx.info(QStringLiteral("open until the lists show the whole folder, 10 files"),
             ms(median(whole.small)));
    ctx.info(QStringLiteral("open until the lists show the whole folder, %1 files / 10").arg(files),
             QString::number(whole.ratio(), 'f', 2) + u'x');
    ctx.value(
        QStringLiteral("the lists taking the folder read, %1 files (interface thread)").arg(files),
        arrival.bigMs(), KeystrokeLimitMs, QStringLiteral("ms"));
    ctx.info(QStringLiteral("the lists taking the folder read, 10 files (interface thread)"),
             ms(median(arrival.small)));
    std::vector<double> reading;
    for (int i = 0; i < ctx.runs(15); ++i)
        reading.push_back(timed([&] { qdv::files::readFolder(big.dir.path()); }));
    ctx.info(QStringLiteral("reading the folder (worker thread), %1 files").arg(files),
             ms(median(reading)));
    if (!listing.empty()) {
        ctx.info(QStringLiteral("of which the system listing its entries (readdir alone)"),
                 ms(median(listing)));
    }

    const Pair toggling = keystrokes<Toggler>(ctx.runs(40), portfolio, big, small);
    ctx.ratio(QStringLiteral("keystroke that changes the whole list, %1 files / 10").arg(files),
              toggling.ratio(), RatioGoal);
    ctx.value(QStringLiteral("keystroke that changes the whole list, %1 files").arg(files),
              toggling.bigMs(), KeystrokeLimitMs, QStringLiteral("ms"));
    ctx.info(QStringLiteral("keystroke that changes the whole list, 10 files"),
             ms(median(toggling.small)));

    const Pair typing = keystrokes<Typist>(ctx.runs(54), portfolio, big, small);
    ctx.ratio(QStringLiteral("keystroke typing a name, %1 files / 10").arg(files), typing.ratio(),
              RatioGoal);
    ctx.value(QStringLiteral("keystroke typing a name, %1 files").arg(files), typing.bigMs(),
              KeystrokeLimitMs, QStringLiteral("ms"));
    ctx.info(QStringLiteral("keystroke typing a name, 10 files"), ms(median(typing.small)));
    QDir::setCurrent(cwd);
}

QUADRIVEL_BENCH("file dialog: folders entered faster than they are read, 10,000 files each") {
    watchReadingPools();
    const int count = ctx.size(10000, 500);
    const int changes = ctx.size(200, 20);
    const Folder first(count);
    const Folder second(count);
    const QString cwd = QDir::currentPath();
    qdv::Portfolio portfolio;
    // The lists' first answer after many folder changes, one per pass of the
    // event loop, against their first answer after one change: only the
    // folder asked for last is waited for.
    Pair times;
    for (int i = 0; i < ctx.runs(7); ++i) {
        for (const int entered : {changes, 1}) {
            auto form = open(portfolio, first);
            fill(*form);
            quiet();
            for (int c = 0; c < entered; ++c) {
                enter(*form, c % 2 ? first : second);
                QCoreApplication::processEvents();
            }
            const double time = timed([&] { fileList(*form)->count(); });
            (entered == 1 ? times.small : times.big).push_back(time);
            form.reset();
            quiet();
        }
    }
    ctx.ratio(
        QStringLiteral("the lists' first answer after %1 folder changes / after one").arg(changes),
        times.ratio(), RatioGoal);
    ctx.info(QStringLiteral("the lists' first answer after %1 folder changes").arg(changes),
             ms(median(times.big)));
    ctx.info(QStringLiteral("the lists' first answer after one folder change"),
             ms(median(times.small)));
    QDir::setCurrent(cwd);
}
