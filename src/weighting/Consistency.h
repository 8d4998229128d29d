// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"
#include "weighting/PowerIteration.h"

#include <QString>

#include <optional>
#include <utility>

// What the consistency of a pairwise comparison matrix tells the planner:
// Saaty's consistency ratio CR = CI / RI, and, when CR is above 0.10, the one
// judgement that departs most from the weights computed from the matrix,
// together with the judgement those weights imply. It neither computes the
// weights (PowerIteration.h) nor changes any judgement. Example, three
// criteria judged 3, 5 and 3 (coefficient 0.019):
//   "CR = 0.03 (acceptable)"
// and with the third judgement turned round to 1/3 (coefficient 0.147):
//   "CR = 0.25 (revise: above 0.10)"
//   "Most inconsistent: Growth vs Size: 3, consistent about 5"

namespace qdv::weighting {

// Saaty's random index of n criteria: 0.58, 0.90 and 1.12 for n = 3, 4, 5;
// 0 for any other n.
double randomIndex(int n);

// CI / RI, never below 0 (an eigenvalue estimate a little below n is the
// iteration's error, not a better than consistent matrix); 0 for n = 2,
// where every matrix is consistent.
double consistencyRatio(int n, double coefficient);

// Whether the ratio as shown ("0.00") is above 0.10, so that the verdict
// always agrees with the figure beside it.
bool needsRevision(double ratio);

// "CR = 0.03 (acceptable)" or "CR = 0.15 (revise: above 0.10)".
QString consistencyRatioText(double ratio);

// A judgement as the pairwise dialog sets it: which criterion of the pair is
// the more important, and the slider position 1..9. At position 1 (equal
// importance) either option means the same; firstSelected is then true.
struct JudgementSetting {
    bool firstSelected = true;
    int position = 1;
    friend bool operator==(const JudgementSetting&, const JudgementSetting&) = default;
};

// The importance of the first criterion over the second on the 1..9 scale:
// rounded to a whole step (halves to even) within 1..9, the second criterion
// selected for a ratio below 1. Empty for a ratio that is not positive and
// finite.
std::optional<JudgementSetting> judgementSetting(double ratio);

// A judgement on the 1..9 scale as the planner enters it (judgementSetting):
// "7" for 7, "1/7" for 1/7, "1" for anything that rounds to equal
// importance. Empty for a ratio that is not positive and finite.
QString judgementText(double ratio);

// Slider steps between two settings along the scale 1/9 .. 1 .. 9, where
// turning round from one criterion to the other passes through 1: 3 and 1/2
// are three steps apart.
int judgementSteps(const JudgementSetting& a, const JudgementSetting& b);

// The pair p = (i, j) of n criteria whose judgement a(i, j) departs most
// from the weights w: the largest |ln(a(i, j) w(j) / w(i))|. Departures
// within 0.01 of each other count as equal (the weights are only as exact as
// the iteration's tolerance) and go to the lower pair number. 0 when n has no
// pairs or no pair has positive, finite values.
int mostInconsistentPair(int n, const ComparisonMatrix& a, const SingleVector& w);

struct ConsistencyAdvice {
    ConsistencyAdvice(QString ratioText = {}, QString mostInconsistentText = {}, int revise = 0,
                      std::optional<JudgementSetting> consistent = {})
        : ratio(std::move(ratioText)), mostInconsistent(std::move(mostInconsistentText)),
          pair(revise), suggestion(consistent) {}

    QString ratio;            // consistencyRatioText
    QString mostInconsistent; // empty unless the ratio needs revision
    int pair = 0;             // the pair to revise, 1..m; 0 for none
    // The pair's consistent value as the dialog sets it, as the text shows it.
    std::optional<JudgementSetting> suggestion;

    friend bool operator==(const ConsistencyAdvice&, const ConsistencyAdvice&) = default;
};

// The advice after a calculation: n criteria with their labels, the matrix,
// the weights computed from it and its consistency coefficient (lambda - n) /
// (n - 1). The second text reads "Most inconsistent: <label i> vs <label j>:
// <entered>, consistent about <implied>", the judgement as entered and
// w(i) / w(j), both written as judgementText writes them. It never names a
// judgement whose consistent value on the 1..9 scale is its own (9 where
// the weights imply 18), which no change on the scale mends: of the others,
// the one that departs most. Where several depart equally (always so with
// three criteria), it names the one whose consistent value lies fewest
// slider steps from its own; where that is a tie too among three criteria
// that can each be mended, the text reads "Most inconsistent: any one of
// the three judgements; for example <label i> vs <label j>: <entered>,
// consistent about <implied>", the first of them. Three criteria judged 9,
// 9 and 9 give "Most inconsistent: A vs B: 9, consistent about 4": A vs C
// stands at 9 already. Where no judgement can be mended, only the ratio.
ConsistencyAdvice consistencyAdvice(int n, double coefficient, const CriteriaTexts& labels,
                                    const ComparisonMatrix& a, const SingleVector& w);

} // namespace qdv::weighting
