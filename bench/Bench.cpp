#include "Bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <utility>

namespace bench {

namespace {

std::vector<std::pair<QString, Case>>& cases() {
    static std::vector<std::pair<QString, Case>> all;
    return all;
}

void print(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString number(double v) {
    return QString::number(v, 'f', v < 10 ? 2 : 1);
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

Registration::Registration(const char* name, Case run) {
    cases().emplace_back(QString::fromUtf8(name), std::move(run));
}

void Context::ratio(const QString& what, double ratio, double goal) {
    const bool met = ratio <= goal;
    m_missed += met ? 0 : 1;
    print(QStringLiteral("  %1: %2x (goal <= %3x) %4")
              .arg(what, number(ratio), number(goal), met ? "met" : "MISSED"));
}

void Context::value(const QString& what, double value, double limit, const QString& unit) {
    const bool met = value <= limit;
    m_missed += met ? 0 : 1;
    print(QStringLiteral("  %1: %2 %3 (goal <= %4 %3) %5")
              .arg(what, number(value), unit, number(limit), met ? "met" : "MISSED"));
}

void Context::info(const QString& what, const QString& text) {
    print(QStringLiteral("  %1: %2").arg(what, text));
}

double medianNs(int runs, const std::function<void()>& fn) {
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < std::max(1, runs); ++i) {
        timer.start();
        fn();
        times.push_back(double(timer.nsecsElapsed()));
    }
    return median(times);
}

double sideBySide(int runs, const std::function<void()>& a, const std::function<void()>& b) {
    std::vector<double> ta;
    std::vector<double> tb;
    QElapsedTimer timer;
    for (int i = 0; i < std::max(1, runs); ++i) {
        timer.start();
        a();
        ta.push_back(double(timer.nsecsElapsed()));
        timer.start();
        b();
        tb.push_back(double(timer.nsecsElapsed()));
    }
    const double mb = median(tb);
    return mb > 0 ? median(ta) / mb : 0;
}

long long heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

} // namespace bench

// quadrivel_bench [--smoke] [filter]: runs every case whose name contains the
// filter and prints its ratios and whether each meets its goal. The exit
// status is 0 whatever the ratios are.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    bool smoke = false;
    QString filter;
    for (const QString& arg : QApplication::arguments().mid(1)) {
        if (arg == QLatin1String("--smoke"))
            smoke = true;
        else
            filter = arg;
    }
    int missed = 0;
    for (const auto& [name, run] : bench::cases()) {
        if (!filter.isEmpty() && !name.contains(filter))
            continue;
        bench::print(name);
        bench::Context ctx(smoke);
        run(ctx);
        missed += ctx.missed();
    }
    bench::print(missed == 0 ? QStringLiteral("All goals met.")
                             : QStringLiteral("%1 goal(s) missed.").arg(missed));
    return 0;
}
