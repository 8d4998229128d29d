// SPDX-License-Identifier: MIT
#include "files/FileFixtures.h"

#include "files/DataFile.h"

#include <QFile>

#include <cmath>

namespace qdv::test {

namespace {

// The helper chosen decides which factory of Value builds an entry, so n(0.5) and f(0.5f) go in as
// a number and a single; the fixtures depend on that choice.
Value n(double v) {
    return Value::number(v);
}
Value f(float v) {
    // Takes a float, so a weight such as 0.3 is already rounded to single precision before it is
    // wrapped.
    return Value::single(v);
}
Value t(bool b) {
    return Value::truth(b);
}

} // namespace

// QUADRIVEL_FIXTURES has to be a macro for a string literal, because it is joined with the "/"
// while compiling. The name is read as Latin-1.
QString path(const char* name) {
    return QStringLiteral(QUADRIVEL_FIXTURES "/") + QString::fromLatin1(name);
}

// A file that can't be opened yields a marker text instead of an empty array, so a comparison with
// it fails visibly even when the other side is empty.
QByteArray bytes(const char* name) {
    QFile file(path(name));
    // Opened without the Text flag, so line ends arrive exactly as stored and the tests can
    // compare byte for byte.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("missing fixture");
    return file.readAll();
}

// Values are indexed by SBU first and criterion second, both from 1. The scores agree with the
// ratings when each rating is divided by the highest of its criterion and then weighted: South has
// 2/4 * 0.75 + 4/4 * 0.25 = 0.625 for MA, and North has 2/4 * 0.5 + 4/4 * 0.5 = 0.75 for CP.
void fillExample(Portfolio& p) {
    p.CompanyDest = QStringLiteral("Example Ltd");
    p.SbuCount = 2;
    p.MACount = 2;
    p.MALabels(1) = QStringLiteral("Growth");
    p.MALabels(2) = QStringLiteral("Size");
    p.CPCount = 2;
    p.CPLabels(1) = QStringLiteral("Share");
    p.CPLabels(2) = QStringLiteral("Quality");
    p.MADir(1) = t(true);
    // A judgement of 3 for the first of two criteria corresponds to the weights 3/4 and 1/4 below.
    p.MAPair(1) = n(3);
    p.MAWeights(1) = f(0.75f);
    p.MAWeights(2) = f(0.25f);
    p.MAValues(1, 1) = n(4);
    p.MAValues(2, 1) = n(2);
    p.MAValues(1, 2) = n(4);
    p.MAValues(2, 2) = n(4);
    p.CPDir(1) = t(true);
    p.CPPair(1) = n(1);
    p.CPWeights(1) = f(0.5f);
    p.CPWeights(2) = f(0.5f);
    p.CPValues(1, 1) = n(2);
    p.CPValues(2, 1) = n(4);
    p.CPValues(1, 2) = n(4);
    p.CPValues(2, 2) = n(4);
    p.SbuLabels(1) = QStringLiteral("North");
    p.ImpValue(1) = n(80);
    p.CPScore(1) = n(0.75);
    p.MAScore(1) = n(1);
    p.SbuLabels(2) = QStringLiteral("South");
    p.ImpValue(2) = n(40);
    p.CPScore(2) = n(1);
    p.MAScore(2) = n(0.625);
}

// With all three counts at zero there are no labels, ratings or scores to set, so everything else
// in the record keeps what it held before.
void fillNothingEntered(Portfolio& p) {
    p.CompanyDest.clear();
    p.SbuCount = 0;
    p.MACount = 0;
    p.CPCount = 0;
}

// Three criteria give 3 * 2 / 2 = 3 pairs, hence three directions and three judgements. The CP
// labels, weights and ratings stay untouched because that group has no criteria.
void fillOneSbu(Portfolio& p) {
    p.CompanyDest = QStringLiteral("Solo AG");
    p.SbuCount = 1;
    p.MACount = 3;
    p.MALabels(1) = QStringLiteral("A");
    p.MALabels(2) = QStringLiteral("B");
    p.MALabels(3) = QStringLiteral("C");
    p.CPCount = 0;
    p.MADir(1) = t(true);
    p.MADir(2) = t(false);
    p.MADir(3) = t(true);
    p.MAPair(1) = n(3);
    p.MAPair(2) = n(5);
    p.MAPair(3) = n(1);
    p.MAWeights(1) = f(0.5f);
    p.MAWeights(2) = f(0.3f);
    p.MAWeights(3) = f(0.2f);
    p.MAValues(1, 1) = n(5);
    p.MAValues(1, 2) = n(3);
    p.MAValues(1, 3) = n(1);
    p.SbuLabels(1) = QStringLiteral("Only");
    p.ImpValue(1) = n(55);
    // The CP score is set although there are no CP criteria: a score belongs to an SBU, not to a
    // criterion.
    p.CPScore(1) = n(0);
    p.MAScore(1) = n(0.9);
}

void fillFiveCriteria(Portfolio& p) {
    p.CompanyDest = QStringLiteral("Big Five");
    p.SbuCount = 2;
    p.MACount = 5;
    for (int c = 1; c <= 5; ++c) {
        p.MALabels(c) = QStringLiteral("M%1").arg(c);
        p.MAWeights(c) = f(0.2f);
    }
    // Five criteria make 5 * 4 / 2 = 10 pairs.
    for (int k = 1; k <= 10; ++k) {
        // The direction is the number 1 here and not a truth value as in the other fill functions.
        p.MADir(k) = n(1);
        p.MAPair(k) = n(1);
    }
    // One row per criterion with one column per SBU, the reverse of the order in MAValues(s, c):
    // the third row {5, 1} becomes MAValues(1, 3) = 5 and MAValues(2, 3) = 1.
    const double ratings[5][2] = {{1, 2}, {3, 4}, {5, 1}, {2, 3}, {4, 5}};
    for (int c = 1; c <= 5; ++c)
        for (int s = 1; s <= 2; ++s)
            p.MAValues(s, c) = n(ratings[c - 1][s - 1]);
    p.CPCount = 2;
    p.CPLabels(1) = QStringLiteral("C1");
    p.CPLabels(2) = QStringLiteral("C2");
    p.CPDir(1) = t(false);
    p.CPPair(1) = n(9);
    p.CPWeights(1) = f(0.9f);
    p.CPWeights(2) = f(0.1f);
    // Empty values are assigned explicitly, since the record may hold earlier ratings that a load
    // has to replace.
    p.CPValues(1, 1) = Value();
    p.CPValues(2, 1) = Value();
    p.CPValues(1, 2) = n(1);
    p.CPValues(2, 2) = Value();
    p.SbuLabels(1) = QStringLiteral("X");
    p.ImpValue(1) = n(1);
    p.CPScore(1) = n(0.1);
    // The scores are values of their own and don't follow from the ratings above, so don't expect
    // a recalculation to give them.
    p.MAScore(1) = n(0.5);
    p.SbuLabels(2) = QStringLiteral("Y");
    p.ImpValue(2) = n(100);
    // Fifteen significant digits, which a single could not hold.
    p.CPScore(2) = n(0.123456789012345);
    p.MAScore(2) = n(1);
}

void fillQuotedComma(Portfolio& p) {
    p.CompanyDest = QStringLiteral("Smith, Jones & Co");
    p.SbuCount = 1;
    p.MACount = 2;
    p.MALabels(1) = QStringLiteral("Growth, long term");
    // The blanks at both ends belong to the label and must be kept.
    p.MALabels(2) = QStringLiteral(" Size ");
    p.CPCount = 0;
    p.MADir(1) = t(true);
    p.MAPair(1) = n(1);
    p.MAWeights(1) = f(0.5f);
    p.MAWeights(2) = f(0.5f);
    p.MAValues(1, 1) = n(1);
    p.MAValues(1, 2) = n(1);
    p.SbuLabels(1) = QStringLiteral("North, East");
    p.ImpValue(1) = n(10);
    p.CPScore(1) = Value();
    p.MAScore(1) = Value();
}

// Four criteria give six pairs, and no SBU means no ratings or scores are set.
void fillReciprocalPairs(Portfolio& p) {
    p.CompanyDest = QStringLiteral("Ratios");
    p.SbuCount = 0;
    p.MACount = 4;
    for (int c = 1; c <= 4; ++c) {
        p.MALabels(c) = QString(QLatin1Char(char('a' + c - 1)));
        p.MAWeights(c) = f(0.25f);
    }
    p.CPCount = 0;
    const bool dirs[6] = {false, false, true, true, false, true};
    // The same fraction appears as a single and as a double because they differ once widened: 1.0f
    // / 3 is about 0.33333334, while 1.0 / 3 keeps some sixteen digits.
    const Value pairs[6] = {f(1.0f / 3), n(1.0 / 3), n(1), n(5), f(1.0f / 9), n(1.0 / 7)};
    for (int k = 1; k <= 6; ++k) {
        p.MADir(k) = t(dirs[k - 1]);
        p.MAPair(k) = pairs[k - 1];
    }
}

// Serves as the target of a load or command: a field that should have been set but wasn't keeps
// its old content here and shows up when records are compared.
Portfolio usedRecord() {
    Portfolio p;
    p.CompanyDest = QStringLiteral("Earlier analysis");
    p.SbuCount = 7;
    p.MACount = 4;
    p.CPCount = 3;
    // Runs to the capacity of the arrays and not to the counts set above, so the slots behind the
    // counts hold leftovers too.
    for (int c = 1; c <= MaxCriteria; ++c) {
        p.MALabels(c) = QStringLiteral("old MA %1").arg(c);
        p.CPLabels(c) = QStringLiteral("old CP %1").arg(c);
        p.WorkLabels(c) = QStringLiteral("work %1").arg(c);
        p.MAWeights(c) = f(0.125f);
        p.CPWeights(c) = Value::number(0.375);
        p.Weights(c) = 0.5f;
        p.PrevWeights(c) = 0.25f;
        for (int s = 1; s <= MaxSbus; ++s) {
            p.MAValues(s, c) = n(3);
            p.CPValues(s, c) = n(2);
            p.MANorm(s, c) = 0.6;
            p.CPNorm(s, c) = 0.4;
            p.MAWeighted(s, c) = 0.06;
            p.CPWeighted(s, c) = 0.04;
            p.WorkValues(s, c) = 0.8;
        }
        for (int d = 1; d <= MaxCriteria; ++d)
            p.PairMatrix(c, d) = 2.0f;
    }
    for (int k = 1; k <= MaxPairs; ++k) {
        p.MADir(k) = t(false);
        p.CPDir(k) = t(false);
        p.MAPair(k) = n(7);
        p.CPPair(k) = f(0.5f);
    }
    for (int s = 1; s <= MaxSbus; ++s) {
        p.SbuLabels(s) = QStringLiteral("old SBU %1").arg(s);
        p.ImpValue(s) = n(42);
        p.MAScore(s) = n(0.42);
        p.CPScore(s) = n(0.24);
    }
    p.Cancelled = true;
    p.ResLabelsText = QStringLiteral("labels");
    p.ResMAText = QStringLiteral("ma");
    p.ResCPText = QStringLiteral("cp");
    p.ResIVText = QStringLiteral("iv");
    p.ColMax = 5;
    p.WeightMethod = 2;
    p.CritCount = 3;
    p.MADone = 1;
    p.CPDone = 1;
    p.IVDone = 1;
    p.FilePath = QStringLiteral("/earlier/file.qdv");
    p.OverlayCount = 3;
    return p;
}

// Every draw advances the caller's engine, so repeated calls go on to new records. All slots are
// filled whatever the counts are, which leaves content beyond the counts as well.
Portfolio randomAnalysis(std::mt19937& rng) {
    // Both bounds are included, so pick(0, 5) == 0 holds in one case out of six.
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto unit = [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); };
    // Includes characters such as the euro sign and the en dash, which Windows-1252 has and
    // Latin-1 lacks, besides separators, a no-break space and a tab.
    const QString alphabet =
        QString::fromUtf8("abcXYZ 019,.;#-&'()\u00e9\u00fc\u00df\u20ac\u0153\u00a0"
                          "\u00ff\u2013\t");
    auto text = [&] {
        QString s;
        // The length is drawn once, at the start of the loop; 0 is possible and gives an empty
        // text.
        for (int i = pick(0, 14); i > 0; --i)
            s += alphabet[pick(0, int(alphabet.size()) - 1)];
        return s;
    };
    auto general = [&]() -> Value {
        switch (pick(0, 5)) {
        case 0:
            return Value();
        case 1:
            return t(pick(0, 1) == 1);
        case 2:
            return n(pick(-5, 100));
        case 3:
            // Singles come from weights and reciprocal judgements, far below 1E+07.
            return f(float((unit() - 0.25) * std::pow(10.0, pick(-8, 6))));
        default:
            // Reached for 4 and 5, so a third of the draws. Subtracting 0.25 makes about a quarter
            // of the numbers negative, and the exponent spreads them from tiny fractions up to
            // below 7.5E+19.
            return n((unit() - 0.25) * std::pow(10.0, pick(-12, 20)));
        }
    };
    auto count = [&] {
        // The bounds of pick below must match the seven entries; 5 is listed twice and so comes up
        // twice as often.
        const int counts[] = {0, 2, 3, 4, 5, 5, 1};
        return qint16(counts[pick(0, 6)]);
    };

