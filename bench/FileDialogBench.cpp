// SPDX-License-Identifier: MIT
#include "Bench.h"

#include "files/FileListWidgets.h"
#include "files/FileSelection.h"
#include "files/Form5.h"
#include "model/Portfolio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <vector>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#endif

// The real file selection dialog on real folders: a big folder against a
// small one, opened and typed into in turn, so that a slow phase of the
// machine hits both alike. Opening is timed until both lists hold the
// whole folder and have answered a key, and graded against the small
// folder's dialog plus the system's own listing of the big folder: what
// no dialog can do without.

namespace {

// Budgets printed beside the graded ratios, for information.
constexpr double OpenBudgetMs = 50;
constexpr double KeystrokeBudgetMs = 5;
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
std::unique_ptr<qdv::files::Form5> open(qdv::Portfolio& portfolio, const Folder& folder) {
    QDir::setCurrent(folder.dir.path());
    auto form = std::make_unique<qdv::files::Form5>(portfolio, nullptr);
    form->show();
    settle();
    return form;
}

template <typename List> List* list(qdv::files::Form5& form, const char* name) {
    auto* found = form.findChild<List*>(QLatin1String(name));
    if (!found)
        qFatal("no list %s", name);
    return found;
}

// Until the lists hold the whole folder and show it.
void fill(qdv::files::Form5& form) {
    list<qdv::files::FileListBox>(form, "Datei1")->waitForReading();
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

// A key down in the folder list, then in the file list, each answered and
// shown: the lists complete the folder's reading before they answer one.
void answerKeys(qdv::files::Form5& form) {
    press(list<qdv::files::FolderListBox>(form, "Dir1"), Qt::Key_Down, QString());
    press(list<qdv::files::FileListBox>(form, "Datei1"), Qt::Key_Down, QString());
    settle();
}

QLineEdit* nameBox(qdv::files::Form5& form) {
    auto* box = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
    if (!box)
        qFatal("no name box");
    return box;
}

// Types a folder's pattern into the name box and presses OK, which opens it.
void enter(qdv::files::Form5& form, const Folder& folder) {
    nameBox(form)->setText(folder.dir.path() + QStringLiteral("/*.qdv"));
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    if (!ok)
        qFatal("no OK button");
    ok->click();
}

// The heaviest keystroke: taking the last letter off "*.qdv" empties the
// list and putting it back shows every data file again.
class Toggler {
public:
    explicit Toggler(qdv::files::Form5& form) : m_box(nameBox(form)) { m_box->end(false); }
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
    explicit Typist(qdv::files::Form5& form) : m_box(nameBox(form)) {}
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

// What the dialog costs on the big folder and on the small one.
struct DialogFigures {
    bench::Medians open;     // until both lists answer a key: big, small + listing
    double openSmallNs = 0;  // of which the small dialog
    double listingNs = 0;    // and the system listing the big folder
    double shownNs = 0;      // the big folder's dialog on show, before its folder arrives
    double arrivalNs = 0;    // the lists taking the big folder read (interface thread)
    double readingNs = 0;    // reading the big folder (worker thread)
    bench::Medians toggling; // a keystroke that changes the whole list
    bench::Medians typing;   // a keystroke typing a name
};

template <typename Typing>
bench::Medians keystrokes(int runs, qdv::Portfolio& portfolio, const Folder& big,
                          const Folder& small) {
    auto bigForm = open(portfolio, big);
    auto smallForm = open(portfolio, small);
    fill(*bigForm);
    fill(*smallForm);
    Typing onBig(*bigForm);
    Typing onSmall(*smallForm);
    return bench::compare(
        runs, [&] { onBig.keystroke(); }, [&] { onSmall.keystroke(); });
}

DialogFigures measure(int runs, int keys, const Folder& big, const Folder& small) {
    qdv::Portfolio portfolio;
    DialogFigures figures;
    // The toolkit's first-use costs, outside the measured time.
    open(portfolio, small).reset();
    quiet();

    // Each opening after the dialog before it is closed and every reading
    // has ended, outside the measured time.
    std::unique_ptr<qdv::files::Form5> form;
    std::vector<double> smallOpens;
    std::vector<double> listings;
    const auto closed = [&] {
        form.reset();
        quiet();
    };
    const auto answering = [&](const Folder& folder) {
        form = open(portfolio, folder);
        answerKeys(*form);
    };
    figures.open = bench::compare(
        runs, bench::Step{closed, [&] { answering(big); }},
        bench::Step{closed, [&] {
                        smallOpens.push_back(bench::timeNs([&] { answering(small); }));
                        listings.push_back(bench::timeNs([&] { listEntries(big.dir.path()); }));
                    }});
    closed();
    figures.openSmallNs = bench::median(smallOpens);
    figures.listingNs = bench::median(listings);

    std::vector<double> shown;
    std::vector<double> arrival;
    for (int i = 0; i < runs; ++i) {
        shown.push_back(bench::timeNs([&] { form = open(portfolio, big); }));
        quiet();
        arrival.push_back(bench::timeNs([&] { fill(*form); }));
        closed();
    }
    figures.shownNs = bench::median(shown);
    figures.arrivalNs = bench::median(arrival);
    figures.readingNs = bench::medianNs(runs, [&] { qdv::files::readFolder(big.dir.path()); });

    figures.toggling = keystrokes<Toggler>(keys, portfolio, big, small);
    figures.typing = keystrokes<Typist>(keys + keys / 3, portfolio, big, small);
    return figures;
}

QString files(int count) {
    QString digits = QString::number(count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits + QStringLiteral(" files");
}

// Runs `body` with the working folder restored afterwards: the dialog opens
// on the working folder.
template <typename Body> void inWorkingFolder(Body&& body) {
    const QString cwd = QDir::currentPath();
    body();
    QDir::setCurrent(cwd);
}

} // namespace

QUADRIVEL_BENCH("file dialog: open and keystroke, 10,000 files vs 10") {
    watchReadingPools();
    inWorkingFolder([&] {
        const int bigCount = ctx.size(10000, 500);
        const Folder big(bigCount);
        const Folder small(10);
        const QString name = files(bigCount);
        ctx.info(QStringLiteral("folders on"), QStorageInfo(big.dir.path()).fileSystemType());
        if (listEntries(big.dir.path()) < 0)
            ctx.info(QStringLiteral("the system listing"),
                     QStringLiteral("not taken on this system: the baseline is the small "
                                    "dialog alone"));
        const DialogFigures f = measure(ctx.runs(15), ctx.runs(40), big, small);

        ctx.ratio(QStringLiteral("open until both lists answer a key, %1 / (10 files + the "
                                 "system listing the %1)")
                      .arg(name),
                  f.open.ratio(), RatioGoal);
        ctx.budget(QStringLiteral("open until both lists answer a key, %1").arg(name),
                   f.open.a / 1e6, OpenBudgetMs);
        ctx.info(
            QStringLiteral("the baseline: 10 files' dialog + the system listing the %1").arg(name),
            ms(f.openSmallNs) + QStringLiteral(" + ") + ms(f.listingNs));
        ctx.info(QStringLiteral("of the opening: on show, before the folder arrives, %1").arg(name),
                 ms(f.shownNs));
        ctx.budget(
            QStringLiteral("the lists taking the folder read, %1 (interface thread)").arg(name),
            f.arrivalNs / 1e6, KeystrokeBudgetMs);
        ctx.info(QStringLiteral("reading the folder (worker thread), %1").arg(name),
                 ms(f.readingNs));

        ctx.ratio(QStringLiteral("keystroke that changes the whole list, %1 / 10").arg(name),
                  f.toggling.ratio(), RatioGoal);
        ctx.budget(QStringLiteral("keystroke that changes the whole list, %1").arg(name),
                   f.toggling.a / 1e6, KeystrokeBudgetMs);
        ctx.info(QStringLiteral("keystroke that changes the whole list, 10 files"),
                 ms(f.toggling.b));

        ctx.ratio(QStringLiteral("keystroke typing a name, %1 / 10").arg(name), f.typing.ratio(),
                  RatioGoal);
        ctx.budget(QStringLiteral("keystroke typing a name, %1").arg(name), f.typing.a / 1e6,
                   KeystrokeBudgetMs);
        ctx.info(QStringLiteral("keystroke typing a name, 10 files"), ms(f.typing.b));
    });
}

QUADRIVEL_BENCH_ON_REQUEST("scale: a folder of 100,000 files against 10,000") {
    watchReadingPools();
    inWorkingFolder([&] {
        const int smallerCount = ctx.size(10000, 500);
        const int biggerCount = ctx.size(100000, 5000);
        const Folder small(10);
        std::optional<Folder> folder(std::in_place, smallerCount);
        ctx.info(QStringLiteral("folders on"), QStorageInfo(folder->dir.path()).fileSystemType());
        const int runs = ctx.runs(7);
        const DialogFigures a = measure(runs, ctx.runs(20), *folder, small);
        folder.emplace(biggerCount);
        const DialogFigures b = measure(runs, ctx.runs(20), *folder, small);
        const QString from = files(smallerCount);
        const QString to = files(biggerCount);
        auto grows = [&](const QString& what, double x, double y) {
            ctx.growth(what, x / 1e6, y / 1e6, QStringLiteral("ms"), from, to);
        };
        grows(QStringLiteral("open until both lists answer a key"), a.open.a, b.open.a);
        grows(QStringLiteral("the system listing the folder"), a.listingNs, b.listingNs);
        grows(QStringLiteral("on show, before the folder arrives"), a.shownNs, b.shownNs);
        grows(QStringLiteral("the lists taking the folder read (interface thread)"), a.arrivalNs,
              b.arrivalNs);
        grows(QStringLiteral("reading the folder (worker thread)"), a.readingNs, b.readingNs);
        grows(QStringLiteral("keystroke that changes the whole list"), a.toggling.a, b.toggling.a);
        grows(QStringLiteral("keystroke typing a name"), a.typing.a, b.typing.a);
    });
}

QUADRIVEL_BENCH("file dialog: folders entered faster than they are read, 10,000 files each") {
    watchReadingPools();
    inWorkingFolder([&] {
        const int count = ctx.size(10000, 500);
        const int changes = ctx.size(200, 20);
        const Folder first(count);
        const Folder second(count);
        qdv::Portfolio portfolio;
        // The lists' first answer after many folder changes, one per pass of
        // the event loop, against their first answer after one change: only
        // the folder asked for last is waited for.
        std::vector<double> many;
        std::vector<double> one;
        for (int i = 0; i < ctx.runs(7); ++i) {
            // The side that goes first alternates, as in bench::compare.
            const int order[2] = {i % 2 == 0 ? changes : 1, i % 2 == 0 ? 1 : changes};
            for (const int entered : order) {
                auto form = open(portfolio, first);
                fill(*form);
                quiet();
                for (int c = 0; c < entered; ++c) {
                    enter(*form, c % 2 ? first : second);
                    QCoreApplication::processEvents();
                }
                const double time =
                    bench::timeNs([&] { list<qdv::files::FileListBox>(*form, "Datei1")->count(); });
                (entered == 1 ? one : many).push_back(time);
                form.reset();
                quiet();
            }
        }
        ctx.ratio(QStringLiteral("the lists' first answer after %1 folder changes / after one")
                      .arg(changes),
                  bench::median(many) / bench::median(one), RatioGoal);
        ctx.info(QStringLiteral("the lists' first answer after %1 folder changes").arg(changes),
                 ms(bench::median(many)));
        ctx.info(QStringLiteral("the lists' first answer after one folder change"),
                 ms(bench::median(one)));
    });
}
