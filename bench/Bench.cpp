// SPDX-License-Identifier: MIT
#include "Bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <utility>

namespace bench {

namespace {

// Cases and separate-process measurements register themselves through static objects before main
// starts, and main later looks them up by name. It gives each chosen case a fresh Context, which
// prints its figures and counts goals, then sums those counts into one closing line. The timing
// helpers build on one another: single calls are timed, collected and reduced to a median. With
// --apart, the same program becomes the child that measureApart started, and standard output
// carries the figure between them.
struct Entry {
    QString name;
    Case run;
    bool onRequest = false;
};

// Built on first call, because registrations in other source files may run before this file's own
// statics exist. Order within one source file follows its declarations; between files it is not
// fixed.
std::vector<Entry>& cases() {
    static std::vector<Entry> all;
    return all;
}

// Keyed by name, so a second measurement registered under the same name replaces the first.
std::map<QString, std::function<double(const QStringList&)>>& aparts() {
    static std::map<QString, std::function<double(const QStringList&)>> all;
    return all;
}

void print(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so that progress shows at once even when output goes to a pipe.
    std::fflush(stdout);
}

// Two decimals below 10, one from there on: 3.14159 prints as 3.14 and 12.34 as 12.3.
QString number(double v) {
    return QString::number(v, 'f', v < 10 ? 2 : 1);
}

} // namespace

Registration::Registration(const char* name, Case run, bool onRequest) {
    cases().push_back({QString::fromUtf8(name), std::move(run), onRequest});
}

Apart::Apart(const char* name, std::function<double(const QStringList& args)> measure) {
    aparts()[QString::fromUtf8(name)] = std::move(measure);
}

// The child must print nothing but its figure on standard output, since the whole of it is parsed
// as one number. Its error output goes straight to this process's own.
double measureApart(const QString& name, const QStringList& args) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--apart"), name} + args);
    // Allows ten minutes. A child that cannot start, overruns, crashes or exits non-zero, as for
    // an unknown name, yields -1.
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double figure = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? figure : -1;
}

// Reached only after the smoke check in ratio() and value(), so both counts stay 0 in a smoke run.
void Context::grade(bool met) {
    ++m_graded;
    m_missed += met ? 0 : 1;
}

void Context::ratio(const QString& what, double ratio, double goal) {
    if (m_smoke) {
        print(QStringLiteral("  %1: %2x (goal <= %3x, not graded in a smoke run)")
                  .arg(what, number(ratio), number(goal)));
        return;
    }
    const bool met = ratio <= goal;
    grade(met);
    print(QStringLiteral("  %1: %2x (goal <= %3x) %4")
              .arg(what, number(ratio), number(goal), met ? "met" : "MISSED"));
}

void Context::value(const QString& what, double value, double limit, const QString& unit) {
    if (m_smoke) {
        print(QStringLiteral("  %1: %2 %3 (goal <= %4 %3, not graded in a smoke run)")
                  .arg(what, number(value), unit, number(limit)));
        return;
    }
    const bool met = value <= limit;
    grade(met);
    print(QStringLiteral("  %1: %2 %3 (goal <= %4 %3) %5")
              .arg(what, number(value), unit, number(limit), met ? "met" : "MISSED"));
}

void Context::budget(const QString& what, double ms, double budgetMs) {
    print(QStringLiteral("  %1: %2 ms (budget %3 ms, for information, not graded)")
              .arg(what, number(ms), number(budgetMs)));
}

void Context::growth(const QString& what, double from, double to, const QString& unit,
                     const QString& fromSize, const QString& toSize) {
    // A cost going from 2 to 9 prints x4.50; a start of zero or less has no meaningful factor and
    // prints "x?".
    const QString factor =
        from > 0 ? QStringLiteral("x%1").arg(number(to / from)) : QStringLiteral("x?");
    print(QStringLiteral("  %1: %2 %3 at %4, %5 %3 at %6: %7")
              .arg(what, number(from), unit, fromSize, number(to), toSize, factor));
}

void Context::info(const QString& what, const QString& text) {
    print(QStringLiteral("  %1: %2").arg(what, text));
}

// Takes its own copy because sorting reorders it. For 9, 1, 4, 2 the middle pair is 2 and 4,
// giving 3; an empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double timeNs(const std::function<void()>& fn) {
    QElapsedTimer timer;
    timer.start();
    fn();
    return double(timer.nsecsElapsed());
}

double medianNs(int runs, const std::function<void()>& fn) {
    std::vector<double> times;
    // Runs at least once, even when asked for zero or fewer.
    for (int i = 0; i < std::max(1, runs); ++i)
        times.push_back(timeNs(fn));
    return median(times);
}