    Portfolio p;
    p.CompanyDest = text();
    p.SbuCount = qint16(pick(0, MaxSbus));
    p.MACount = count();
    p.CPCount = count();
    for (Group g : {Group::MA, Group::CP}) {
        GroupFields fields = p.group(g);
        for (int c = 1; c <= MaxCriteria; ++c) {
            fields.Labels(c) = text();
            fields.Weights(c) = pick(0, 5) == 0 ? general() : f(float(unit()));
            for (int s = 1; s <= MaxSbus; ++s)
                fields.Values(s, c) = pick(0, 5) == 0 ? general() : n(pick(1, 5));
        }
        for (int k = 1; k <= MaxPairs; ++k) {
            fields.Dir(k) = pick(0, 3) == 0 ? n(1) : t(pick(0, 1) == 1);
            // A judgement from 1 to 9 is stored as a single reciprocal, a double reciprocal or, in
            // two cases of five, as the whole number itself.
            const int v = pick(1, 9);
            switch (pick(0, 4)) {
            case 0:
                fields.Pair(k) = f(1.0f / float(v));
                break;
            case 1:
                fields.Pair(k) = n(1.0 / v);
                break;
            case 2:
                fields.Pair(k) = general();
                break;
            default:
                fields.Pair(k) = n(v);
            }
        }
    }
    for (int s = 1; s <= MaxSbus; ++s) {
        p.SbuLabels(s) = text();
        p.ImpValue(s) = pick(0, 5) == 0 ? general() : n(pick(1, 100));
        p.MAScore(s) = pick(0, 5) == 0 ? general() : n(unit());
        p.CPScore(s) = pick(0, 5) == 0 ? general() : n(unit());
    }
    return p;
}

} // namespace qdv::test

namespace qdv {

// Lives in the namespace of Portfolio because GoogleTest finds it by argument-dependent lookup.
// The three Done digits stand side by side in the order MA, CP, IV.
void PrintTo(const Portfolio& p, std::ostream* os) {
    *os << "Cancelled=" << p.Cancelled << " FilePath=" << p.FilePath.toStdString()
        << " Done=" << p.MADone << p.CPDone << p.IVDone << " WeightMethod=" << p.WeightMethod
        << " OverlayCount=" << p.OverlayCount << " CritCount=" << p.CritCount << "\n"
        << files::encode(p).bytes.toStdString();
}

} // namespace qdv
