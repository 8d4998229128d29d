#pragma once

#include <QString>

#include <functional>
#include <vector>

// A small benchmark harness. Each case measures two things side by side in
// one run and reports their ratio against a goal; nothing here asserts a
// time, because the machines that run it are shared and noisy.
//
//   QUADRIVEL_BENCH("codec: load+save vs raw I/O") {
//       const double ratio = bench::sideBySide(ctx.runs(20), load, raw);
//       ctx.ratio("load+save / raw", ratio, 3.0);
//   }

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
    // A measured quantity and its upper bound, with its unit.
    void value(const QString& what, double value, double limit, const QString& unit);
    // A line of information without a goal.
    void info(const QString& what, const QString& text);

    int missed() const { return m_missed; }

private:
    bool m_smoke;
    int m_missed = 0;
};

using Case = std::function<void(Context&)>;

struct Registration {
    Registration(const char* name, Case run);
};

// Median wall time of `runs` calls, in nanoseconds.
double medianNs(int runs, const std::function<void()>& fn);

// Runs a and b alternately `runs` times each and returns median(a) / median(b),
// so that a slow phase of the machine hits both alike.
double sideBySide(int runs, const std::function<void()>& a, const std::function<void()>& b);

// Bytes currently allocated from the heap (glibc's mallinfo2).
long long heapInUse();

} // namespace bench

#define QUADRIVEL_BENCH_CAT2(a, b) a##b
#define QUADRIVEL_BENCH_CAT(a, b) QUADRIVEL_BENCH_CAT2(a, b)
#define QUADRIVEL_BENCH(name)                                                                      \
    static void QUADRIVEL_BENCH_CAT(benchCase_, __LINE__)(bench::Context & ctx);                   \
    static const bench::Registration QUADRIVEL_BENCH_CAT(benchRegistration_, __LINE__)(            \
        name, QUADRIVEL_BENCH_CAT(benchCase_, __LINE__));                                          \
    static void QUADRIVEL_BENCH_CAT(benchCase_, __LINE__)([[maybe_unused]] bench::Context & ctx)
