// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the data file reader. Aborts when a rejected input
// changed the record, when an accepted one touched anything beyond the fields
// and places the layout gives, or when what was read does not save and load
// back to the same file. The last bytes of the input also serve as the bits
// of a double and a float: every finite one must save and load back too, so
// that the fuzzer reaches the edges of the number range (the reader ignores
// what follows the last item, so these bytes cost the text nothing).
//
// The fuzz build has small bounds for items and files (DataItems.h), so that
// inputs of -max_len=8192 reach them.

#include "files/DataFile.h"
#include "model/Portfolio.h"

#include <QBuffer>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace qdv;

namespace {

// A record after earlier work: every place holds a value of its own.
Portfolio earlierRecord() {
    Portfolio p;
    p.CompanyDest = QStringLiteral("earlier");
    p.SbuCount = 6;
    p.MACount = 3;
    p.CPCount = 4;
    for (int c = 1; c <= MaxCriteria; ++c) {
        p.MALabels(c) = QStringLiteral("ma%1").arg(c);
        p.CPLabels(c) = QStringLiteral("cp%1").arg(c);
        p.MAWeights(c) = Value::single(0.125f * float(c));
        p.CPWeights(c) = Value::number(0.5 / c);
        for (int s = 1; s <= MaxSbus; ++s) {
            p.MAValues(s, c) = Value::number(s + c);
            p.CPValues(s, c) = Value::truth((s + c) % 2 == 0);
            p.MANorm(s, c) = 0.25 * s;
            p.CPWeighted(s, c) = 0.5 * c;
        }
    }
    for (int k = 1; k <= MaxPairs; ++k) {
        p.MADir(k) = Value::truth(k % 2 == 0);
        p.CPPair(k) = Value::single(1.0f / float(k));
    }
    for (int s = 1; s <= MaxSbus; ++s) {
        p.SbuLabels(s) = QStringLiteral("sbu%1").arg(s);
        p.ImpValue(s) = Value::number(10 * s);
        p.MAScore(s) = Value::number(0.1 * s);
    }
    p.MADone = 1;
    p.WeightMethod = 2;
    p.OverlayCount = 2;
    p.FilePath = QStringLiteral("/x.qdv");
    return p;
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "data file reader fault: %s\n", what);
    std::abort();
}

files::ReadResult readInto(const QByteArray& bytes, Portfolio& p) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return files::read(buffer, p);
}

// `after` with every field and place a load may write put back to `before`:
// then it must equal `before`.
void checkOnlyLayoutChanged(const Portfolio& before, Portfolio after) {
    if (after.SbuCount < 0 || after.SbuCount > MaxSbus || after.MACount < 0 ||
        after.MACount > MaxCriteria || after.CPCount < 0 || after.CPCount > MaxCriteria)
        fault("a count outside its capacity was taken over");
    const int n = after.SbuCount;
    for (Group g : {Group::MA, Group::CP}) {
        GroupFields a = after.group(g);
        GroupFields b = const_cast<Portfolio&>(before).group(g);
        for (int c = 1; c <= a.Count; ++c) {
            a.Labels(c) = b.Labels(c);
            a.Weights(c) = b.Weights(c);
            for (int s = 1; s <= n; ++s)
                a.Values(s, c) = b.Values(s, c);
        }
        for (int k = 1; k <= pairCount(a.Count); ++k) {
            a.Dir(k) = b.Dir(k);
            a.Pair(k) = b.Pair(k);
        }
        a.Count = b.Count;
    }
    for (int s = 1; s <= n; ++s) {
        after.SbuLabels(s) = before.SbuLabels(s);
        after.ImpValue(s) = before.ImpValue(s);
        after.CPScore(s) = before.CPScore(s);
        after.MAScore(s) = before.MAScore(s);
    }
    after.SbuCount = before.SbuCount;
    after.CompanyDest = before.CompanyDest;
    if (!(after == before))
        fault("a load changed a field or place outside the layout");
}

// A record saves, when it can, to a file that reads back and saves to the
// same bytes. Where `exact` is false (a single in a field a file reads as a
// double) the first load may change the text, but not any load after it.
void checkSavesAndLoadsBack(const Portfolio& p, bool exact = true) {
    static const Portfolio before = earlierRecord();
    const files::EncodeResult first = files::encode(p);
    if (first.problem)
        return;
    Portfolio again = before;
    const files::ReadResult back = readInto(first.bytes, again);
    if (!back.ok || !back.marked)
        fault("a saved file does not load");
    const files::EncodeResult second = files::encode(again);
    if (second.problem)
        fault("a loaded file does not save");
    if (exact) {
        if (second.bytes != first.bytes)
            fault("save, load and save again differ");
        return;
    }
    checkSavesAndLoadsBack(again, true);
}

// A number in every kind of field: weight (single or double), rating,
// score, and on its own (its reciprocal may be refused) pair value.
void checkNumber(const Value& v) {
    if (!std::isfinite(v.toDouble()))
        return;
    Portfolio p;
    p.SbuCount = 1;
    p.MACount = 2;
    p.MAWeights(1) = v;
    p.MAWeights(2) = Value::number(v.toDouble());
    p.MAValues(1, 1) = v;
    p.MAValues(1, 2) = Value::number(-v.toDouble());
    p.MAScore(1) = v;
    checkSavesAndLoadsBack(p, !v.isSingle());
    Portfolio pair;
    pair.MACount = 2;
    pair.MAPair(1) = v;
    checkSavesAndLoadsBack(pair, !v.isSingle());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Portfolio before = earlierRecord();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (size >= sizeof(double)) {
        double d = 0;
        std::memcpy(&d, data + size - sizeof d, sizeof d);
        checkNumber(Value::number(d));
        float f = 0;
        std::memcpy(&f, data + size - sizeof f, sizeof f);
        checkNumber(Value::single(f));
    }

    Portfolio p = before;
    const files::ReadResult result = readInto(bytes, p);
    if (!result.ok) {
        if (!(p == before))
            fault("a rejected file changed the record");
        if (result.errorString.isEmpty())
            fault("a rejected file without a reason");
        if (result.errorString.contains(QLatin1Char('\n')) ||
            result.errorString.contains(QLatin1Char('\r')) || result.errorString.size() > 200)
            fault("a reason that is not one short line");
        return 0;
    }
    if (result.marked && !result.firstItemRead)
        fault("marked without a first item");
    checkOnlyLayoutChanged(before, p);

    checkSavesAndLoadsBack(p);
    return 0;
}
