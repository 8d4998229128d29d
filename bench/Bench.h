// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

// A small benchmark harness. Each case measures what the user waits for
// beside a baseline measured in the same run, and grades the ratio of the
// two against a goal. Times alone are never graded: the machines that run
// this are shared, and a time in milliseconds says as much about their load
// as about the program. They are printed beside the ratios, for information.
//
//   QUADRIVEL_BENCH("codec: load + save vs raw I/O") {
//       const bench::Medians m = bench::compare(ctx.runs(20), load, raw);
//       ctx.ratio("load + save / raw", m.ratio(), 3.0);
//       ctx.budget("load + save", m.a / 1e6, 16.0);
//   }
//
// What a case may use:
// - ctx.runs(n), ctx.size(full, small): repetitions and sizes, small in a
//   smoke run (`--smoke`, part of the test command), which only proves that
//   every case runs: it grades nothing.
// - ctx.ratio(): a graded ratio. ctx.value(): a graded quantity that does
//   not depend on the machine's speed or load (bytes, counts).
//   ctx.budget(): a time beside an absolute budget such as a 16 ms frame,
//   never graded. ctx.growth(): how a cost grows with the work.
//   ctx.info(): any other line.
// - bench::compare() / bench::sideBySide(): the two sides measured in turn,
//   each repetition of one beside one of the other, the side that goes
//   first alternating, so that a slow phase of the machine or a warm cache
//   favours neither; a bench::Step prepares each timed call untimed.
// - QUADRIVEL_BENCH_ON_REQUEST(name): a case too slow for every run (a
//   scale case), run only when a filter on the command line names it.
// - bench::Apart and bench::measureApart(): a figure taken in a process of
//   its own (`quadrivel_bench --apart NAME ARG...` prints it), for what the
//   process's own history would spoil, such as its resident size.
//
// On Qt's offscreen platform (the default here) the harness gives the
// application two screens side by side, of pixel ratio 1 and 2, so that a
// case can move a window to a screen of another pixel ratio; windows open on
// the first.
//
// A case lives in a bench/<Area>Bench.cpp of its own, listed in
// bench/CMakeLists.txt.

namespace bench {

class Context {
public:
    explicit Context(bool smoke) : m_smoke(smoke) {}

    // Smoke runs (from the test command) only prove that a case runs.
    bool smoke() const { return m_smoke; }
    // `full` repetitions normally, a couple in a smoke run.
    int runs(int full) const { return m_smoke ? std::min(full, 2) : full; }
    // A size: `full` normally, `small` in a smoke run.
    int size(int full, int small) const { return m_smoke ? small : full; }

    // A measured ratio and its goal (met when ratio <= goal).
    void ratio(const QString& what, double ratio, double goal);
    // A measured quantity and its upper bound, with its unit. Only for what
    // does not change with the machine's load: bytes, counts.
    void value(const QString& what, double value, double limit, const QString& unit);
    // A time in milliseconds beside an absolute budget (a frame of 16 ms, a
    // keystroke of 5 ms): printed for information, never graded.
    void budget(const QString& what, double ms, double budgetMs);
    // How a cost grows: `from` at a work of `fromSize`, `to` at `toSize`,
    // in `unit`; printed with the factor of each.
    void growth(const QString& what, double from, double to, const QString& unit,
                const QString& fromSize, const QString& toSize);
    // A line of information without a goal.
    void info(const QString& what, const QString& text);

    int missed() const { return m_missed; }
    int graded() const { return m_graded; }

private:
    void grade(bool met);

    bool m_smoke;
    int m_missed = 0;
    int m_graded = 0;
};

using Case = std::function<void(Context&)>;

struct Registration {
    // An on-request case runs only when a filter names it.
    Registration(const char* name, Case run, bool onRequest = false);
};

// A figure that needs a fresh process: `measure` gets the arguments given
// to measureApart and returns the figure.
struct Apart {
    Apart(const char* name, std::function<double(const QStringList& args)> measure);
};
// Runs `name` in a new process of this program with `args`; the figure, or
// a negative number where the process failed.
double measureApart(const QString& name, const QStringList& args);

// Median wall time of `runs` calls, in nanoseconds.
double medianNs(int runs, const std::function<void()>& fn);

// Median wall times of two sides, in nanoseconds.
struct Medians {
    double a = 0;
    double b = 0;
    double ratio() const { return b > 0 ? a / b : 0; }
};

// Runs a and b `runs` times each, one of each in turn: a before b in even
// repetitions, b before a in odd ones.
Medians compare(int runs, const std::function<void()>& a, const std::function<void()>& b);

// One side of a comparison: `prepare`, not timed, then `measured`, timed.
struct Step {
    std::function<void()> prepare;
    std::function<void()> measured;
};

// The same, each timed call after its side's preparation: for what a user
// waits for after something else, such as the first export after a plot.
Medians compare(int runs, const Step& a, const Step& b);

// compare(runs, a, b).ratio(): median(a) / median(b).
double sideBySide(int runs, const std::function<void()>& a, const std::function<void()>& b);

// The median of some times.
double median(std::vector<double> times);

// Wall time of one call, in nanoseconds.
double timeNs(const std::function<void()>& fn);

// Bytes currently allocated from the heap (glibc's mallinfo2).
long long heapInUse();

} // namespace bench

#define QUADRIVEL_BENCH_CAT2(a, b) a##b
#define QUADRIVEL_BENCH_CAT(a, b) QUADRIVEL_BENCH_CAT2(a, b)
#define QUADRIVEL_BENCH_REGISTER(name, onRequest)                                                  \
    static void QUADRIVEL_BENCH_CAT(benchCase_, __LINE__)(bench::Context & ctx);                   \
    static const bench::Registration QUADRIVEL_BENCH_CAT(benchRegistration_, __LINE__)(            \
        name, QUADRIVEL_BENCH_CAT(benchCase_, __LINE__), onRequest);                               \
    static void QUADRIVEL_BENCH_CAT(benchCase_, __LINE__)([[maybe_unused]] bench::Context & ctx)
#define QUADRIVEL_BENCH(name) QUADRIVEL_BENCH_REGISTER(name, false)
#define QUADRIVEL_BENCH_ON_REQUEST(name) QUADRIVEL_BENCH_REGISTER(name, true)