Medians compare(int runs, const Step& a, const Step& b) {
    std::vector<double> ta;
    std::vector<double> tb;
    auto run = [](const Step& side, std::vector<double>& times) {
        // The preparation is optional and stays outside the timed call; the overload taking plain
        // functions leaves it empty.
        if (side.prepare)
            side.prepare();
        times.push_back(timeNs(side.measured));
    };
    for (int i = 0; i < std::max(1, runs); ++i) {
        // Three runs go a b, b a, a b. Each side keeps its own list, so the order never mixes up
        // the results.
        if (i % 2 == 0) {
            run(a, ta);
            run(b, tb);
        } else {
            run(b, tb);
            run(a, ta);
        }
    }
    return {median(ta), median(tb)};
}

Medians compare(int runs, const std::function<void()>& a, const std::function<void()>& b) {
    return compare(runs, Step{{}, a}, Step{{}, b});
}

double sideBySide(int runs, const std::function<void()>& a, const std::function<void()>& b) {
    return compare(runs, a, b).ratio();
}

long long heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that glibc maps directly are counted apart from those in its arenas, so both
    // are added.
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

} // namespace bench

namespace {

// Two screens side by side, of pixel ratio 1 and 2, for Qt's offscreen
// platform; kept until the application has read it.
std::unique_ptr<QTemporaryDir> offscreenScreens() {
    // A platform chosen by the user is left alone. A child started by measureApart inherits the
    // variable already set below, so it stops here too and reads the parent's screen file.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return nullptr;
    auto dir = std::make_unique<QTemporaryDir>();
    QFile config(dir->filePath(QStringLiteral("screens.json")));
    if (!dir->isValid() || !config.open(QIODevice::WriteOnly)) {
        // Without a usable file the run still goes offscreen, only without the two described
        // screens.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return nullptr;
    }
    config.write(R"({"screens": [
  {"name": "ratio1", "x": 0, "y": 0, "width": 1920, "height": 1080, "dpr": 1},
  {"name": "ratio2", "x": 1920, "y": 0, "width": 1920, "height": 1080, "dpr": 2}
]})");
    // Closing writes out the buffered text before Qt reads the file.
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    return dir;
}

void list() {
    for (const auto& entry : bench::cases())
        bench::print(entry.onRequest ? entry.name + QStringLiteral("  (on request)") : entry.name);
}

} // namespace

// quadrivel_bench [--smoke] [--list] [filter]: runs every case whose name
// contains the filter (any case when there is none, but the cases on request
// only when a filter names them) and prints its figures and whether each
// meets its goal. The exit status is 0 whatever the figures are.
int main(int argc, char** argv) {
    // Must come before the application object, which reads the variable when constructed. The
    // folder is deleted with this pointer, so it is held until main ends.
    const std::unique_ptr<QTemporaryDir> screens = offscreenScreens();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    // Recognised only as the first argument, followed by the name; whatever comes after is passed
    // to the measurement.
    if (args.value(0) == QLatin1String("--apart")) {
        const auto apart = bench::aparts().find(args.value(1));
        if (apart == bench::aparts().end())
            return 2;
        // Seventeen significant digits let the parent read back exactly the same double.
        bench::print(QString::number(apart->second(args.mid(2)), 'g', 17));
        return 0;
    }
    bool smoke = false;
    QString filter;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--smoke")) {
            smoke = true;
        } else if (arg == QLatin1String("--list")) {
            list();
            return 0;
        } else {
            // With several filters, the last one counts.
            filter = arg;
        }
    }
    int missed = 0;
    int graded = 0;
    int ran = 0;
    for (const auto& entry : bench::cases()) {
        // Without a filter, on-request cases are skipped; with one, only the name decides,
        // whatever the letter case. "SCALE" therefore runs an on-request case named "scale: ...".
        if (filter.isEmpty() ? entry.onRequest : !entry.name.contains(filter, Qt::CaseInsensitive))
            continue;
        bench::print(entry.name);
        bench::Context ctx(smoke);
        entry.run(ctx);
        missed += ctx.missed();
        graded += ctx.graded();
        ++ran;
    }
    if (ran == 0) {
        bench::print(QStringLiteral("No case matches \"%1\". The cases:").arg(filter));
        // Tested before the graded count, which is also 0 in a smoke run.
        list();
    } else if (smoke) {
        bench::print(QStringLiteral("Smoke run: %1 case(s) ran; nothing is graded.").arg(ran));
    } else if (graded == 0) {
        bench::print(QStringLiteral("%1 case(s) ran; they grade nothing.").arg(ran));
    } else if (missed == 0) {
        bench::print(QStringLiteral("All %1 goal(s) met.").arg(graded));
    } else {
        bench::print(QStringLiteral("%1 of %2 goal(s) missed.").arg(missed).arg(graded));
    }
    return 0;
}
